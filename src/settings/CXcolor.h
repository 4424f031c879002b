#pragma once
// A colour as one 32-bit value: red in the low byte, then green, then blue,
// the form in which the options and the graphs keep colours.

#include <cstdint>

namespace cx {

using TColorRef = std::uint32_t;

constexpr TColorRef RGBColor(int red, int green, int blue)
{
    return TColorRef(red & 0xff) | (TColorRef(green & 0xff) << 8) | (TColorRef(blue & 0xff) << 16);
}

} // namespace cx
