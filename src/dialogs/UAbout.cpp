/*
 * Builds the about box as a fixed-size dialog whose labels sit at hand-set pixel positions. The
 * picture is rendered from an SVG resource at the screen's pixel ratio, and the version line comes
 * from the program's file version. The dialog resources are registered at most once, through a
 * function-local static, before the picture is loaded, so the box can be the first dialog opened.
 * The OK button closes the box.
 */
#include "dialogs/UAbout.h"

#include "settings/CXversion.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>

// Q_INIT_RESOURCE names a global function, so it is called outside the namespace.
static void InitDialogResourcesOnce()
{
    // The lambda runs only on the first call, because a function-local static is initialised once,
    // and thread-safely since C++11. Later calls register nothing again.
    static const bool done = [] {
        Q_INIT_RESOURCE(dialogs);
        return true;
    }();
    (void)done;
}

namespace cx {

void InitDialogResources()
{
    InitDialogResourcesOnce();
}

namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 236;

QPixmap RenderPicture(const QString& resource, QSize size, qreal dpr)
{
    // The pixmap is allocated in device pixels (size times ratio) and tagged with that ratio, so
    // it draws at its logical size without blur. For example, 140x140 at ratio 2 allocates 280x280
    // pixels.
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    // A new QPixmap's contents are undefined, so it is cleared to transparent first; areas the SVG
    // leaves unpainted then show the dialog behind them.
    pm.fill(Qt::transparent);
    QSvgRenderer svg(resource);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return pm;
}

} // namespace

TFrm_About::TFrm_About(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Must come before the picture below is rendered, because the picture is read from a resource
    // path.
    InitDialogResources();
    setObjectName(QStringLiteral("Frm_About"));
    setWindowTitle(QStringLiteral("About Chlorvex"));
    setFixedSize(kWidth, kHeight);

    Im_about = new QLabel(this);
    Im_about->setObjectName(QStringLiteral("Im_about"));
    Im_about->setGeometry(20, 20, 140, 140);
    Im_about->setPixmap(RenderPicture(QStringLiteral(":/images/canopy.svg"), QSize(140, 140), devicePixelRatioF()));

    Lbl_CX_1 = new QLabel(QStringLiteral("Chlorvex"), this);
    Lbl_CX_1->setObjectName(QStringLiteral("Lbl_CX_1"));
    QFont nf = font();
    nf.setPointSize(22);
    nf.setBold(true);
    Lbl_CX_1->setFont(nf);
    Lbl_CX_1->setStyleSheet(QStringLiteral("color: #1d4d1f;"));
    Lbl_CX_1->setGeometry(180, 20, 260, 40);

    Lbl_CX_2 = new QLabel(QStringLiteral("Photosynthesis and energy balance of plant canopies"), this);
    Lbl_CX_2->setObjectName(QStringLiteral("Lbl_CX_2"));
    Lbl_CX_2->setWordWrap(true);
    Lbl_CX_2->setGeometry(180, 66, 260, 40);

    Lbl_version = new QLabel(VersionText(), this);
    Lbl_version->setObjectName(QStringLiteral("Lbl_version"));
    Lbl_version->setGeometry(180, 116, 260, 22);

    // The program has no web page or support address to give: the link
    // labels and the line that introduces the address are never shown.
    Lbl_CX_web = new QLabel(this);
    Lbl_CX_web->setObjectName(QStringLiteral("Lbl_CX_web"));
    Lbl_CX_web->hide();
    Label1 = new QLabel(QStringLiteral("For any questions or comments, contact us at:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->hide();
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();

    Btn_OK = new QPushButton(QStringLiteral("OK"), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    // Anchored 20 pixels from the right edge and 48 from the bottom: x = 460 - 20 - 92 = 348 and y
    // = 236 - 48 = 188.
    Btn_OK->setGeometry(kWidth - 20 - 92, kHeight - 48, 92, 30);
    Btn_OK->setDefault(true);
    // OK is also the cancel button: Escape and the close button end the box the same way.
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);

    // Centres the box on the owner's frame by offsetting half the fixed size. Without an owner the
    // position is left to the window system.
    if (owner)
        move(owner->frameGeometry().center() - QPoint(kWidth / 2, kHeight / 2));
}

QString TFrm_About::VersionText()
{
    int major = 0, minor = 0, release = 0, build = 0;
    QString text;
    GetFileVersion(major, minor, release, build, text);
    // Only the first three numbers are used. Each starts at 0, so a part that GetFileVersion does
    // not fill reads 0.
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(release);
}

bool TFrm_About::execute()
{
    // The result of exec is dropped, so a caller cannot tell OK from closing the box.
    exec();
    return true;
}

} // namespace cx
