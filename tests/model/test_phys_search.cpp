// The protein search against the plain search: candidate by candidate through
// GetVars, which runs the full daily calculation. Every kernel of the search
// must give each candidate's objective to the bit, choose the same profile and
// leave the same set, to the last byte of every record.
#include "model/CXphys.h"
#include "model/CXphys_search.h"
#include "model/CXstream.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iostream>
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

// The search as the daily model states it, without any precomputation;
// collects every candidate's objective in search order.
void PlainFindBest_fp(TPcDay& d, std::vector<float>& objectives)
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
            objectives.push_back(value);
            if (value > bestValue) {
                bestValue = value;
                best = cand;
            }
        }
    }
    d.PcInst.SetParams(best);
}

// Runs the search on copies of d with every kernel the processor supports
// and compares each with the plain search: every candidate's objective, the
// chosen profile and the whole set afterwards.
void ExpectEveryKernelAsPlain(const TPcDay& d)
{
    TPcDay plain;
    plain.Assign(&d);
    std::vector<float> plainObjectives;
    PlainFindBest_fp(plain, plainObjectives);

    for (search::Kernel k : {search::Kernel::Scalar, search::Kernel::Sse2, search::Kernel::Avx2,
                             search::Kernel::Avx512}) {
        if (!search::KernelSupported(k)) {
            std::cout << "[ SKIPPED  ] kernel " << search::KernelName(k) << ": not supported by this processor\n";
            continue;
        }
        SCOPED_TRACE(search::KernelName(k));
        TPcDay fast;
        fast.Assign(&d);
        std::vector<float> objectives;
        search::ForceKernel(k);
        search::TraceObjectives(&objectives);
        fast.FindBest_fp();
        search::TraceObjectives(nullptr);
        search::ForceKernel(search::Kernel::Auto);

        ASSERT_EQ(objectives.size(), plainObjectives.size());
        std::size_t differing = 0, first = objectives.size();
        for (std::size_t i = 0; i < objectives.size(); ++i) {
            if (std::bit_cast<std::uint32_t>(objectives[i]) != std::bit_cast<std::uint32_t>(plainObjectives[i])) {
                if (differing++ == 0)
                    first = i;
            }
        }
        EXPECT_EQ(differing, 0u) << "first at candidate " << first;
        EXPECT_EQ(fast.PcInst.GetParams().fp_0, plain.PcInst.GetParams().fp_0);
        EXPECT_EQ(fast.PcInst.GetParams().fp_n, plain.PcInst.GetParams().fp_n);
        EXPECT_EQ(Bytes(fast), Bytes(plain));
    }
}

struct SearchCase {
    const char* name;
    int sp_type;
    bool fp_exp;
    float LAI;
    float PPF;
    float T;
    float C;
    float th = -1; // curvature of the light response, below 0 the default; 0 the rectangular hyperbola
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

    if (c.th >= 0) {
        lp = d.PcInst.Pleaf.GetParams();
        lp.th = c.th;
        d.PcInst.Pleaf.SetParams(lp);
    }

    ExpectEveryKernelAsPlain(d);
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
                      SearchCase{"C4_power_low_light", 1, false, 3, 10, 25, 380},
                      SearchCase{"C3_power_LAI_0_1_one_layer", 0, false, 0.1f, 750, 22, 380},
                      SearchCase{"C4_exp_LAI_0_1_one_layer", 1, true, 0.1f, 750, 22, 380},
                      SearchCase{"C3_power_LAI_0_15_two_layers", 0, false, 0.15f, 750, 22, 380},
                      SearchCase{"C4_power_LAI_8", 1, false, 8, 1500, 30, 380},
                      SearchCase{"C3_exp_LAI_8", 0, true, 8, 600, 18, 450},
                      SearchCase{"C3_power_LAI_0_05_no_layers", 0, false, 0.05f, 750, 22, 380},
                      SearchCase{"C3_power_no_layers", 0, false, 0.04f, 750, 22, 380},
                      SearchCase{"C3_exp_no_layers", 0, true, 0.04f, 750, 22, 380},
                      SearchCase{"C3_power_rectangular", 0, false, 5, 750, 22, 380, 0.0f},
                      SearchCase{"C4_exp_rectangular", 1, true, 3, 900, 28, 380, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The searches keep their powered fractions for the next search on the same
// thread; a new extinction coefficient or layer count must not reuse them.
TEST(SearchKernelTest, NextSearchWithOtherLightOrLayersAsPlain)
{
    TPcDay d;
    ExpectEveryKernelAsPlain(d);
    d.PcInst.LI.Setk(0.45f);
    ExpectEveryKernelAsPlain(d);
    d.SetLAI(3.2f);
    ExpectEveryKernelAsPlain(d);
}

TEST(SearchKernelTest, AutoIsTheWidestSupportedAndUnsupportedFallsBack)
{
    const search::Kernel widest = search::WidestKernel();
    EXPECT_TRUE(search::KernelSupported(widest));
    EXPECT_EQ(search::ActiveKernel(), widest);
    for (search::Kernel k : {search::Kernel::Scalar, search::Kernel::Sse2, search::Kernel::Avx2,
                             search::Kernel::Avx512}) {
        search::ForceKernel(k);
        EXPECT_EQ(search::ActiveKernel(), search::KernelSupported(k) ? k : widest) << search::KernelName(k);
    }
    search::ForceKernel(search::Kernel::Auto);
}

} // namespace
