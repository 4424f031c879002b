#pragma once
// The per-user folder of the default simulations.

#include <QString>

namespace cx {

// The per-user data folder followed by "Orsek/Chlorvex/", with the trailing
// separator (on Linux ~/.local/share/Orsek/Chlorvex/), so that a default
// file's path is this text followed by its name. With create the folder and
// its parents are made (a failure shows later, when a file is written there).
// Empty when the platform names no per-user data folder.
QString GetDefaultFolder(bool create);

// The same folder below dataFolder; empty when dataFolder is empty.
QString DefaultFolderIn(const QString& dataFolder, bool create);

} // namespace cx
