// The protein search against the plain search: candidate by candidate through
// GetVars, which runs the full daily calculation. Both must leave the same
// set, to the last byte of every record.
#include "CXphys.h"
#include "CXstream.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

using namespace cx;

namespace {

std::vector<std::uint8_t> Bytes(TPcDay& d)
{
    TMemoryStream s;
    d.SwopTofStream(s, true);
    return s.Data();
}

// The search as the daily model states it, without any precomputation.
void PlainFindBest_fp(TPcDay& d)
{
    const TPcInst_Params start = d.PcInst.GetParams();
    const double lo = start.fp_b;
    TPcInst_Params cand = start, best = start;
    float bestValue = 0;
    for (int i = 0; i <= 100; ++i) {
        cand.fp_0 = float((0.5 - lo) * i / 100 + lo);
        const int jmax = start.fp_exp ? 0 : 100;
        for (int j = 0; j <= jmax; ++j) {
            if (!start.fp_exp)
                cand.fp_n = float((20 - 0.5) * j / 100 + 0.5);
            d.PcInst.SetParams(cand);
            const TPcDay_Vars v = d.GetVars();
            const float value = start.fp_exp ? v.Pn_day : v.dW;
            if (value > bestValue) {
                bestValue = value;
                best = cand;
            }
        }
    }
    d.PcInst.SetParams(best);
}

struct SearchCase {
    const char* name;
    int sp_type;
    bool fp_exp;
    float LAI;
    float PPF;
    float T;
    float C;
};
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class SearchIdentityTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchIdentityTest, SameAsCandidateByCandidate)
{
    const SearchCase& c = GetParam();
    TPcDay d;
    TPleaf_Params lp = d.PcInst.Pleaf.GetParams();
    lp.sp_type = c.sp_type;
    d.PcInst.Pleaf.SetParams(lp);
    TPcInst_Params ip = d.PcInst.GetParams();
    ip.fp_exp = c.fp_exp;
    ip.fp_0 = 0.21f; // held before the search, kept when nothing is positive
    ip.fp_n = 2.5f;
    d.PcInst.SetParams(ip);
    d.SetLAI(c.LAI);
    TPhys_env e = d.GetEnv();
    e.PPF = c.PPF;
    e.T = c.T;
    e.C = c.C;
    d.SetEnv(e);

    TPcDay plain;
    plain.Assign(&d);
    d.FindBest_fp();
    PlainFindBest_fp(plain);
    EXPECT_EQ(d.PcInst.GetParams().fp_0, plain.PcInst.GetParams().fp_0);
    EXPECT_EQ(d.PcInst.GetParams().fp_n, plain.PcInst.GetParams().fp_n);
    EXPECT_EQ(Bytes(d), Bytes(plain));
}

INSTANTIATE_TEST_SUITE_P(
    Environments, SearchIdentityTest,
    ::testing::Values(SearchCase{"C3_power_default", 0, false, 5, 750, 22, 380},
                      SearchCase{"C3_exp_default", 0, true, 5, 750, 22, 380},
                      SearchCase{"C4_power_hot", 1, false, 4, 1200, 33, 380},
                      SearchCase{"C4_exp_high_CO2", 1, true, 6.5f, 900, 28, 700},
                      SearchCase{"C3_power_shallow_cool", 0, false, 1.3f, 400, 12, 550},
                      SearchCase{"C3_power_low_light", 0, false, 5, 15, 22, 380},
                      SearchCase{"C3_exp_low_light", 0, true, 5, 15, 22, 380},
                      SearchCase{"C3_power_no_layers", 0, false, 0.04f, 750, 22, 380}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
