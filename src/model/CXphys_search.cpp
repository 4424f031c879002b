// The search for the leaf-protein profile that gives the best daily result.
//
// Each candidate profile is one daily calculation: the canopy summed over its
// layers, two leaf evaluations per layer. Across the candidates only the
// protein content of each layer changes, so everything else is computed once:
// the leaf's CO2 and temperature responses (they depend on T and C only), the
// sunlit fraction and the leaf irradiances of each layer, the powered
// intercepted fraction of each layer for each fp_n, and the daily terms that
// depend on neither. The per-candidate work uses the same formulas as the
// daily calculation (CXphys_kernels.h), so every candidate's result is the
// one the daily calculation would give, to the bit.
//
// The candidates' layer sums are computed several at a time in vector
// registers (CXphys_simd.cpp), each lane repeating the scalar double
// arithmetic; the objectives, their comparison in search order and the state
// left behind are the scalar code's. The scalar evaluator below remains as
// the reference kernel and for processors without the vector ones.

#include "model/CXphys.h"
#include "model/CXphys_kernels.h"
#include "model/CXphys_search.h"
#include "model/CXphys_simd.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace cx {

namespace {

constexpr int kGridSteps = 100;   // 101 candidates per axis
constexpr double kFp0Max = 0.5;   // largest protein content searched
constexpr double kFpnMin = 0.5;   // range of the profile curvature
constexpr double kFpnMax = 20.0;

float CandidateFp0(float lo, int i) { return float((kFp0Max - lo) * i / kGridSteps + lo); }
float CandidateFpn(int j) { return float((kFpnMax - kFpnMin) * j / kGridSteps + kFpnMin); }

// One layer of the canopy as every candidate sees it.
struct Layer {
    float tau;   // sunlit fraction
    float Il_s;  // sunlit leaf irradiance
    float Il_d;  // shaded leaf irradiance
    double g;    // intercepted fraction above the layer midpoint
};

// The daily calculation for one protein profile, with all that does not
// depend on the profile taken from the precomputation.
class ProfileEvaluator {
public:
    ProfileEvaluator(std::vector<Layer> layers, float pe, double pmRefFcFt, float fp_ref, float fp_Pm_mx,
                     float th, float LAI, const phys::DayConstants& day, float Iabs_frac)
        : m_layers(std::move(layers))
        , m_pe(pe)
        , m_pmRefFcFt(pmRefFcFt)
        , m_fpRef(fp_ref)
        , m_fpPmMx(fp_Pm_mx)
        , m_ratioPmMx(phys::ProteinRatio(fp_Pm_mx, fp_ref))
        // Above both fp_ref and fp_Pm_mx the leaf no longer responds to protein.
        , m_fpSaturated(MaxS(fp_ref, fp_Pm_mx))
        , m_hyperbola(th)
        , m_LAI(LAI)
        , m_day(day)
        , m_IabsFrac(Iabs_frac)
        , m_memoKey(m_layers.size(), kNoKey)
        , m_memoPg(m_layers.size(), 0.0)
    {
    }

    // gp[l]: the intercepted fraction of layer l as the profile uses it
    // (raised to fp_n for the power profile).
    TPcDay_Vars Evaluate(const TPcInst_Params& prof, const double* gp)
    {
        float sumPg = 0;
        float sumFp = 0;
        for (std::size_t l = 0; l < m_layers.size(); ++l) {
            const float fp = phys::ProteinAt(prof.fp_0, prof.fp_b, gp[l]);
            sumPg = phys::AddToSum(sumPg, LayerPg(l, fp));
            sumFp = phys::AddToSum(sumFp, double(fp) * 0.1);
        }
        return Finish(prof, sumPg, sumFp);
    }

    // Two consecutive candidates side by side, layer by layer. Their sums are
    // independent chains of 32-bit additions, so the processor works on both
    // at once; each layer is still met by a before b, so the memo sees the
    // candidates in their order.
    void EvaluatePair(const TPcInst_Params& a, const double* gpA, const TPcInst_Params& b, const double* gpB,
                      TPcDay_Vars& va, TPcDay_Vars& vb)
    {
        float sumPgA = 0, sumFpA = 0;
        float sumPgB = 0, sumFpB = 0;
        for (std::size_t l = 0; l < m_layers.size(); ++l) {
            const float fpA = phys::ProteinAt(a.fp_0, a.fp_b, gpA[l]);
            const float fpB = phys::ProteinAt(b.fp_0, b.fp_b, gpB[l]);
            sumPgA = phys::AddToSum(sumPgA, LayerPg(l, fpA));
            sumPgB = phys::AddToSum(sumPgB, LayerPg(l, fpB));
            sumFpA = phys::AddToSum(sumFpA, double(fpA) * 0.1);
            sumFpB = phys::AddToSum(sumFpB, double(fpB) * 0.1);
        }
        va = Finish(a, sumPgA, sumFpA);
        vb = Finish(b, sumPgB, sumFpB);
    }

private:
    TPcDay_Vars Finish(const TPcInst_Params& prof, float sumPg, float sumFp)
    {
        const float fp_mean = m_LAI > 0 ? float(double(sumFp) / m_LAI) : sumFp;
        // The growth efficiency depends on fp_0 alone, which the inner loop keeps.
        if (prof.fp_0 != m_lastFp0 || !m_haveY) {
            m_Y = phys::GrowthEfficiency(m_day.params, prof);
            m_lastFp0 = prof.fp_0;
            m_haveY = true;
        }
        return phys::DayBalance(m_day, sumPg, fp_mean, m_Y, m_IabsFrac);
    }

    static constexpr std::uint64_t kNoKey = std::uint64_t(1) << 32; // no 32-bit pattern equals it

    // A layer's photosynthesis depends on the candidate only through the
    // layer's protein content, and not at all above saturation; neighbouring
    // candidates often share it, so the last result of each layer is kept.
    double LayerPg(std::size_t l, float fp)
    {
        const std::uint64_t key = std::bit_cast<std::uint32_t>(phys::Lesser(fp, m_fpSaturated));
        if (key == m_memoKey[l])
            return m_memoPg[l];
        const Layer& layer = m_layers[l];
        // One division serves both protein factors: min(fp, fp_Pm_mx) / fp_ref
        // is this same ratio unless fp exceeds fp_Pm_mx.
        const double ratio = phys::ProteinRatio(fp, m_fpRef);
        const float al = phys::AlFromProtein(m_pe, ratio);
        const float Pmx = phys::PmxFromProtein(m_pmRefFcFt, fp > m_fpPmMx ? m_ratioPmMx : ratio);
        const float Pg_sun = m_hyperbola(layer.Il_s, al, Pmx);
        const float Pg_shade = m_hyperbola(layer.Il_d, al, Pmx);
        const double Pg = phys::LayerPg(Pg_sun, Pg_shade, layer.tau);
        m_memoKey[l] = key;
        m_memoPg[l] = Pg;
        return Pg;
    }

    std::vector<Layer> m_layers;
    float m_pe;
    double m_pmRefFcFt;
    float m_fpRef;
    float m_fpPmMx;
    double m_ratioPmMx;
    float m_fpSaturated;
    phys::Hyperbola m_hyperbola;
    float m_LAI;
    phys::DayConstants m_day;
    float m_IabsFrac;
    std::vector<std::uint64_t> m_memoKey;
    std::vector<double> m_memoPg;
    float m_lastFp0 = 0;
    float m_Y = 0;
    bool m_haveY = false;
};

// Columns of the candidate table: the 101 candidates of one fp_0 (or all
// 101 of the exponential profile), padded to a multiple of every kernel's
// width with copies of the last candidate.
constexpr int kColumns = kGridSteps + 1;
constexpr std::size_t kStride = 112;

std::atomic<int> g_forcedKernel{int(search::Kernel::Auto)};
thread_local std::vector<float>* t_trace = nullptr;

// Working storage of the searches on one thread, kept between searches: a
// sweep runs thousands of them, and fresh tables each time cost more in
// allocation and page faults than the arithmetic that fills them. The
// powered fractions (std::pow per layer and fp_n) depend only on the
// extinction coefficient and the layer count, so they are kept for the next
// search when both are the same.
struct Scratch {
    bool valid = false;
    bool exponential = false;
    float k = 0;
    std::size_t layers = 0;
    std::vector<double> powered; // [fp_n][layer]
    std::vector<double> gpT;     // [layer][column]
    std::vector<double> tau, Il_s, Il_d, table, topPg;
};
thread_local Scratch t_scratch;

int KernelWidth(search::Kernel k)
{
    switch (k) {
    case search::Kernel::Avx512:
        return 8;
    case search::Kernel::Avx2:
        return 4;
    default:
        return 2;
    }
}

} // namespace

namespace search {

bool KernelSupported(Kernel k)
{
#if defined(__x86_64__) && defined(__GNUC__)
    // The processor's features may be asked for before the run-time library
    // has read them (from another object's static initialisation).
    __builtin_cpu_init();
#endif
    switch (k) {
    case Kernel::Auto:
    case Kernel::Scalar:
        return true;
#if defined(__x86_64__) && defined(__GNUC__)
    case Kernel::Sse2:
        return true;
    case Kernel::Avx2:
        return __builtin_cpu_supports("avx2");
    case Kernel::Avx512:
        return __builtin_cpu_supports("avx512f");
#endif
    default:
        return false;
    }
}

const char* KernelName(Kernel k)
{
    switch (k) {
    case Kernel::Auto:
        return "auto";
    case Kernel::Scalar:
        return "scalar";
    case Kernel::Sse2:
        return "sse2";
    case Kernel::Avx2:
        return "avx2";
    case Kernel::Avx512:
        return "avx512";
    }
    return "?";
}

Kernel WidestKernel()
{
    static const Kernel widest = [] {
        for (Kernel k : {Kernel::Avx512, Kernel::Avx2, Kernel::Sse2})
            if (KernelSupported(k))
                return k;
        return Kernel::Scalar;
    }();
    return widest;
}

void ForceKernel(Kernel k) { g_forcedKernel.store(int(k), std::memory_order_relaxed); }

Kernel ActiveKernel()
{
    const Kernel k = Kernel(g_forcedKernel.load(std::memory_order_relaxed));
    return k != Kernel::Auto && KernelSupported(k) ? k : WidestKernel();
}

void TraceObjectives(std::vector<float>* objectives) { t_trace = objectives; }

} // namespace search

void TPcDay::FindBest_fp()
{
    FpGuard guard;
    const TPcInst_Params start = PcInst.GetParams();
    const float lo = start.fp_b;
    const bool exponential = start.fp_exp;
    const search::Kernel kernel = search::ActiveKernel();
    std::vector<float>* const trace = t_trace;

    // The state every candidate's daily calculation starts from: this
    // object's leaf area, the canopy's light and the leaf's T and C.
    PcInst.SetLAI(FLAI);
    TPhys_env le = PcInst.LI.GetEnv();
    le.PPF = PcInst.FEnv.PPF;
    PcInst.LI.SetEnv(le);
    TPleaf& leaf = PcInst.Pleaf;
    leaf.FEnv.T = PcInst.FEnv.T;
    leaf.FEnv.C = PcInst.FEnv.C;

    const std::size_t n = PcInst.NoLayers > 0 ? std::size_t(PcInst.NoLayers) : 0;
    const float k = PcInst.LI.Getk();
    std::vector<Layer> layers(n);
    float L = -0.05f;
    for (Layer& layer : layers) {
        L = phys::NextLayer(L);
        layer.tau = phys::SunlitFraction(k, L);
        layer.g = phys::Intercepted(k, L);
        const TLI_vars v = PcInst.LI.GetVars(L);
        layer.Il_s = v.Il_s;
        layer.Il_d = v.Il_d;
    }
    const int sp = leaf.Sp();
    // With no layers the leaf is never evaluated, so neither are its responses.
    const float pe = n > 0 ? leaf.PE() : 0.0f;
    const double pmRefFcFt = n > 0 ? leaf.PmRefFcFt() : 0.0;
    const float fpRef = leaf.FParams.fp_ref[sp];
    const float fpPmMx = leaf.FParams.fp_Pm_mx[sp];
    const phys::DayConstants day = DayConsts();

    // The candidates in search order: fp_0 in the outer loop, fp_n (power
    // profile only) in the inner one, with the powered fractions of each fp_n.
    const int perFp0 = exponential ? 1 : kGridSteps + 1;
    const int count = (kGridSteps + 1) * perFp0;
    Scratch& scratch = t_scratch;
    std::vector<double>& powered = scratch.powered;
    std::vector<double>& gpT = scratch.gpT;
    const bool reuse = scratch.valid && scratch.exponential == exponential && scratch.layers == n
                       && std::bit_cast<std::uint32_t>(scratch.k) == std::bit_cast<std::uint32_t>(k);
    if (!reuse) {
        scratch.valid = false;
        powered.resize(std::size_t(perFp0) * n);
        for (int j = 0; j < perFp0; ++j) {
            const double fp_n = CandidateFpn(j);
            for (std::size_t l = 0; l < n; ++l) {
                // Exponential profile: protein follows the relative irradiance.
                powered[std::size_t(j) * n + l] = exponential ? layers[l].g : std::pow(layers[l].g, fp_n);
            }
        }
        // The same fractions with the layers in rows and the candidates of
        // one fp_0 (power) or all candidates (exponential) in columns, padded
        // with copies of the last candidate.
        gpT.resize(n * kStride);
        for (std::size_t l = 0; l < n; ++l) {
            for (std::size_t col = 0; col < kStride; ++col) {
                const std::size_t j = std::min<std::size_t>(col, kGridSteps);
                gpT[l * kStride + col] = exponential ? layers[l].g : powered[j * n + l];
            }
        }
        scratch.exponential = exponential;
        scratch.layers = n;
        scratch.k = k;
        scratch.valid = true;
    }
    // The power profile is searched for the largest shoot growth, the
    // exponential one for the largest daily net photosynthesis. The strict
    // comparison keeps the first of equal results; a search in which no
    // candidate's objective exceeds 0 keeps the profile it started from.
    float best = 0;
    TPcInst_Params bestProf = start;
    const auto considerObjective = [&](float objective, const TPcInst_Params& prof) {
        if (trace)
            trace->push_back(objective);
        if (objective > best) {
            best = objective;
            bestProf = prof;
        }
    };
    TPcInst_Params cand = start;

    if (kernel == search::Kernel::Scalar) {
        ProfileEvaluator eval(layers, pe, pmRefFcFt, fpRef, fpPmMx, leaf.FParams.th, PcInst.FLAI, day,
                              PcInst.LI.LastVars().Iabs_frac);
        const auto candidate = [&](int c, TPcInst_Params& prof) -> const double* {
            const int j = c % perFp0;
            prof.fp_0 = CandidateFp0(lo, c / perFp0);
            if (!exponential)
                prof.fp_n = CandidateFpn(j);
            return powered.data() + std::size_t(j) * n;
        };
        const auto consider = [&](const TPcDay_Vars& v, const TPcInst_Params& prof) {
            considerObjective(exponential ? v.Pn_day : v.dW, prof);
        };
        TPcInst_Params next = start;
        TPcDay_Vars v, vNext;
        int c = 0;
        for (; c + 1 < count; c += 2) {
            const double* gp = candidate(c, cand);
            const double* gpNext = candidate(c + 1, next);
            eval.EvaluatePair(cand, gp, next, gpNext, v, vNext);
            consider(v, cand);
            consider(vNext, next);
        }
        if (c < count)
            consider(eval.Evaluate(cand, candidate(c, cand)), cand);
        else
            cand = next;
    }
#if defined(__x86_64__) && defined(__GNUC__)
    else {
        std::vector<double>& tau = scratch.tau;
        std::vector<double>& Il_s = scratch.Il_s;
        std::vector<double>& Il_d = scratch.Il_d;
        tau.resize(n);
        Il_s.resize(n);
        Il_d.resize(n);
        for (std::size_t l = 0; l < n; ++l) {
            tau[l] = layers[l].tau;
            Il_s[l] = layers[l].Il_s;
            Il_d[l] = layers[l].Il_d;
        }
        alignas(64) double fp0[kStride];
        alignas(64) double Y[kStride];
        alignas(64) double objective[kStride];
        const phys::Hyperbola hyperbola(leaf.FParams.th);
        search::detail::ColumnArgs args;
        args.layers = n;
        args.tau = tau.data();
        args.Il_s = Il_s.data();
        args.Il_d = Il_d.data();
        args.gpT = gpT.data();
        args.stride = kStride;
        args.fp0 = fp0;
        args.fpb = start.fp_b;
        args.fpRef = fpRef;
        args.fpPmMx = fpPmMx;
        args.ratioPmMx = phys::ProteinRatio(fpPmMx, fpRef);
        args.pe = pe;
        args.pmRefFcFt = pmRefFcFt;
        args.thPositive = hyperbola.th > 0;
        args.fourTh = hyperbola.fourTh;
        args.halfOverTh = hyperbola.halfOverTh;
        const int width = KernelWidth(kernel);
        args.columns = (kColumns + width - 1) / width * width;
        args.Y = Y;
        args.LAI = PcInst.FLAI;
        args.dayLength = day.dayLength;
        args.dayFpRef = day.fp_ref;
        args.muRef = day.params.mu_ref;
        args.fQ = day.fQ;
        args.shootW = day.W;
        args.eta = day.eta;
        args.exponential = exponential;
        args.objective = objective;
        const auto sumColumns = kernel == search::Kernel::Avx512 ? search::detail::SumColumnsAvx512
                                : kernel == search::Kernel::Avx2 ? search::detail::SumColumnsAvx2
                                                                 : search::detail::SumColumnsSse2;
        // Power profile: the protein content of the top layers is often
        // fp_0 itself (fp_0 minus a powered fraction too small to change a
        // float), or it saturates the leaf; either way each layer's result is
        // the same for every fp_n of that fp_0. Those results, for each fp_0,
        // come from one table.
        const float fpSaturated = std::max(fpRef, fpPmMx);
        std::vector<double>& topPg = scratch.topPg;
        topPg.clear();
        if (!exponential && n > 0) {
            std::vector<double>& table = scratch.table;
            table.resize(n * kStride);
            for (std::size_t col = 0; col < kStride; ++col)
                fp0[col] = phys::Lesser(CandidateFp0(lo, int(std::min<std::size_t>(col, kGridSteps))), fpSaturated);
            const auto layerTable = kernel == search::Kernel::Avx512 ? search::detail::LayerPgTableAvx512
                                    : kernel == search::Kernel::Avx2 ? search::detail::LayerPgTableAvx2
                                                                     : search::detail::LayerPgTableSse2;
            if (!layerTable(args, table.data()))
                throw EMathError(kMsgInvalid);
            topPg.resize(std::size_t(kColumns) * n);
            for (std::size_t i = 0; i < std::size_t(kColumns); ++i)
                for (std::size_t l = 0; l < n; ++l)
                    topPg[i * n + l] = table[l * kStride + i];
        }
        const int rows = exponential ? 1 : kGridSteps + 1;
        for (int i = 0; i < rows; ++i) {
            for (std::size_t col = 0; col < kStride; ++col)
                fp0[col] = CandidateFp0(lo, exponential ? int(std::min<std::size_t>(col, kGridSteps)) : i);
            if (!topPg.empty()) {
                const float top = float(fp0[0]);
                args.topPg = topPg.data() + std::size_t(i) * n;
                const bool saturated = top >= fpSaturated;
                args.topLow = saturated ? fpSaturated : top;
                args.topHigh = saturated ? HUGE_VAL : top;
            }
            // The growth efficiency depends on fp_0 alone.
            for (std::size_t col = 0; col < kStride; ++col) {
                if (exponential || col == 0) {
                    cand.fp_0 = float(fp0[col]);
                    Y[col] = phys::GrowthEfficiency(day.params, cand);
                } else {
                    Y[col] = Y[0];
                }
            }
            if (!sumColumns(args))
                throw EMathError(kMsgInvalid);
            for (int j = 0; j < kColumns; ++j) {
                cand.fp_0 = float(fp0[j]);
                if (!exponential)
                    cand.fp_n = CandidateFpn(j);
                considerObjective(float(objective[j]), cand);
            }
        }
    }
#endif

    // Leave the objects as a candidate-by-candidate search through CalcVars
    // would: the last candidate's daily result and its side effects on the
    // canopy, leaf and light objects.
    PcInst.SetParams(cand);
    CalcVars();
    PcInst.SetParams(bestProf);
    guard.check();
}

} // namespace cx
