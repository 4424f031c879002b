// Elasticities of page outputs against finite differences taken on the
// model objects themselves, without the catalogue or the page evaluation.
#include "AnalysisSets.h"
#include "analysis/Sensitivity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace cx {
namespace {

// Puts a value into the set's objects the way the model's own interface
// takes it, and reads the output off the model's own results.
using TPutPhys = std::function<void(TPcDay&, float)>;
using TReadPhys = std::function<double(TPcDay&)>;
using TPutEnergy = std::function<void(TCX_Energy&, float)>;
using TReadEnergy = std::function<double(TCX_Energy&)>;

// Sets one scalar leaf parameter through the leaf's own interface: it reads the whole parameter
// set, changes the one field through the member pointer and writes the set back.
void PutLeaf(TPcDay& d, float TPleaf_Params::*f, float v)
{
    TPleaf_Params p = d.PcInst.Pleaf.GetParams();
    (p.*f) = v;
    d.PcInst.Pleaf.SetParams(p);
}

// For leaf parameters stored as a pair, it writes only the slot that the leaf's sp_type selects:
// index 1 when sp_type is 1, otherwise 0.
void PutLeafSp(TPcDay& d, float (TPleaf_Params::*f)[2], float v)
{
    // This matches the slot that the test reads the stored value from, so put and stored value
    // always refer to the same element.
    TPleaf_Params p = d.PcInst.Pleaf.GetParams();
    (p.*f)[p.sp_type == 1 ? 1 : 0] = v;
    d.PcInst.Pleaf.SetParams(p);
}

// Same read, change and write-back pattern as PutLeaf, applied to the day's own parameters.
void PutDay(TPcDay& d, float TPcDay_Params::*f, float v)
{
    TPcDay_Params p = d.GetParams();
    (p.*f) = v;
    d.SetParams(p);
}

// Same pattern for the energy model's parameters.
void PutEnergy(TCX_Energy& e, float TCX_E_params::*f, float v)
{
    TCX_E_params p = e.GetParams();
    (p.*f) = v;
    e.SetParams(p);
}

// Central differences at +/- 1e-3 of the stored value, over the stored
// floats.
template <class Obj, class Put, class Read>
double Independent(const Obj& source, float p0, const Put& put, const Read& read)
{
    // The steps are relative, so the step scales with the value. For p0 = 20, up is 20.02 and down
    // is 19.98, a difference of 0.04.
    const float up = float(double(p0) * 1.001), down = float(double(p0) * 0.999);
    // Three copies are made because source is const and both put and read take a non-const object.
    // c is never changed and gives the output at the stored value.
    Obj a = source, b = source, c = source;
    put(a, up);
    put(b, down);
    const double y0 = read(c);
    // The slope dy/dp times p0/y0 is the elasticity. The denominator uses the float values
    // actually stored, not p0 times 0.002, so float rounding of up and down does not bias the
    // slope.
    return (read(a) - read(b)) / (double(up) - double(down)) * double(p0) / y0;
}

struct PhysCase {
    const char* page;
    const char* output;
    const char* parameter;
    // This is what Independent perturbs, so it must be the value the analysis model also starts
    // from.
    float stored; // the default set's stored value
    TPutPhys put;
    TReadPhys read;
};

TEST(Elasticity, EqualsFiniteDifferencesOnTheModelObjects)
{
    const test::Sets s;
    const TPcDay& d0 = s.day[0];
    const TPleaf_Params lp = d0.PcInst.Pleaf.GetParams();
    const int sp = lp.sp_type == 1 ? 1 : 0;
    const TReadPhys dW = [](TPcDay& d) { return double(d.GetVars().dW); };
    const TReadPhys cue = [](TPcDay& d) { return double(d.GetVars().CUE); };
    const TReadPhys rm = [](TPcDay& d) { return double(d.GetVars().Rm); };
    const TReadPhys pg = [](TPcDay& d) { return double(d.GetVars().Pg_day); };
    const TReadPhys leafNet = [](TPcDay& d) { return double(d.PcInst.Pleaf.Get_Pn_leaf()); };
    const TReadPhys canopy = [](TPcDay& d) { return double(d.PcInst.Get_Pg_canopy()); };
    const PhysCase cases[] = {
        {"daily-carbon", "dw", "Pm_ref", lp.Pm_ref[sp], [](TPcDay& d, float v) { PutLeafSp(d, &TPleaf_Params::Pm_ref, v); }, dW},
        {"daily-carbon", "dw", "th", lp.th, [](TPcDay& d, float v) { PutLeaf(d, &TPleaf_Params::th, v); }, dW},
        {"daily-carbon", "cue", "mu_ref", d0.GetParams().mu_ref, [](TPcDay& d, float v) { PutDay(d, &TPcDay_Params::mu_ref, v); }, cue},
        {"daily-carbon", "rm", "Q10_m", d0.GetParams().Q10_m, [](TPcDay& d, float v) { PutDay(d, &TPcDay_Params::Q10_m, v); }, rm},
        {"daily-carbon", "pgross", "k", d0.PcInst.LI.Getk(), [](TPcDay& d, float v) { d.PcInst.LI.Setk(v); }, pg},
        {"leaf", "net", "al_amb_15", lp.al_amb_15[sp], [](TPcDay& d, float v) { PutLeafSp(d, &TPleaf_Params::al_amb_15, v); }, leafNet},
        {"leaf", "net", "Rd_ref", lp.Rd_ref[sp], [](TPcDay& d, float v) { PutLeafSp(d, &TPleaf_Params::Rd_ref, v); }, leafNet},
        {"canopy", "gross", "Pm_ref", lp.Pm_ref[sp], [](TPcDay& d, float v) { PutLeafSp(d, &TPleaf_Params::Pm_ref, v); }, canopy},
    };
    for (const PhysCase& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.output + " " + c.parameter);
        // Builds the page's analysis model for the named output, while the finite difference works
        // on the set's first day object directly.
        const TAnalysisModel m = MakeAnalysisModel(s.In(), test::State(c.page), 1, QString::fromLatin1(c.output));
        // Only the one named parameter is asked for, so exactly one result is expected.
        const TLocalResult r = Elasticities(m, ParameterEntries(TModel::Photosynthesis, {QString::fromLatin1(c.parameter)}));
        ASSERT_EQ(r.parameters.size(), 1u);
        const double expected = Independent(d0, c.stored, c.put, c.read);
        ASSERT_TRUE(std::isfinite(expected));
        // Requiring an elasticity of at least 1e-3 keeps each case one where the output really
        // depends on the parameter, so the relative tolerance below is not vanishingly small.
        ASSERT_GT(std::abs(expected), 1e-3);
        // The tolerance is relative: an expected elasticity of 0.8 allows a difference of 0.0008.
        EXPECT_NEAR(r.parameters[0].elasticity, expected, 1e-3 * std::abs(expected));
    }

    struct EnergyCase {
        const char* page;
        const char* output;
        const char* parameter;
        float TCX_E_params::*field;
        TReadEnergy read;
    };
    const TReadEnergy tc = [](TCX_Energy& e) { return double(e.GetVars_s().Tc); };
    const TReadEnergy es = [](TCX_Energy& e) { return double(e.GetVars_s().E); };
    // fn_RS_clear is called on each copy before the daily E is read, so a, b and c are all treated
    // alike inside Independent.
    const TReadEnergy ed = [](TCX_Energy& e) {
        e.fn_RS_clear();
        return double(e.GetVars_d().E);
    };
    const EnergyCase energyCases[] = {
        {"energy-inst", "temperature", "glv", &TCX_E_params::glv, tc},
        {"energy-inst", "transpiration", "ga_ref", &TCX_E_params::ga_ref, es},
        {"energy-inst", "transpiration", "L", &TCX_E_params::L, es},
        {"energy-daily", "transpiration", "glv", &TCX_E_params::glv, ed},
    };
    for (const EnergyCase& c : energyCases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.output + " " + c.parameter);
        const TAnalysisModel m = MakeAnalysisModel(s.In(), test::State(c.page), 1, QString::fromLatin1(c.output));
        const TLocalResult r = Elasticities(m, ParameterEntries(TModel::Energy, {QString::fromLatin1(c.parameter)}));
        const TCX_Energy& e0 = s.energy[0];
        // Binds the case's field pointer, so Independent gets the same two-argument put as in the
        // physiology cases.
        const auto put = [&](TCX_Energy& e, float v) { PutEnergy(e, c.field, v); };
        // The stored value is read from the first energy object through the same member pointer
        // that put writes.
        const double expected = Independent(e0, e0.GetParams().*c.field, put, c.read);
        ASSERT_TRUE(std::isfinite(expected));
        ASSERT_GT(std::abs(expected), 1e-3);
        EXPECT_NEAR(r.parameters[0].elasticity, expected, 1e-3 * std::abs(expected));
    }
}

TEST(Elasticity, ZeroWhereTheOutputDoesNotDependOnTheParameter)
{
    const test::Sets s;
    // The leaf knows nothing of the canopy's growth and maintenance.
    const TAnalysisModel m = MakeAnalysisModel(s.In(), test::State("leaf"), 1, QStringLiteral("gross"));
    // With no parameter list, one elasticity is returned for each photosynthesis analysis
    // parameter.
    const TLocalResult r = Elasticities(m);
    EXPECT_EQ(r.parameters.size(), AnalysisParameters(TModel::Photosynthesis).size());
    for (const TElasticity& e : r.parameters) {
        const std::string id = e.entry->id;
        // These must be exactly zero, not just near it, because the leaf output does not change
        // with them at all.
        if (id == "mu_ref" || id == "Q10_m" || id == "Yw" || id == "sigma_ref" || id == "k") {
            EXPECT_EQ(e.elasticity, 0.0) << id;
        }
        if (id == "Pm_ref") {
            EXPECT_GT(e.elasticity, 0.0);
        }
    }
}

TEST(Elasticity, OutputIsThePagesHeadline)
{
    // The output at the set's own environment is the day the daily page's
    // headline reports, in the page's units.
    const test::Sets s;
    // A non-const copy of the first day, which the expected headline is read from.
    TPcDay d = s.day[0];
    // The expected value is dW scaled by 1e-6 and rounded through float, then compared exactly, so
    // the output must carry the same rounding as the page's headline.
    const TAnalysisModel m = MakeAnalysisModel(s.In(), test::State("daily-carbon", "x=temperature"), 1, QStringLiteral("dw"));
    EXPECT_EQ(Elasticities(m, ParameterEntries(TModel::Photosynthesis, {"th"})).output,
              double(float(double(d.GetVars().dW) * 1e-6)));
}

} // namespace
} // namespace cx
