#pragma once
// The program's four-part version and the user's documents folder.

#include <QString>

namespace cx {

// Major, minor, release and build of this program (4, 1, 4, 35) and the text
// "4.1.4.35". Each number is -1 and the text "?.?.?.?" when the build carries
// no version.
void GetFileVersion(int& major, int& minor, int& release, int& build, QString& text);
QString GetFileVersionText();

// The user's documents folder as the platform names it (no trailing
// separator), or an empty string when it names none.
QString GetDocumentsFolder();

} // namespace cx
