/*
 * Builds the option declarations of the photosynthesis pages, reads choices from a page state,
 * supplies graph options or a shared default, looks up a set's model objects and lists the pages
 * in display order.
 */
#include "figures/PhysFigures.h"

#include "settings/CXoptions.h"
#include "model/CXphys.h"
#include "figures/PhysFigureKit.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace cx {

namespace physfig {

TPageOption Check(const char* name, bool on, const char* description)
{
    return {QString::fromLatin1(name), {QStringLiteral("on"), QStringLiteral("off")},
            on ? QStringLiteral("on") : QStringLiteral("off"), QString::fromUtf8(description)};
}

TPageOption Choice(const char* name, const QStringList& values, const char* description)
{
    return {QString::fromLatin1(name), values, values.value(0), QString::fromUtf8(description)};
}

int ChoiceIndex(const TPageState& state, const char* name, const QStringList& values)
{
    // indexOf gives -1 for a missing or unknown value, and clamping it makes the first value the
    // default.
    return std::max(0, int(values.indexOf(state.Value(QString::fromLatin1(name)))));
}

const TCXoptions& OptionsOf(const TFigureInputs& in)
{
    static const TCXoptions defaults;
    return in.options ? *in.options : defaults;
}

const TPcDay& PhysOf(const TFigureInputs& in, int set)
{
    // A set other than 1 or 2, or a set without model objects, throws.
    const TPcDay* p = set == 1 || set == 2 ? in.phys[set - 1] : nullptr;
    if (!p)
        throw std::invalid_argument("no photosynthesis model for set " + std::to_string(set));
    return *p;
}

} // namespace physfig

QList<TFigurePage> PhysFigurePages()
{
    using namespace physfig;
    return {LightInterceptionPage(), LeafPage(), LeafCO2FunctionPage(), LeafPmPage(),
            LeafPEPage(),            CanopyPage(), DailyCarbonPage(),   ProteinProfilePage(),
            OptimalProfilePage()};
}

} // namespace cx
