// The set names of a simulation, from its companion file.
#include "cli/Report.h"

#include "document/Companion.h"

#include <QFile>
#include <QString>

namespace cli {

std::array<std::string, 2> SetNamesBeside(const std::string& simulationPath)
{
    const QString path = QFile::decodeName(QByteArray::fromStdString(simulationPath));
    const cx::TCompanionRead c = cx::ReadCompanion(cx::CompanionPath(path));
    if (!c.ok)
        return {};
    return {c.companion.setNames[0].toStdString(), c.companion.setNames[1].toStdString()};
}

} // namespace cli
