#pragma once
// Whole-window tests of the photosynthesis panel.

#include "WorkspaceFixture.h"

namespace cx::test {

class PhysTest : public TWorkspaceTest<TPhysWorkspace> {};

} // namespace cx::test
