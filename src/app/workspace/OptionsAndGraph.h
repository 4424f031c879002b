#pragma once
// The options and the graph control, which the app layer's files mostly need together.

#include "settings/CXoptions.h"
#include "graph/widget/KVGraph2.h"
