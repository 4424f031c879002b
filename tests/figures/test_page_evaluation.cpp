// A page evaluated at any x, between the points of its curve, is the model
// computed directly on a copy of the set with the swept driver at x, and a
// point leaves nothing behind for the next one.
#include "figures/PageEvaluation.h"

#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/CXoptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace cx {
namespace {

// One day set with LAI 4, one energy set and options. In() fills only slot 0, so every evaluation
// below uses set 1.
struct Models {
    TPcDay day;
    TCX_Energy energy{true};
    TCXoptions options;
    Models() { day.PcInst.SetLAI(4); }
    TFigureInputs In() const
    {
        TFigureInputs in;
        in.phys[0] = &day;
        in.energy[0] = &energy;
        in.options = &options;
        return in;
    }
};

// Copies the day's instantaneous leaf and sets one environment field through a member pointer,
// such as &TPhys_env::PPF.
TPleaf Leaf(const Models& m, float TPhys_env::*field, float v)
{
    TPleaf l = m.day.PcInst.Pleaf;
    TPhys_env e = l.GetEnv();
    e.*field = v;
    l.SetEnv(e);
    return l;
}

TPcDay DayAt(const Models& m, float TPhys_env::*field, float v)
{
    TPcDay d = m.day;
    TPhys_env e = d.GetEnv();
    e.*field = v;
    // A temperature sweep moves the night too, so the whole day sits at v.
    if (field == &TPhys_env::T)
        e.Tnight = v;
    d.SetEnv(e);
    return d;
}

// Works on a copy of the energy set: fn_RS_clear is called, put edits the daily environment, and
// the daily variables are read back.
TCX_E_vars_d DailyBalance(const Models& m, const std::function<void(TCX_E_env_d&)>& put)
{
    TCX_Energy e = m.energy;
    e.fn_RS_clear();
    TCX_E_env_d env = e.GetEnv_d();
    put(env);
    e.SetEnv_d(env);
    return e.GetVars_d();
}

// Only CO2 is set; the other fields keep their defaults.
TPointEnv CO2Of(float c)
{
    TPointEnv e;
    e.co2 = c;
    return e;
}

TPointEnv PPFOf(float ppf)
{
    TPointEnv e;
    e.ppf = ppf;
    return e;
}

struct Case {
    const char* page;
    const char* state;
    const char* variable;
    double x;
    TPointEnv env;
    // Computes the expected value straight from the model on copies, with no page code.
    std::function<float(const Models&)> direct;
};

TEST(PageEvaluation, AnyXIsTheModelComputedThere)
{
    const Case cases[] = {
        {"leaf", "x=ppf", "gross", 123.4, {},
         [](const Models& m) { return Leaf(m, &TPhys_env::PPF, float(123.4)).Get_Pg_leaf(); }},
        {"leaf", "x=temperature", "net", 18.7, CO2Of(700),
         [](const Models& m) {
             TPleaf l = Leaf(m, &TPhys_env::T, float(18.7));
             TPhys_env e = l.GetEnv();
             e.C = 700;
             l.SetEnv(e);
             return l.Get_Pn_leaf();
         }},
        {"leaf", "x=protein", "respiration", 17.3, {},
         [](const Models& m) {
             TPleaf l = m.day.PcInst.Pleaf;
             // The page's protein in percent becomes a fraction, e.g. 17.3 → 0.173.
             l.Setfp(float(17.3 / 100.0));
             return l.Get_Rd_leaf();
         }},
        {"canopy", "x=lai", "gross", 2.37, {},
         [](const Models& m) {
             TPcInst c = m.day.PcInst;
             c.SetLAI(float(2.37));
             return c.Get_Pg_canopy();
         }},
        {"daily-carbon", "x=temperature", "rm", 13.3, {},
         [](const Models& m) { return float(double(DayAt(m, &TPhys_env::T, float(13.3)).GetVars().Rm) * 1e-6); }},
        {"daily-carbon", "x=co2", "cue", 611, PPFOf(300),
         [](const Models& m) {
             TPcDay d = DayAt(m, &TPhys_env::C, 611);
             TPhys_env e = d.GetEnv();
             e.PPF = 300;
             d.SetEnv(e);
             return float(double(d.GetVars().CUE) * 100);
         }},
        {"energy-inst", "plot=transpiration x=humidity", "transpiration", 42.5, {},
         [](const Models& m) {
             TCX_Energy e = m.energy;
             e.SetPrescribe_RH(true);
             TCX_E_env_s env = e.GetEnv_s();
             env.RH = float(42.5 / 100.0);
             e.SetEnv_s(env);
             // Transpiration is scaled by 18000 or 1000, depending on GetEs_mass.
             return float(double(e.GetVars_s().E) * (m.options.GetEs_mass() ? 18000.0 : 1000.0));
         }},
        {"energy-daily", "plot=temperature x=temperature", "temperature-night", 7.5, {},
         [](const Models& m) {
             const TCX_E_env_d d0 = m.energy.GetEnv_d();
             // h is half the day–night gap, which the sweep keeps. For example, Tday 20 and Tnight
             // 10 give h = 5, so x = 7.5 puts Tday at 12.5.
             const double h = (double(d0.Tday) - double(d0.Tnight)) / 2;
             return DailyBalance(m, [h](TCX_E_env_d& env) {
                        env.Tday = float(7.5 + h);
                        env.Tnight = 7.5f;
                    }).Tc_night;
         }},
        {"energy-daily", "plot=energy x=solar", "lw-net-total", 14.2, {},
         [](const Models& m) {
             // The solar sweep's x is scaled by 1e6 into RS, and RLn is scaled back by 1e-6.
             return float(double(DailyBalance(m, [](TCX_E_env_d& env) { env.RS = float(14.2 * 1e6); }).RLn) * 1e-6);
         }},
    };
    const Models m;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.state + " " + c.variable);
        const TFigurePage* page = FindFigurePage(QString::fromLatin1(c.page));
        ASSERT_NE(page, nullptr);
        const TPageState st = *PageStateFromText(page->info, QString::fromLatin1(c.state));
        // A point elsewhere first: the point at x starts afresh from the set.
        std::vector<TPagePoint> points = PagePoints({c.x * 0.6, c.x});
        // Only the point at x gets the case's own environment.
        points[1].env = c.env;
        // Set 1 and one variable, so y is indexed as [variable][point].
        const TPageValues v = EvaluatePage(m.In(), st, 1, {QString::fromLatin1(c.variable)}, points);
        ASSERT_EQ(v.y.size(), 1u);
        ASSERT_EQ(v.y[0].size(), 2u);
        // Exact float equality: the page must follow the same arithmetic as the direct
        // computation.
        EXPECT_EQ(v.y[0][1], c.direct(m));
    }
}

TEST(PageEvaluation, TheCanopyTakesWholeLayersAndUnknownsAreRefused)
{
    const Models m;
    const TPageState canopy = *PageStateFromText(FindFigurePage(QStringLiteral("canopy"))->info, QStringLiteral("x=lai"));
    TPcInst c = m.day.PcInst;
    c.SetLAI(2.37f);
    // The x reported is GetLAI after SetLAI(2.37), not the requested 2.37.
    EXPECT_EQ(EvaluatePage(m.In(), canopy, 1, {}, PagePoints({2.37})).x, std::vector<float>{c.GetLAI()});
    // A variable the canopy page does not know is refused.
    EXPECT_THROW(EvaluatePage(m.In(), canopy, 1, {QStringLiteral("dw")}, PagePoints({1})), std::invalid_argument);
    const TPageState pm = DefaultPageState(FindFigurePage(QStringLiteral("leaf-pm"))->info);
    // This page has no point evaluation, so evaluating it throws.
    EXPECT_FALSE(HasPageEvaluation(pm.page));
    EXPECT_THROW(EvaluatePage(m.In(), pm, 1, {}, PagePoints({1})), std::invalid_argument);
    // The energy balance takes no environment of a point's own.
    const TPageState inst = DefaultPageState(FindFigurePage(QStringLiteral("energy-inst"))->info);
    std::vector<TPagePoint> p = PagePoints({1});
    // A point temperature on the energy balance page is refused.
    p[0].env.temperature = 20;
    EXPECT_THROW(EvaluatePage(m.In(), inst, 1, {QStringLiteral("transpiration")}, p), std::invalid_argument);
}

} // namespace
} // namespace cx
