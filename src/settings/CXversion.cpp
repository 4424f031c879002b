/*
 * Hands out the four-part version and its text, fixed at build time by the generated build
 * header's macros, and the documents folder as Qt's standard paths report it.
 */
#include "settings/CXversion.h"

#include "CXversion_build.h"

#include <QStandardPaths>

namespace cx {

void GetFileVersion(int& major, int& minor, int& release, int& build, QString& text)
{
    major = CHLORVEX_VERSION_MAJOR;
    minor = CHLORVEX_VERSION_MINOR;
    release = CHLORVEX_VERSION_RELEASE;
    build = CHLORVEX_VERSION_BUILD;
    text = QStringLiteral(CHLORVEX_VERSION_TEXT);
}

QString GetFileVersionText()
{
    int a, b, c, d;
    QString t;
    // Only the text is kept; the four numbers are discarded.
    GetFileVersion(a, b, c, d, t);
    return t;
}

QString GetDocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace cx
