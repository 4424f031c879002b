#pragma once
// Whole-window tests of the energy panel.

#include "WorkspaceFixture.h"

namespace cx::test {

class EnergyTest : public TWorkspaceTest<TEnergyWorkspace> {};

} // namespace cx::test
