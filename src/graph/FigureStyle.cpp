/*
 * Builds figure styles and applies them to a graph: the fixed presets, the user's styles read from
 * and written to one text line each, the sizes a style gives in logical pixels, PNG pixels and PDF
 * points, the label notation for subscripts and superscripts, and the recolouring by palette.
 * FigureStyleToText and FigureStyleFromText share the key names and the palette and key-place
 * names, so the two must change together. UserFigureStyles and FindFigureStyle both check names
 * against FigureStylePresets, so presets always take precedence over a user style of the same
 * name. ApplyFigureStyle edits the graph in place and is meant to run once on a fresh graph, as
 * several of its steps read colours it then overwrites.
 */
#include "graph/FigureStyle.h"

#include "graph/PictureLimits.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>

namespace cx {

namespace {

// Packs red into the low byte, green into the next and blue into the third: Rgb(0x00, 0x72, 0xB2)
// is 0xB27200.
constexpr TColor Rgb(unsigned r, unsigned g, unsigned b) { return TColor(r | (g << 8) | (b << 16)); }

// Colours chosen so that readers with any of the common colour-vision
// deficiencies still tell them apart (Okabe and Ito's eight), in the order
// that keeps the first curves the most distinct on white: blue, vermilion,
// bluish green, reddish purple, orange, sky blue, black, yellow. Yellow comes
// last as it is faint on white; each colour has its own dash as well.
constexpr std::array<TPaletteEntry, kPaletteSize> kColourBlindSafe{{
    {Rgb(0x00, 0x72, 0xB2), TLineType::Solid},
    {Rgb(0xD5, 0x5E, 0x00), TLineType::Dashed},
    {Rgb(0x00, 0x9E, 0x73), TLineType::Dotted},
    {Rgb(0xCC, 0x79, 0xA7), TLineType::DashDot},
    {Rgb(0xE6, 0x9F, 0x00), TLineType::LongDash},
    {Rgb(0x56, 0xB4, 0xE9), TLineType::DashDotDot},
    {Rgb(0x00, 0x00, 0x00), TLineType::ShortDash},
    {Rgb(0xF0, 0xE4, 0x42), TLineType::LongDashDot},
}};

// Greys dark enough to read on white at a thin line; the dashes carry the
// difference.
constexpr std::array<TPaletteEntry, kPaletteSize> kGreyscale{{
    {Rgb(0x00, 0x00, 0x00), TLineType::Solid},
    {Rgb(0x60, 0x60, 0x60), TLineType::Dashed},
    {Rgb(0x00, 0x00, 0x00), TLineType::Dotted},
    {Rgb(0x60, 0x60, 0x60), TLineType::DashDot},
    {Rgb(0x00, 0x00, 0x00), TLineType::LongDash},
    {Rgb(0x60, 0x60, 0x60), TLineType::DashDotDot},
    {Rgb(0x00, 0x00, 0x00), TLineType::ShortDash},
    {Rgb(0x60, 0x60, 0x60), TLineType::LongDashDot},
}};

// These names are the palette's stored text, and FigureStyleFromText matches values against them,
// so renaming one makes saved styles fail to load; the final return covers a value outside the
// enum.
const char* PaletteName(TStylePalette p)
{
    switch (p) {
    case TStylePalette::Program:
        return "program";
    case TStylePalette::ColourBlindSafe:
        return "colour-blind-safe";
    case TStylePalette::Greyscale:
        return "greyscale";
    }
    return "program";
}

// The stored names of the key places, matched by FigureStyleFromText in the same way as the
// palette names.
const char* KeyPlaceName(TKeyPlace k)
{
    switch (k) {
    case TKeyPlace::Right:
        return "right";
    case TKeyPlace::InsideTopLeft:
        return "inside-top-left";
    case TKeyPlace::InsideBottomRight:
        return "inside-bottom-right";
    }
    return "right";
}

// A millimetre-sized preset: the pixel size stays 0 so the millimetres decide, and the fields not
// set here keep the struct's defaults (Arial, key at the right, science text on).
TFigureStyle Journal(QString name, double w, double h, int title, int legend, int number, int key, int line,
                     TStylePalette palette)
{
    TFigureStyle s;
    s.name = std::move(name);
    s.widthMm = w;
    s.heightMm = h;
    s.dpi = 600;
    s.titleSize = title;
    s.legendSize = legend;
    s.numberSize = number;
    s.keySize = key;
    s.lineWidth = line;
    s.palette = palette;
    s.axesAtEdges = true;
    // A paper's caption names the figure.
    s.showTitle = false;
    s.errorBars = true;
    return s;
}

// Text goes to UTF-8 and is percent-encoded except for the unreserved characters and space, comma,
// parentheses, apostrophe and colon, so a ';' or '=' in a name is escaped and cannot split the
// line; the result is ASCII, so fromLatin1 is exact.
QString Encoded(const QString& s) { return QString::fromLatin1(s.toUtf8().toPercentEncoding(" ,()':")); }
// Reverses Encoded; any text without '%' escapes passes through unchanged.
QString Decoded(const QString& s) { return QString::fromUtf8(QByteArray::fromPercentEncoding(s.toLatin1())); }

} // namespace

// Only Greyscale has its own table; Program and ColourBlindSafe both give the colour-blind-safe
// entries.
const std::array<TPaletteEntry, kPaletteSize>& PaletteEntries(TStylePalette p)
{
    return p == TStylePalette::Greyscale ? kGreyscale : kColourBlindSafe;
}

TPaletteEntry PaletteEntry(TStylePalette p, int k)
{
    // Wraps any k, negative included, into 0..7: k = 9 gives 1 and k = -1 gives ((-1 % 8) + 8) % 8
    // = 7.
    return PaletteEntries(p)[std::size_t(((k % kPaletteSize) + kPaletteSize) % kPaletteSize)];
}

const QList<TFigureStyle>& FigureStylePresets()
{
    // Built once, on the first call, by a function-local static; the list's order is the order the
    // presets are offered.
    static const QList<TFigureStyle> presets = [] {
        QList<TFigureStyle> l;
        TFigureStyle screen;
        screen.name = QStringLiteral("Screen");
        // Only optionsLook matters for this preset: ApplyFigureStyle returns at once for it, so
        // its other fields go unused.
        screen.optionsLook = true;
        l << screen;
        l << Journal(QStringLiteral("Journal, one column (85 mm)"), 85, 60, 9, 8, 7, 7, 1,
                     TStylePalette::ColourBlindSafe);
        l << Journal(QStringLiteral("Journal, two columns (170 mm)"), 170, 100, 10, 9, 8, 8, 2,
                     TStylePalette::ColourBlindSafe);
        TFigureStyle slide;
        slide.name = QStringLiteral("Slide 16:9");
        // Half a full-HD screen in logical pixels, drawn at twice 96 dpi:
        // 1920 x 1080 pixels, large type for the back of a lecture room.
        slide.widthPx = 960;
        slide.heightPx = 540;
        slide.dpi = 192;
        slide.titleSize = 20;
        slide.legendSize = 16;
        slide.numberSize = 14;
        slide.keySize = 14;
        slide.lineWidth = 3;
        slide.palette = TStylePalette::ColourBlindSafe;
        slide.axesAtEdges = true;
        slide.errorBars = true;
        l << slide;
        // The one-column journal size and fonts with the grey palette.
        l << Journal(QStringLiteral("Greyscale"), 85, 60, 9, 8, 7, 7, 1, TStylePalette::Greyscale);
        return l;
    }();
    return presets;
}

std::optional<TFigureStyle> FindFigureStyle(const QString& name, const QString& userStyles)
{
    // Presets are searched first, so a preset wins over any user style of the same name; the user
    // text is parsed again on every call.
    for (const TFigureStyle& s : FigureStylePresets())
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    for (const TFigureStyle& s : UserFigureStyles(userStyles))
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    return std::nullopt;
}

QString ScienceLabel(const QString& text)
{
    // Text that already holds a mark is returned as it is, so applying the function twice never
    // marks anything twice.
    if (text.contains(QLatin1String("_{")) || text.contains(QLatin1String("^{")))
        return text;
    struct TRule {
        const char* pattern;
        const char* replacement;
    };
    // Molecules, and the symbols whose qualifier is a subscript.
    static const TRule rules[] = {
        {R"(\bCO2\b)", "CO_{2}"},
        {R"(\bH2O\b)", "H_{2}O"},
        {R"(\bO2\b)", "O_{2}"},
        {R"(\b([PR])([gn]?),leaf\b)", "\\1_{\\2,leaf}"},
        {R"(\bPmx\b)", "P_{mx}"},
        {R"(\bTopt\b)", "T_{opt}"},
    };
    QString s = text;
    // The \b boundaries stop matches inside longer words: "CO2s" stays as it is. "Pn,leaf" becomes
    // "P_{n,leaf}", and "R,leaf" becomes "R_{,leaf}" with an empty capture.
    for (const TRule& r : rules)
        s.replace(QRegularExpression(QString::fromLatin1(r.pattern)), QString::fromLatin1(r.replacement));
    // "R_{,leaf}": respiration has no letter before the qualifier.
    s.replace(QLatin1String("_{,"), QLatin1String("_{"));
    return s;
}

QString PlainLabel(const QString& text)
{
    // Unmarked text is returned unchanged; this also keeps stray braces as they are.
    if (!text.contains(QLatin1String("_{")) && !text.contains(QLatin1String("^{")))
        return text;
    QString out;
    bool inMark = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // A mark opens only outside another mark, so "_{" inside a mark stays as text; the first
        // '}' closes the mark, and a mark that is never closed simply drops its opening.
        if ((ch == u'_' || ch == u'^') && i + 1 < text.size() && text[i + 1] == u'{' && !inMark) {
            inMark = true;
            ++i;
            continue;
        }
        if (ch == u'}' && inMark) {
            inMark = false;
            continue;
        }
        out += ch;
    }
    return out;
}

QString FigureStyleToText(const TFigureStyle& s)
{
    // Fields always appear in this order, with the name first; optionsLook is not written, so a
    // style read back has it false.
    QStringList f;
    f << QStringLiteral("name=") + Encoded(s.name);
    // A size is written only when both of its dimensions are positive, the same test
    // StyleLogicalSize uses to choose it.
    if (s.widthMm > 0 && s.heightMm > 0)
        f << QStringLiteral("width-mm=%1").arg(s.widthMm) << QStringLiteral("height-mm=%1").arg(s.heightMm);
    if (s.widthPx > 0 && s.heightPx > 0)
        f << QStringLiteral("width-px=%1").arg(s.widthPx) << QStringLiteral("height-px=%1").arg(s.heightPx);
    f << QStringLiteral("dpi=%1").arg(s.dpi) << QStringLiteral("font=") + Encoded(s.fontFamily)
      << QStringLiteral("title-pt=%1").arg(s.titleSize) << QStringLiteral("legend-pt=%1").arg(s.legendSize)
      << QStringLiteral("number-pt=%1").arg(s.numberSize) << QStringLiteral("key-pt=%1").arg(s.keySize)
      << QStringLiteral("line-width=%1").arg(s.lineWidth)
      << QStringLiteral("palette=") + QLatin1String(PaletteName(s.palette))
      << QStringLiteral("axes=") + QLatin1String(s.axesAtEdges ? "edges" : "crossing")
      << QStringLiteral("key=") + QLatin1String(KeyPlaceName(s.keyPlace))
      << QStringLiteral("title=") + QLatin1String(s.showTitle ? "on" : "off")
      << QStringLiteral("error-bars=") + QLatin1String(s.errorBars ? "on" : "off")
      << QStringLiteral("science-text=") + QLatin1String(s.scienceText ? "on" : "off");
    return f.join(QLatin1Char(';'));
}

std::optional<TFigureStyle> FigureStyleFromText(const QString& line)
{
    // Keys the line leaves out keep the struct's defaults, and a key that appears twice takes its
    // last value.
    TFigureStyle s;
    bool named = false;
    for (const QString& item : line.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        // An item without '=' or with an empty key rejects the whole line, as does an unknown key
        // or a bad value.
        if (eq <= 0)
            return std::nullopt;
        const QString key = item.left(eq).trimmed(), value = item.mid(eq + 1).trimmed();
        bool ok = true;
        // Non-numeric text, NaN, infinities and values outside lo..hi all clear ok; toInt in whole
        // also rejects a fraction such as "7.5".
        auto number = [&](double lo, double hi) {
            const double v = value.toDouble(&ok);
            ok = ok && std::isfinite(v) && v >= lo && v <= hi;
            return v;
        };
        auto whole = [&](int lo, int hi) {
            const int v = value.toInt(&ok);
            ok = ok && v >= lo && v <= hi;
            return v;
        };
        // Only the exact words "on" and "off" are accepted; any other value clears ok.
        auto onOff = [&] {
            ok = value == QLatin1String("on") || value == QLatin1String("off");
            return value == QLatin1String("on");
        };
        if (key == QLatin1String("name")) {
            s.name = Decoded(value);
            // A name of only spaces does not count, and neither does a name key that is missing.
            named = !s.name.trimmed().isEmpty();
        } else if (key == QLatin1String("width-mm")) {
            s.widthMm = number(10, 1000);
        } else if (key == QLatin1String("height-mm")) {
            s.heightMm = number(10, 1000);
        } else if (key == QLatin1String("width-px")) {
            s.widthPx = whole(50, 10000);
        } else if (key == QLatin1String("height-px")) {
            s.heightPx = whole(50, 10000);
        } else if (key == QLatin1String("dpi")) {
            s.dpi = whole(96, 600);
        } else if (key == QLatin1String("font")) {
            s.fontFamily = Decoded(value);
            ok = !s.fontFamily.isEmpty();
        } else if (key == QLatin1String("title-pt")) {
            s.titleSize = whole(4, 96);
        } else if (key == QLatin1String("legend-pt")) {
            s.legendSize = whole(4, 96);
        } else if (key == QLatin1String("number-pt")) {
            s.numberSize = whole(4, 96);
        } else if (key == QLatin1String("key-pt")) {
            s.keySize = whole(4, 96);
        } else if (key == QLatin1String("line-width")) {
            s.lineWidth = whole(1, 20);
        } else if (key == QLatin1String("palette")) {
            // ok stays false unless the value equals one of the stored palette names exactly,
            // letter case included.
            ok = false;
            for (TStylePalette p : {TStylePalette::Program, TStylePalette::ColourBlindSafe, TStylePalette::Greyscale})
                if (value == QLatin1String(PaletteName(p))) {
                    s.palette = p;
                    ok = true;
                }
        } else if (key == QLatin1String("axes")) {
            ok = value == QLatin1String("edges") || value == QLatin1String("crossing");
            s.axesAtEdges = value == QLatin1String("edges");
        } else if (key == QLatin1String("key")) {
            ok = false;
            for (TKeyPlace k : {TKeyPlace::Right, TKeyPlace::InsideTopLeft, TKeyPlace::InsideBottomRight})
                if (value == QLatin1String(KeyPlaceName(k))) {
                    s.keyPlace = k;
                    ok = true;
                }
        } else if (key == QLatin1String("title")) {
            s.showTitle = onOff();
        } else if (key == QLatin1String("error-bars")) {
            s.errorBars = onOff();
        } else if (key == QLatin1String("science-text")) {
            s.scienceText = onOff();
        } else {
            ok = false;
        }
        if (!ok)
            return std::nullopt;
    }
    // The name is checked after every item has parsed, so a line with no name fails however valid
    // its other fields are.
    if (!named)
        return std::nullopt;
    return s;
}

QList<TFigureStyle> UserFigureStyles(const QString& text)
{
    QList<TFigureStyle> l;
    // Lines that do not parse are skipped without notice; two user lines with the same name are
    // both kept, and FindFigureStyle returns the first.
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const std::optional<TFigureStyle> s = FigureStyleFromText(line);
        if (!s)
            continue;
        bool taken = false;
        // Preset names are compared in any letter case, matching FindFigureStyle's lookup.
        for (const TFigureStyle& p : FigureStylePresets())
            taken = taken || p.name.compare(s->name, Qt::CaseInsensitive) == 0;
        if (!taken)
            l << *s;
    }
    return l;
}

QString UserFigureStylesText(const QList<TFigureStyle>& styles)
{
    QStringList lines;
    for (const TFigureStyle& s : styles)
        lines << FigureStyleToText(s);
    // The inverse of UserFigureStyles, one FigureStyleToText line for each style in the list's
    // order.
    return lines.join(QLatin1Char('\n'));
}

QSize StyleLogicalSize(const TFigureStyle& s, QSize pageSize)
{
    if (s.widthMm > 0 && s.heightMm > 0)
        return QSize(int(std::lround(s.widthMm / 25.4 * 96)), int(std::lround(s.heightMm / 25.4 * 96)));
    if (s.widthPx > 0 && s.heightPx > 0)
        return QSize(s.widthPx, s.heightPx);
    return pageSize;
}

QSize StylePixelSize(const TFigureStyle& s, QSize pageSize)
{
    if (s.widthMm > 0 && s.heightMm > 0)
        return QSize(int(std::lround(s.widthMm * s.dpi / 25.4)), int(std::lround(s.heightMm * s.dpi / 25.4)));
    return PicturePixelSize(StyleLogicalSize(s, pageSize), s.dpi);
}

QSizeF StylePagePoints(const TFigureStyle& s, QSize pageSize)
{
    if (s.widthMm > 0 && s.heightMm > 0)
        return QSizeF(s.widthMm / 25.4 * 72, s.heightMm / 25.4 * 72);
    const QSize l = StyleLogicalSize(s, pageSize);
    return QSizeF(l.width() * 0.75, l.height() * 0.75);
}

TColor GreyOf(TColor c)
{
    // The weights sum to 1, so a channel range of 0..255 stays in range and white stays white; the
    // clamp bounds the rounding. Rgb(0xD5, 0x5E, 0x00) gives 63.69 + 55.18 + 0 = 118.87, so grey
    // 119.
    const double y = 0.299 * RedOf(c) + 0.587 * GreenOf(c) + 0.114 * BlueOf(c);
    const unsigned v = unsigned(std::clamp<long>(std::lround(y), 0, 255));
    return Rgb(v, v, v);
}

void ApplyFigureStyle(TGraphData& g, const TFigureStyle& s)
{
    if (s.optionsLook)
        return;
    g.FinePositions = true;
    auto font = [&](TGraphFont& f, int size) {
        f.Name = s.fontFamily;
        f.Size = size;
    };
    font(g.TitleFont, s.titleSize);
    font(g.XLegendFont, s.legendSize);
    font(g.YLegendFont, s.legendSize);
    font(g.NumberFont, s.numberSize);
    font(g.KeyFont, s.keySize);
    g.LineWidth = s.lineWidth;
    g.AxesAtEdges = s.axesAtEdges;
    g.KeyPlace = s.keyPlace;
    // The style can hide a title but never shows one the graph has turned off.
    g.ShowTitle = g.ShowTitle && s.showTitle;
    g.ShowErrorBars = s.errorBars;
    if (s.scienceText) {
        g.Title = ScienceLabel(g.Title);
        g.XLegend = ScienceLabel(g.XLegend);
        g.YLegend = ScienceLabel(g.YLegend);
        for (QString& k : g.KeyText)
            k = ScienceLabel(k);
    }

    // Curves and user sets are indexed from 1 in arrays of MaxCurves + 1 entries; the clamps keep
    // a bad count inside the arrays.
    const int curves = std::clamp(g.NoCurves, 0, MaxCurves);
    const int userSets = g.MeasuredUserData ? std::clamp(g.NoUserDataSets, 0, MaxCurves) : 0;
    if (s.palette == TStylePalette::ColourBlindSafe) {
        // Each distinct colour of the figure (a variable, or a file's set)
        // takes the next palette colour; measured points follow their
        // curve's colour.
        QList<TColor> seen;
        auto entry = [&](TColor c) {
            qsizetype k = seen.indexOf(c);
            if (k < 0) {
                seen << c;
                k = seen.size() - 1;
            }
            return PaletteEntry(s.palette, int(k)).colour;
        };
        // The copy keeps the original colours apart from the written ones. Curves red, red and
        // blue take entries 0, 0 and 1; a measured set in blue then finds blue in seen and takes
        // entry 1, and a colour no curve used takes the next free entry.
        std::array<TColor, MaxCurves + 1> line = g.LineColor;
        for (int cn = 1; cn <= curves; ++cn)
            g.LineColor[cn] = entry(line[cn]);
        for (int u = 1; u <= userSets; ++u)
            g.UserColor[u] = entry(g.UserColor[u]);
        return;
    }
    // The program's palette leaves every colour as it is.
    if (s.palette != TStylePalette::Greyscale)
        return;

    QList<TColor> colours;
    for (int cn = 1; cn <= curves; ++cn)
        if (!colours.contains(g.LineColor[cn]))
            colours << g.LineColor[cn];
    // Saved before recolouring so that measured points can still find the curve whose original
    // colour they share.
    const std::array<TColor, MaxCurves + 1> oldColour = g.LineColor;
    if (colours.size() <= 1) {
        // One colour: the curves already differ by their sets' lines alone.
        for (int cn = 1; cn <= curves; ++cn)
            g.LineColor[cn] = clBlack;
    } else {
        // Several colours: each distinct curve takes a grey and a dash of
        // its own, and the key names it, with its set where two are plotted.
        const bool twoSets = g.PlottedSets.size() == 2;
        // Curves are told apart by colour and line type together, so the two sets' curves of one
        // colour take different greys and dashes.
        QList<std::pair<TColor, TLineType>> seen;
        QStringList keys = g.KeyText;
        bool anyText = false;
        for (int cn = 1; cn <= curves; ++cn) {
            const std::pair<TColor, TLineType> id{g.LineColor[cn], g.FLineType[cn]};
            qsizetype k = seen.indexOf(id);
            const bool first = k < 0;
            if (first) {
                seen << id;
                k = seen.size() - 1;
            }
            // With two sets, a dashed curve belongs to the second plotted set and any other to the
            // first; with one set, the curve belongs to that set, or to set 1 when none is listed.
            const int set = twoSets ? g.PlottedSets[g.FLineType[cn] == TLineType::Dashed ? 1 : 0]
                                    : g.PlottedSets.value(0, 1);
            // Only the sets' own lines (solid, dashed) stand for a set; a
            // curve already in a palette pattern (kept curves) keeps its name.
            const bool setCurve = g.FLineType[cn] == TLineType::Solid || g.FLineType[cn] == TLineType::Dashed;
            QString text = g.KeyText.value(cn - 1);
            if (twoSets && setCurve)
                text = text.isEmpty() ? g.SetLegendText(set)
                                      : QStringLiteral("%1 (%2)").arg(text, g.SetLegendText(set));
            // Only entries that already exist in KeyText are written; a curve beyond the list
            // keeps no key text.
            if (cn - 1 < keys.size())
                keys[cn - 1] = text;
            const TPaletteEntry e = PaletteEntry(TStylePalette::Greyscale, int(k));
            g.LineColor[cn] = e.colour;
            g.FLineType[cn] = e.line;
            // Only the first curve of each identity enters the key, since later ones share its
            // grey and dash.
            g.FIncludeInKey[cn] = first;
            anyText = anyText || (first && !text.isEmpty());
        }
        g.KeyText = keys;
        // The key now names the sets, so the separate set legend is hidden; without any key text
        // both are left as they were.
        if (anyText) {
            g.ShowKey = true;
            g.ShowSetLegend = false;
        }
        g.KeyLineSamples = true;
    }
    // Measured points: the grey of their curve's colour.
    for (int u = 1; u <= userSets; ++u) {
        // A measured set takes the grey of the first curve that had its colour, and its own
        // luminance grey when no curve matches.
        TColor grey = GreyOf(g.UserColor[u]);
        for (int cn = 1; cn <= curves; ++cn)
            if (oldColour[cn] == g.UserColor[u]) {
                grey = g.LineColor[cn];
                break;
            }
        g.UserColor[u] = grey;
    }
    // Nothing else of the picture keeps a colour.
    for (TGraphFont* f : {&g.TitleFont, &g.XLegendFont, &g.YLegendFont, &g.NumberFont, &g.KeyFont})
        f->Color = GreyOf(f->Color);
    g.PenColor = GreyOf(g.PenColor);
    g.BorderColor = GreyOf(g.BorderColor);
    g.BackColor = GreyOf(g.BackColor);
}

} // namespace cx
