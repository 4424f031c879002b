// Energy workspace: the environment inputs of the instantaneous and daily
// model pages, the sweep buttons, flux boxes and day/night choices that the
// two pages share, the model-tree page change and the disabling of the swept
// variable's inputs.
#include "energy/EnergyWorkspace.h"

#include "figures/EnergyFigures.h"
#include "model/CXcatalog.h"

#include "workspace/FormSetGuard.h"
#include "controls/ISpinEdit.h"
#include "workspace/OptionsAndGraph.h"
#include "workspace/PageLayout.h"
#include "controls/SSpinEdit.h"
#include "workspace/WorkspaceHost.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>

namespace cx {

namespace {

QString Sfx(int set)
{
    return QStringLiteral("_%1").arg(set);
}

struct TButtonSpec {
    const char* name;
    const char* caption;
    bool checked;
};

const TButtonSpec kSweeps[] = {{"RB_E_model_Js", "vs solar radiation", false},
                               {"RB_E_model_Ta", "vs air temperature", false},
                               {"RB_E_model_u", "vs windspeed", true},
                               {"RB_E_model_vp", "vs vapour pressure", false},
                               {"RB_E_model_rh", "vs relative humidity", false},
                               {"RB_E_model_c", "vs cloud cover", false}};

// One balance page's environment inputs and the captions of the shared
// options where it stands. Both pages are built and laid out from here.
struct TEnvPage {
    bool daily;
    const char* figure;                 // its figure page
    const char* graph;
    QList<const char*> rows;            // the inputs above the humidity pair
    const char* vp;                     // vapour pressure and relative humidity
    const char* rh;
    const char* vpEntry;                // their catalogue entries
    const char* rhEntry;
    const char* rhBox;                  // its prescription box
    const char* rhSweep;                // the humidity sweep button
    const char* last;                   // the input under the humidity, or none
};

const TEnvPage kEnvPages[] = {
    {false, kEnergyInstPage, "Gr_E_s", {"SSE_E_s_Js", "ISE_E_s_Tair", "ISE_E_s_Cconc", "SSE_E_s_u"}, "SSE_E_s_vp",
     "ISE_E_s_rh", "inst.ev_a", "inst.RH", "Relative humidity, %", "vs relative humidity", "ISE_E_s_cloud"},
    {true, kEnergyDailyPage, "Gr_E_d", {"SSE_E_d_Rs", "ISE_E_d_Tday", "ISE_E_d_Tnight", "ISE_E_d_Cconc", "SSE_E_d_u"},
     "SSE_E_d_vp", "ISE_E_d_rh", "daily.ev_a", "daily.RH_day", "Day, relative humidity, %", "vs relative humidity (day)", nullptr},
};

const TEnvPage& EnvPage(bool daily)
{
    return kEnvPages[daily ? 1 : 0];
}

// Whether the page's figure sweeps this variable ("cloud" only on the
// instantaneous page).
bool Sweeps(const TEnvPage& p, const char* value)
{
    const TFigurePage* f = FindFigurePage(QString::fromLatin1(p.figure));
    return f && f->info.Option(QStringLiteral("x"))->values.contains(QString::fromLatin1(value));
}

} // namespace

const std::vector<TEnergyFlux>& EnergyFluxes()
{
    // Key texts, colours and legends as the figures draw them.
    static const std::vector<TEnergyFlux> f = [] {
        static const std::pair<const char*, const char*> boxes[] = {
            {"ChB_E_energy_Jn", "Net radiation balance"}, {"ChB_E_energy_SH", "Sensible heat flux"},
            {"ChB_E_energy_LH", "Latent heat flux"},      {"ChB_E_energy_JSa", "Absorbed solar"},
            {"ChB_E_energy_JLa", "Absorbed longwave"},    {"ChB_E_energy_JLe", "Emitted longwave"},
            {"ChB_E_energy_JLn", "Net outgoing longwave"}};
        std::vector<TEnergyFlux> all;
        const std::vector<TEnergyFigureFlux>& fig = EnergyFigureFluxes();
        for (std::size_t j = 0; j < fig.size(); ++j)
            all.push_back({boxes[j].first, boxes[j].second, fig[j].key, fig[j].colour, fig[j].legend});
        return all;
    }();
    return f;
}

TEnergyWorkspace::TSweep TEnergyWorkspace::Sweep() const
{
    static const TSweep order[] = {TSweep::Js, TSweep::Ta, TSweep::u, TSweep::vp, TSweep::rh, TSweep::c};
    for (int i = 0; i < 6; ++i)
        if (Checked(kSweeps[i].name))
            return order[i];
    return TSweep::u;
}

void TEnergyWorkspace::BuildEnvControls()
{
    for (const TEnvPage& ep : kEnvPages) {
        const bool daily = ep.daily;
        QWidget* page = ModelPage(daily ? M_DailyTransp : M_InstTransp);
        TSetGrid g(page, 12, 28);
        g.Grid()->setColumnMinimumWidth(0, 160);
        for (const char* n : ep.rows)
            AddRow(g, n);
        // Humidity: the caption is the prescription box that sits over it.
        const int tag = daily ? TagDaily : TagInst;
        QWidget* vp[3] = {};
        QWidget* rh[3] = {};
        const TCatalogEntry& vpEntry = *FindEntry(ep.vpEntry);
        const TCatalogEntry& rhEntry = *FindEntry(ep.rhEntry);
        for (int set = 1; set <= 2; ++set) {
            // The vapour pressure's upper limit follows saturation at the
            // air temperature (the transfers set it).
            auto* v = Reg(new TSSpinEdit, QString::fromLatin1(ep.vp) + Sfx(set));
            v->SetMinValue(float(vpEntry.lo));
            v->SetMaxValue(float(vpEntry.hi));
            v->SetIncrement(float(vpEntry.step));
            auto* r = Reg(new TISpinEdit, QString::fromLatin1(ep.rh) + Sfx(set));
            r->SetMinValue(int(rhEntry.lo));
            r->SetMaxValue(int(rhEntry.hi));
            r->SetIncrement(int(rhEntry.step));
            // Named as their prescription boxes name them; the defaults are
            // those of a freshly created set.
            static const TCX_Energy fresh;
            DescribeSpin(v, QString::fromUtf8(vpEntry.caption), QString::fromUtf8(vpEntry.unit));
            DescribeSpin(r, QString::fromUtf8(rhEntry.caption), QString::fromUtf8(rhEntry.unit));
            v->SetDefaultValue(daily ? fresh.GetEnv_d().ev_a : fresh.GetEnv_s().ev_a);
            r->SetDefaultValue(double(float(100.0 * double(daily ? fresh.GetEnv_d().RH_day : fresh.GetEnv_s().RH))));
            for (TSpinEditBase* s : {static_cast<TSpinEditBase*>(v), static_cast<TSpinEditBase*>(r)})
                ConnectSpin(s, tag, TEnergyHandler::EnvMoist);
            vp[set] = v;
            rh[set] = r;
        }
        const QString blank;
        // The prescription check boxes stand over the two blank captions,
        // with either page's caption.
        int boxWidth = 0;
        for (const TEnvPage& e : kEnvPages)
            boxWidth = std::max(boxWidth, QCheckBox(QString::fromLatin1(e.rhBox)).sizeHint().width());
        g.SetCaptionWidth(boxWidth + 2);
        g.AddRow(blank, rh[1], rh[2], {});
        g.AddRow(blank, vp[1], vp[2], {});
        if (ep.last) {
            AddRow(g, ep.last);
        } else {
            QLabel* l[3] = {};
            for (int set = 1; set <= 2; ++set) {
                l[set] = Reg(new QLabel, QStringLiteral("Lbl_E_RH_night") + Sfx(set));
                l[set]->setMinimumWidth(TSetGrid::CtlWidth);
                l[set]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            g.AddRow(QStringLiteral("Night, relative humidity"), l[1], l[2], {});
        }
        g.Finish();
        page->setProperty("optionsTop", g.Bottom() + 6);
    }

    auto* rh = Reg(new QCheckBox(QStringLiteral("Relative humidity, %"), ModelPage(M_InstTransp)),
                   QStringLiteral("ChB_Prescribe_RH"));
    auto* vp = Reg(new QCheckBox(QStringLiteral("Vapour pressure, kPa"), ModelPage(M_InstTransp)),
                   QStringLiteral("ChB_Prescribe_vp"));
    rh->setChecked(true);
    connect(rh, &QCheckBox::clicked, this, [this] { ChB_Prescribe_Click(false); });
    connect(vp, &QCheckBox::clicked, this, [this] { ChB_Prescribe_Click(true); });
    BuildModelOptions();
    PlaceEnvOptions(false);
}

void TEnergyWorkspace::BuildModelOptions()
{
    QWidget* page = ModelPage(M_InstTransp);
    const int top = page->property("optionsTop").toInt();
    QList<QWidget*> sweeps;
    for (const TButtonSpec& s : kSweeps) {
        auto* b = Reg(new QRadioButton(QString::fromUtf8(s.caption)), QString::fromLatin1(s.name));
        b->setChecked(s.checked);
        connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
            if (on)
                ChB_E_energy_JLaClick(b);
        });
        sweeps << b;
    }
    m_ctl.insert(QStringLiteral("Pan_E_model_sweep"), ButtonColumn(page, 12, top, QStringLiteral("Pan_E_model_sweep"), sweeps));

    QList<QWidget*> fluxes;
    for (const TEnergyFlux& f : EnergyFluxes()) {
        auto* b = Reg(new QCheckBox(QString::fromUtf8(f.caption)), QString::fromLatin1(f.box));
        b->setChecked(f.colour <= 3);
        connect(b, &QCheckBox::toggled, this, [this, b] { ChB_E_energy_JLaClick(b); });
        fluxes << b;
    }
    m_ctl.insert(QStringLiteral("Pan_E_model_flux"), ButtonColumn(page, 196, top, QStringLiteral("Pan_E_model_flux"), fluxes));

    auto* td = Reg(new QCheckBox(QStringLiteral("Plot canopy - air temperature difference"), page),
                   QStringLiteral("ChB_E_Tdiff"));
    connect(td, &QCheckBox::toggled, this, [this] {
        if (Host().FormSet())
            ChB_E_TdiffClick();
        else
            Host().Options().SetTdiff(Checked("ChB_E_Tdiff"));
    });
    td->adjustSize();

    // Day / night / total, one row per set, under the sweep buttons.
    QWidget* daily = ModelPage(M_DailyTransp);
    for (int set = 1; set <= 2; ++set) {
        auto* p = new QWidget(daily);
        Reg(p, QStringLiteral("Pan_E_model_plot_select") + Sfx(set));
        auto* h = new QHBoxLayout(p);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        auto* lbl = new QLabel(QStringLiteral("Set %1:").arg(set), p);
        h->addWidget(lbl);
        h->addSpacing(2);
        for (const char* n : {"day", "night", "total"}) {
            const QString caption = QString::fromLatin1(n);
            auto* b = Reg(new QRadioButton(caption.left(1).toUpper() + caption.mid(1), p),
                          QStringLiteral("RB_E_model_%1").arg(caption) + Sfx(set));
            b->setChecked(caption == QLatin1String("day"));
            connect(b, &QRadioButton::toggled, this, [this](bool on) {
                if (on)
                    RB_E_model_total_1Click();
            });
            h->addWidget(b);
        }
        h->activate();
        p->adjustSize();
    }
}

// Moves the shared option panels and the prescription boxes onto the
// instantaneous or the daily plot page.
void TEnergyWorkspace::PlaceEnvOptions(bool daily)
{
    const TEnvPage& ep = EnvPage(daily);
    QWidget* page = ModelPage(daily ? M_DailyTransp : M_InstTransp);
    const int top = page->property("optionsTop").toInt();
    QWidget* sweep = Control(QStringLiteral("Pan_E_model_sweep"));
    QWidget* flux = Control(QStringLiteral("Pan_E_model_flux"));
    QWidget* td = Control(QStringLiteral("ChB_E_Tdiff"));
    sweep->setParent(page);
    sweep->move(12, top);
    sweep->show();
    flux->setParent(page);
    // The flux boxes stand just left of the graph, which leaves the sweep
    // column room for the day / night / total rows under it.
    const QRect graph = Control(QString::fromLatin1(ep.graph))->geometry();
    flux->adjustSize();
    td->setParent(page);
    Ctl<QRadioButton>(QStringLiteral("RB_E_model_c"))->setVisible(Sweeps(ep, "cloud"));
    sweep->adjustSize();
    Ctl<QRadioButton>(QStringLiteral("RB_E_model_rh"))->setText(QString::fromLatin1(ep.rhSweep));
    Ctl<QRadioButton>(QStringLiteral("RB_E_model_Ta"))->setText(QStringLiteral("vs air temperature"));
    sweep->adjustSize();

    auto* rh = Ctl<QCheckBox>(QStringLiteral("ChB_Prescribe_RH"));
    auto* vp = Ctl<QCheckBox>(QStringLiteral("ChB_Prescribe_vp"));
    rh->setText(QString::fromLatin1(ep.rhBox));
    const struct {
        QCheckBox* box;
        const char* spin;
    } place[] = {{rh, ep.rh}, {vp, ep.vp}};
    for (const auto& pl : place) {
        pl.box->setParent(page);
        const QPoint at = Spin(pl.spin, 1)->mapTo(page, QPoint(0, 0));
        pl.box->adjustSize();
        pl.box->move(12, at.y() + 2);
        pl.box->show();
    }
    // Right of the sweep buttons and of the day / night / total rows under them.
    int leftColumn = sweep->width();
    for (int set = 1; set <= 2; ++set)
        leftColumn = std::max(leftColumn, Control(QStringLiteral("Pan_E_model_plot_select") + Sfx(set))->width());
    flux->move(std::max(12 + leftColumn + PageGap, graph.left() - PageGap - flux->width()), top);
    // Under the graph: the caption is too long for the left column.
    td->adjustSize();
    td->move(graph.left() - 8, graph.bottom() + 1);
    int y = sweep->y() + sweep->height() + 2;
    for (int set = 1; set <= 2; ++set) {
        QWidget* p = Control(QStringLiteral("Pan_E_model_plot_select") + Sfx(set));
        p->move(12, y);
        y += p->height();
    }
}

void TEnergyWorkspace::TV_E_modelChange()
{
    const int code = SelectedModelCode();
    {
        TFormSetGuard quiet(Host().FormSetFlag(), false);
        m_preparedCode = code;
        const bool inst = code >= M_InstTransp && code <= M_InstEnergy;
        const bool daily = code >= M_DailyTransp && code <= M_DailyEnergy;
        if (inst || daily)
            PlaceEnvOptions(daily);
        // After the move: a new parent hides a widget.
        Control(QStringLiteral("ChB_E_Tdiff"))->setVisible(code == M_InstTemp || code == M_DailyTemp);
        // A sweep the page does not offer gives way to the windspeed.
        if ((inst || daily) && Checked("RB_E_model_c") && !Sweeps(EnvPage(daily), "cloud"))
            Ctl<QRadioButton>(QStringLiteral("RB_E_model_u"))->setChecked(true);
        const TCXoptions& o = Host().Options();
        for (int i = 1; i <= 2; ++i) {
            auto* d = Ctl<QRadioButton>(QStringLiteral("RB_E_model_day") + Sfx(i));
            auto* n = Ctl<QRadioButton>(QStringLiteral("RB_E_model_night") + Sfx(i));
            auto* t = Ctl<QRadioButton>(QStringLiteral("RB_E_model_total") + Sfx(i));
            Control(QStringLiteral("Pan_E_model_plot_select") + Sfx(i))->setVisible(code == M_DailyTemp || code == M_DailyEnergy);
            t->setVisible(code == M_DailyEnergy);
            if (code == M_DailyTemp) {
                if (o.GetPlotTday(i))
                    d->setChecked(true);
                else if (o.GetPlotTnight(i))
                    n->setChecked(true);
            } else if (code == M_DailyEnergy) {
                if (o.GetPlotEday(i))
                    d->setChecked(true);
                else if (o.GetPlotEnight(i))
                    n->setChecked(true);
                else if (o.GetPlotEtot(i))
                    t->setChecked(true);
            }
        }
        Control(QStringLiteral("Pan_E_model_flux"))->setVisible(code == M_InstEnergy || code == M_DailyEnergy);
    }
    RedrawModelGraph();
}

void TEnergyWorkspace::UpdateInstControls()
{
    const TSweep sw = Sweep();
    const bool prescribeRH = Checked("ChB_Prescribe_RH");
    for (int set = 1; set <= 2; ++set) {
        auto en = [this, set](const char* n, bool on) { Spin(n, set)->setEnabled(on); };
        en("SSE_E_s_Js", sw != TSweep::Js);
        en("SSE_E_d_Rs", sw != TSweep::Js);
        en("ISE_E_s_Tair", sw != TSweep::Ta);
        en("ISE_E_d_Tday", sw != TSweep::Ta);
        en("ISE_E_d_Tnight", sw != TSweep::Ta);
        en("SSE_E_s_u", sw != TSweep::u);
        en("SSE_E_d_u", sw != TSweep::u);
        // A humidity input that is not prescribed stays disabled: the
        // transfers would never read what the user types into it.
        en("SSE_E_s_vp", sw != TSweep::vp && !prescribeRH);
        en("SSE_E_d_vp", sw != TSweep::vp && !prescribeRH);
        en("ISE_E_s_rh", sw != TSweep::rh && prescribeRH);
        en("ISE_E_d_rh", sw != TSweep::rh && prescribeRH);
        en("ISE_E_s_cloud", sw != TSweep::c);
    }
}

} // namespace cx
