/*
 * Implements the graph canvas on a QPainter and turns the result into screen and clipboard
 * outputs. Whole-pixel and fractional lines are collected as polylines and stroked together when
 * the pen, brush or font changes or another drawing call arrives. This makes joined segments one
 * path, so dashes and corners meet cleanly. Shapes and text flush first and then set the line pen
 * again. Labels with _{…} and ^{…} are split into runs drawn smaller and shifted. The free
 * functions draw the graph into a QPicture, which PictureToSvg and PictureToImage then convert.
 */
#include "graph/PainterCanvas.h"

#include "graph/GraphDrawing.h"
#include "graph/PictureLimits.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <cmath>
#include <stdexcept>

namespace cx {

TPainterCanvas::TPainterCanvas(QPainter& p, std::function<void(const QString&)> onError)
    : m_p(p), m_onError(std::move(onError))
{
    m_p.setRenderHint(QPainter::Antialiasing, true);
    m_p.setRenderHint(QPainter::TextAntialiasing, true);
    // The canvas already has a font before any FontChanged call, so the QFont must be built here.
    m_qfont = ToQFont(Font());
    m_p.setBrush(Qt::NoBrush);
    ApplyPen();
}

// Strokes lines still pending after the last state change. The painter must still be active, which
// is why callers declare the painter before the canvas.
TPainterCanvas::~TPainterCanvas() { Flush(); }

QFont TPainterCanvas::ToQFont(const TGraphFont& f)
{
    QFont q(f.Name);
    // For example, 8 pt becomes 8 × 96 / 72 = 10.67, which rounds to 11 px. A size of 0 still gets
    // 1 px.
    q.setPixelSize(std::max(1, int(std::nearbyint(f.Size * 96.0 / 72.0))));
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    return q;
}

QColor TPainterCanvas::ToQColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// A one-pixel line shifted by 0.5 covers exactly one pixel row instead of straddling two half-lit
// rows.
double TPainterCanvas::Offset() const { return PenWidth() % 2 == 1 ? 0.5 : 0.0; }

void TPainterCanvas::ApplyPen()
{
    QPen pen(ToQColor(PenColor()));
    pen.setWidth(std::max(1, PenWidth()));
    // Flat caps end a line exactly at its end point, so touching dash pieces do not overlap.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::BevelJoin);
    m_p.setPen(pen);
}

void TPainterCanvas::FontChanged()
{
    m_qfont = ToQFont(Font());
}

void TPainterCanvas::Flush()
{
    if (!m_paths.empty() || !m_finePaths.empty()) {
        ApplyPen();
        m_p.setBrush(Qt::NoBrush);
        const double o = Offset();
        // The shift applies only while stroking and is undone below, so fills and text stay on
        // whole positions.
        m_p.translate(o, o);
        for (const QPolygon& path : m_paths)
            if (path.size() >= 2)
                m_p.drawPolyline(path);
        for (const QPolygonF& path : m_finePaths)
            if (path.size() >= 2)
                m_p.drawPolyline(path);
        m_p.translate(-o, -o);
    }
    m_paths.clear();
    m_finePaths.clear();
    // After a flush, a MoveTo to the same point can no longer extend a path, because the path has
    // already been drawn.
    m_open = false;
    m_fineOpen = false;
}

void TPainterCanvas::MoveTo(int x, int y)
{
    // A move to where the last line ended continues that polyline, so the
    // pieces of a dash that spans a point join cleanly.
    if (m_open && QPoint(x, y) == m_pos)
        return;
    m_pos = QPoint(x, y);
    m_open = false;
}

void TPainterCanvas::LineTo(int x, int y)
{
    // A new path starts at the last MoveTo or LineTo position.
    if (!m_open) {
        m_paths.emplace_back();
        m_paths.back() << m_pos;
        m_open = true;
    }
    m_paths.back() << QPoint(x, y);
    m_pos = QPoint(x, y);
}

void TPainterCanvas::MoveToF(double x, double y)
{
    // The comparison is exact floating-point equality, so the continuation only happens when both
    // coordinates match exactly.
    if (m_fineOpen && QPointF(x, y) == m_finePos)
        return;
    m_finePos = QPointF(x, y);
    m_fineOpen = false;
}

void TPainterCanvas::LineToF(double x, double y)
{
    if (!m_fineOpen) {
        m_finePaths.emplace_back();
        m_finePaths.back() << m_finePos;
        m_fineOpen = true;
    }
    m_finePaths.back() << QPointF(x, y);
    m_finePos = QPointF(x, y);
}

void TPainterCanvas::PolygonF(const std::vector<TFinePoint>& pts)
{
    // Pending lines are drawn first so that, in painting order, they lie under the filled polygon.
    Flush();
    QPolygonF poly;
    // The same half-pixel shift as the whole-pixel outlines, so that a
    // marker at a whole position lies where it would there.
    const double o = Offset();
    for (const auto& p : pts)
        poly << QPointF(p.X + o, p.Y + o);
    ApplyPen();
    m_p.setBrush(BrushSolid() ? QBrush(ToQColor(BrushColor())) : QBrush(Qt::NoBrush));
    m_p.drawPolygon(poly);
    // The brush is cleared so that later polylines and outlines are not filled.
    m_p.setBrush(Qt::NoBrush);
}

void TPainterCanvas::Rectangle(int l, int t, int r, int b)
{
    Flush();
    if (BrushSolid())
        m_p.fillRect(QRect(l, t, r - l, b - t), ToQColor(BrushColor()));
    ApplyPen();
    m_p.setBrush(Qt::NoBrush);
    // The outline runs on the outermost pixels inside l..r-1, t..b-1.
    const double o = Offset();
    // With pen width 1 and l 10, r 20, the outline runs from 10.5 to 19.5, so its pixels are 10
    // and 19.
    m_p.drawRect(QRectF(l + o, t + o, r - l - 1, b - t - 1));
}

void TPainterCanvas::FillRect(int l, int t, int r, int b, TColor color)
{
    Flush();
    m_p.fillRect(QRect(l, t, r - l, b - t), ToQColor(color));
}

void TPainterCanvas::Polygon(const std::vector<TPixPoint>& pts)
{
    Flush();
    QPolygonF poly;
    const double o = Offset();
    for (const auto& p : pts)
        poly << QPointF(p.X + o, p.Y + o);
    ApplyPen();
    if (BrushSolid())
        m_p.setBrush(ToQColor(BrushColor()));
    else
        m_p.setBrush(Qt::NoBrush);
    m_p.drawPolygon(poly);
    m_p.setBrush(Qt::NoBrush);
}

namespace {

// A label's pieces: plain text, subscripts ("_{...}") and superscripts
// ("^{...}"), as the figure styles mark science notation.
struct TTextRun {
    QString text;
    int shift = 0; // 0 on the line, 1 below it, -1 above it
};

bool HasMarks(const QString& t) { return t.contains(QLatin1String("_{")) || t.contains(QLatin1String("^{")); }

std::vector<TTextRun> TextRuns(const QString& t)
{
    // Parsing starts with one plain run. For example, "CO_{2} m^{-2}" gives "CO", "2" (below), "
    // m", "-2" (above), and a final empty run. Inside a script, a "_{" is kept as literal text, a
    // "}" outside a script is literal too, and an unclosed brace leaves the rest of the text as a
    // script.
    std::vector<TTextRun> runs(1);
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t[i];
        if ((ch == u'_' || ch == u'^') && i + 1 < t.size() && t[i + 1] == u'{' && runs.back().shift == 0) {
            runs.push_back({{}, ch == u'_' ? 1 : -1});
            ++i;
        } else if (ch == u'}' && runs.back().shift != 0) {
            runs.push_back({});
        } else {
            runs.back().text += ch;
        }
    }
    return runs;
}

// Sub- and superscripts at 70 % of the size, a subscript's baseline 0.3 of
// the ascent below the line, a superscript's 0.45 above.
QFont ScriptFont(const QFont& f)
{
    QFont s = f;
    // For example, 11 px becomes 7.7, which rounds to 8 px.
    s.setPixelSize(std::max(1, int(std::lround(f.pixelSize() * 0.7))));
    return s;
}

int RunsWidth(const QFont& f, const std::vector<TTextRun>& runs)
{
    int w = 0;
    for (const TTextRun& r : runs)
        w += QFontMetrics(r.shift ? ScriptFont(f) : f).horizontalAdvance(r.text);
    return w;
}

void DrawRuns(QPainter& p, const QFont& f, int x, int baseline, const std::vector<TTextRun>& runs)
{
    // Both shifts come from the main font's ascent. With ascent 10, a subscript drops 3 px and a
    // superscript rises 5 px.
    const int ascent = QFontMetrics(f).ascent();
    for (const TTextRun& r : runs) {
        const QFont rf = r.shift ? ScriptFont(f) : f;
        const int dy = r.shift > 0 ? int(std::lround(0.3 * ascent)) : r.shift < 0 ? -int(std::lround(0.45 * ascent)) : 0;
        p.setFont(rf);
        p.drawText(QPoint(x, baseline + dy), r.text);
        x += QFontMetrics(rf).horizontalAdvance(r.text);
    }
    // The main font is restored for whatever text the caller draws next.
    p.setFont(f);
}

} // namespace

void TPainterCanvas::TextOut(int x, int y, const QString& text)
{
    Flush();
    if (text.isEmpty())
        return;
    m_p.setFont(m_qfont);
    // Text colour is set through the pen, so ApplyPen below puts the line pen back.
    m_p.setPen(ToQColor(Font().Color));
    const QFontMetrics fm(m_qfont);
    if (HasMarks(text))
        DrawRuns(m_p, m_qfont, x, y + fm.ascent(), TextRuns(text));
    else
        m_p.drawText(QPoint(x, y + fm.ascent()), text);
    ApplyPen();
}

void TPainterCanvas::TextOutUp(int x, int y, const QString& text)
{
    Flush();
    if (text.isEmpty())
        return;
    m_p.save();
    m_p.setFont(m_qfont);
    m_p.setPen(ToQColor(Font().Color));
    m_p.translate(x, y);
    // After rotation the text reads bottom to top from (x, y). Its top edge lies on x, so it
    // covers x..x + height and y − width..y.
    m_p.rotate(-90);
    const QFontMetrics fm(m_qfont);
    if (HasMarks(text))
        DrawRuns(m_p, m_qfont, 0, fm.ascent(), TextRuns(text));
    else
        m_p.drawText(QPoint(0, fm.ascent()), text);
    // restore() also brings back the pen and font, so no ApplyPen is needed here.
    m_p.restore();
}

int TPainterCanvas::TextWidth(const QString& text)
{
    if (HasMarks(text))
        return RunsWidth(m_qfont, TextRuns(text));
    return QFontMetrics(m_qfont).horizontalAdvance(text);
}

// The height is the same for any text, including text with scripts.
int TPainterCanvas::TextHeight(const QString&) { return QFontMetrics(m_qfont).height(); }

void TPainterCanvas::ReportError(const QString& message)
{
    if (m_onError)
        m_onError(message);
}

void EnsureGraphFonts()
{
    static bool done = false;
    // The font check runs once per process.
    if (done)
        return;
    done = true;
    // QFontInfo reports the family actually matched. If that is not Arial, the substitution is
    // added.
    if (QFontInfo(QFont(QStringLiteral("Arial"))).family() != QLatin1String("Arial"))
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

QPicture RenderGraphPicture(TGraphData& g, int W, int H, int grDevice, std::function<void(const QString&)> onError)
{
    EnsureGraphFonts();
    QPicture pic;
    pic.setBoundingRect(QRect(0, 0, W, H));
    {
        QPainter p(&pic);
        // The canvas goes first, so the painter is closed (and the picture
        // complete) also when a drawing step throws.
        TPainterCanvas c(p, std::move(onError));
        RenderGraph(g, c, W, H, grDevice);
    }
    // The bounding rectangle is set again after painting ends, so it remains 0, 0, W, H whatever
    // was drawn.
    pic.setBoundingRect(QRect(0, 0, W, H));
    return pic;
}

QPicture RenderEmptyPicture(const TGraphData& g, int W, int H)
{
    QPicture pic;
    {
        QPainter p(&pic);
        TPainterCanvas c(p);
        BeginCanvas(g, c, W, H);
    }
    pic.setBoundingRect(QRect(0, 0, W, H));
    return pic;
}

QByteArray PictureToSvg(const QPicture& pic, int W, int H, const QString& title)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QSvgGenerator gen;
    gen.setOutputDevice(&buf);
    gen.setSize(QSize(W, H));
    gen.setViewBox(QRect(0, 0, W, H));
    // At 96 dpi, one picture pixel is one SVG user unit.
    gen.setResolution(96);
    if (!title.isEmpty())
        gen.setTitle(title);
    {
        QPainter p(&gen);
        p.drawPicture(0, 0, pic);
    }
    // The generator states the size in millimetres; programs that paste the
    // picture should see it at its pixel size.
    QString s = QString::fromUtf8(bytes);
    // The lazy group keeps any attributes that come before width. The pattern only matches when
    // height follows width directly after one space. For W 390 and H 340, the result is
    // width="390" height="340".
    static const QRegularExpression sizeAttrs(QStringLiteral("<svg([^>]*?) width=\"[^\"]*\" height=\"[^\"]*\""));
    s.replace(sizeAttrs, QStringLiteral("<svg\\1 width=\"%1\" height=\"%2\"").arg(W).arg(H));
    return s.toUtf8();
}

QImage PictureToImage(const QPicture& pic, int W, int H, qreal devicePixelRatio)
{
    // Ratios at or below 1, including NaN, count as 1.
    const qreal r = devicePixelRatio > 1.0 ? devicePixelRatio : 1.0;
    // For example, 390 × 340 at ratio 2 means 192 dpi, which gives 780 × 680 pixels.
    const QSize pixels = PicturePixelSize(QSize(W, H), 96.0 * r);
    // The size is checked before the image allocates its memory.
    if (!PictureSizeAllowed(pixels))
        throw std::length_error(PictureTooLargeText(pixels).toStdString());
    QImage img(pixels, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(r);
    // A new QImage holds undefined content, so it is filled white first.
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawPicture(0, 0, pic);
    // The painter is ended before the image is returned.
    p.end();
    return img;
}

QByteArray ImageToPng(const QImage& img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

} // namespace cx
