#pragma once
// The message of the exception being handled, for the texts shown to the user.

#include <QString>

namespace cx {

// Call only inside a catch block: the exception's what() in the local
// encoding, or "Unknown error" for an exception of no standard type.
QString CurrentExceptionText();

} // namespace cx
