#pragma once
// Canopy energy balance.
//
// For a plant canopy covering the ground, TCX_Energy partitions absorbed solar
// radiation into latent heat (transpiration), sensible heat and longwave
// exchange, and gives the canopy temperature that closes the balance. Two
// closed-form solutions are offered: the instantaneous balance (GetVars_s) and
// the balance of a whole day split into a daylight and a dark steady state
// (GetVars_d). Neither iterates: the saturation vapour pressure at canopy
// temperature is linearised about air temperature with the slope s, and the
// canopy's longwave emission through the radiative conductance gr, which turns
// the energy and vapour-transfer equations into a linear pair.
//
// Units: °C; kPa for vapour pressure and air pressure; J/m2.s for irradiance;
// J/m2 per day for daily totals; mol/m2.s for conductances and instantaneous
// transpiration, mol/m2 per day for daily transpiration; fractions 0..1 for
// humidity, cloud cover, albedo and live-leaf fraction; µmol/mol for CO2; m/s
// for wind speed; m for canopy height.
//
// The five records are stored byte for byte in the energy simulation files,
// so their layout (padding included) is fixed; padding is written as zeros.
// Every quantity is a 32-bit float; arithmetic is carried in double and each
// stored or named intermediate value is rounded to float.
//
// Arithmetic faults (a zero denominator, the root of a negative number, ...)
// raise cx::EMathError; the boundary-layer conductance alone turns a fault
// into 0, and the canopy height is 0 when Lh is below 0.001.

#include "model/CXnumeric.h"
#include "model/CXstream.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace cx {

// Instantaneous environment.
struct TCX_E_env_s {
    float JS = 0;      // solar irradiance above the canopy, J/m2.s
    float Ta = 0;      // air temperature, °C
    float Cconc = 0;   // CO2 concentration, µmol/mol
    float c_cover = 0; // cloud cover, fraction
    float u = 0;       // wind speed, m/s
    float ev_a = 0;    // vapour pressure of the air, kPa
    float ev_sat = 0;  // saturated vapour pressure at Ta, kPa (derived)
    float RH = 0;      // relative humidity, fraction
    float P_a = 0;     // atmospheric pressure, kPa

    bool operator==(const TCX_E_env_s&) const = default;
};

// Daily environment.
struct TCX_E_env_d {
    float RS = 0;           // total daily solar radiation, J/m2 per day
    float Tday = 0;         // daytime air temperature, °C
    float Tnight = 0;       // night-time air temperature, °C
    float Cconc = 0;        // CO2 concentration, µmol/mol
    float u = 0;            // wind speed, m/s
    float ev_a = 0;         // vapour pressure of the air by day and night, kPa
    float ev_sat_day = 0;   // saturated vapour pressure at Tday, kPa (derived)
    float ev_sat_night = 0; // saturated vapour pressure at Tnight, kPa (derived)
    float RH_day = 0;       // daytime relative humidity, fraction
    float RH_night = 0;     // night-time relative humidity, fraction (derived)
    float tau = 0;          // clear-sky atmospheric transmissivity, fraction
    float P_a = 0;          // atmospheric pressure, kPa
    TDateTime dt = 0;       // date of the simulated day; only month and day count
    std::uint16_t dy = 0;   // day of month (derived from dt)
    std::uint16_t mn = 0;   // month 1..12 (derived from dt)
    std::int32_t lat = 0;   // latitude, degrees, positive north

    bool operator==(const TCX_E_env_d&) const = default;
};

// Canopy and model parameters.
struct TCX_E_params {
    float L = 0;      // leaf area index
    float k = 0;      // light extinction coefficient
    float alpha = 0;  // canopy albedo for solar radiation
    float fLlive = 0; // live fraction of the leaf area
    float hmx = 0;    // maximum canopy height, m
    float Lh = 0;     // leaf area index at half the maximum height
    float glv = 0;    // leaf stomatal conductance at the reference conditions, mol/m2.s
    float z_u = 0;    // kept in files; no computation reads it
    float eps_LW = 0; // longwave emissivity of the canopy
    float rho = 0;    // kept in files; no computation reads it
    float ga0 = 0;    // boundary-layer conductance at zero wind or zero height, mol/m2.s
    float ga_ref = 0; // boundary-layer conductance at 2 m/s and 0.3 m height, mol/m2.s
    bool full_cover = false; // the canopy covers the ground completely
    std::uint8_t pad49[3] = {0, 0, 0};
    float JS_ref = 0; // irradiance at which the irradiance factor is 1, J/m2.s
    float KJ = 0;     // curvature of the irradiance response, J/m2.s
    float RH_ref = 0; // humidity at which the humidity factor is 1
    float RH_ymn = 0; // humidity factor at zero humidity
    float RH_al = 0;  // exponent of the humidity response (derived from RH_ymn by fn_gl)
    float C_ymn = 0;  // CO2 factor at saturating CO2
    float Cmin = 0;   // CO2 below which the CO2 factor is held constant, µmol/mol
    bool gl_JS_implement = false; // apply the irradiance response
    bool gl_RH_implement = false; // apply the humidity response
    bool gl_C_implement = false;  // apply the CO2 response
    std::uint8_t pad83 = 0;

    bool operator==(const TCX_E_params&) const = default;
};

// Results of the instantaneous balance, per unit ground area unless noted.
struct TCX_E_vars_s {
    float E = 0;         // transpiration, mol/m2.s
    float Tc = 0;        // canopy temperature, °C
    float SHloss = 0;    // sensible heat loss, J/m2.s
    float LHloss = 0;    // latent heat loss, J/m2.s
    float JLe = 0;       // emitted longwave, J/m2.s
    float JLn = 0;       // net outgoing longwave, J/m2.s
    float JSa = 0;       // absorbed solar, J/m2.s
    float JLn_isoth = 0; // isothermal net longwave loss per unit covered area, J/m2.s
    float JLa = 0;       // absorbed longwave, J/m2.s
    float Jn = 0;        // net radiation, J/m2.s
};

// Results of the daily balance: energies in J/m2 per day, E in mol/m2 per
// day. R marks a daily total; _day and _night the daylight and dark parts.
struct TCX_E_vars_d {
    float E = 0;
    float Tc_day = 0;
    float Tc_night = 0;
    float SHloss_day = 0;
    float SHloss_night = 0;
    float SHloss = 0;
    float LHloss = 0;
    float RLe_day = 0;
    float RLe_night = 0;
    float RLe = 0;
    float RLn_day = 0;
    float RLn_night = 0;
    float RLn = 0;
    float RSa = 0;
    float RLn_isoth_day = 0;
    float RLn_isoth_night = 0;
    float RLn_isoth = 0;
    float RLa_day = 0;
    float RLa_night = 0;
    float RLa = 0;
    float Rn_day = 0;
    float Rn_night = 0;
    float Rn = 0;
    float fDay = 0; // fraction of the 24 hours that is daylight
};

// The records are the file format: sizes and offsets must not move.
static_assert(std::is_trivially_copyable_v<TCX_E_env_s> && std::is_standard_layout_v<TCX_E_env_s>);
static_assert(sizeof(TCX_E_env_s) == 36);
static_assert(offsetof(TCX_E_env_s, ev_a) == 20 && offsetof(TCX_E_env_s, ev_sat) == 24
              && offsetof(TCX_E_env_s, RH) == 28 && offsetof(TCX_E_env_s, P_a) == 32);

static_assert(std::is_trivially_copyable_v<TCX_E_env_d> && std::is_standard_layout_v<TCX_E_env_d>);
static_assert(sizeof(TCX_E_env_d) == 64);
static_assert(offsetof(TCX_E_env_d, ev_a) == 20 && offsetof(TCX_E_env_d, RH_night) == 36
              && offsetof(TCX_E_env_d, tau) == 40 && offsetof(TCX_E_env_d, P_a) == 44
              && offsetof(TCX_E_env_d, dt) == 48 && offsetof(TCX_E_env_d, dy) == 56
              && offsetof(TCX_E_env_d, mn) == 58 && offsetof(TCX_E_env_d, lat) == 60);

static_assert(std::is_trivially_copyable_v<TCX_E_params> && std::is_standard_layout_v<TCX_E_params>);
static_assert(sizeof(TCX_E_params) == 84 && sizeof(bool) == 1);
static_assert(offsetof(TCX_E_params, glv) == 24 && offsetof(TCX_E_params, eps_LW) == 32
              && offsetof(TCX_E_params, ga_ref) == 44 && offsetof(TCX_E_params, full_cover) == 48
              && offsetof(TCX_E_params, pad49) == 49 && offsetof(TCX_E_params, JS_ref) == 52
              && offsetof(TCX_E_params, RH_al) == 68 && offsetof(TCX_E_params, Cmin) == 76
              && offsetof(TCX_E_params, gl_JS_implement) == 80
              && offsetof(TCX_E_params, gl_RH_implement) == 81
              && offsetof(TCX_E_params, gl_C_implement) == 82 && offsetof(TCX_E_params, pad83) == 83);

static_assert(std::is_trivially_copyable_v<TCX_E_vars_s> && std::is_standard_layout_v<TCX_E_vars_s>);
static_assert(sizeof(TCX_E_vars_s) == 40);
static_assert(offsetof(TCX_E_vars_s, JLe) == 16 && offsetof(TCX_E_vars_s, Jn) == 36);

static_assert(std::is_trivially_copyable_v<TCX_E_vars_d> && std::is_standard_layout_v<TCX_E_vars_d>);
static_assert(sizeof(TCX_E_vars_d) == 96);
static_assert(offsetof(TCX_E_vars_d, RLe_day) == 28 && offsetof(TCX_E_vars_d, RSa) == 52
              && offsetof(TCX_E_vars_d, RLn_isoth) == 64 && offsetof(TCX_E_vars_d, Rn_day) == 80
              && offsetof(TCX_E_vars_d, fDay) == 92);

// The year in which the solar geometry places the day and month of a date.
inline constexpr int kSolarYear = 2009;

class TCX_Energy {
public:
    // gmoles selects the conductance defaults: true for the mole-unit set,
    // false for the set whose display in mm/s is 5, 8 and 20.
    explicit TCX_Energy(bool gmoles = true);

    // Copies the five records; the humidity-prescription flag stays as it is.
    void Assign(const TCX_Energy* source);

    // Writes (vals2fStream = true) or reads the five records and the flag,
    // each as one record block. Nothing is recomputed on reading.
    void SwopTofStream(TStream& s, bool vals2fStream);

    // Stores the environment and derives ev_sat and either ev_a (humidity
    // prescribed) or RH (vapour pressure prescribed).
    void SetEnv_s(const TCX_E_env_s& CX_Env_s);
    TCX_E_env_s GetEnv_s() const { return FEnv_s; }
    // Also derives ev_sat_day, ev_sat_night, RH_night, and the day and month of dt.
    void SetEnv_d(const TCX_E_env_d& CX_Env_d);
    TCX_E_env_d GetEnv_d() const { return FEnv_d; }
    void SetParams(const TCX_E_params& CX_Params) { FParams = CX_Params; }
    TCX_E_params GetParams() const { return FParams; }
    // Takes effect at the next SetEnv_s / SetEnv_d.
    void SetPrescribe_RH(bool Prescribe_RH) { FPrescribe_RH = Prescribe_RH; }
    bool GetPrescribe_RH() const { return FPrescribe_RH; }

    // Component functions.
    float fn_h(float L) const;                          // canopy height, m
    float fn_cover(float L) const;                      // ground cover, fraction
    float fn_gl(float J, float RH, float C);            // stomatal scale factor; stores RH_al
    float fn_gc(float LAI, float J, float RH, float C); // canopy conductance, mol/m2.s
    float fn_ga(double h, double u) const;              // boundary-layer conductance, mol/m2.s
    float fn_gr(float T) const;                         // radiative conductance, mol/m2.s
    float fn_ev_sat(float T) const;                     // saturated vapour pressure, kPa
    float fn_ev_Tsat(float ev) const;                   // temperature at which ev saturates, °C
    float fn_s(float T) const;                          // slope of saturation, mole fraction per K
    float fn_Ip_noon() const;                           // clear-sky noon irradiance, J/m2.s
    float fn_RS_clear();                                // clear-sky daily radiation, J/m2; stores fDay

    // The balances; each also stores its result in the object.
    TCX_E_vars_s GetVars_s();
    TCX_E_vars_d GetVars_d();

private:
    struct SolarGeometry {
        float phi;   // latitude, rad
        float delta; // solar declination, rad
        float c;     // cosine of the noon zenith angle
        double sinPhi, cosPhi, sinDelta, cosDelta;
    };
    SolarGeometry Solar() const;

    TCX_E_env_s FEnv_s;
    TCX_E_env_d FEnv_d;
    TCX_E_params FParams;
    TCX_E_vars_s FVars_s;
    TCX_E_vars_d FVars_d;
    bool FPrescribe_RH = true;
};

} // namespace cx
