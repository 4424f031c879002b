#pragma once
// Small formulas shared by the photosynthesis model classes and the protein
// search. The search precomputes everything that does not change between
// layers and candidates; writing each formula once here keeps the two paths
// identical down to the last bit.

#include "model/CXnumeric.h"
#include "model/CXphys.h"
#include "model/MathError.h"

#include <cmath>

namespace cx::phys {

// MinS inline: b if a > b, otherwise a. The layer loop of the protein search
// calls it twice per layer, where a call would spill every register.
inline float Lesser(float a, float b) { return a > b ? b : a; }

// Leaf protein relative to the reference content; enters both the
// photosynthetic efficiency and (capped at fp_Pm_mx) the light-saturated rate.
inline double ProteinRatio(float fp, float fp_ref) { return double(fp) / fp_ref; }

// Photosynthetic efficiency from its value before the protein factor (already
// floored at 0.01): the factor runs from 0.5 at fp = 0 to 1 at fp >= fp_ref.
inline float AlFromProtein(float pe, double ratio)
{
    return float(double(pe) * (0.5 + 0.5 * double(Lesser(1.0f, float(ratio)))));
}

// Pmx from the product Pm_ref * fC * fT (which does not depend on protein) and
// the protein factor min(fp, fp_Pm_mx) / fp_ref.
inline float PmxFromProtein(double pmRefFcFt, double cappedRatio) { return float(pmRefFcFt * cappedRatio); }

// The non-rectangular hyperbola of cx::NonRectHyperbola with the curvature
// terms 4 th and 0.5 / th computed once by the caller.
struct Hyperbola {
    float th;
    double fourTh;
    double halfOverTh;

    explicit Hyperbola(float curvature)
        : th(curvature)
        , fourTh(4.0 * curvature)
        , halfOverTh(curvature > 0 ? 0.5 / curvature : 0.0)
    {
    }

    float operator()(float x, float a, float m) const
    {
        const double ax = double(a) * x;
        const double s = ax + m;
        double p;
        if (th > 0) {
            const double disc = s * s - fourTh * ax * m;
            if (disc < 0)
                throw EMathError(kMsgInvalid);
            p = (s - std::sqrt(disc)) * halfOverTh;
        } else if (s <= 0) {
            p = 0;
        } else {
            p = ax * m / s;
        }
        return float(p);
    }
};

// Fraction of the incident light intercepted above depth L.
inline double Intercepted(float k, float L) { return 1.0 - std::exp(-double(k) * L); }

// Sunlit fraction of the leaves at depth L.
inline float SunlitFraction(float k, float L) { return float(std::exp(-double(k) * L)); }

// Leaf protein at a depth whose (possibly powered) intercepted fraction is g.
inline float ProteinAt(float fp_0, float fp_b, double g)
{
    return float(double(fp_0) - g * (double(fp_0) - fp_b));
}

// Next layer midpoint: 0.1 added to a 32-bit depth.
inline float NextLayer(float L) { return float(double(L) + 0.1); }

// Gross photosynthesis of one layer of 0.1 LAI, sunlit and shaded leaves
// weighted by the sunlit fraction tau.
inline double LayerPg(float Pg_sun, float Pg_shade, float tau)
{
    return (double(Pg_sun) * tau + (1.0 - double(tau)) * Pg_shade) * 0.1;
}

// The layer sums are 32-bit floats: each addition in double, then rounded.
inline float AddToSum(float sum, double term) { return float(double(sum) + term); }

// Everything of the daily balance that depends neither on the canopy's
// photosynthesis nor on its protein profile.
struct DayConstants {
    double dayLength = 0; // seconds of daylight
    float fQ = 0;         // temperature factor of maintenance
    float eta = 0;        // shoot share of the carbon
    float W = 0;          // shoot mass, mol C m-2
    float fp_ref = 0;
    float PPF_day = 0;
    TPcDay_Params params;
};

// Growth efficiency of new shoot material: protein at the top-of-canopy
// level, sugars at no cost, cell wall for the rest.
inline float GrowthEfficiency(const TPcDay_Params& p, const TPcInst_Params& prof)
{
    return float(1.0
                 / (1.0 + (1.0 - prof.fp_0 - prof.fsugar) * (1.0 - p.Yw) / p.Yw
                    + double(prof.fp_0) * (1.0 - p.Yp) / p.Yp));
}

// The first steps of the daily balance, from the canopy's gross
// photosynthesis and mean protein content and the growth efficiency Y: all
// the protein search needs for its objectives (dW before the floor at 0).
struct DayProduction {
    float Pg_day;
    float m_coeff;
    float Rm;
    float Pn_day;
    float dW;
};

inline DayProduction DayProductionOf(const DayConstants& c, float Pg_canopy, float fp_mean, float Y)
{
    const TPcDay_Params& p = c.params;
    DayProduction d;
    d.Pg_day = float(double(Pg_canopy) * c.dayLength);
    d.m_coeff = float(double(fp_mean) / c.fp_ref * p.mu_ref * c.fQ);
    d.Rm = c.W > 0 ? float(1e6 * d.m_coeff * c.W) : 0.0f; // mol to umol
    d.Pn_day = float((1.0 - (1.0 - Y) * double(c.eta)) * d.Pg_day - double(Y) * d.Rm);
    d.dW = float(double(Y) * (double(c.eta) * d.Pg_day - d.Rm));
    return d;
}

// Daily balance from the canopy's gross photosynthesis and mean protein
// content and the growth efficiency Y; Iabs_frac is the absorbed fraction of
// the last layer.
inline TPcDay_Vars DayBalance(const DayConstants& c, float Pg_canopy, float fp_mean, float Y, float Iabs_frac)
{
    const DayProduction d = DayProductionOf(c, Pg_canopy, fp_mean, Y);
    TPcDay_Vars v;
    v.W = c.W;
    v.Pg_day = d.Pg_day;
    v.m_coeff = d.m_coeff;
    v.Rm = d.Rm;
    v.Y = Y;
    v.Pn_day = d.Pn_day;
    v.dW = d.dW;
    if (v.dW <= 0) {
        v.dW = 0;
        v.Rg = 0;
    } else {
        v.Rg = float((1.0 / v.Y - 1.0) * v.dW);
    }
    v.Rd = float(double(v.Rg) + v.Rm);
    v.CUE = v.Pn_day > 0 && v.Pg_day > 0 ? float(double(v.Pn_day) / v.Pg_day) : 0.0f;
    const double absorbed = double(c.PPF_day) * Iabs_frac;
    v.CQY = absorbed > 0 ? float(v.Pg_day / absorbed) : 0.0f;
    return v;
}

} // namespace cx::phys
