#include "model/CXenergy.h"

#include "model/MathError.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <string>

namespace cx {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSigma = 5.67e-8; // Stefan-Boltzmann constant, J/m2.s.K4
constexpr double kKelvin = 273.15;
constexpr double kLambda = 44100;     // latent heat of vaporisation, J/mol
constexpr double kGamma = 0.000664;   // psychrometric constant, per K as a mole fraction
constexpr double kCpSolve = 29.2824;  // heat capacity of air in the closed-form solution (kGamma * kLambda), J/mol.K
constexpr double kCpFlux = 29.3;      // heat capacity of air for the reported fluxes, J/mol.K
constexpr double kDaySeconds = 86400;

double Pow4(double x)
{
    const double x2 = x * x;
    return x2 * x2;
}

// A value leaves the model only if it exists: the guard's flag test first, and
// then a NaN or infinity that arrived with a field (a damaged file) is refused
// as well, since quiet NaNs pass through arithmetic without raising a flag.
float Checked(const FpGuard& g, float v)
{
    v = g.ret(v);
    if (!std::isfinite(v)) {
        // An inner guard does not test the flags; name the fault that was
        // flagged (and clear it) before falling back to "invalid".
        RaiseIfFpFault();
        throw EMathError(kMsgInvalid);
    }
    return v;
}

template <typename Rec>
void CheckedRecord(const FpGuard& g, Rec& r)
{
    static_assert(sizeof(Rec) % sizeof(float) == 0);
    FpGuard::Materialize(r);
    g.check();
    float v[sizeof(Rec) / sizeof(float)];
    std::memcpy(v, &r, sizeof r);
    for (float x : v)
        if (!std::isfinite(x)) {
            RaiseIfFpFault();
            throw EMathError(kMsgInvalid);
        }
}

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// Booleans read from a file may hold any byte; only 0 and 1 are valid bools.
void NormaliseBool(bool& b)
{
    std::uint8_t v;
    std::memcpy(&v, &b, 1);
    b = v != 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction, copying, files

TCX_Energy::TCX_Energy(bool gmoles)
{
    FEnv_s.JS = 400;
    FEnv_s.Ta = 22;
    FEnv_s.Cconc = 380;
    FEnv_s.c_cover = 0.2f;
    FEnv_s.u = 2;
    FEnv_s.ev_a = 1.17f;
    FEnv_s.RH = 0.5f;
    FEnv_s.P_a = 101.3f;

    FEnv_d.RS = 20000000;
    FEnv_d.Tday = 22;
    FEnv_d.Tnight = 12;
    FEnv_d.Cconc = 380;
    FEnv_d.u = 2;
    FEnv_d.ev_a = 1.17f;
    FEnv_d.RH_day = 0.5f;
    FEnv_d.tau = 0.73f;
    FEnv_d.P_a = 101.3f;
    FEnv_d.dt = EncodeDate(kSolarYear, 9, 30);
    FEnv_d.dy = 30;
    FEnv_d.mn = 9;
    FEnv_d.lat = -30;

    FParams.L = 5;
    FParams.k = 0.5f;
    FParams.alpha = 0.23f;
    FParams.fLlive = 0.8f;
    FParams.hmx = 1;
    FParams.Lh = 1;
    // The mm/s set: 5, 8 and 20 mm/s at 24.038462 mm/s per mol/m2.s.
    FParams.glv = gmoles ? 0.2f : 0.208f;
    FParams.z_u = 2;
    FParams.eps_LW = 0.97f;
    FParams.rho = 1;
    FParams.ga0 = gmoles ? 0.3f : 0.3328f;
    FParams.ga_ref = gmoles ? 0.8f : 0.832f;
    FParams.full_cover = false;
    FParams.JS_ref = 400;
    FParams.KJ = 100;
    FParams.RH_ref = 0.5f;
    FParams.RH_ymn = 0.6f;
    FParams.RH_al = 2;
    FParams.C_ymn = 0.2f;
    FParams.Cmin = 300;
    FParams.gl_JS_implement = true;
    FParams.gl_RH_implement = true;
    FParams.gl_C_implement = true;

    FPrescribe_RH = true;
    // Humidity is prescribed, so these replace the stored vapour pressures.
    SetEnv_s(FEnv_s);
    SetEnv_d(FEnv_d);
}

void TCX_Energy::Assign(const TCX_Energy* source)
{
    if (!source || source == this)
        return;
    FEnv_s = source->FEnv_s;
    FEnv_d = source->FEnv_d;
    FParams = source->FParams;
    FVars_s = source->FVars_s;
    FVars_d = source->FVars_d;
}

void TCX_Energy::SwopTofStream(TStream& s, bool vals2fStream)
{
    SwopRecord(s, FEnv_s, vals2fStream);
    SwopRecord(s, FEnv_d, vals2fStream);
    SwopRecord(s, FParams, vals2fStream);
    if (!vals2fStream) {
        NormaliseBool(FParams.full_cover);
        NormaliseBool(FParams.gl_JS_implement);
        NormaliseBool(FParams.gl_RH_implement);
        NormaliseBool(FParams.gl_C_implement);
        // Padding carries no meaning; keep it zero so that it is written as zeros.
        std::memset(FParams.pad49, 0, sizeof FParams.pad49);
        FParams.pad83 = 0;
    }
    SwopRecord(s, FVars_s, vals2fStream);
    SwopRecord(s, FVars_d, vals2fStream);
    std::uint8_t prescribe = FPrescribe_RH ? 1 : 0;
    SwopBlock(s, &prescribe, 1, vals2fStream);
    if (!vals2fStream)
        FPrescribe_RH = prescribe != 0;
}

// ---------------------------------------------------------------------------
// Environments

void TCX_Energy::SetEnv_s(const TCX_E_env_s& CX_Env_s)
{
    FpGuard g;
    TCX_E_env_s e = CX_Env_s;
    e.ev_sat = fn_ev_sat(e.Ta);
    if (FPrescribe_RH)
        e.ev_a = float(double(e.RH) * e.ev_sat);
    else
        e.RH = float(double(e.ev_a) / e.ev_sat); // may exceed 1 in supersaturated air
    FpGuard::Materialize(e);
    g.check();
    FEnv_s = e;
}

void TCX_Energy::SetEnv_d(const TCX_E_env_d& CX_Env_d)
{
    FpGuard g;
    TCX_E_env_d e = CX_Env_d;
    e.ev_sat_day = fn_ev_sat(e.Tday);
    e.ev_sat_night = fn_ev_sat(e.Tnight);
    if (FPrescribe_RH)
        e.ev_a = float(double(e.RH_day) * e.ev_sat_day);
    else
        e.RH_day = float(double(e.ev_a) / e.ev_sat_day);
    // The air keeps its vapour overnight; dew caps the night humidity at 1.
    e.RH_night = MinS(float(double(e.ev_a) / e.ev_sat_night), 1);
    FpGuard::Materialize(e);
    g.check();

    // Only the day and month of the date matter; the year is dropped.
    if (!std::isfinite(e.dt) || e.dt <= EncodeDate(1, 1, 1) - 1 || e.dt >= EncodeDate(9999, 12, 31) + 1)
        throw std::invalid_argument("The date of the daily environment is not a calendar date");
    int y, m, d;
    DecodeDate(e.dt, y, m, d);
    e.mn = std::uint16_t(m);
    e.dy = std::uint16_t(d);
    FEnv_d = e;
}

// ---------------------------------------------------------------------------
// Component functions

float TCX_Energy::fn_h(float L) const
{
    FpGuard g;
    if (double(FParams.Lh) < 0.001)
        return 0;
    // Height rises exponentially towards hmx and is half of it at L = Lh.
    const float rate = float(std::numbers::ln2 / FParams.Lh);
    return Checked(g, float(FParams.hmx * (1.0 - std::exp(-double(rate) * L))));
}

float TCX_Energy::fn_cover(float L) const
{
    FpGuard g;
    if (FParams.full_cover)
        return 1;
    return Checked(g, float(1.0 - std::exp(-double(FParams.k) * L)));
}

float TCX_Energy::fn_gl(float J, float RH, float C)
{
    FpGuard g;
    float y = 1;
    if (FParams.gl_JS_implement) {
        // Saturating in irradiance, 1 at JS_ref.
        y = float(y * ((double(FParams.JS_ref) + FParams.KJ) / FParams.JS_ref * J / (double(J) + FParams.KJ)));
    }
    if (FParams.gl_RH_implement) {
        // The exponent that gives the power curve below RH_ref the slope of
        // the straight line above it.
        FParams.RH_al = double(FParams.RH_ymn) < 0.99999 ? float(1.0 / (1.0 - FParams.RH_ymn)) : 100.0f;
        const double x = double(RH) / FParams.RH_ref;
        const double factor = RH >= FParams.RH_ref
            ? x
            : FParams.RH_ymn + (1.0 - FParams.RH_ymn) * std::pow(x, double(FParams.RH_al));
        y = float(y * factor);
    }
    if (FParams.gl_C_implement) {
        // Stomata close as CO2 rises; 1 at 380 µmol/mol, constant below Cmin.
        y = float(y * (FParams.C_ymn + (1.0 - FParams.C_ymn) * 380.0 / MaxS(C, FParams.Cmin)));
    }
    return Checked(g, y);
}

float TCX_Energy::fn_gc(float LAI, float J, float RH, float C)
{
    FpGuard g;
    const float gl = fn_gl(J, RH, C);
    const float leaves = float(double(FParams.fLlive) * LAI * FParams.glv);
    return Checked(g, float(double(gl) * leaves));
}

float TCX_Energy::fn_ga(double h, double u) const
{
    // Grows with wind speed and with the square root of canopy height;
    // ga0 in still air. Any fault gives 0, as does a canopy of no height.
    float r = 0;
    const bool faulted = FaultsLocally([&] {
        if (h <= 0)
            return;
        r = float(FParams.ga0 + (double(FParams.ga_ref) - FParams.ga0) * (u / 2) * std::sqrt(h / 0.3));
        FpGuard::Materialize(r);
    });
    if (faulted || !std::isfinite(r))
        return 0;
    return r;
}

float TCX_Energy::fn_gr(float T) const
{
    // Longwave emission linearised about T, expressed as a conductance.
    FpGuard g;
    const double tk = double(T) + kKelvin;
    return Checked(g, float(4 * FParams.eps_LW * kSigma * (tk * tk * tk) / kCpFlux));
}

float TCX_Energy::fn_ev_sat(float T) const
{
    FpGuard g;
    return Checked(g, float(0.611 * std::exp(17.5 * T / (double(T) + 241))));
}

float TCX_Energy::fn_ev_Tsat(float ev) const
{
    FpGuard g;
    const double x = std::log(double(ev) / 0.611);
    return Checked(g, float(241 * x / (17.5 - x)));
}

float TCX_Energy::fn_s(float T) const
{
    // d(ev_sat)/dT divided by a standard pressure (25.4 = 0.611 * 17.5 * 241 / 101.3).
    FpGuard g;
    const double t241 = double(T) + 241;
    return Checked(g, float(std::exp(17.5 * T / t241) * 25.4 / (t241 * t241)));
}

TCX_Energy::SolarGeometry TCX_Energy::Solar() const
{
    // The day and month are placed in a fixed common year, in which
    // 29 February (possible in a file) has no place.
    const int mn = FEnv_d.mn, dy = FEnv_d.dy;
    if (!IsValidDate(kSolarYear, mn, dy)) {
        const std::string date = mn >= 1 && mn <= 12
            ? std::to_string(dy) + " " + kMonthNames[mn - 1]
            : "day " + std::to_string(dy) + " of month " + std::to_string(mn);
        throw std::invalid_argument("The date " + date + " does not exist in " + std::to_string(kSolarYear)
                                    + ", the model's year");
    }
    // Day of the year in a common year (1 January = 1).
    static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int doy = kDaysBefore[mn - 1] + dy;
    SolarGeometry sg;
    sg.phi = float(FEnv_d.lat * kPi / 180);
    // Declination: 23.4° times the sine of the year's angle from the March equinox (day 81).
    sg.delta = float(0.4084070449666731 * std::sin((doy - 81) * 0.01721420632103996));
    sg.sinPhi = std::sin(double(sg.phi));
    sg.cosPhi = std::cos(double(sg.phi));
    sg.sinDelta = std::sin(double(sg.delta));
    sg.cosDelta = std::cos(double(sg.delta));
    sg.c = float(sg.sinPhi * sg.sinDelta + sg.cosPhi * sg.cosDelta);
    return sg;
}

float TCX_Energy::fn_Ip_noon() const
{
    FpGuard g;
    const SolarGeometry sg = Solar();
    return Checked(g, float(1367.0 * FEnv_d.tau * sg.c));
}

float TCX_Energy::fn_RS_clear()
{
    FpGuard g;
    const SolarGeometry sg = Solar();
    // x is the cosine of the sunset hour angle; its arccosine is half the day.
    const float t = float(sg.sinDelta / sg.cosDelta);
    const float x = float(-sg.sinPhi * t / sg.cosPhi);
    double omega;
    if (std::fabs(x) <= 0) {
        omega = 1.5707964f;
    } else {
        omega = std::atan(std::sqrt(1.0 - double(x) * x) / x);
        if (omega < 0)
            omega = omega + kPi;
    }
    FVars_d.fDay = Checked(g, float(omega / kPi));
    const float DL = float(24.0 * FVars_d.fDay);
    // 870.2592 = 1367 * 2/pi: the daily integral of a half-sine course of
    // irradiance peaking at the noon value, per hour of daylight.
    return Checked(g, float(870.2592f * double(sg.c) * FEnv_d.tau * DL * 3600));
}

// ---------------------------------------------------------------------------
// Instantaneous balance

TCX_E_vars_s TCX_Energy::GetVars_s()
{
    FpGuard g;
    const float L = FParams.L;
    const float h = fn_h(L);
    const float ga = fn_ga(h, FEnv_s.u);
    const float gc = fn_gc(L, FEnv_s.JS, FEnv_s.RH, FEnv_s.Cconc);
    const float gr = fn_gr(FEnv_s.Ta);
    const float f = fn_cover(L);
    const float s = fn_s(FEnv_s.Ta);
    FEnv_s.ev_sat = fn_ev_sat(FEnv_s.Ta);
    const TCX_E_env_s& e = FEnv_s;
    // Vapour pressure deficit; supersaturated air gives none.
    const float D = MaxS(float(double(e.ev_sat) - e.ev_a), 0);

    // Net longwave loss at canopy = air temperature, per unit covered area;
    // 1 - 0.7 c_cover stands for the ratio of actual to clear-sky solar radiation.
    const double Tak = double(e.Ta) + kKelvin;
    const float JLn_isoth = float(kSigma * Pow4(Tak) * (0.34 - 0.14 * std::sqrt(double(e.ev_a)))
                                  * (1.35 * (1 - 0.7 * e.c_cover) - 0.35));
    const float A = float((1.0 - FParams.alpha) * e.JS);
    const float Q = float(double(A) - JLn_isoth);

    // Exact solution of the energy equation and of vapour transfer through
    // gc and ga in series.
    const double gagr = double(ga) + gr;
    const double gagc = double(ga) + gc;
    const double Den = (kGamma * f * gagr * gagc + double(gc) * ga * s) * kLambda;

    TCX_E_vars_s r;
    r.E = float((kCpSolve * gagr * D / e.P_a + double(s) * Q) * (double(f) * gc * ga) / Den);
    r.Tc = float((double(f) * Q * gagc - double(gc) * ga * kLambda * D / e.P_a) / Den + e.Ta);
    r.SHloss = float(kCpFlux * f * ga * (double(r.Tc) - e.Ta));
    r.LHloss = float(kLambda * r.E);
    r.JSa = float(double(f) * A);
    r.JLe = float(double(f) * FParams.eps_LW * kSigma * Pow4(double(r.Tc) + kKelvin));
    r.JLn = float(f * (kCpFlux * gr * (double(r.Tc) - e.Ta) + JLn_isoth));
    r.JLn_isoth = JLn_isoth;
    r.JLa = float(f * (FParams.eps_LW * kSigma * Pow4(Tak) - JLn_isoth));
    r.Jn = float(double(r.JSa) - r.JLn);

    CheckedRecord(g, r);
    FVars_s = r;
    return r;
}

// ---------------------------------------------------------------------------
// Daily balance

TCX_E_vars_d TCX_Energy::GetVars_d()
{
    FpGuard g;
    const float L = FParams.L;
    const float h = fn_h(L);
    // Mean daytime irradiance, from the day fraction of the last fn_RS_clear.
    const float fDay0 = FVars_d.fDay;
    const float J = fDay0 == 0 ? 0.0f : float(FEnv_d.RS / (kDaySeconds * fDay0));
    const float ga = fn_ga(h, FEnv_d.u);
    const float gc = fn_gc(L, J, FEnv_d.RH_day, FEnv_d.Cconc);
    const float gr = fn_gr(FEnv_d.Tday); // serves the night as well
    const float s = fn_s(FEnv_d.Tday);
    const float f = fn_cover(L);
    FEnv_d.ev_sat_day = fn_ev_sat(FEnv_d.Tday);
    FEnv_d.ev_sat_night = fn_ev_sat(FEnv_d.Tnight);
    const TCX_E_env_d& e = FEnv_d;
    const float D = MaxS(float(double(e.ev_sat_day) - e.ev_a), 0);

    // Cloudiness of the day: measured over clear-sky radiation, at most 1.
    // fn_RS_clear refreshes fDay for the current date and latitude.
    const float r = MinS(float(e.RS / double(fn_RS_clear())), 1);
    const float fDay = FVars_d.fDay;
    const double emis = 0.34 - 0.14 * std::sqrt(double(e.ev_a));
    const float Lday = float(kSigma * Pow4(double(e.Tday) + kKelvin) * emis * (1.35 * r - 0.35));
    const float rNight = MinS(float(e.RS / double(fn_RS_clear())), 1); // the same ratio, evaluated again
    const float Lnight = float(kSigma * Pow4(double(e.Tnight) + kKelvin) * emis * (1.35 * rNight - 0.35));

    TCX_E_vars_d v;
    v.RLn_isoth_day = float(kDaySeconds * fDay * Lday);
    v.RLn_isoth_night = float((1.0 - fDay) * kDaySeconds * Lnight);
    v.RLn_isoth = float(double(v.RLn_isoth_day) + v.RLn_isoth_night);

    const float A = float((1.0 - FParams.alpha) * e.RS);
    const float Jsa = float(A / (kDaySeconds * fDay));
    const float Qday = float(double(Jsa) - Lday);
    const float B = float(double(A) - v.RLn_isoth_day);
    const float K = float(kDaySeconds * fDay * (kCpSolve / e.P_a));
    const double gagr = double(ga) + gr;
    const double gagc = double(ga) + gc;
    const double Den = (kGamma * f * gagr * gagc + double(gc) * ga * s) * kLambda;

    // Daytime: the instantaneous balance at the mean daytime conditions over
    // the daylight seconds. Night: no transpiration and no solar input.
    v.E = float((double(s) * B + gagr * K * D) * (double(gc) * ga * f) / Den);
    v.Tc_day = float((double(f) * Qday * gagc - double(ga) * gc * kLambda * D / e.P_a) / Den + e.Tday);
    v.Tc_night = float(e.Tnight - Lnight / (gagr * kCpSolve));

    v.RSa = float(double(f) * A);
    const float M = float(kDaySeconds * FParams.eps_LW * kSigma);
    v.RLe_day = float(Pow4(double(v.Tc_day) + kKelvin) * f * M * fDay);
    v.RLe_night = float(Pow4(double(v.Tc_night) + kKelvin) * f * M * (1.0 - fDay));
    v.RLe = float(double(v.RLe_day) + v.RLe_night);

    v.RLa_day = float((Pow4(double(e.Tday) + kKelvin) * M * fDay - v.RLn_isoth_day) * f);
    v.RLa_night = float((Pow4(double(e.Tnight) + kKelvin) * (1.0 - fDay) * M - v.RLn_isoth_night) * f);
    v.RLa = float(double(v.RLa_day) + v.RLa_night);

    const float G = float(kCpFlux * gr * kDaySeconds);
    v.RLn_day = float((double(G) * fDay * (double(v.Tc_day) - e.Tday) + v.RLn_isoth_day) * f);
    v.RLn_night = float(((1.0 - fDay) * G * (double(v.Tc_night) - e.Tnight) + v.RLn_isoth_night) * f);
    v.RLn = float(double(v.RLn_day) + v.RLn_night);

    v.Rn_day = float(double(v.RSa) - v.RLn_day);
    v.Rn_night = -v.RLn_night;
    v.Rn = float(double(v.Rn_day) + v.Rn_night);

    const float H = float(2531520.0 * ga); // 29.3 J/mol.K times the seconds of a day
    v.SHloss_day = float(double(f) * H * fDay * (double(v.Tc_day) - e.Tday));
    v.SHloss_night = float(double(f) * H * (1.0 - fDay) * (double(v.Tc_night) - e.Tnight));
    v.SHloss = float(double(v.SHloss_day) + v.SHloss_night);
    v.LHloss = float(kLambda * v.E);
    v.fDay = fDay;

    CheckedRecord(g, v);
    FVars_d = v;
    return v;
}

} // namespace cx
