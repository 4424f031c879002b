/*
 * Maps help context numbers to HTML pages under the program's Qt resources and back, and shows
 * those pages in a top-level window with a QTextBrowser and Back, Forward and Contents buttons.
 * Open asks Find for an existing window: a direct child named "FrmHelp" of the owner, or, with no
 * owner, one remembered in a static QPointer. If none exists, Open creates one, then shows the
 * topic and brings the window forward. The enabled state of the buttons follows the browser's
 * history through historyChanged, and the window title follows the loaded page's title.
 */
#include "dialogs/UHelp.h"

#include "dialogs/UAbout.h"

#include <QHBoxLayout>
#include <QMap>
#include <QPointer>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace cx {

namespace {

// Help context number to page.
const QMap<int, QString>& TopicPages()
{
    // Built once on first call and shared by every lookup; QMap keeps the keys sorted, so
    // iteration and keys() run from 10 up to 301.
    static const QMap<int, QString> pages = {
        {10, QStringLiteral("index.html")},
        {101, QStringLiteral("phys_model.html")},
        {105, QStringLiteral("light_interception.html")},
        {111, QStringLiteral("leaf_phys.html")},
        {112, QStringLiteral("co2_response.html")},
        {113, QStringLiteral("light_saturated.html")},
        {114, QStringLiteral("phys_efficiency.html")},
        {121, QStringLiteral("canopy_inst.html")},
        {131, QStringLiteral("canopy_daily.html")},
        {132, QStringLiteral("canopy_optimal.html")},
        {133, QStringLiteral("season.html")},
        {201, QStringLiteral("energy_model.html")},
        {203, QStringLiteral("energy_physics.html")},
        {204, QStringLiteral("energy_canopy.html")},
        {206, QStringLiteral("energy_balance.html")},
        {301, QStringLiteral("analysis.html")},
    };
    return pages;
}

// Every page name is appended to this root, so "season.html" becomes "qrc:/help/season.html" in
// the Qt resource system.
const QString kHelpRoot = QStringLiteral("qrc:/help/");

// The help window of a caller without a window of its own.
QPointer<TFrmHelp>& OwnerlessHelp()
{
    // A QPointer becomes null once the window it points at is deleted, so a later Open builds a
    // new window instead of using a dangling pointer.
    static QPointer<TFrmHelp> help;
    return help;
}

} // namespace

QList<int> TFrmHelp::Contexts()
{
    // keys() returns the contexts in ascending order.
    return TopicPages().keys();
}

QUrl TFrmHelp::TopicUrl(int context)
{
    // An unknown number falls back to the contents page: context 999 gives "index.html", so the
    // URL is "qrc:/help/index.html".
    const QString page = TopicPages().value(context, TopicPages().value(ContentsContext));
    return QUrl(kHelpRoot + page);
}

int TFrmHelp::ContextOfUrl(const QUrl& url)
{
    // Fragment and query are dropped before taking the file name, so
    // "qrc:/help/season.html#sowing" yields "season.html" and the search below returns 133.
    const QString page = url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery).fileName();
    for (auto it = TopicPages().cbegin(); it != TopicPages().cend(); ++it)
        if (it.value() == page)
            return it.key();
    // 0 is not a key of the map, so it can only mean that no topic shows this page.
    return 0;
}

// Qt::Window makes this a separate top-level window even though the parent owns it and deletes it
// with itself.
TFrmHelp::TFrmHelp(QWidget* parent) : QWidget(parent, Qt::Window)
{
    InitDialogResources();
    // Find looks the window up by this name among the owner's children, so the name must stay as
    // it is for an owner's window to be reused.
    setObjectName(QStringLiteral("FrmHelp"));
    setWindowTitle(QStringLiteral("Chlorvex help"));
    resize(760, 640);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 6, 6, 0);
    // Each button is parented to this window, takes its icon from the current style, and is
    // appended to the bar in call order; the stretch added after the three buttons keeps them at
    // the left.
    auto makeButton = [this, bar](const char* name, const QString& text, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->addWidget(b);
        return b;
    };
    Btn_back = makeButton("Btn_back", QStringLiteral("Back"), QStyle::SP_ArrowBack);
    Btn_forward = makeButton("Btn_forward", QStringLiteral("Forward"), QStyle::SP_ArrowForward);
    Btn_contents = makeButton("Btn_contents", QStringLiteral("Contents"), QStyle::SP_DirHomeIcon);
    bar->addStretch(1);

    TB_help = new QTextBrowser(this);
    TB_help->setObjectName(QStringLiteral("TB_help"));
    // Links between topics stay in this window; a link out of the help
    // (there is none in the pages) would go to the desktop's browser.
    TB_help->setOpenLinks(true);
    TB_help->setOpenExternalLinks(true);
    TB_help->document()->setDocumentMargin(14);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addLayout(bar);
    v->addWidget(TB_help, 1);

    // Back and Forward simply walk the browser's own history.
    connect(Btn_back, &QToolButton::clicked, TB_help, &QTextBrowser::backward);
    connect(Btn_forward, &QToolButton::clicked, TB_help, &QTextBrowser::forward);
    connect(Btn_contents, &QToolButton::clicked, this, &TFrmHelp::ShowContents);
    // The browser reports every history change, which keeps Back and Forward enabled only while
    // there is somewhere to go.
    connect(TB_help, &QTextBrowser::historyChanged, this, &TFrmHelp::UpdateButtons);
    connect(TB_help, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = TB_help->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Chlorvex help")
                                       : QStringLiteral("Chlorvex help - ") + title);
    });
    // Before any page is loaded there is no history, so both buttons start disabled.
    UpdateButtons();
}

void TFrmHelp::UpdateButtons()
{
    Btn_back->setEnabled(TB_help->isBackwardAvailable());
    Btn_forward->setEnabled(TB_help->isForwardAvailable());
}

QUrl TFrmHelp::CurrentUrl() const
{
    return TB_help->source();
}

// A new URL is loaded. Asking for the page already shown scrolls back to its top through the empty
// anchor.
void TFrmHelp::ShowTopic(int context)
{
    const QUrl url = TopicUrl(context);
    if (TB_help->source() != url)
        TB_help->setSource(url);
    else
        TB_help->scrollToAnchor(QString());
}

TFrmHelp* TFrmHelp::Find(QWidget* owner)
{
    if (!owner)
        return OwnerlessHelp().data();
    // Only direct children are searched, so a help window parented deeper inside the owner's tree
    // is not found and Open would create another.
    return owner->findChild<TFrmHelp*>(QStringLiteral("FrmHelp"), Qt::FindDirectChildrenOnly);
}

// Always returns a shown, raised and activated window, whether it was found or newly made.
TFrmHelp* TFrmHelp::Open(QWidget* owner, int context)
{
    TFrmHelp* help = Find(owner);
    if (!help) {
        help = new TFrmHelp(owner);
        if (!owner)
            OwnerlessHelp() = help;
    }
    help->ShowTopic(context);
    // show, raise and activateWindow together bring a window that was hidden or buried behind
    // others to the front.
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}

} // namespace cx
