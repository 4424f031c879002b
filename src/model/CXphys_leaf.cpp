// Light interception and leaf photosynthesis.
#include "model/CXphys.h"
#include "model/CXphys_kernels.h"
#include "model/CXstream.h"

#include <cmath>
#include <limits>

namespace cx {

namespace {
// CO2 concentrations of the CO2 function's two anchor points, umol mol-1.
constexpr double kCambient = 380.0;
constexpr double kCdouble = 760.0;
// Base temperature of the C3 PE decline, degC.
constexpr double kTbasePE = 15.0;
// The PE never falls below this, mol CO2 (mol photons)-1.
constexpr float kPEfloor = 0.01f;
} // namespace

// ---------------------------------------------------------------------------
// TLightInterception

TLightInterception::TLightInterception()
    : Fk(0.5f)
{
    FEnv.PPF = 750;
    FEnv.fs = 0.7f;
}

void TLightInterception::Assign(const TLightInterception* source)
{
    if (!source)
        return;
    FVars = source->FVars;
    FEnv = source->FEnv;
    Fk = source->Fk;
}

void TLightInterception::SwopTofStream(TStream& s, bool vals2fStream)
{
    SwopRecord(s, FEnv, vals2fStream);
    SwopRecord(s, Fk, vals2fStream);
}

TLI_vars TLightInterception::GetVars(float L)
{
    FpGuard g;
    const double k = Fk;
    const double PPF = FEnv.PPF;
    const double fs = FEnv.fs;
    // tau is both the relative irradiance and the sunlit fraction at depth L.
    const float tau = phys::SunlitFraction(Fk, L);
    const double I = PPF * tau;
    const double I_s = fs * PPF * tau;
    const double I_d = PPF * tau - I_s;
    const double l_s = (1.0 - tau) / k;
    const double Il_d = k * I_d;
    // A sunlit leaf gets the unattenuated beam on top of the diffuse flux.
    const double Il_s = k * fs * PPF + Il_d;

    TLI_vars v;
    v.I = float(I);
    v.I_s = float(I_s);
    v.I_d = float(I_d);
    v.Il_s = float(Il_s);
    v.Il_d = float(Il_d);
    v.l_s = float(l_s);
    v.l_d = float(double(L) - l_s);
    v.Iabs_frac = PPF > 0 ? float(1.0 - I / PPF) : 0.0f;
    FVars = v;
    g.check();
    return v;
}

// ---------------------------------------------------------------------------
// TPleaf

TPleaf::TPleaf()
    : Ffp(0.25f)
{
    FEnv.PPF = 750;
    FEnv.T = 22;
    FEnv.C = 380;

    TPleaf_Params& p = FParams;
    p.sp_type = 0;
    p.lam_al = 0.02f;
    p.gam_al = 6;
    p.th = 0.8f;
    // {C3, C4}
    p.fp_ref[0] = 0.25f;       p.fp_ref[1] = 0.2f;
    p.T_ref[0] = 20;           p.T_ref[1] = 25;
    p.al_amb_15[0] = 0.08f;    p.al_amb_15[1] = 0.08f;
    p.Pm_ref[0] = 20;          p.Pm_ref[1] = 30;
    p.T_Pm_mn[0] = 5;          p.T_Pm_mn[1] = 10;
    p.T_Pm_opt_amb[0] = 25;    p.T_Pm_opt_amb[1] = 30;
    p.q_Pm[0] = 2;             p.q_Pm[1] = 2;
    p.gam_Pm[0] = 10;          p.gam_Pm[1] = 10;
    p.fp_Pm_mx[0] = 0.3f;      p.fp_Pm_mx[1] = 0.25f;
    p.fC_mx[0] = 2;            p.fC_mx[1] = 1.15f;
    p.fC_2Ca[0] = 1.5f;        p.fC_2Ca[1] = 1.1f;
    p.Rd_ref[0] = 2;           p.Rd_ref[1] = 1.6f;
    p.Q10_Rd[0] = 1.5f;        p.Q10_Rd[1] = 1.5f;
}

void TPleaf::Assign(const TPleaf* source)
{
    if (!source)
        return;
    FEnv = source->FEnv;
    FParams = source->FParams;
    Ffp = source->Ffp;
}

void TPleaf::SwopTofStream(TStream& s, bool vals2fStream)
{
    SwopRecord(s, FEnv, vals2fStream);
    if (vals2fStream) {
        SwopRecord(s, FParams, true);
    } else {
        // The species type indexes the two-element parameter arrays: a value
        // other than 0 or 1 cannot come from a sound file.
        TPleaf_Params p = FParams;
        SwopRecord(s, p, false);
        if (p.sp_type != 0 && p.sp_type != 1)
            throw EReadError("Invalid species type in the leaf parameters");
        FParams = p;
    }
    SwopRecord(s, Ffp, vals2fStream);
}

namespace {
// num / den rounded to float, or -1 when the division faults (a zero
// denominator, a quotient beyond the float range). The ordinary case is
// recognised without the floating-point status, which is slow to save and
// restore; only a doubtful quotient is computed under FaultsLocally. The
// comparisons are quiet, so a NaN operand raises nothing here either.
float QuotientOrMinusOne(double num, double den)
{
    if (std::isfinite(num) && std::isfinite(den) && std::islessgreater(den, 0.0)
        && std::islessequal(std::fabs(num), double(std::numeric_limits<float>::max()) * std::fabs(den)))
        return float(num / den);
    float q = 0;
    const bool faulted = FaultsLocally([&] {
        q = float(num / den);
        FpGuard::Materialize(q);
    });
    return faulted ? -1.0f : q;
}
} // namespace

// The CO2 function is a non-rectangular hyperbola in C with saturated value fm,
// through fC(380) = 1 and fC(760) = lam. Its curvature (the numerator and
// denominator of finite floats cannot fault in double):
float TPleaf::Get_fC_xi(float fm, float lam) const
{
    if (!std::isfinite(fm) || !std::isfinite(lam))
        return -1.0f;
    const double dfm = fm, dlam = lam;
    const double num = dfm * (kCambient * dlam * (dfm - 1.0) - kCdouble * (dfm - dlam));
    const double den = kCambient * (dlam * dlam) * (dfm - 1.0) - kCdouble * (dfm - dlam);
    return QuotientOrMinusOne(num, den);
}

// ... and its initial slope, per umol mol-1.
float TPleaf::Get_fC_al(float fm, float /*lam*/, float xi) const
{
    if (!std::isfinite(fm) || !std::isfinite(xi))
        return -1.0f;
    return QuotientOrMinusOne(double(fm) - xi, (double(fm) - 1.0) * kCambient);
}

// The saturated value at which the curvature becomes 0; larger values of
// fC_mx would need a negative curvature.
float TPleaf::Get_fm_mx() const
{
    FpGuard g;
    const double lam = FParams.fC_2Ca[Sp()];
    return g.ret(float(lam / (2.0 - lam)));
}

float TPleaf::Get_fC(float C) const
{
    FpGuard g;
    const int sp = Sp();
    const float fm = FParams.fC_mx[sp];
    const float lam = FParams.fC_2Ca[sp];
    const float xi = Get_fC_xi(fm, lam);
    const float alC = Get_fC_al(fm, lam, xi);
    return g.ret(NonRectHyperbola(C, alC, fm, xi));
}

// Temperature above which the C3 efficiency declines; it rises with CO2.
float TPleaf::Get_al_Topt() const
{
    FpGuard g;
    const float fC = Get_fC(FEnv.C);
    return g.ret(float(kTbasePE + double(FParams.gam_al) * (double(fC) - 1.0)));
}

float TPleaf::PE() const
{
    const int sp = Sp();
    const float fC = Get_fC(FEnv.C);
    double b = double(fC) * FParams.al_amb_15[sp];
    if (sp == 0) {
        const float Topt = Get_al_Topt();
        if (FEnv.T > Topt)
            b = b * (1.0 - double(FParams.lam_al) * (double(FEnv.T) - Topt) / fC);
    }
    return MaxS(float(b), kPEfloor);
}

float TPleaf::Get_al() const
{
    FpGuard g;
    return g.ret(phys::AlFromProtein(PE(), phys::ProteinRatio(Ffp, FParams.fp_ref[Sp()])));
}

// The optimum temperature of Pmx rises with CO2 and never falls below T_ref.
float TPleaf::Get_Topt_Pmx(float C) const
{
    FpGuard g;
    const int sp = Sp();
    const float fC = Get_fC(C);
    const float Topt = MaxS(float(double(FParams.T_Pm_opt_amb[sp]) + double(FParams.gam_Pm[sp]) * (double(fC) - 1.0)),
                            FParams.T_ref[sp]);
    return g.ret(Topt);
}

float TPleaf::Get_Tmx_Pmx(float C) const
{
    FpGuard g;
    const int sp = Sp();
    const double q = FParams.q_Pm[sp];
    const float Topt = Get_Topt_Pmx(C);
    return g.ret(float((double(Topt) * (1.0 + q) - FParams.T_Pm_mn[sp]) / q));
}

double TPleaf::PmRefFcFt() const
{
    const int sp = Sp();
    const TPleaf_Params& p = FParams;
    const float fC = Get_fC(FEnv.C);
    const float Topt = Get_Topt_Pmx(FEnv.C);
    const float Tmx = Get_Tmx_Pmx(FEnv.C);
    // A C4 leaf above its optimum behaves as at the optimum.
    const float Tc = sp == 1 ? MinS(FEnv.T, Topt) : FEnv.T;
    const double q = p.q_Pm[sp];
    const double Tmn = p.T_Pm_mn[sp];
    const double Tref = p.T_ref[sp];
    const double den = (1.0 + q) * Topt - Tmn - q * Tref;
    // Temperature factor: 0 at T_Pm_mn and Tmx, 1 at T_ref, largest at Topt.
    double fT = 0;
    if (Tc > Tmn && Tc < Tmx && den > 0)
        fT = std::pow((double(Tc) - Tmn) / (Tref - Tmn), q) * ((1.0 + q) * Topt - Tmn - q * Tc) / den;
    return double(p.Pm_ref[sp]) * fC * fT;
}

float TPleaf::Get_Pmx() const
{
    FpGuard g;
    const int sp = Sp();
    const double cappedRatio = phys::ProteinRatio(MinS(Ffp, FParams.fp_Pm_mx[sp]), FParams.fp_ref[sp]);
    return g.ret(phys::PmxFromProtein(PmRefFcFt(), cappedRatio));
}

float TPleaf::Get_Pg_leaf() const
{
    FpGuard g;
    return g.ret(NonRectHyperbola(FEnv.PPF, Get_al(), Get_Pmx(), FParams.th));
}

// Dark respiration follows the protein content and the actual temperature.
float TPleaf::Get_Rd_leaf() const
{
    FpGuard g;
    const int sp = Sp();
    const TPleaf_Params& p = FParams;
    const double Rd = double(p.Rd_ref[sp]) * MinS(Ffp, p.fp_Pm_mx[sp]) / p.fp_ref[sp]
        * std::pow(double(p.Q10_Rd[sp]), (double(FEnv.T) - p.T_ref[sp]) / 10.0);
    return g.ret(float(Rd));
}

float TPleaf::Get_Pn_leaf() const
{
    FpGuard g;
    const float Pg = Get_Pg_leaf();
    const float Rd = Get_Rd_leaf();
    return g.ret(float(double(Pg) - Rd));
}

} // namespace cx
