// Canopy instantaneous photosynthesis and the daily carbon balance.
#include "model/CXphys.h"
#include "model/CXphys_kernels.h"
#include "model/CXstream.h"

#include <cmath>
#include <cstring>

namespace cx {

namespace {
constexpr double kSecondsPerDay = 86400.0;
constexpr double kMolCPerKgDW = 37.0;    // mol C per kg shoot dry weight
constexpr float kFirstLayerStart = -0.05f; // one step of 0.1 lands on the first midpoint
constexpr double kLayerThickness = 0.1;    // LAI per layer

std::int32_t LayerCount(float L) { return std::int32_t(std::nearbyint(double(L) / kLayerThickness)); }
} // namespace

// ---------------------------------------------------------------------------
// TPcInst

TPcInst::TPcInst()
    : NoLayers(LayerCount(5))
    , FLAI(5)
{
    FParams.fsugar = 0.1f;
    FParams.fp_0 = 0.3f;
    FParams.fp_b = 0.05f;
    FParams.fp_n = 8;
    FParams.fp_exp = false;
    FEnv.PPF = LI.GetEnv().PPF;
    FEnv.T = 22;
    FEnv.C = 380;
}

void TPcInst::Assign(const TPcInst* source)
{
    if (!source)
        return;
    FEnv = source->FEnv;
    FParams = source->FParams;
    NoLayers = source->NoLayers;
    FLAI = source->FLAI;
    Pleaf.Assign(&source->Pleaf);
    LI.Assign(&source->LI);
}

void TPcInst::SwopTofStream(TStream& s, bool vals2fStream)
{
    SwopRecord(s, FEnv, vals2fStream);
    if (vals2fStream) {
        SwopRecord(s, FParams, true);
    } else {
        TPcInst_Params p = FParams;
        SwopRecord(s, p, false);
        // The flag byte may hold any value in a file: anything but 0 is true.
        std::uint8_t flag;
        std::memcpy(&flag, reinterpret_cast<const unsigned char*>(&p) + offsetof(TPcInst_Params, fp_exp), 1);
        p.fp_exp = flag != 0;
        SetParams(p);
    }
    SwopRecord(s, NoLayers, vals2fStream);
    SwopRecord(s, FLAI, vals2fStream);
    Pleaf.SwopTofStream(s, vals2fStream);
    LI.SwopTofStream(s, vals2fStream);
}

void TPcInst::SetEnv(const TPhys_env& PcInst_env)
{
    FEnv = PcInst_env;
    TPhys_env e = LI.GetEnv();
    e.PPF = FEnv.PPF;
    LI.SetEnv(e);
}

void TPcInst::SetParams(const TPcInst_Params& PcInst_Params)
{
    FParams = PcInst_Params;
    std::memset(FParams.padding, 0, sizeof FParams.padding);
}

void TPcInst::SetLAI(float L)
{
    FLAI = L;
    NoLayers = LayerCount(L);
}

// Protein falls from fp_0 at the top towards fp_b as the light is used up:
// with the intercepted fraction g, fp = fp_0 - g' (fp_0 - fp_b), where g' is
// g^fp_n (power profile) or g itself (exponential profile, following the
// relative irradiance).
float TPcInst::Get_fp(float L) const
{
    FpGuard guard;
    double g = phys::Intercepted(LI.Getk(), L);
    if (!FParams.fp_exp)
        g = std::pow(g, double(FParams.fp_n));
    return guard.ret(phys::ProteinAt(FParams.fp_0, FParams.fp_b, g));
}

float TPcInst::Get_fp_mean() const
{
    FpGuard guard;
    float L = kFirstLayerStart;
    float sum = 0;
    for (int i = 0; i < NoLayers; ++i) {
        L = phys::NextLayer(L);
        sum = phys::AddToSum(sum, double(Get_fp(L)) * kLayerThickness);
    }
    return guard.ret(FLAI > 0 ? float(double(sum) / FLAI) : sum);
}

// Sum over the layers of sunlit and shaded leaf photosynthesis, weighted by
// the sunlit fraction, per 0.1 LAI.
float TPcInst::Get_Pg_canopy()
{
    FpGuard guard;
    TPhys_env le = LI.GetEnv();
    le.PPF = FEnv.PPF;
    LI.SetEnv(le);
    Pleaf.FEnv.T = FEnv.T;
    Pleaf.FEnv.C = FEnv.C;

    const float k = LI.Getk();
    float L = kFirstLayerStart;
    float sum = 0;
    for (int i = 0; i < NoLayers; ++i) {
        L = phys::NextLayer(L);
        const float tau = phys::SunlitFraction(k, L);
        Pleaf.Setfp(Get_fp(L));
        const TLI_vars v = LI.GetVars(L);
        Pleaf.FEnv.PPF = v.Il_s;
        const float Pg_sun = Pleaf.Get_Pg_leaf();
        Pleaf.FEnv.PPF = v.Il_d;
        const float Pg_shade = Pleaf.Get_Pg_leaf();
        sum = phys::AddToSum(sum, phys::LayerPg(Pg_sun, Pg_shade, tau));
    }
    return guard.ret(sum);
}

// ---------------------------------------------------------------------------
// TPcDay

TPcDay::TPcDay()
    : FLAI(5)
    , Pleaf_top(0)
    , FNoLayers(LayerCount(5))
{
    FParams.Yw = 0.9f;
    FParams.Yp = 0.55f;
    FParams.mu_ref = 0.03f;
    FParams.Q10_m = 1.5f;
    FParams.sigma_ref = 15;
    FParams.rho_ref = 0.7f;
    FParams.eta_ref = 0.9f;

    const TPhys_env ce = PcInst.GetEnv();
    FEnv.f_day = 0.5833333f; // 14 hours
    FEnv.PPF = ce.PPF;
    FEnv.T = ce.T;
    FEnv.C = ce.C;
    FEnv.Tnight = float(double(FEnv.T) - 10.0);
    FEnv.PPF_day = float(double(FEnv.PPF) * kSecondsPerDay * FEnv.f_day);
    FEnv.fs = 0;
    PcInst.FEnv.f_day = FEnv.f_day;
    PcInst.Pleaf.FEnv.f_day = FEnv.f_day;
}

void TPcDay::Assign(const TPcDay* source)
{
    if (!source)
        return;
    FEnv = source->FEnv;
    FEnv_growth = source->FEnv_growth;
    FParams = source->FParams;
    FVars = source->FVars;
    FLAI = source->FLAI;
    Pleaf_top = source->Pleaf_top;
    FNoLayers = source->FNoLayers;
    PcInst.Assign(&source->PcInst);
}

void TPcDay::SwopTofStream(TStream& s, bool vals2fStream)
{
    SwopRecord(s, FEnv, vals2fStream);
    SwopRecord(s, FEnv_growth, vals2fStream);
    SwopRecord(s, FParams, vals2fStream);
    SwopRecord(s, FVars, vals2fStream);
    SwopRecord(s, FLAI, vals2fStream);
    SwopRecord(s, Pleaf_top, vals2fStream);
    SwopRecord(s, FNoLayers, vals2fStream);
    PcInst.SwopTofStream(s, vals2fStream);
}

void TPcDay::SetEnv(const TPhys_env& PcDay_env)
{
    FpGuard g;
    FEnv = PcDay_env;
    FEnv.PPF_day = float(double(FEnv.PPF) * kSecondsPerDay * FEnv.f_day);
    // The canopy sees the mean daylight flux; no daylight means no light.
    TPhys_env e = FEnv;
    e.PPF = FEnv.f_day > 0 ? float(double(FEnv.PPF_day) / (kSecondsPerDay * FEnv.f_day)) : 0.0f;
    PcInst.SetEnv(e);
    TPleaf& leaf = PcInst.Pleaf;
    leaf.FEnv.T = e.T;
    leaf.FEnv.C = e.C;
    leaf.FEnv.PPF = e.PPF;
    leaf.FEnv.f_day = e.f_day;
    Pleaf_top = leaf.Get_Pg_leaf();
    g.check();
}

void TPcDay::SetLAI(float L)
{
    FLAI = L;
    FNoLayers = LayerCount(L);
    PcInst.SetLAI(L);
}

phys::DayConstants TPcDay::DayConsts() const
{
    const TPleaf& leaf = PcInst.Pleaf;
    const int sp = leaf.Sp();
    const double Tref = leaf.FParams.T_ref[sp];
    const double Q10 = FParams.Q10_m;
    const double f_day = FEnv.f_day;

    phys::DayConstants c;
    c.params = FParams;
    c.fp_ref = leaf.FParams.fp_ref[sp];
    c.PPF_day = FEnv.PPF_day;
    c.dayLength = kSecondsPerDay * f_day;
    // Maintenance runs at the day temperature for f_day and at the night
    // temperature for the rest.
    c.fQ = float(f_day * std::pow(Q10, (double(FEnv.T) - Tref) / 10.0)
                 + (1.0 - f_day) * std::pow(Q10, (double(FEnv.Tnight) - Tref) / 10.0));
    // Raised CO2 lowers specific leaf area, leaf fraction and shoot partitioning.
    const float fC = leaf.Get_fC(FEnv.C);
    const double rootfC = std::sqrt(double(fC));
    const float sigma = float(FParams.sigma_ref / rootfC);
    const float rho = float(FParams.rho_ref / rootfC);
    c.eta = float(FParams.eta_ref / rootfC);
    c.W = float(kMolCPerKgDW * FLAI / (double(sigma) * rho));
    return c;
}

void TPcDay::CalcVars()
{
    FpGuard g;
    PcInst.SetLAI(FLAI);
    const phys::DayConstants c = DayConsts();
    const float Pg_canopy = PcInst.Get_Pg_canopy();
    const float fp_mean = PcInst.Get_fp_mean();
    const float Y = phys::GrowthEfficiency(FParams, PcInst.FParams);
    FVars = phys::DayBalance(c, Pg_canopy, fp_mean, Y, PcInst.LI.LastVars().Iabs_frac);
    g.check();
}

TPcDay_Vars TPcDay::GetVars()
{
    CalcVars();
    return FVars;
}

} // namespace cx
