#include "PhysFigures.h"

namespace cx {

QList<TFigurePage> PhysFigurePages()
{
    return {};
}

} // namespace cx
