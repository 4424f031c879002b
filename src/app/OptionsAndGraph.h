#pragma once
// The options and the graph control, which the app layer's files mostly need together.

#include "CXoptions.h"
#include "KVGraph2.h"
