#pragma once
// Plain value types shared by the graph's data, scaling, drawing and output.

#include "settings/CXcolor.h"
#include <QString>
#include <cstdint>
#include <algorithm>
#include <vector>

namespace cx {

// A colour as the graph stores it: 0x00BBGGRR (red in the lowest byte).
using TColor = TColorRef;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGray = 0x808080;

constexpr std::uint8_t RedOf(TColor c) { return std::uint8_t(c & 0xFF); }
constexpr std::uint8_t GreenOf(TColor c) { return std::uint8_t((c >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(TColor c) { return std::uint8_t((c >> 16) & 0xFF); }

enum class TGraphType : std::uint8_t { Line, Bar };
// A curve's line: solid, the second set's dashes, and the further dash
// patterns a figure's palette gives its curves when colour alone must not
// tell them apart (greyscale print, colour-blind readers).
enum class TLineType : std::uint8_t { Solid, Dashed, Dotted, DashDot, LongDash, DashDotDot, ShortDash, LongDashDot };
// Where the key's box stands: right of the plot (the plot narrows for it), or
// inside the plot's upper left or lower right corner on the background.
enum class TKeyPlace : std::uint8_t { Right, InsideTopLeft, InsideBottomRight };
enum class TFontDrn : std::uint8_t { horizontal, vertical };
enum class TxAxisPosn : std::uint8_t { XAxisTop, XAxisMiddle, XAxisBottom };
enum class TyAxisPosn : std::uint8_t { YAxisLeft, YAxisMiddle, YAxisRight };

constexpr int MaxCurves = 40;
constexpr int MaxPointIndex = 400;

// Curve values: 40 curves (numbered 1 to 40) of 401 points (indices 0 to 400),
// 32-bit floats. a[cn][i] is point i of curve cn.
class TDataArray {
public:
    TDataArray() : m_v(std::size_t(MaxCurves) * (MaxPointIndex + 1), 0.0f) {}
    float* operator[](int cn) { return m_v.data() + std::size_t(cn - 1) * (MaxPointIndex + 1); }
    const float* operator[](int cn) const { return m_v.data() + std::size_t(cn - 1) * (MaxPointIndex + 1); }
    void Fill(float v) { std::fill(m_v.begin(), m_v.end(), v); }
    bool operator==(const TDataArray&) const = default;

private:
    std::vector<float> m_v;
};

// A font as the graph describes it; sizes are in points, drawn at 96 pixels
// per inch (logical pixels).
struct TGraphFont {
    QString Name = QStringLiteral("Arial");
    int Size = 8;
    TColor Color = clBlack;
    bool Bold = false;
    bool Italic = false;
    bool operator==(const TGraphFont&) const = default;
};

// A pixel rectangle; as on the drawing canvas, Right and Bottom lie just
// outside a filled or framed rectangle.
struct TPixRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TPixRect&) const = default;
};

} // namespace cx
