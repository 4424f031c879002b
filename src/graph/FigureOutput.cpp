/*
 * Turns graph data into output files and drawings. Options are applied for a target, and the graph
 * is drawn once into a QPicture at device 1. That picture is then replayed into SVG, PNG or PDF,
 * or onto a caller's painter. The styled path sizes its outputs in millimetres and dots per inch,
 * and the other path in logical pixels of 1/96 inch. GraphFigure and GraphKeptCurves work the
 * other way, reading a graph back into a figure and its kept curves.
 */
#include "graph/FigureOutput.h"

#include "settings/CXoptions.h"
#include "graph/FigureGraph.h"
#include "graph/PainterCanvas.h"
#include "graph/PictureLimits.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace cx {

namespace {

// Takes the font by value and returns a copy with only the size changed.
TGraphFont Sized(TGraphFont f, int size)
{
    f.Size = size;
    return f;
}

// A drawing for a copy (device 1): the screen's geometry with a white frame
// unless the graph asks for its border.
QPicture CopyPicture(TGraphData& g, QSize size, std::function<void(const QString&)> onError = {})
{
    return RenderGraphPicture(g, size.width(), size.height(), 1, std::move(onError));
}

// The title goes into SVG and PDF metadata only when the graph shows it, as plain text.
QString SvgTitle(const TGraphData& g) { return g.ShowTitle ? PlainLabel(g.Title) : QString(); }

// An SVG whose stated width and height are millimetres: the page a program
// places it on shows it at the figure's printed size, the view box keeping
// the drawing's logical pixels.
QByteArray SvgInMillimetres(const QByteArray& svg, double widthMm, double heightMm)
{
    QString s = QString::fromUtf8(svg);
    // The capture keeps any attributes that stand before width and height in the svg tag. A
    // drawing stated as width="400" height="300" becomes, for instance, width="105.8mm"
    // height="79.4mm", with six significant digits, while the view box is left alone.
    static const QRegularExpression sizeAttrs(QStringLiteral("<svg([^>]*?) width=\"[^\"]*\" height=\"[^\"]*\""));
    s.replace(sizeAttrs, QStringLiteral("<svg\\1 width=\"%1mm\" height=\"%2mm\"")
                             .arg(QString::number(widthMm, 'g', 6), QString::number(heightMm, 'g', 6)));
    return s.toUtf8();
}

} // namespace

void ApplyGraphOptions(TGraphData& g, const TCXoptions& o, int target)
{
    // The target index is passed straight to the option getters; file output uses 2.
    g.LineWidth = o.GetGrLineWd(target);
    g.TitleFont = Sized(g.TitleFont, o.GetGrTitleFontSize(target));
    g.XLegendFont = Sized(g.XLegendFont, o.GetGrLegendFontSize(target));
    g.YLegendFont = Sized(g.YLegendFont, o.GetGrLegendFontSize(target));
    g.NumberFont = Sized(g.NumberFont, o.GetGrNumberFontSize(target));
    g.KeyFont = Sized(g.KeyFont, o.GetGrKeyFontSize(target));
    g.AxesAtEdges = o.GetGrAxesAtEdges();
}

QSize GraphTargetSize(const TCXoptions& o, QSize screenSize, int target)
{
    // Each side is scaled by its own factor and rounded: an 800-pixel width with a factor of 1.5
    // gives 1200.
    return QSize(int(std::lround(double(screenSize.width()) * double(o.GetGrWidthSf(target)))),
                 int(std::lround(double(screenSize.height()) * double(o.GetGrHeightSf(target)))));
}

TGraphData FigureGraphData(const TFigure& f, const TCXoptions& o, int target)
{
    TGraphData g;
    // The order matters: the options overwrite the figure's LineWidth and its y legend font size.
    ApplyFigure(g, f);
    ApplyGraphOptions(g, o, target);
    return g;
}

TGraphCopy RenderGraphCopy(TGraphData& g, QSize size, qreal devicePixelRatio,
                           std::function<void(const QString&)> onError)
{
    TGraphCopy r;
    // The SVG and the PNG replay one picture, so they show the same drawing; only the PNG takes
    // the device pixel ratio.
    r.Picture = CopyPicture(g, size, std::move(onError));
    r.Svg = PictureToSvg(r.Picture, size.width(), size.height(), SvgTitle(g));
    r.Png = ImageToPng(PictureToImage(r.Picture, size.width(), size.height(), devicePixelRatio));
    return r;
}

QByteArray GraphSvg(TGraphData& g, QSize size)
{
    return PictureToSvg(CopyPicture(g, size), size.width(), size.height(), SvgTitle(g));
}

QByteArray GraphPng(TGraphData& g, QSize size, double dpi)
{
    // The pixel size is derived from size and dpi and checked before anything is drawn; an
    // oversized request throws length_error.
    const QSize pixels = PicturePixelSize(size, dpi);
    if (!PictureSizeAllowed(pixels))
        throw std::length_error(PictureTooLargeText(pixels).toStdString());
    const QPicture pic = CopyPicture(g, size);
    // One logical pixel is 1/96 inch, so 300 dpi gives a scale of 3.125.
    const double scale = dpi / 96.0;
    QImage img(pixels, QImage::Format_ARGB32_Premultiplied);
    // A null image means the allocation failed, and this is reported as a runtime_error rather
    // than drawn into.
    if (img.isNull())
        throw std::runtime_error("Not enough memory for a picture of " + std::to_string(pixels.width()) + " x " +
                                 std::to_string(pixels.height()) + " pixels");
    // The new image's contents are not set, so the fill gives the copy its white background.
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.scale(scale, scale);
        p.drawPicture(0, 0, pic);
    }
    // The resolution goes into the PNG as dots per metre: 300 dpi gives about 11811.
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dotsPerMetre);
    img.setDotsPerMeterY(dotsPerMetre);
    return ImageToPng(img);
}

QByteArray GraphPngPixels(TGraphData& g, QSize size, QSize pixels, double dpi)
{
    if (!PictureSizeAllowed(pixels))
        throw std::length_error(PictureTooLargeText(pixels).toStdString());
    const QPicture pic = CopyPicture(g, size);
    QImage img(pixels, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        throw std::runtime_error("Not enough memory for a picture of " + std::to_string(pixels.width()) + " x " +
                                 std::to_string(pixels.height()) + " pixels");
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // x and y are scaled separately, so the picture fills the requested pixels exactly even
        // when their ratio differs from size. Unlike GraphPng, this path draws antialiased.
        p.scale(double(pixels.width()) / size.width(), double(pixels.height()) / size.height());
        p.drawPicture(0, 0, pic);
    }
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dotsPerMetre);
    img.setDotsPerMeterY(dotsPerMetre);
    return ImageToPng(img);
}

QByteArray GraphPdfPage(TGraphData& g, QSize size, QSizeF pagePoints)
{
    const QPicture pic = CopyPicture(g, size);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buf);
        pdf.setCreator(QStringLiteral("Chlorvex"));
        pdf.setTitle(SvgTitle(g));
        pdf.setResolution(96);
        // The page has the exact point size with zero margins, so the picture covers the whole
        // page.
        const QPageSize page(pagePoints, QPageSize::Point, QString(), QPageSize::ExactMatch);
        pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter p(&pdf);
        // The page at 96 dots per inch against the drawing's logical pixels.
        p.scale(pagePoints.width() / 0.75 / size.width(), pagePoints.height() / 0.75 / size.height());
        p.drawPicture(0, 0, pic);
    }
    return bytes;
}

QByteArray StyledGraph(TGraphData& g, const TFigureStyle& s, TFigureFormat format, QSize pageSize)
{
    ApplyFigureStyle(g, s);
    const QSize size = StyleLogicalSize(s, pageSize);
    // Millimetre output needs both sides positive; otherwise each format uses its logical-pixel
    // path.
    const bool mm = s.widthMm > 0 && s.heightMm > 0;
    switch (format) {
    case TFigureFormat::Svg:
        return mm ? SvgInMillimetres(GraphSvg(g, size), s.widthMm, s.heightMm) : GraphSvg(g, size);
    case TFigureFormat::Png:
        return mm ? GraphPngPixels(g, size, StylePixelSize(s, pageSize), s.dpi) : GraphPng(g, size, s.dpi);
    case TFigureFormat::Pdf:
        return mm ? GraphPdfPage(g, size, StylePagePoints(s, pageSize)) : GraphPdf(g, size);
    }
    // Reached only for a format value outside the listed cases, and then returns empty bytes.
    return {};
}

QByteArray GraphPdf(TGraphData& g, QSize size)
{
    const QPicture pic = CopyPicture(g, size);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buf);
        pdf.setCreator(QStringLiteral("Chlorvex"));
        pdf.setTitle(SvgTitle(g));
        // One logical pixel is 1/96 inch, three quarters of a point.
        pdf.setResolution(96);
        // An 800 x 600 drawing gives a page of 600 x 450 points.
        const QPageSize page(QSizeF(size.width() * 0.75, size.height() * 0.75), QPageSize::Point, QString(),
                             QPageSize::ExactMatch);
        pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter p(&pdf);
        p.drawPicture(0, 0, pic);
    }
    return bytes;
}

void DrawGraphScaled(TGraphData& g, QSize size, QPainter& painter, const QRectF& area)
{
    const QPicture pic = CopyPicture(g, size);
    // One scale keeps the aspect ratio and the offsets centre it. With an area of 1000 x 500 and a
    // size of 800 x 600, the scale is 0.833 and the drawing is 666.7 wide, starting 166.7 in.
    const double scale = std::min(area.width() / size.width(), area.height() / size.height());
    // save and restore leave the caller's painter transform as it was.
    painter.save();
    painter.translate(area.left() + (area.width() - size.width() * scale) / 2,
                      area.top() + (area.height() - size.height() * scale) / 2);
    painter.scale(scale, scale);
    painter.drawPicture(0, 0, pic);
    painter.restore();
}

std::optional<TFigureFormat> FigureFormatOfPath(const QString& path)
{
    // The extension is matched without regard to case; any other path gives nullopt.
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".svg")))
        return TFigureFormat::Svg;
    if (lower.endsWith(QLatin1String(".png")))
        return TFigureFormat::Png;
    if (lower.endsWith(QLatin1String(".pdf")))
        return TFigureFormat::Pdf;
    return std::nullopt;
}

TFigure GraphFigure(const TGraphData& g, bool set1, bool set2)
{
    TFigure f;
    f.title = g.Title;
    f.showTitle = g.ShowTitle;
    f.xLegend = g.XLegend;
    f.yLegend = g.YLegend;
    f.xZeroOrigin = g.XZeroOrigin;
    f.yZeroOrigin = g.YZeroOrigin;
    f.xRangeMn = g.XRangeMn;
    f.yRangeMn = g.YRangeMn;
    f.dateGraph = g.DateGraph;
    f.showYear = g.ShowYear;
    f.noPts = g.NoPts;
    f.showKey = g.ShowKey;
    f.lineWidth = g.LineWidth;
    f.setNames = g.SetNames;
    const int n = std::clamp(g.NoPts, 0, MaxPointIndex) + 1;
    // The curves kept for comparison come last (GraphKeptCurves).
    const int own = std::min(g.NoCurves, MaxCurves) - g.NoKeptCurves();
    for (int cn = 1; cn <= own; ++cn) {
        TFigureCurve c;
        c.x.assign(g.x[cn], g.x[cn] + n);
        c.y.assign(g.y[cn], g.y[cn] + n);
        c.colour = g.LineColor[cn];
        c.dashed = g.FLineType[cn] == TLineType::Dashed;
        c.inKey = g.FIncludeInKey[cn];
        c.key = cn - 1 < g.KeyText.size() ? g.KeyText[cn - 1] : QString();
        // With both sets, a dashed curve belongs to set 2 and a solid one to set 1. With only set2
        // every curve is set 2, and otherwise set 1.
        c.set = set1 && set2 ? (c.dashed ? 2 : 1) : (set2 ? 2 : 1);
        f.curves << c;
    }
    // The measured points the graph shows, so that its data carry them.
    if (g.MeasuredUserData && g.ShowUserData) {
        for (int s = 1; s <= std::min(g.NoUserDataSets, MaxCurves); ++s) {
            TFigureMeasured m;
            // Any user set number other than 2 is read as set 1.
            m.set = g.UserSet[s] == 2 ? 2 : 1;
            m.variable = g.UserVariable.value(s - 1);
            m.colour = g.UserColor[s];
            m.symbol = g.DataSymbol.value(s - 1);
            bool anySd = false;
            for (int p = 0; p < std::min(g.NoUserDataPts, MaxPointIndex + 1); ++p) {
                // NaN points are the padding ApplyFigure writes past a shorter series, so they are
                // left out.
                if (std::isnan(g.xUser[s][p]) || std::isnan(g.yUser[s][p]))
                    continue;
                m.x.push_back(g.xUser[s][p]);
                m.y.push_back(g.yUser[s][p]);
                m.sd.push_back(g.sdUser[s][p]);
                anySd = anySd || !std::isnan(g.sdUser[s][p]);
            }
            // The sd vector is dropped when none of the kept points has a standard deviation.
            if (!anySd)
                m.sd.clear();
            f.measured << m;
        }
    }
    return f;
}

QList<TFigureKept> GraphKeptCurves(const TGraphData& g)
{
    QList<TFigureKept> kept;
    const int n = std::clamp(g.NoPts, 0, MaxPointIndex) + 1;
    const int curves = std::min(g.NoCurves, MaxCurves);
    const int own = curves - g.NoKeptCurves();
    for (int cn = own + 1; cn <= curves; ++cn) {
        // The kept curves follow the graph's own, so curve own + 1 reads KeptColumns[0].
        const TGraphData::TKeptColumn& k = g.KeptColumns[cn - own - 1];
        // The stored point count is clamped to 0..n before slicing the curve rows.
        const int m = std::clamp(k.Points, 0, n);
        kept << TFigureKept{k.Heading, std::vector<float>(g.x[cn], g.x[cn] + m), std::vector<float>(g.y[cn], g.y[cn] + m)};
    }
    return kept;
}

void ApplyFileOptions(TGraphData& g, const TCXoptions& o)
{
    ApplyGraphOptions(g, o, 2);
    g.ShowSetLegend = o.GetGrSetLegend();
}

TGraphData FigureFileGraph(const TFigure& f, const TCXoptions& o)
{
    TGraphData g;
    ApplyFigure(g, f);
    ApplyFileOptions(g, o);
    return g;
}

QByteArray DrawFigure(const TFigure& f, const TCXoptions& o, const TFigureOutput& out)
{
    // The file graph and its size both use target 2, with out.size scaled by that target's
    // factors.
    TGraphData g = FigureFileGraph(f, o);
    const QSize size = GraphTargetSize(o, out.size, 2);
    switch (out.format) {
    case TFigureFormat::Svg:
        return GraphSvg(g, size);
    case TFigureFormat::Png:
        return GraphPng(g, size, out.dpi);
    case TFigureFormat::Pdf:
        return GraphPdf(g, size);
    }
    return {};
}

} // namespace cx
