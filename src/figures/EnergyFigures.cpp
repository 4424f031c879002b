#include "EnergyFigures.h"

namespace cx {

QList<TFigurePage> EnergyFigurePages()
{
    return {};
}

} // namespace cx
