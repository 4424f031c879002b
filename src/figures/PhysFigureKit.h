#pragma once
// Shared pieces of the photosynthesis figures: the axis legends, the option
// declarations, the sweep choice of a page state and the number format of
// the headlines. Private to the figures layer.

#include "figures/Figure.h"
#include "figures/FigureCurves.h"

namespace cx::physfig {

inline const QString kPPF = QStringLiteral("PPF, \u00b5mol / m2.s");
inline const QString kTemp = QStringLiteral("Temperature, \u00b0C");
inline const QString kCO2 = QStringLiteral("CO2, \u00b5mol / mol");
inline const QString kProtein = QStringLiteral("Leaf protein, % mol C / mol C");
inline const QString kLAI = QStringLiteral("Leaf area index");

// A check box option.
TPageOption Check(const char* name, bool on, const char* description);
// A choice among values, the first of them the default.
TPageOption Choice(const char* name, const QStringList& values, const char* description);

// The index of the state's value of option name among values (0 when the
// value is not among them).
int ChoiceIndex(const TPageState& state, const char* name, const QStringList& values);

// The options' graph settings, with a fallback for inputs without options.
const TCXoptions& OptionsOf(const TFigureInputs& in);
// The model objects of a set (1 or 2); throws std::invalid_argument when
// the inputs lack them.
const TPcDay& PhysOf(const TFigureInputs& in, int set);

// The pages, one per graph.
TFigurePage LightInterceptionPage();
TFigurePage LeafPage();
TFigurePage LeafCO2FunctionPage();
TFigurePage LeafPmPage();
TFigurePage LeafPEPage();
TFigurePage CanopyPage();
TFigurePage DailyCarbonPage();
TFigurePage ProteinProfilePage();
TFigurePage OptimalProfilePage();

} // namespace cx::physfig
