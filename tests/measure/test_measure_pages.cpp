// The model evaluated at measured x values is the page's own curve at those
// x (one evaluation serves both), and every parameter offered for fitting
// moves the curve.
#include "measure/MeasurePages.h"

#include "measure/MeasureFit.h"

#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/CXoptions.h"

#include "MeasureSets.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cx {
namespace {

using test::Sets;
using test::State;

struct PageCase {
    const char* page;
    const char* state; // set 1 only, one variable shown
    const char* variable;
};

const PageCase kCases[] = {
    {"leaf", "sets=1 x=ppf gross=on", "gross"},
    {"leaf", "sets=1 x=ppf gross=off net=on", "net"},
    {"leaf", "sets=1 x=temperature gross=off respiration=on", "respiration"},
    {"leaf", "sets=1 x=temperature gross=on", "gross"},
    {"leaf", "sets=1 x=co2 gross=off net=on", "net"},
    {"leaf", "sets=1 x=protein gross=on", "gross"},
    {"canopy", "sets=1 x=ppf", "gross"},
    {"canopy", "sets=1 x=temperature", "gross"},
    {"canopy", "sets=1 x=co2", "gross"},
    {"canopy", "sets=1 x=lai", "gross"},
    {"daily-carbon", "sets=1 x=ppf", "dw"},
    {"daily-carbon", "sets=1 x=temperature dw=off pnet=on", "pnet"},
    {"daily-carbon", "sets=1 x=lai dw=off pgross=on", "pgross"},
    {"daily-carbon", "sets=1 x=protein dw=off rm=on", "rm"},
    {"daily-carbon", "sets=1 x=co2 dw=off rg=on", "rg"},
    {"energy-inst", "sets=1 plot=transpiration x=wind", "transpiration"},
    {"energy-inst", "sets=1 plot=transpiration x=solar", "transpiration"},
    {"energy-inst", "sets=1 plot=temperature x=temperature", "temperature"},
    {"energy-inst", "sets=1 plot=temperature x=humidity diff=on", "temperature"},
    {"energy-inst", "sets=1 plot=transpiration x=vapour", "transpiration"},
    {"energy-inst", "sets=1 plot=temperature x=cloud", "temperature"},
    {"energy-daily", "sets=1 plot=transpiration x=temperature", "transpiration"},
    {"energy-daily", "sets=1 plot=transpiration x=wind", "transpiration"},
    {"energy-daily", "sets=1 plot=transpiration x=humidity", "transpiration"},
    {"energy-daily", "sets=1 plot=temperature x=temperature set1=day", "temperature-day"},
    {"energy-daily", "sets=1 plot=temperature x=temperature set1=night diff=on", "temperature-night"},
    {"energy-daily", "sets=1 plot=temperature x=vapour set1=night", "temperature-night"},
    {"energy-daily", "sets=1 plot=transpiration x=solar", "transpiration"},
};

// Whether the page's x is its model's driver in another form: a percentage
// of a fraction, MJ of J, the mean of a day and a night temperature, or on
// the daily temperature plot a grid value the axis stores as a float.
bool XConverts(const PageCase& c)
{
    const std::string st = c.state;
    const auto has = [&](const char* s) { return st.find(s) != std::string::npos; };
    if (has("x=protein") || has("x=humidity") || has("x=cloud"))
        return true;
    return std::string(c.page) == "energy-daily" && (has("x=solar") || has("x=temperature"));
}

TEST(MeasurePages, EvaluationAtTheCurvesOwnXGivesTheCurve)
{
    Sets s;
    for (const PageCase& c : kCases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.state);
        const TPageState st = State(c.page, c.state);
        const TFigure f = ComputeFigure(s.In(), st);
        ASSERT_EQ(f.curves.size(), 1);
        const TFigureCurve& curve = f.curves[0];
        const TMeasurePage m = MeasurablePage(s.In(), st);
        ASSERT_TRUE(m.supported);
        ASSERT_NE(m.Variable(QString::fromLatin1(c.variable)), nullptr);
        EXPECT_TRUE(m.Variable(QString::fromLatin1(c.variable))->shown);
        std::vector<double> x(curve.x.begin(), curve.x.end());
        const std::vector<double> y = EvaluateAt(s.In(), st, 1, QString::fromLatin1(c.variable), x);
        ASSERT_EQ(y.size(), x.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            // Where x is the model's own driver the measurement's value is
            // the curve's; where the driver is computed back from x it may
            // land one float step away from the curve's own grid value.
            const double tol = XConverts(c) ? 4e-6 * std::max(1.0, std::fabs(double(curve.y[i]))) : 0.0;
            EXPECT_NEAR(y[i], double(curve.y[i]), tol) << "point " << i << " x " << x[i];
        }
    }
}

TEST(MeasurePages, EveryOfferedParameterMovesTheCurveAndOthersAreNotOffered)
{
    Sets s;
    for (const PageCase& c : kCases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.state);
        const TPageState st = State(c.page, c.state);
        const QString var = QString::fromLatin1(c.variable);
        const QList<TFitParameterInfo> params = FittableParameters(s.In(), st, 1, var);
        ASSERT_FALSE(params.isEmpty());
        const TFigure f = ComputeFigure(s.In(), st);
        const std::vector<double> x(f.curves[0].x.begin(), f.curves[0].x.end());
        const std::vector<double> base = EvaluateAt(s.In(), st, 1, var, x);
        for (const TFitParameterInfo& p : params) {
            const double v = ParameterValue(s.In(), 1, p.name);
            ASSERT_TRUE(std::isfinite(v)) << p.name.toStdString();
            EXPECT_GE(v, p.lower) << p.name.toStdString();
            EXPECT_LE(v, p.upper) << p.name.toStdString();
            // The fit's finite-difference step.
            const double h = FitStep(v);
            const std::vector<double> moved = EvaluateWith(s.In(), st, 1, var, x, {p.name}, {v + h});
            EXPECT_NE(moved, base) << p.name.toStdString() << " does not move the curve";
        }
    }
}

TEST(MeasurePages, ParametersTheCurveIgnoresAreNotOffered)
{
    Sets s;
    struct Ignored {
        const char* page;
        const char* state;
        const char* variable;
        const char* parameter;
    };
    const Ignored cases[] = {
        {"leaf", "x=ppf", "gross", "Rd_ref"},
        {"leaf", "x=ppf", "respiration", "Pm_ref"},
        {"daily-carbon", "x=ppf", "rm", "Pm_ref"},
        {"energy-daily", "plot=temperature x=wind", "temperature-night", "alpha"},
        {"energy-daily", "plot=temperature x=wind", "temperature-night", "glv"},
    };
    for (const Ignored& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.variable + " " + c.parameter);
        const TPageState st = State(c.page, c.state);
        const QString name = QString::fromLatin1(c.parameter);
        for (const TFitParameterInfo& p : FittableParameters(s.In(), st, 1, QString::fromLatin1(c.variable)))
            EXPECT_NE(p.name, name);
        const std::vector<double> x{10, 200, 800};
        const double v = ParameterValue(s.In(), 1, name);
        EXPECT_EQ(EvaluateWith(s.In(), st, 1, QString::fromLatin1(c.variable), x, {name}, {v * 1.5}),
                  EvaluateAt(s.In(), st, 1, QString::fromLatin1(c.variable), x));
    }
}

// What is offered follows from the curve itself: the CO2 response depends on
// the CO2 function at saturation as on that at twice ambient; a C4 leaf has
// no PE temperature response; the light response of the leaf ignores the
// canopy's extinction and the shoot's growth parameters.
TEST(MeasurePages, TheCurveDecidesWhichParametersItOffers)
{
    Sets s;
    const auto offered = [&](const char* page, const char* state, const char* variable, int set = 1) {
        QStringList names;
        for (const TFitParameterInfo& p :
             FittableParameters(s.In(), State(page, state), set, QString::fromLatin1(variable)))
            names << p.name;
        return names;
    };
    const QStringList co2 = offered("leaf", "sets=1 x=co2", "gross");
    EXPECT_TRUE(co2.contains(QStringLiteral("fC_mx"))) << co2.join(' ').toStdString();
    EXPECT_TRUE(co2.contains(QStringLiteral("fC_2Ca")));
    const QStringList light = offered("leaf", "sets=1 x=ppf", "gross");
    EXPECT_EQ(light.mid(0, 3), (QStringList{"Pm_ref", "al_amb_15", "th"})) << "in the catalogue's order";
    for (const char* ignored : {"k", "Yw", "mu_ref", "fp_0", "Rd_ref"})
        EXPECT_FALSE(light.contains(QString::fromLatin1(ignored))) << ignored;

    EXPECT_TRUE(offered("leaf", "sets=1 x=temperature", "gross").contains(QStringLiteral("lam_al")));
    TPleaf_Params c4 = s.day[1].PcInst.Pleaf.GetParams();
    c4.sp_type = 1;
    s.day[1].PcInst.Pleaf.SetParams(c4);
    EXPECT_FALSE(offered("leaf", "sets=2 x=temperature", "gross", 2).contains(QStringLiteral("lam_al")));
    // Measurements of a page without that variable are offered nothing.
    EXPECT_TRUE(offered("leaf", "sets=1 x=ppf", "dw").isEmpty());
}

TEST(MeasurePages, ParametersReadAndWriteInTheirControlsUnits)
{
    TPcDay d;
    ASSERT_TRUE(SetParameter(d, QStringLiteral("al_amb_15"), 45.5));
    EXPECT_FLOAT_EQ(d.PcInst.Pleaf.GetParams().al_amb_15[0], 0.0455f);
    double v = 0;
    ASSERT_TRUE(GetParameter(d, QStringLiteral("al_amb_15"), v));
    EXPECT_NEAR(v, 45.5, 1e-5);
    ASSERT_TRUE(SetParameter(d, QStringLiteral("mu_ref"), 3));
    EXPECT_FLOAT_EQ(d.GetParams().mu_ref, 0.03f);
    EXPECT_FALSE(SetParameter(d, QStringLiteral("glv"), 1));
    TCX_Energy e(true);
    ASSERT_TRUE(SetParameter(e, QStringLiteral("glv"), 0.5));
    EXPECT_FLOAT_EQ(e.GetParams().glv, 0.5f);
    EXPECT_FALSE(SetParameter(e, QStringLiteral("nonsense"), 1));
}

TEST(MeasurePages, PagesWithoutMeasurableVariablesSaySo)
{
    Sets s;
    for (const char* page : {"light-interception", "protein-profile", "energy-solar"}) {
        const TMeasurePage m = MeasurablePage(s.In(), State(page, ""));
        EXPECT_FALSE(m.supported) << page;
        EXPECT_FALSE(m.why.isEmpty());
    }
    EXPECT_FALSE(MeasurablePage(s.In(), State("daily-carbon", "group=derived")).supported);
    EXPECT_THROW(EvaluateAt(s.In(), State("leaf", ""), 1, QStringLiteral("dw"), {1}), std::invalid_argument);
}

} // namespace
} // namespace cx
