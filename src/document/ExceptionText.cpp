/*
 * Turns the exception being handled into user text by rethrowing it and catching it by type.
 */
#include "document/ExceptionText.h"

#include <exception>

namespace cx {

QString CurrentExceptionText()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace cx
