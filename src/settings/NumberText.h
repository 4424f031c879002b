#pragma once
// Numbers as the program shows them beside its controls and in its headlines.

#include <QString>

namespace cx {

// v = float(s x field) with the decimals its magnitude deserves: "0.0" below
// 1e-6, then "0.0050", "0.050", "3.14", "12.3" and " 150" (printf %3.1f,
// %6.4f, %5.3f, %4.2f, %4.1f, %4.0f), with the locale's decimal separator.
QString FormatByMagnitude(float field, float s);

} // namespace cx
