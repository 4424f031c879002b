/*
 * Provides the program's platform services over Qt widgets: message boxes and questions, open and
 * save file dialogs driven by TFileType lists, folder, text and item choosers, printing, opening
 * documents and links, and a monotonic millisecond clock with a wait that keeps painting alive.
 * File types come from '|'-separated filter strings, and PatternExtension supplies the extension
 * that both the save dialog and WithDefaultExtension append.
 */
#include "ui/Platform.h"

#include "settings/CXversion.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPrintDialog>
#include <QPrinter>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

namespace cx {

// QStringList::value turns a missing part into an empty string, and any part past the second is
// ignored. For example, "Sim files|*.cxp" gives the description "Sim files (*.cxp)" and the
// pattern "*.cxp".
TFileType FileTypeFromFilter(const QString& filter)
{
    TFileType t;
    const QStringList parts = filter.split(QLatin1Char('|'));
    t.description = parts.value(0).trimmed();
    t.pattern = parts.value(1).trimmed();
    if (!t.pattern.isEmpty() && !t.description.contains(QLatin1Char('(')))
        t.description += QStringLiteral(" (") + t.pattern + QLatin1Char(')');
    return t;
}

namespace {

QElapsedTimer& MonotonicClock()
{
    // A function-local static, started on its first use; every later call returns the same running
    // timer.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock;
}

// Save mode accepts any name; open mode accepts only an existing file. typeIndex is 1-based in
// both the request and the result.
TFileDialogResult RunFileDialog(QWidget* parent, const TFileDialogRequest& request, bool save)
{
    QFileDialog dlg(parent);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.confirmOverwrite)
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    QStringList filters;
    for (const TFileType& t : request.types)
        filters << t.description;
    dlg.setNameFilters(filters);
    // typeIndex 1 selects filters[0]. A value of 0 or past the list selects no filter and sets no
    // default suffix.
    const int sel = request.typeIndex - 1;
    if (sel >= 0 && sel < filters.size()) {
        dlg.selectNameFilter(filters[sel]);
        // A name typed without an extension gets the type's, before the
        // dialog asks whether to replace an existing file of that name.
        if (save)
            dlg.setDefaultSuffix(PatternExtension(request.types[sel]).mid(1));
    }
    // Never the process's working directory: a folder that is gone gives
    // way to the documents folder.
    if (!request.initialFolder.isEmpty() && QDir(request.initialFolder).exists())
        dlg.setDirectory(request.initialFolder);
    else
        dlg.setDirectory(GetDocumentsFolder());
    // Only the file-name part of the proposal is used; the folder comes from the lines above.
    if (!request.proposedName.isEmpty())
        dlg.selectFile(QFileInfo(request.proposedName).fileName());
    if (!request.note.isEmpty()) {
        // The program's own dialog: a system dialog has no room for a note.
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        // The note is added only when the dialog's layout is a grid. It goes in a new bottom row
        // spanning every column, and the label is owned by the dialog.
        if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout())) {
            auto* note = new QLabel(request.note, &dlg);
            note->setObjectName(QStringLiteral("Lbl_Save_note"));
            note->setWordWrap(true);
            grid->addWidget(note, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }

    TFileDialogResult r;
    // On cancel, or when no file is selected, the result stays at its default, not accepted.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return r;
    r.accepted = true;
    r.path = dlg.selectedFiles().first();
    // When the reported filter is not in the list, the requested index is returned unchanged.
    const int idx = filters.indexOf(dlg.selectedNameFilter());
    r.typeIndex = idx >= 0 ? idx + 1 : request.typeIndex;
    return r;
}

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text, const QString& informative)
{
    QMessageBox box(icon, QStringLiteral("Chlorvex"), text, QMessageBox::Ok, parent);
    box.setInformativeText(informative);
    box.exec();
}

} // namespace

TQtPlatform::TQtPlatform()
{
    // Touching the clock here makes its zero no later than the platform's creation, so TickCount
    // measures from about this point.
    MonotonicClock();
}

void TQtPlatform::ShowError(QWidget* parent, const QString& text, const QString& informative)
{
    ShowMessage(parent, QMessageBox::Critical, text, informative);
}

void TQtPlatform::ShowWarning(QWidget* parent, const QString& text, const QString& informative)
{
    ShowMessage(parent, QMessageBox::Warning, text, informative);
}

void TQtPlatform::ShowInformation(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, QStringLiteral("Chlorvex"), text, QMessageBox::Ok);
}

TAnswer TQtPlatform::AskYesNoCancel(QWidget* parent, const QString& text, const QString& informative)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setInformativeText(informative);
    // Yes is the default button. Any result other than Yes or No, including Cancel or dismissing
    // the box, is mapped to Cancel.
    const auto b = QMessageBox::StandardButton(box.exec());
    if (b == QMessageBox::Yes)
        return TAnswer::Yes;
    if (b == QMessageBox::No)
        return TAnswer::No;
    return TAnswer::Cancel;
}

bool TQtPlatform::AskYesNo(QWidget* parent, const QString& text, const QString& informative)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setInformativeText(informative);
    // The message text can be selected, so the user can copy it.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return box.exec() == QMessageBox::Yes;
}

TFileDialogResult TQtPlatform::OpenFileDialog(QWidget* parent, const TFileDialogRequest& request)
{
    return RunFileDialog(parent, request, false);
}

TFileDialogResult TQtPlatform::SaveFileDialog(QWidget* parent, const TFileDialogRequest& request)
{
    return RunFileDialog(parent, request, true);
}

QString TQtPlatform::ChooseFolder(QWidget* parent, const QString& title, const QString& initialFolder)
{
    return QFileDialog::getExistingDirectory(parent, title, initialFolder);
}

std::optional<QString> TQtPlatform::AskText(QWidget* parent, const QString& title, const QString& label,
                                            const QString& text)
{
    bool ok = false;
    // Cancelling gives nullopt. Text that is accepted while empty is returned as an empty string,
    // which is distinct from cancelling.
    const QString answer = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

std::optional<int> TQtPlatform::ChooseItem(QWidget* parent, const QString& title, const QString& label,
                                           const QStringList& items, int current)
{
    bool ok = false;
    // The list is not editable, so the answer is one of the items. indexOf returns the first
    // match, so when two items are the same the earlier index is returned.
    const QString answer = QInputDialog::getItem(parent, title, label, items, current, false, &ok);
    if (!ok)
        return std::nullopt;
    return int(items.indexOf(answer));
}

bool TQtPlatform::PrintDialog(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool TQtPlatform::OpenDocument(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool TQtPlatform::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

qint64 TQtPlatform::TickCount()
{
    return MonotonicClock().elapsed();
}

void TQtPlatform::Wait(int ms)
{
    // A duration of zero or less returns at once, without processing any events.
    if (ms <= 0)
        return;
    // A nested loop keeps painting and timers alive; input waits so that the
    // window cannot be used or closed before start-up has finished.
    // A precise timer: a coarse one may fire 5 % early.
    const qint64 deadline = TickCount() + ms;
    // The timer is re-armed until the deadline is reached. For example, Wait(100) whose timer
    // fires at 97 ms runs a second loop for the remaining 3 ms. The timer's context is the loop,
    // so a timer still pending when its loop ends does not call into a destroyed loop.
    for (qint64 left = ms; left > 0; left = deadline - TickCount()) {
        QEventLoop loop;
        QTimer::singleShot(int(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

QList<TFileType> ParseFileFilter(const QString& filter)
{
    QList<TFileType> types;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are taken as description and pattern pairs, and a trailing description without a
    // pattern is dropped: "A|*.a|B" gives one type. Unlike FileTypeFromFilter, this does not trim
    // the parts.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        types.append({parts[i], parts[i + 1]});
    return types;
}

QString PatternExtension(const TFileType& type)
{
    // Only the first pattern before ';' is used, from its last dot. "*.cxp;*.cxe" gives ".cxp",
    // while "*.*", "*." and "Makefile" give an empty string.
    const QString pattern = type.pattern.section(QLatin1Char(';'), 0, 0).trimmed();
    const int dot = pattern.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QString ext = pattern.mid(dot);
    if (ext.contains(QLatin1Char('*')) || ext.size() < 2)
        return {};
    return ext;
}

QString WithDefaultExtension(const QString& path, const TFileType& type)
{
    // An empty path, or one that already has a suffix, is returned unchanged. For example, "run"
    // with the pattern "*.cxp" gives "run.cxp", and "run.txt" stays as it is.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + PatternExtension(type);
}

} // namespace cx
