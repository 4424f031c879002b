#pragma once
// The photosynthesis model: light interception in a layered canopy, leaf
// photosynthesis and respiration, canopy instantaneous gross photosynthesis
// with a leaf-protein profile, and the daily carbon balance of the shoot with
// the search for the protein profile that gives the best daily result.
//
// Ownership: a TPcDay owns one TPcInst, which owns one TPleaf and one
// TLightInterception. All four are plain copyable values.
//
// Every quantity is a 32-bit float; arithmetic is carried in double and each
// stored or returned value is rounded to float. Arithmetic faults raise
// cx::EMathError.
//
// The records below are written byte for byte into simulation files: their
// layout is fixed and asserted.

#include <cstddef>
#include <cstdint>

namespace cx {

class TStream;
namespace phys {
struct DayConstants;
}

// Driving conditions of every photosynthesis model object.
struct TPhys_env {
    float PPF = 0;     // photosynthetic photon flux, umol photons m-2 s-1 (daily model: mean over daylight)
    float fs = 0;      // direct (beam) fraction of PPF
    float T = 0;       // temperature, degC (daily model: day temperature)
    float Tnight = 0;  // night temperature, degC
    float C = 0;       // ambient CO2, umol mol-1
    float f_day = 0;   // day length as a fraction of 24 h
    float PPF_day = 0; // daily PPF integral, umol photons m-2 d-1 (derived)
};
static_assert(sizeof(TPhys_env) == 28);
static_assert(offsetof(TPhys_env, PPF) == 0 && offsetof(TPhys_env, fs) == 4 && offsetof(TPhys_env, T) == 8
              && offsetof(TPhys_env, Tnight) == 12 && offsetof(TPhys_env, C) == 16
              && offsetof(TPhys_env, f_day) == 20 && offsetof(TPhys_env, PPF_day) == 24);

// Light climate at depth L (cumulative LAI from the top). Irradiances in
// umol photons m-2 s-1, leaf areas in m2 leaf m-2 ground.
struct TLI_vars {
    float I = 0;         // total PPF on a horizontal plane
    float I_s = 0;       // direct part of I
    float I_d = 0;       // diffuse part of I
    float Il_s = 0;      // irradiance per unit leaf area of a sunlit leaf
    float Il_d = 0;      // irradiance per unit leaf area of a shaded leaf
    float l_s = 0;       // sunlit LAI above L
    float l_d = 0;       // shaded LAI above L
    float Iabs_frac = 0; // fraction of the incident PPF absorbed above L
};
static_assert(sizeof(TLI_vars) == 32);
static_assert(offsetof(TLI_vars, Il_s) == 12 && offsetof(TLI_vars, Iabs_frac) == 28);

// Leaf species parameters. Two-element arrays hold the C3 value [0] and the
// C4 value [1]; sp_type selects which one every calculation reads.
struct TPleaf_Params {
    std::int32_t sp_type = 0; // 0 = C3, 1 = C4
    float lam_al = 0;         // PE temperature response, per degC (C3 only)
    float gam_al = 0;         // shift of the PE temperature threshold per unit (fC - 1), degC
    float th = 0;             // curvature of the light response
    float fp_ref[2] = {};       // reference leaf protein content, fraction
    float T_ref[2] = {};        // reference temperature, degC
    float al_amb_15[2] = {};    // PE at ambient CO2 and 15 degC, mol CO2 (mol photons)-1
    float Pm_ref[2] = {};       // Pmx at reference conditions, umol CO2 m-2 s-1
    float T_Pm_mn[2] = {};      // minimum temperature for Pmx, degC
    float T_Pm_opt_amb[2] = {}; // optimum temperature for Pmx at ambient CO2, degC
    float q_Pm[2] = {};         // temperature curvature coefficient of Pmx
    float gam_Pm[2] = {};       // CO2 effect on the optimum temperature of Pmx, degC
    float fp_Pm_mx[2] = {};     // saturating protein level for Pmx and respiration
    float fC_mx[2] = {};        // CO2 function at saturating CO2
    float fC_2Ca[2] = {};       // CO2 function at double ambient CO2
    float Rd_ref[2] = {};       // leaf respiration at reference conditions, umol CO2 m-2 s-1
    float Q10_Rd[2] = {};       // Q10 of leaf respiration
};
static_assert(sizeof(TPleaf_Params) == 120);
static_assert(offsetof(TPleaf_Params, lam_al) == 4 && offsetof(TPleaf_Params, th) == 12
              && offsetof(TPleaf_Params, fp_ref) == 16 && offsetof(TPleaf_Params, T_ref) == 24
              && offsetof(TPleaf_Params, al_amb_15) == 32 && offsetof(TPleaf_Params, Pm_ref) == 40
              && offsetof(TPleaf_Params, T_Pm_mn) == 48 && offsetof(TPleaf_Params, T_Pm_opt_amb) == 56
              && offsetof(TPleaf_Params, q_Pm) == 64 && offsetof(TPleaf_Params, gam_Pm) == 72
              && offsetof(TPleaf_Params, fp_Pm_mx) == 80 && offsetof(TPleaf_Params, fC_mx) == 88
              && offsetof(TPleaf_Params, fC_2Ca) == 96 && offsetof(TPleaf_Params, Rd_ref) == 104
              && offsetof(TPleaf_Params, Q10_Rd) == 112);

// Leaf protein profile through the canopy.
struct TPcInst_Params {
    float fsugar = 0;                // fraction of new growth that is sugars
    float fp_0 = 0;                  // leaf protein content at the top, fraction
    float fp_b = 0;                  // minimum leaf protein content (deep in the canopy)
    float fp_n = 0;                  // curvature of the power profile
    bool fp_exp = false;             // true: exponential profile; false: power profile
    std::uint8_t padding[3] = {};    // written as zeros, ignored when read
};
static_assert(sizeof(TPcInst_Params) == 20 && sizeof(bool) == 1);
static_assert(offsetof(TPcInst_Params, fp_0) == 4 && offsetof(TPcInst_Params, fp_b) == 8
              && offsetof(TPcInst_Params, fp_n) == 12 && offsetof(TPcInst_Params, fp_exp) == 16
              && offsetof(TPcInst_Params, padding) == 17);

// Growth and respiration parameters of the shoot.
struct TPcDay_Params {
    float Yw = 0;        // cell-wall growth efficiency
    float Yp = 0;        // protein growth efficiency
    float mu_ref = 0;    // maintenance coefficient at T_ref and fp_ref, per day
    float Q10_m = 0;     // Q10 of maintenance respiration
    float sigma_ref = 0; // specific leaf area at ambient CO2, m2 leaf (kg dry weight)-1
    float rho_ref = 0;   // leaf fraction of shoot dry weight at ambient CO2
    float eta_ref = 0;   // fraction of carbon partitioned to the shoot at ambient CO2
};
static_assert(sizeof(TPcDay_Params) == 28);
static_assert(offsetof(TPcDay_Params, mu_ref) == 8 && offsetof(TPcDay_Params, eta_ref) == 24);

// Daily carbon balance; fluxes in umol C m-2 ground d-1.
struct TPcDay_Vars {
    float W = 0;       // shoot mass, mol C m-2 ground
    float Pg_day = 0;  // daily canopy gross photosynthesis
    float Pn_day = 0;  // daily canopy net photosynthesis
    float dW = 0;      // daily shoot growth rate
    float Rm = 0;      // maintenance respiration
    float Rg = 0;      // growth respiration
    float Rd = 0;      // total respiration
    float Y = 0;       // growth efficiency of new shoot material
    float CUE = 0;     // carbon use efficiency, Pn_day / Pg_day
    float CQY = 0;     // canopy quantum yield, mol CO2 (mol absorbed photons)-1
    float m_coeff = 0; // maintenance coefficient, per day
};
static_assert(sizeof(TPcDay_Vars) == 44);
static_assert(offsetof(TPcDay_Vars, dW) == 12 && offsetof(TPcDay_Vars, m_coeff) == 40);

// Attenuation of PPF down a canopy of horizontally uniform leaf layers. The
// direct and the diffuse part both decay as exp(-k L); the sunlit fraction of
// the leaves at depth L equals that attenuation. Only PPF and fs of the
// environment are used.
class TLightInterception {
public:
    TLightInterception(); // Create: k 0.5, PPF 750, fs 0.7
    void Assign(const TLightInterception* source);
    void SwopTofStream(TStream& s, bool vals2fStream);

    void Setk(float k) { Fk = k; }
    float Getk() const { return Fk; }
    void SetEnv(const TPhys_env& LI_env) { FEnv = LI_env; }
    TPhys_env GetEnv() const { return FEnv; }
    // Computes the light climate at depth L, keeps it and returns it.
    TLI_vars GetVars(float L);
    // The results of the last GetVars, without recomputing.
    const TLI_vars& LastVars() const { return FVars; }

private:
    TLI_vars FVars;
    TPhys_env FEnv;
    float Fk;
};

// Gross photosynthesis, dark respiration and net photosynthesis of one leaf,
// umol CO2 m-2 leaf s-1, from PPF, temperature, CO2 and its protein content.
// Gross photosynthesis is the non-rectangular hyperbola of PPF with initial
// slope al (photosynthetic efficiency) and asymptote Pmx.
class TPleaf {
public:
    TPleaf(); // Create: C3 and C4 defaults, fp 0.25, PPF 750, T 22, C 380
    void Assign(const TPleaf* source);
    void SwopTofStream(TStream& s, bool vals2fStream);

    void SetEnv(const TPhys_env& Pleaf_env) { FEnv = Pleaf_env; }
    TPhys_env GetEnv() const { return FEnv; }
    void SetParams(const TPleaf_Params& Pleaf_Params) { FParams = Pleaf_Params; }
    TPleaf_Params GetParams() const { return FParams; }
    void Setfp(float value) { Ffp = value; }
    float Getfp() const { return Ffp; }

    // Coefficients of the CO2 function; -1 when their division fails.
    float Get_fC_xi(float fm, float lam) const;
    float Get_fC_al(float fm, float lam, float xi) const;
    float Get_fm_mx() const;
    float Get_fC(float C) const;
    float Get_al_Topt() const;
    float Get_al() const;
    float Get_Topt_Pmx(float C) const;
    float Get_Tmx_Pmx(float C) const;
    float Get_Pmx() const;
    float Get_Pg_leaf() const;
    float Get_Rd_leaf() const;
    float Get_Pn_leaf() const;

private:
    // The canopy drives the leaf layer by layer; the protein search reads its
    // responses once to precompute them.
    friend class TPcInst;
    friend class TPcDay;
    // Index of the species-dependent parameters; anything but 1 reads as C3.
    int Sp() const { return FParams.sp_type == 1 ? 1 : 0; }
    // Photosynthetic efficiency before the protein factor, floored at 0.01.
    float PE() const;
    // Pm_ref * fC * fT: the light-saturated rate before the protein factor.
    double PmRefFcFt() const;

    TPhys_env FEnv;
    TPleaf_Params FParams;
    float Ffp;
};

// Instantaneous gross photosynthesis of the canopy, umol CO2 m-2 ground s-1:
// the leaf model summed over 0.1-LAI layers, sunlit and shaded leaves in each,
// with the leaf protein content falling with depth.
class TPcInst {
public:
    TPcInst(); // Create: fsugar 0.1, fp_0 0.3, fp_b 0.05, fp_n 8, power profile, LAI 5, no layers
    void Assign(const TPcInst* source);
    void SwopTofStream(TStream& s, bool vals2fStream);

    // Also passes PPF on to the light-interception object.
    void SetEnv(const TPhys_env& PcInst_env);
    TPhys_env GetEnv() const { return FEnv; }
    void SetParams(const TPcInst_Params& PcInst_Params);
    TPcInst_Params GetParams() const { return FParams; }
    // LAI and the layer count: LAI / 0.1 rounded, halves to even.
    void SetLAI(float L);
    float GetLAI() const { return FLAI; }
    int GetNoLayers() const { return NoLayers; }

    float Get_fp(float L) const;
    float Get_fp_mean() const;
    float Get_Pg_canopy();

    TPleaf Pleaf;
    TLightInterception LI;

private:
    friend class TPcDay;

    TPhys_env FEnv;
    TPcInst_Params FParams;
    std::int32_t NoLayers;
    float FLAI;
};

// Daily carbon balance of the shoot, umol C m-2 ground d-1, and the search for
// the leaf-protein profile that maximises it.
class TPcDay {
public:
    TPcDay(); // Create: growth defaults, LAI 5, PPF 750, T 22, Tnight 12, C 380, 14 h day
    void Assign(const TPcDay* source);
    void SwopTofStream(TStream& s, bool vals2fStream);

    // Sets the daily environment, derives PPF_day, passes the daylight
    // environment on to the canopy and its leaf and recomputes Pleaf_top.
    void SetEnv(const TPhys_env& PcDay_env);
    TPhys_env GetEnv() const { return FEnv; }
    void SetParams(const TPcDay_Params& PcDay_Params) { FParams = PcDay_Params; }
    TPcDay_Params GetParams() const { return FParams; }
    void SetLAI(float L);
    float GetLAI() const { return FLAI; }
    int GetNoLayers() const { return FNoLayers; }
    // Gross photosynthesis of a leaf at the top of the canopy, as of the last SetEnv.
    float GetPleaf_top() const { return Pleaf_top; }

    // The daily calculation into FVars; GetVars runs it and returns the result.
    void CalcVars();
    TPcDay_Vars GetVars();
    // Searches fp_0 (and fp_n for the power profile) for the best daily
    // result and stores it in the canopy's parameters.
    void FindBest_fp();

    TPcInst PcInst;

private:
    // The parts of the daily balance that do not depend on the canopy's
    // photosynthesis or its protein profile.
    phys::DayConstants DayConsts() const;

    TPhys_env FEnv;
    TPhys_env FEnv_growth;
    TPcDay_Params FParams;
    TPcDay_Vars FVars;
    float FLAI;
    float Pleaf_top;
    std::int32_t FNoLayers;
};

} // namespace cx
