#pragma once
// The row of the photosynthesis page tables that carries a control name
// (without its set suffix); nullptr when no row has it. For tests that check
// what a row says of its control.
#include "phys/PhysPageTables.h"

#include <cstring>

namespace cx::test {

inline const TPhysRow* FindPhysRow(const char* name)
{
    for (const TPhysPageTable& t : PhysPageTables())
        for (const TPhysRow& r : t.rows)
            if (std::strcmp(r.name, name) == 0)
                return &r;
    return nullptr;
}

} // namespace cx::test
