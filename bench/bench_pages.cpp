// Redrawing each photosynthesis page offscreen: moving the controls into the
// model objects, evaluating both sets over the page's sweep and drawing the
// graph, as after an edit. Also the protein optimisation of both sets, and
// every energy model page and energy parameter page with a graph.
#include "controls/SpinEditBase.h"
#include "model/CXphys.h"
#include "energy/EnergyWorkspace.h"
#include "workspace/OptionsAndGraph.h"
#include "phys/PhysWorkspace.h"
#include "ScriptedPlatform.h"
#include "shell/UChlorvex.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QUndoStack>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One offscreen application and main window for all benchmarks, made on
// first use (the benchmark library owns main).
struct Window {
    Window()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("HOME", home.path().toLocal8Bit());
        static int argc = 1;
        static char name[] = "bench_pages";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        QStandardPaths::setTestModeEnabled(true);
        win = std::make_unique<cx::TFrmChlorvex>(platform, home.filePath(QStringLiteral("Chlorvex.conf")), true);
        win->Start();
        win->Options().Plot[1] = true;
        win->Options().Plot[2] = true;
    }
    cx::TPhysWorkspace& ws() { return *win->PhysWorkspace(); }
    cx::TEnergyWorkspace& ews() { return *win->EnergyWorkspace(); }

    QTemporaryDir home;
    std::unique_ptr<QApplication> app;
    cx::TScriptedPlatform platform;
    std::unique_ptr<cx::TFrmChlorvex> win;
};

Window& W()
{
    static Window w;
    return w;
}

void Check(cx::TPhysWorkspace& ws, const char* name)
{
    if (auto* b = ws.Ctl<QAbstractButton>(QString::fromLatin1(name)))
        b->setChecked(true);
}

// A model page with the option buttons that choose its sweep and variables.
void RedrawModelPage(benchmark::State& state, int code, std::initializer_list<const char*> options)
{
    cx::TPhysWorkspace& ws = W().ws();
    {
        const bool formSet = W().win->FormSet();
        W().win->FormSetFlag() = false; // choosing options is not an edit
        for (const char* o : options)
            Check(ws, o);
        W().win->FormSetFlag() = formSet;
    }
    ws.SelectModelCode(code);
    for (auto _ : state)
        ws.RedrawModelGraph();
}

void BM_LI(benchmark::State& s) { RedrawModelPage(s, 122, {"ChB_P_LI_I_s", "ChB_P_LI_I_d"}); }
void BM_Leaf_PPF(benchmark::State& s) { RedrawModelPage(s, 123, {"ChB_P_Pleaf_net", "ChB_P_Pleaf_Rd", "RB_P_Pleaf_PPF"}); }
void BM_Leaf_T(benchmark::State& s) { RedrawModelPage(s, 123, {"RB_P_Pleaf_T"}); }
void BM_CO2(benchmark::State& s) { RedrawModelPage(s, 1231, {}); }
void BM_Pmx(benchmark::State& s) { RedrawModelPage(s, 1232, {"RB_P_Pm_fp"}); }
void BM_PE_Topt(benchmark::State& s) { RedrawModelPage(s, 1233, {"RB_P_alTopt_C"}); }
void BM_PcInst_PPF(benchmark::State& s) { RedrawModelPage(s, 124, {"RB_P_PcInst_PPF"}); }
void BM_PcInst_LAI(benchmark::State& s) { RedrawModelPage(s, 124, {"RB_P_PcInst_LAI"}); }
void BM_PcDay_PPF_carbon6(benchmark::State& s)
{
    RedrawModelPage(s, 125, {"RB_P_Pday_PPF", "ChB_P_Pday_Pn", "ChB_P_Pday_Pg", "ChB_P_Pday_Rd", "ChB_P_Pday_Rg",
                             "ChB_P_Pday_Rm"});
}
void BM_PcDay_T(benchmark::State& s) { RedrawModelPage(s, 125, {"RB_P_Pday_T"}); }
void BM_PcDay_LAI_CQY(benchmark::State& s)
{
    RedrawModelPage(s, 125, {"RB_P_Pday_LAI", "RB_P_Pd_group_derived", "RB_P_Pday_CQY"});
}
void BM_PcDay_protein(benchmark::State& s) { RedrawModelPage(s, 125, {"RB_P_Pday_fp", "RB_P_Pd_group_carbon"}); }

void BM_FpProfile(benchmark::State& state)
{
    cx::TPhysWorkspace& ws = W().ws();
    ws.SelectParamsCode(114);
    for (auto _ : state)
        ws.RedrawParameterGraph();
}

// An edit as the user makes it, to the redrawn page: a value typed into Set
// 1's PPF box of the daily carbon balance and the box left, with both sets
// plotted on that page (the model written, the step recorded for undo, both
// sets evaluated over the page's sweep, the graph drawn). Alternates between
// two values so that every pass is a change.
void BM_EditToRedraw_Daily(benchmark::State& state)
{
    cx::TPhysWorkspace& ws = W().ws();
    {
        const bool formSet = W().win->FormSet();
        W().win->FormSetFlag() = false;
        Check(ws, "RB_P_Pday_PPF");
        Check(ws, "RB_P_Pd_group_carbon");
        W().win->FormSetFlag() = formSet;
    }
    ws.SelectModelCode(125);
    auto* box = ws.Ctl<cx::TSpinEditBase>(QStringLiteral("ISE_P_PPF_PcDay_1"));
    int k = 0;
    for (auto _ : state) {
        box->setText(QString::number(++k % 2 ? 810 : 800));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
    }
    if (W().win->History(1).Count() == 0)
        state.SkipWithError("no edit recorded");
}

void BM_OptimizeBothSets(benchmark::State& state)
{
    cx::TPhysWorkspace& ws = W().ws();
    ws.SelectModelCode(121);
    for (auto _ : state)
        ws.Optimize();
}

// An energy model page with its sweep button and the fluxes it draws
// (all seven on the Energy pages, the worst case).
void RedrawEnergyPage(benchmark::State& state, int code, const char* sweep, std::initializer_list<const char*> options = {})
{
    cx::TEnergyWorkspace& ws = W().ews();
    {
        const bool formSet = W().win->FormSet();
        W().win->FormSetFlag() = false;
        ws.Ctl<QAbstractButton>(QString::fromLatin1(sweep))->setChecked(true);
        for (const cx::TEnergyFlux& f : cx::EnergyFluxes())
            ws.Ctl<QAbstractButton>(QString::fromLatin1(f.box))->setChecked(true);
        for (const char* o : options)
            ws.Ctl<QAbstractButton>(QString::fromLatin1(o))->setChecked(true);
        W().win->FormSetFlag() = formSet;
    }
    ws.SelectModelCode(code);
    for (auto _ : state)
        ws.RedrawModelGraph();
    // A guard left down would measure nothing.
    auto* g = ws.Ctl<cx::TKVGraph2>(code < 2230 ? QStringLiteral("Gr_E_s") : QStringLiteral("Gr_E_d"));
    if (g->NoCurves == 0)
        state.SkipWithError("nothing drawn");
}

void BM_E_InstTranspiration(benchmark::State& s) { RedrawEnergyPage(s, 2221, "RB_E_model_vp"); }
void BM_E_InstTemperature(benchmark::State& s) { RedrawEnergyPage(s, 2222, "RB_E_model_Js"); }
void BM_E_InstEnergy7(benchmark::State& s) { RedrawEnergyPage(s, 2223, "RB_E_model_u"); }
void BM_E_DailyTranspiration(benchmark::State& s) { RedrawEnergyPage(s, 2231, "RB_E_model_Js"); }
void BM_E_DailyTemperature(benchmark::State& s) { RedrawEnergyPage(s, 2232, "RB_E_model_Ta", {"RB_E_model_night_2"}); }
void BM_E_DailyEnergy7(benchmark::State& s)
{
    RedrawEnergyPage(s, 2233, "RB_E_model_vp", {"RB_E_model_total_1", "RB_E_model_night_2"});
}

// An energy parameter page with the choice buttons of its graph.
void RedrawEnergyParams(benchmark::State& state, int code, std::initializer_list<const char*> options = {})
{
    cx::TEnergyWorkspace& ws = W().ews();
    {
        const bool formSet = W().win->FormSet();
        W().win->FormSetFlag() = false;
        for (const char* o : options)
            ws.Ctl<QAbstractButton>(QString::fromLatin1(o))->setChecked(true);
        W().win->FormSetFlag() = formSet;
    }
    ws.SelectParamsCode(code);
    for (auto _ : state)
        ws.RedrawParameterGraph();
}

void BM_E_Vapour(benchmark::State& s) { RedrawEnergyParams(s, 2121); }
void BM_E_SolarNoonMean(benchmark::State& s) { RedrawEnergyParams(s, 2122, {"RB_E_params_plot_Ip"}); }
void BM_E_SolarDaily(benchmark::State& s) { RedrawEnergyParams(s, 2122, {"RB_E_params_plot_Rp"}); }
void BM_E_Structure(benchmark::State& s) { RedrawEnergyParams(s, 2131); }
void BM_E_StConductance(benchmark::State& s) { RedrawEnergyParams(s, 2132, {"RB_E_params_plot_vsC"}); }
void BM_E_BLConductance(benchmark::State& s) { RedrawEnergyParams(s, 2133, {"RB_E_params_plot_ga"}); }

BENCHMARK(BM_LI)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Leaf_PPF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Leaf_T)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CO2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pmx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PE_Topt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcInst_PPF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcInst_LAI)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcDay_PPF_carbon6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcDay_T)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcDay_LAI_CQY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcDay_protein)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FpProfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditToRedraw_Daily)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptimizeBothSets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_E_InstTranspiration)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_E_InstTemperature)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_E_InstEnergy7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_E_DailyTranspiration)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_E_DailyTemperature)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_E_DailyEnergy7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_E_Vapour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_E_SolarNoonMean)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_E_SolarDaily)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_E_Structure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_E_StConductance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_E_BLConductance)->Unit(benchmark::kMillisecond);

} // namespace
