/*
 * Asks where the manual PDF is and finds the one installed with the program. execute runs Prepare,
 * the modal exec and Finish in that order: Prepare puts a fresh copy of the options in CXoptions,
 * picks the text set with SetForm and puts the stored path in EB_docPath. Finish writes the edit's
 * text into the copy and copies it back only when the dialog was accepted, then drops the copy.
 * Browse only fills EB_docPath. ManualFolders and InstalledManual work without a dialog: one lists
 * candidate folders, the other returns the first one that holds the file.
 */
#include "dialogs/UDocPath.h"

#include "settings/CXoptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cx {

namespace {

// The dialog has a fixed size in logical pixels, and every control is placed absolutely against
// these numbers.
constexpr int kWidth = 560;
constexpr int kHeight = 236;
constexpr int kLeft = 20;
// The same margin on both sides: 560 - 2 * 20 = 520 pixels of text.
constexpr int kTextWidth = kWidth - 2 * kLeft;

// A word-wrapped caption across the full text width at height y; the caller gives its height.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int y, int h)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setGeometry(kLeft, y, kTextWidth, h);
    return l;
}

} // namespace

QString TFrm_docPath::InstalledDocFolder()
{
    // A package puts the program in <prefix>/bin and the manual in
    // <prefix>/share/doc/chlorvex, whatever prefix the build was configured with.
    const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/doc/chlorvex"));
    // The folder relative to the running program wins when it exists (cleanPath folds the "..");
    // otherwise it falls back to the folder fixed when the program was built, whether or not that
    // exists.
    return QFileInfo(beside).isDir() ? beside : QStringLiteral(CHLORVEX_DOC_DIR);
}

QStringList TFrm_docPath::ManualFolders(const QString& programFolder)
{
    // The order is the search order InstalledManual uses: the program's own folder first, then the
    // installed folder, then the relative share path.
    return {programFolder, InstalledDocFolder(), programFolder + QStringLiteral("/../share/doc/chlorvex")};
}

// Returns the first folder, in list order, that holds a regular file named kFileName, as a cleaned
// absolute path; an empty list or no hit gives an empty string.
QString TFrm_docPath::InstalledManual(const QStringList& folders)
{
    for (const QString& f : folders) {
        const QFileInfo fi(QDir(f).filePath(kFileName));
        if (fi.isFile())
            return QDir::cleanPath(fi.absoluteFilePath());
    }
    return {};
}

// Only a title bar with a close button: no minimise or maximise.
TFrm_docPath::TFrm_docPath(IPlatform& platform, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_platform(platform)
{
    setObjectName(QStringLiteral("Frm_docPath"));
    setWindowTitle(QStringLiteral("Chlorvex documentation"));
    setFixedSize(kWidth, kHeight);

    // First use.
    Lbl_11 = MakeLabel(this, "Lbl_11",
                       QStringLiteral("The Chlorvex manual, Chlorvex.pdf, is installed with the program in\n%1.")
                           .arg(InstalledDocFolder()),
                       16, 40);
    // Lbl_12 sits just under Lbl_11: 16 + 40 + 8 = 64.
    Lbl_12 = MakeLabel(this, "Lbl_12",
                       QStringLiteral("It was not found there. If you keep a copy elsewhere, enter its "
                                      "location\nbelow or find it with 'Browse...'."),
                       64, 40);
    // The file was found before and has gone missing. They share the lines
    // of the first-use texts; SetForm lines them up with those texts.
    Lbl_21 = MakeLabel(this, "Lbl_21",
                       QStringLiteral("There was a problem locating the Chlorvex documentation file."), 20, 20);
    Lbl_22 = MakeLabel(this, "Lbl_22",
                       QStringLiteral("Please locate this file by clicking the 'Browse...' button below, or by "
                                      "entering the full path to Chlorvex.pdf."),
                       48, 40);
    Lbl_23 = MakeLabel(this, "Lbl_23", QStringLiteral("If you need to download this file again, please"), 172,
                       20);
    // No wrap and adjustSize make the width fit the text, so SetForm can put Lbl_contact right
    // after its right edge.
    Lbl_23->setWordWrap(false);
    Lbl_23->adjustSize();
    Lbl_contact = new QLabel(QStringLiteral("contact us"), this);
    Lbl_contact->setObjectName(QStringLiteral("Lbl_contact"));
    Lbl_contact->adjustSize();
    // The program has no support address to give, so the link and the line
    // that leads to it are never shown.
    Lbl_23->setVisible(false);
    Lbl_contact->setVisible(false);

    Lbl_prompt = new QLabel(QStringLiteral("Enter the location of Chlorvex.pdf:"), this);
    Lbl_prompt->setObjectName(QStringLiteral("Lbl_prompt"));
    Lbl_prompt->setGeometry(kLeft, 118, kTextWidth, 20);
    EB_docPath = new QLineEdit(this);
    EB_docPath->setObjectName(QStringLiteral("EB_docPath"));
    // The edit stops 100 pixels short so the 92-pixel Browse button fits with a gap: the edit ends
    // at 20 + 420 = 440 and Browse starts at 560 - 20 - 92 = 448.
    EB_docPath->setGeometry(kLeft, 142, kTextWidth - 100, 26);
    Lbl_prompt->setBuddy(EB_docPath);
    Btn_browse = new QPushButton(QStringLiteral("Browse..."), this);
    Btn_browse->setObjectName(QStringLiteral("Btn_browse"));
    Btn_browse->setGeometry(kWidth - kLeft - 92, 141, 92, 28);
    // Not auto-default, so Enter in the edit presses OK, the default button, and not Browse.
    Btn_browse->setAutoDefault(false);
    connect(Btn_browse, &QPushButton::clicked, this, &TFrm_docPath::Browse);

    Btn_OK = new QPushButton(QStringLiteral("OK"), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    // OK is one button width plus 8 pixels left of Cancel: 560 - 20 - 184 - 8 = 348, against 448
    // for Cancel.
    Btn_OK->setGeometry(kWidth - kLeft - 2 * 92 - 8, kHeight - 46, 92, 30);
    Btn_OK->setDefault(true);
    Btn_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(kWidth - kLeft - 92, kHeight - 46, 92, 30);
    Btn_Cancel->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // This uses the owner's geometry at construction time; an owner moved later does not move the
    // dialog.
    CentreOnOwner();
}

TFrm_docPath::~TFrm_docPath() = default;

void TFrm_docPath::CentreOnOwner()
{
    // Without an owner the window system places the dialog.
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - QPoint(kWidth / 2, kHeight / 2));
}

void TFrm_docPath::SetForm()
{
    // With no copy (SetForm called before Prepare or after Finish) the first-use texts show.
    const bool problem = CXoptions && CXoptions->GetDocPathSet();
    if (problem) {
        // The problem texts take the places of the first-use texts.
        Lbl_21->move(Lbl_11->x(), Lbl_21->y());
        Lbl_22->move(Lbl_12->x(), Lbl_22->y());
        // The hidden contact line is placed under Lbl_22 (48 + 40 = 88), and the link after it
        // with a gap of a tenth of the link's width.
        Lbl_23->move(Lbl_22->x(), Lbl_22->y() + Lbl_22->height());
        Lbl_contact->move(Lbl_23->x() + Lbl_23->width() + Lbl_contact->width() / 10, Lbl_23->y());
        Lbl_11->setVisible(false);
        Lbl_12->setVisible(false);
        Lbl_21->setVisible(true);
        Lbl_22->setVisible(true);
    } else {
        Lbl_11->setVisible(true);
        Lbl_12->setVisible(true);
        Lbl_21->setVisible(false);
        Lbl_22->setVisible(false);
    }
    // Without a support address the "contact us" line stays hidden in both forms.
    Lbl_23->setVisible(false);
    Lbl_contact->setVisible(false);
}

bool TFrm_docPath::ShowsProblemTexts() const
{
    // isHidden reflects the explicit setVisible calls even before the dialog is shown, where
    // isVisible would be false for every label.
    return !Lbl_21->isHidden() && Lbl_11->isHidden();
}

void TFrm_docPath::Browse()
{
    TFileDialogRequest r;
    r.types = {FileTypeFromFilter(kFilter)};
    // With a copy the starting folder comes from the stored path, not from anything typed in the
    // edit since.
    const QString current = CXoptions ? CXoptions->GetDocPath() : EB_docPath->text();
    // The dialog starts where the file was last known to be.
    if (!current.isEmpty()) {
        const QFileInfo fi(current);
        // A folder opens as itself; a file, or a path that does not exist, opens at its parent
        // folder.
        r.initialFolder = fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath();
    }
    r.proposedName = kFileName;
    const TFileDialogResult chosen = m_platform.OpenFileDialog(this, r);
    // Cancelling leaves the edit unchanged; the chosen path is shown with the platform's
    // separators.
    if (chosen.accepted && !chosen.path.isEmpty())
        EB_docPath->setText(QDir::toNativeSeparators(chosen.path));
}

void TFrm_docPath::Prepare(const TCXoptions& IOCXoptions)
{
    // A new copy on each Prepare, so edits from an earlier run never carry over.
    CXoptions = std::make_unique<TCXoptions>();
    CXoptions->Copy(&IOCXoptions);
    SetForm();
    EB_docPath->setText(CXoptions->GetDocPath());
}

void TFrm_docPath::Finish(bool accepted, TCXoptions& IOCXoptions)
{
    // Without a copy, from a Finish with no Prepare before it, the caller's options stay as they
    // are.
    if (accepted && CXoptions) {
        CXoptions->SetDocPath(EB_docPath->text());
        IOCXoptions.Copy(CXoptions.get());
    }
    // The copy is dropped in both outcomes, so the dialog holds no options between runs.
    CXoptions.reset();
}

void TFrm_docPath::execute(TCXoptions& IOCXoptions)
{
    Prepare(IOCXoptions);
    const bool ok = exec() == QDialog::Accepted;
    Finish(ok, IOCXoptions);
}

} // namespace cx
