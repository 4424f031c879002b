/*
 * Draws the start-up splash panel. The constructor fixes the window size, places the name and
 * description labels at fixed pixel positions and centres the window. paintEvent paints the
 * background, the border and the picture beneath those labels on each repaint. CentreOn can be
 * called again later to centre the window on another owner.
 */
#include "dialogs/USplash.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace cx {

TFrmSplash::TFrmSplash(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmSplash"));
    // With WA_DeleteOnClose off, closing the window only hides it, so whoever created it keeps
    // ownership and must destroy it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // CentreOn subtracts half of ClientWidth and ClientHeight, so they must match this size. The
    // labels and the picture use absolute coordinates inside it.
    setFixedSize(ClientWidth, ClientHeight);

    m_name = new QLabel(QStringLiteral("Chlorvex"), this);
    m_name->setObjectName(QStringLiteral("Lbl_Chlorvex"));
    QFont nf(QStringLiteral("Liberation Sans"));
    nf.setPixelSize(54);
    nf.setBold(true);
    m_name->setFont(nf);
    m_name->setStyleSheet(QStringLiteral("color: #1d4d1f;"));
    m_name->setGeometry(196, 84, 300, 70);

    m_description = new QLabel(QStringLiteral("Canopy photosynthesis and energy balance of plant canopies"), this);
    m_description->setObjectName(QStringLiteral("Lbl_Description"));
    QFont df(QStringLiteral("Liberation Sans"));
    df.setPixelSize(14);
    m_description->setFont(df);
    m_description->setStyleSheet(QStringLiteral("color: #2f3b2f;"));
    m_description->setWordWrap(true);
    m_description->setGeometry(198, 160, 290, 44);

    CentreOn(owner);
}

void TFrmSplash::CentreOn(QWidget* owner)
{
    QRect area;
    // A visible owner's frame is used first. A hidden or null owner falls back to the primary
    // screen's available area. With neither, the rectangle stays invalid and the window is not
    // moved.
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(ClientWidth / 2, ClientHeight / 2));
}

void TFrmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The panel: a pale green ground with a raised border.
    QLinearGradient bg(0, 0, 0, height());
    bg.setColorAt(0, QColor(0xf4, 0xfa, 0xee));
    bg.setColorAt(1, QColor(0xd9, 0xec, 0xcb));
    p.fillRect(rect(), bg);
    p.setPen(QPen(QColor(0x5b, 0x8a, 0x3c), 3));
    // The adjusted rectangles keep the 3-pixel pen inside the widget's edge, and the thin inner
    // line sits a few pixels further in.
    p.drawRect(rect().adjusted(1, 1, -2, -2));
    p.setPen(QPen(QColor(0xff, 0xff, 0xff), 1));
    p.drawRect(rect().adjusted(5, 5, -6, -6));

    // The picture: a leaf with its midrib and veins under a sun.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xc1, 0x2e));
    p.drawEllipse(QPointF(150, 78), 26, 26);
    QPainterPath leaf;
    leaf.moveTo(40, 270);
    leaf.cubicTo(30, 170, 110, 100, 175, 95);
    leaf.cubicTo(185, 170, 130, 255, 40, 270);
    p.setBrush(QColor(0x3f, 0x8f, 0x2f));
    p.drawPath(leaf);
    p.setPen(QPen(QColor(0xd9, 0xec, 0xcb), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(45, 265), QPointF(165, 108));
    p.setPen(QPen(QColor(0xd9, 0xec, 0xcb), 2, Qt::SolidLine, Qt::RoundCap));
    // Four side veins start at t = 0.25, 0.42, 0.59 and 0.76 along the midrib from (45, 265) to
    // (165, 108). For example, t = 0.25 starts at (75, 225.75). Each vein pair has one line
    // up-left and one to the right.
    for (int i = 0; i < 4; ++i) {
        const double t = 0.25 + 0.17 * i;
        const QPointF a(45 + t * 120, 265 - t * 157);
        p.drawLine(a, a + QPointF(-8 - 4 * i, -22 + 2 * i));
        p.drawLine(a, a + QPointF(24 - 2 * i, 6));
    }
}

} // namespace cx
