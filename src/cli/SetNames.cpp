// The set names of a simulation, from its companion file.
#include "cli/Report.h"

#include "document/Companion.h"
#include "settings/AtomicFile.h"
#include "settings/SimFile.h"

#include <QByteArray>
#include <QString>

#include <ostream>

namespace cli {

cx::TCompanionRead CompanionBeside(const std::string& simulationPath, cx::TLegacyCompanion* legacy)
{
    // The path's own bytes: a name that is not UTF-8 finds its companion.
    const QByteArray sim = QByteArray::fromStdString(simulationPath);
    int model = 0;
    try {
        model = cx::CheckSimFile(cx::TNativePath{sim});
    } catch (...) {
        model = 0;
    }
    if (model != cx::kModelPhys && model != cx::kModelEnergy)
        return {};
    return cx::ReadCompanionFor(sim, cx::ModelFromNumber(model), legacy);
}

std::array<std::string, 2> SetNamesBeside(const std::string& simulationPath, std::ostream* warnings)
{
    const cx::TCompanionRead c = CompanionBeside(simulationPath);
    if (!c.ok) {
        if (warnings)
            *warnings << "Warning: the set names and measurements in " << c.path.toStdString()
                      << " could not be read (" << c.error.toStdString() << "); they are left out\n";
        return {};
    }
    return {c.companion.setNames[0].toStdString(), c.companion.setNames[1].toStdString()};
}

} // namespace cli
