#pragma once
// Whole-window tests of the energy panel.

#include "WorkspaceFixture.h"

#include "model/CXenergy.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace cx::test {

class EnergyTest : public TWorkspaceTest<TEnergyWorkspace> {};

// Relative closeness for values that the page and the test compute along
// slightly different roads (float stores in a different order).
inline ::testing::AssertionResult Close(double got, double want, double rel = 2e-6)
{
    if (std::fabs(got - want) <= rel * std::max(1.0, std::fabs(want)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " differs from " << want;
}

class EnergyGraphTest : public EnergyTest {
public:
    // An independent model with the set's records as the controls gave them
    // (the pages hand each set back its environment after a sweep).
    std::unique_ptr<TCX_Energy> Copy(int set) const
    {
        auto e = std::make_unique<TCX_Energy>(w->Options().gmoles);
        e->Assign(&w->CX_Energy(set));
        e->SetPrescribe_RH(w->CX_Energy(set).GetPrescribe_RH());
        return e;
    }
    // Daily balance after the clear-sky radiation has stored the day fraction.
    static TCX_E_vars_d Daily(TCX_Energy& e, const TCX_E_env_d& env)
    {
        e.SetEnv_d(env);
        e.fn_RS_clear();
        return e.GetVars_d();
    }
    static int DataRows(const TKVGraph2& g) { return int(g.CopyDataText().split(QStringLiteral("\r\n")).size()) - 1; }
};

} // namespace cx::test
