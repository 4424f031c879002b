/*
 * Splits a "description|pattern" filter into an open-file request and adds the pattern in brackets
 * to a description that lacks any bracket.
 */
#include "DialogServices.h"

#include <QStringList>

namespace cx {

TOpenFileRequest FileTypeFromFilter(const QString& filter)
{
    TOpenFileRequest r;
    const QStringList parts = filter.split(QLatin1Char('|'));
    r.description = parts.value(0).trimmed();
    r.pattern = parts.value(1).trimmed();
    if (!r.pattern.isEmpty() && !r.description.contains(QLatin1Char('(')))
        r.description += QStringLiteral(" (") + r.pattern + QLatin1Char(')');
    return r;
}

} // namespace cx
