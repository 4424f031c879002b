// Energy workspace: the instantaneous balance pages (transpiration, canopy
// temperature, energy fluxes), each the response to one swept environmental
// variable for each plotted set, all on the graph Gr_E_s.
#include "EnergyWorkspace.h"

#include "KVTranVal.h"
#include "PhysGraphs.h"
#include "WorkspaceHost.h"

#include <functional>

namespace cx {

namespace {

// Both tables are indexed by int(TSweep), so their entries must stay in the order of the sweep's
// enumerators.
const char* const kVs[] = {"vs solar rad", "vs air temperature", "vs windspeed",
                           "vs vapour pressure", "vs relative humidity", "vs cloud cover"};
const char* const kXLegend[] = {"Solar radiation, J / m2.s", "Air temperature, \u00b0C", "Windspeed, m/s",
                                "Vapour pressure, kPa", "Relative humidity, %", "Cloud cover, %"};

} // namespace

QString TEnergyWorkspace::SweepTitle(TSweep s)
{
    return QString::fromLatin1(kVs[int(s)]);
}

// Sweeps each plotted set's instantaneous environment over n + 1 points;
// point(k, i, x, vars, env) receives the k-th plotted set's results. Each
// set gets back its environment and prescription afterwards, so the swept
// values never reach the controls.
void TEnergyWorkspace::SweepInst(int n, const std::function<void(int, int, float, const TCX_E_vars_s&, const TCX_E_env_s&)>& point)
{
    Swop_E_env_s(false);
    Swop_E_params(false);
    const TCXoptions& o = Host().Options();
    const QList<int> sets = PlottedSets();
    const TSweep sw = Sweep();
    // Slots 1 and 2 hold the two sets and slot 0 is unused; both sets are saved even when only one
    // is plotted, and the restore below covers both.
    TCX_E_env_s saved[3];
    for (int set = 1; set <= 2; ++set)
        saved[set] = Host().CX_Energy(set).GetEnv_s();
    // Points run outside and sets inside, so for each i every plotted set is computed before the
    // next point; i runs 0..n, giving n + 1 points that end exactly at the top of the range.
    for (int i = 0; i <= n; ++i) {
        for (int k = 0; k < sets.size(); ++k) {
            TCX_Energy& e = Host().CX_Energy(sets[k]);
            TCX_E_env_s env = e.GetEnv_s();
            const bool pr = e.GetPrescribe_RH();
            float x = 0;
            switch (sw) {
            // With n = 200 and i = 100 this gives 500 J / m2.s; the sweep spans 0 to 1000.
            case TSweep::Js: env.JS = float(double(1000 * i) / n); x = env.JS; break;
            case TSweep::Ta: env.Ta = float(40.0 * i / n); x = env.Ta; break;
            case TSweep::u: env.u = float(double(o.Getu_mn()) + (double(o.Getu_mx()) - double(o.Getu_mn())) * i / n); x = env.u; break;
            // Relative humidity is held as a fraction 0..1 and plotted as a percentage; it is read
            // only while the humidity is prescribed.
            case TSweep::rh:
                e.SetPrescribe_RH(true);
                env.RH = float(double(i) / n);
                x = float(100.0 * double(env.RH));
                break;
            // Vapour pressure runs from 0.1 kPa up to the saturation pressure that the model
            // reports once prescription is off; e.g. with a saturation of 3.1 kPa the midpoint is
            // 0.1 + 3.0 / 2 = 1.6 kPa.
            case TSweep::vp: {
                e.SetPrescribe_RH(false);
                const double s = e.GetEnv_s().ev_sat;
                env.ev_a = float(0.1 + (s - 0.1) * i / n);
                x = env.ev_a;
                break;
            }
            // Cloud cover is a fraction 0..1 and is plotted as a percentage.
            case TSweep::c: env.c_cover = float(double(i) / n); x = float(100.0 * double(env.c_cover)); break;
            }
            e.SetEnv_s(env);
            const TCX_E_vars_s v = e.GetVars_s();
            // The environment is read back after SetEnv_s rather than reusing env, so the callback
            // sees what the model actually holds.
            point(k, i, x, v, e.GetEnv_s());
            // The prescription is restored at every point, so the change made by the humidity or
            // vapour pressure sweep does not carry over.
            e.SetPrescribe_RH(pr);
        }
    }
    for (int set = 1; set <= 2; ++set)
        Host().CX_Energy(set).SetEnv_s(saved[set]);
}

void TEnergyWorkspace::DrawInstTranspiration()
{
    auto& g = *Ctl<TKVGraph2>(QStringLiteral("Gr_E_s"));
    const TCXoptions& o = Host().Options();
    const TSweep sw = Sweep();
    g.SetTitle(QStringLiteral("Transpiration ") + SweepTitle(sw));
    g.SetXLegend(QString::fromUtf8(kXLegend[int(sw)]));
    const bool mass = o.GetEs_mass();
    g.SetYLegend(mass ? QStringLiteral("Transpiration, mg / m2.s") : QStringLiteral("Transpiration, mmol / m2.s"));
    TPhysCurves c(g, o);
    // Curve k + 1 belongs to the k-th plotted set, matching the indices written by the sweep
    // callback.
    for (int k = 0; k < PlottedSetCount(o); ++k)
        c.Add(3, {}, k == 0);
    SweepInst(g.NoPts, [&](int k, int i, float x, const TCX_E_vars_s& v, const TCX_E_env_s&) {
        g.x[k + 1][i] = x;
        // E is scaled by 1000 for mmol or by 18000 (18 g per mole, in mg) for mass; e.g. 0.005
        // gives 5 mmol / m2.s or 90 mg / m2.s.
        g.y[k + 1][i] = float(double(v.E) * (mass ? 18000.0 : 1000.0));
    });
    c.Finish(false);
    InstHeadline();
}

void TEnergyWorkspace::DrawInstTemperature()
{
    auto& g = *Ctl<TKVGraph2>(QStringLiteral("Gr_E_s"));
    const TCXoptions& o = Host().Options();
    const TSweep sw = Sweep();
    const bool diff = Checked("ChB_E_Tdiff");
    g.SetTitle((diff ? QStringLiteral("Canopy minus air temperature ") : QStringLiteral("Canopy temperature ")) + SweepTitle(sw));
    g.SetXLegend(QString::fromUtf8(kXLegend[int(sw)]));
    g.SetYLegend(diff ? QStringLiteral("Canopy minus air temperature, \u00b0C") : QStringLiteral("Canopy temperature, \u00b0C"));
    g.SetYRangeMn(5);
    // The sweep below also uses n = 200.
    g.SetNoPts(200);
    TPhysCurves c(g, o);
    for (int k = 0; k < PlottedSetCount(o); ++k)
        c.Add(2, {}, k == 0);
    SweepInst(200, [&](int k, int i, float x, const TCX_E_vars_s& v, const TCX_E_env_s& env) {
        g.x[k + 1][i] = x;
        // The difference is taken from the air temperature that the sweep set at this point.
        g.y[k + 1][i] = diff ? float(double(v.Tc) - double(env.Ta)) : v.Tc;
    });
    c.Finish(false);
    InstHeadline();
}

// Curves of the ticked fluxes for each plotted set, the key, and the
// single-flux rule shared by the instantaneous and daily Energy pages.
QList<int> TEnergyWorkspace::DefineFluxCurves(TKVGraph2& g, const QString& unit)
{
    const TCXoptions& o = Host().Options();
    QList<int> ticked;
    // ticked holds indices into EnergyFluxes, in table order, of the fluxes whose boxes are
    // checked.
    for (int j = 0; j < int(EnergyFluxes().size()); ++j)
        if (Checked(EnergyFluxes()[std::size_t(j)].box))
            ticked << j;
    g.SetYLegend(QStringLiteral("Energy, ") + unit);
    g.SetNoPts(200);
    g.SetShowKey(true);
    g.SetShowTitle(true);
    // Curves are rebuilt from zero, one per plotted set per ticked flux, set by set; with 2 sets
    // and 3 ticked fluxes, set 2's second flux is curve 2 * 1 + 2 = 5, which is the k * m + 1
    // numbering the callers use.
    g.SetNoCurves(0);
    QStringList keys;
    const int n = PlottedSetCount(o);
    for (int k = 0; k < n; ++k)
        for (int j : ticked) {
            const TEnergyFlux& f = EnergyFluxes()[std::size_t(j)];
            const int cn = g.NoCurves + 1;
            g.SetNoCurves(cn);
            keys << QString::fromUtf8(f.key);
            g.SetLineColor(cn, o.GetLC(f.colour));
            SetCurveStyle(g, cn, k == 0);
        }
    g.SetKeyText(keys);
    // With one flux the y legend names it, and the title and key are hidden.
    if (ticked.size() == 1 && n > 0) {
        g.SetYLegend(QString::fromUtf8(EnergyFluxes()[std::size_t(ticked.first())].legend) + QStringLiteral(", ") + unit);
        g.SetShowTitle(false);
        g.SetShowKey(false);
    }
    return ticked;
}

void TEnergyWorkspace::DrawInstEnergy()
{
    auto& g = *Ctl<TKVGraph2>(QStringLiteral("Gr_E_s"));
    const TSweep sw = Sweep();
    g.SetTitle(QStringLiteral("Energy balance ") + SweepTitle(sw));
    g.SetXLegend(QString::fromUtf8(kXLegend[int(sw)]));
    const QList<int> ticked = DefineFluxCurves(g, QStringLiteral("J / m2.s"));
    const int m = int(ticked.size());
    SweepInst(200, [&](int k, int i, float x, const TCX_E_vars_s& v, const TCX_E_env_s&) {
        // The order must match EnergyFluxes, because j indexes both this array and that table.
        const float flux[] = {v.Jn, v.SHloss, v.LHloss, v.JSa, v.JLa, v.JLe, v.JLn};
        int cn = k * m + 1;
        for (int j : ticked) {
            g.x[cn][i] = x;
            g.y[cn][i] = flux[j];
            ++cn;
        }
    });
    // This page draws the graph itself instead of going through TPhysCurves.
    g.SetLineWidth(Host().Options().GetGrLineWd(1));
    g.DrawGraph(0);
    InstHeadline();
}

void TEnergyWorkspace::InstHeadline()
{
    // The sweeps gave each set back its environment: the balance there, in
    // the transpiration unit of the pages.
    const bool mass = Host().Options().GetEs_mass();
    const QList<int> sets = PlottedSets();
    QStringList texts;
    for (int set : sets) {
        TCX_Energy e = Host().CX_Energy(set);
        const TCX_E_vars_s v = e.GetVars_s();
        // The headline uses the same unit factor as the graph, so the figures agree with the
        // plotted curve.
        texts << QStringLiteral("E %1 %2, Tc %3 \u00b0C")
                     .arg(FormatByMagnitude(v.E, mass ? 18000.0f : 1000.0f).trimmed(),
                          mass ? QStringLiteral("mg / m2.s") : QStringLiteral("mmol / m2.s"),
                          FormatByMagnitude(v.Tc, 1).trimmed());
    }
    SetHeadline(JoinSets(sets, texts));
}

} // namespace cx
