// The figures' palettes: eight colours that stay apart for readers with the
// common colour-vision deficiencies, and eight dash patterns that differ at
// every line width, so that greyscale print tells the curves apart too.
//
// Deficiencies are simulated with Machado, Oliveira and Fernandes' matrices
// at full severity (protanopia, deuteranopia, tritanopia), applied to linear
// RGB; colour distance is CIE76 Delta E in CIELAB under D65.
#include "graph/FigureStyle.h"
#include "graph/GraphDrawing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace cx;

namespace {

using TMatrix = std::array<std::array<double, 3>, 3>;

struct TDeficiency {
    const char* name;
    TMatrix m;
    // The closest two palette colours may come, in Delta E.
    double minDistance;
};

const TDeficiency kVision[] = {
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 25},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
     15},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
     15},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
     15},
};

double Linear(int c8)
{
    const double c = c8 / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::array<double, 3> Lab(const std::array<double, 3>& rgb)
{
    const double X = 0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2];
    const double Y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double Z = 0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2];
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    const double fx = f(X / 0.95047), fy = f(Y), fz = f(Z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// The colour as a reader with the deficiency sees it, in CIELAB.
std::array<double, 3> Seen(TColor c, const TMatrix& m)
{
    const double lin[3] = {Linear(RedOf(c)), Linear(GreenOf(c)), Linear(BlueOf(c))};
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i)
        out[std::size_t(i)] = std::clamp(m[std::size_t(i)][0] * lin[0] + m[std::size_t(i)][1] * lin[1]
                                             + m[std::size_t(i)][2] * lin[2],
                                         0.0, 1.0);
    return Lab(out);
}

double DeltaE(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

} // namespace

TEST(Palette, ColoursStayApartUnderColourVisionDeficiencies)
{
    const auto& entries = PaletteEntries(TStylePalette::ColourBlindSafe);
    const std::array<double, 3> white = Lab({1, 1, 1});
    for (const TDeficiency& v : kVision) {
        SCOPED_TRACE(v.name);
        for (int a = 0; a < kPaletteSize; ++a) {
            const auto la = Seen(entries[std::size_t(a)].colour, v.m);
            // Every colour shows on the white page.
            EXPECT_GT(DeltaE(la, white), 20) << a;
            for (int b = a + 1; b < kPaletteSize; ++b)
                EXPECT_GE(DeltaE(la, Seen(entries[std::size_t(b)].colour, v.m)), v.minDistance) << a << " " << b;
        }
    }
}

// Each entry of both palettes has its own dash pattern, and the patterns
// differ at every line width a style uses; the greyscale palette has greys
// only.
TEST(Palette, EveryEntryHasItsOwnDashAtEveryWidth)
{
    for (TStylePalette p : {TStylePalette::ColourBlindSafe, TStylePalette::Greyscale}) {
        const auto& entries = PaletteEntries(p);
        for (int width : {1, 2, 3, 6})
            for (int a = 0; a < kPaletteSize; ++a) {
                const std::vector<int> pa = LinePattern(entries[std::size_t(a)].line, width);
                EXPECT_EQ(pa.size() % 2, 0u);
                for (int on : pa)
                    EXPECT_GT(on, 0);
                for (int b = a + 1; b < kPaletteSize; ++b)
                    EXPECT_NE(pa, LinePattern(entries[std::size_t(b)].line, width)) << a << " " << b << " at " << width;
            }
        if (p == TStylePalette::Greyscale)
            for (const TPaletteEntry& e : entries)
                EXPECT_TRUE(RedOf(e.colour) == GreenOf(e.colour) && GreenOf(e.colour) == BlueOf(e.colour));
        // The entries repeat after the eighth.
        EXPECT_EQ(PaletteEntry(p, 9).colour, entries[1].colour);
    }
    // The second set's dashes are the dash walk the graph always drew.
    EXPECT_EQ(LinePattern(TLineType::Dashed, 2), (std::vector<int>{10, 8}));
    EXPECT_TRUE(LinePattern(TLineType::Solid, 2).empty());
}
