#pragma once
// The options and the graph control in one translation unit. Both headers
// define the same colour helper RGBColor (red in the low byte); the options'
// copy is renamed here so the two can be included together. Include this
// header instead of CXoptions.h and KVGraph2.h in the app layer.

#include "KVGraph2.h"

#define RGBColor RGBColor_options
#include "CXoptions.h"
#undef RGBColor
