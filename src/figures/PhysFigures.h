#pragma once
// The photosynthesis model's graph pages as figures: one page per graph,
// its sweep and plotted variables as options.
#include "figures/Figure.h"

namespace cx {

// The page identifiers.
namespace physpage {
inline const QString LightInterception = QStringLiteral("light-interception");
inline const QString Leaf = QStringLiteral("leaf");
inline const QString LeafCO2Function = QStringLiteral("leaf-co2-function");
inline const QString LeafPm = QStringLiteral("leaf-pm");
inline const QString LeafPE = QStringLiteral("leaf-pe");
inline const QString Canopy = QStringLiteral("canopy");
inline const QString DailyCarbon = QStringLiteral("daily-carbon");
inline const QString ProteinProfile = QStringLiteral("protein-profile");
inline const QString OptimalProfile = QStringLiteral("optimal-profile");
} // namespace physpage

QList<TFigurePage> PhysFigurePages();

} // namespace cx
