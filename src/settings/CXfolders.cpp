/*
 * Builds the path of the default-simulations folder below a data folder (the platform's writable
 * generic data location, or one given) and optionally creates it.
 */
#include "settings/CXfolders.h"

#include <QDir>
#include <QStandardPaths>

namespace cx {

QString GetDefaultFolder(bool create)
{
    return DefaultFolderIn(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), create);
}

QString DefaultFolderIn(const QString& dataFolder, bool create)
{
    if (dataFolder.isEmpty())
        return {};
    QString folder = dataFolder;
    // Both "/data" and "/data/" give "/data/Orsek/Chlorvex/", so exactly one separator precedes
    // the subfolder.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    folder += QStringLiteral("Orsek/Chlorvex/");
    if (create)
        QDir().mkpath(folder);
    return folder;
}

} // namespace cx
