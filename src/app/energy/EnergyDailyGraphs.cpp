// Energy workspace: what the daily balance page adds to the instantaneous
// one, each set's part of the day. The temperature plot shows the daylight
// or the dark part of a set, the energy plot also the whole day.
#include "energy/EnergyWorkspace.h"

#include "workspace/WorkspaceHost.h"

namespace cx {

QString TEnergyWorkspace::DailyPart(int set) const
{
    const QString s = SetSuffix(set);
    if (Checked(qPrintable(QStringLiteral("RB_E_model_night") + s)))
        return QStringLiteral("night");
    if (Checked(qPrintable(QStringLiteral("RB_E_model_total") + s)))
        return QStringLiteral("total");
    return QStringLiteral("day");
}

void TEnergyWorkspace::SetDailyPart(int set, const QString& part)
{
    const QString name = part == QLatin1String("night") ? QStringLiteral("RB_E_model_night")
                         : part == QLatin1String("total") ? QStringLiteral("RB_E_model_total")
                                                          : QStringLiteral("RB_E_model_day");
    Press(name + SetSuffix(set), true);
}

} // namespace cx
