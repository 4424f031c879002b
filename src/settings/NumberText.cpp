/*
 * Formats a scaled value with a printf format chosen by its magnitude, then puts the locale's
 * decimal separator in place of the point.
 */
#include "settings/NumberText.h"

#include <QLocale>

#include <cmath>

namespace cx {

QString FormatByMagnitude(float field, float s)
{
    // The product is taken in double and rounded to float once. For example, s 0.5 and field 0.1
    // give 0.05, which falls under 0.1 and prints with "%5.3f" as "0.050".
    const float v = static_cast<float>(double(s) * field);
    const double a = std::fabs(double(v));
    const char* format = "%4.0f";
    if (a < 1e-6)
        format = "%3.1f";
    else if (a < 0.01)
        format = "%6.4f";
    else if (a < 0.1)
        format = "%5.3f";
    else if (a < 10.0)
        format = "%4.2f";
    else if (a < 100.0)
        format = "%4.1f";
    // QString::asprintf always writes a point; show the locale's separator.
    QString text = QString::asprintf(format, double(v));
    const QString sep = QLocale().decimalPoint();
    if (sep != QLatin1String("."))
        text.replace(QLatin1Char('.'), sep);
    return text;
}

} // namespace cx
