// Energy workspace: the controls of every page built from the page tables,
// the transfers between controls and model objects and the coupling of the
// instantaneous and daily environments. The handlers are in EnergyHandlers.cpp.
#include "energy/EnergyWorkspace.h"
#include "document/SimulationDocument.h"
#include "model/CXenvironment.h"

#include "workspace/FormSetGuard.h"
#include "controls/KVTranVal.h"
#include "workspace/OptionsAndGraph.h"
#include "workspace/PageLayout.h"
#include "workspace/WorkspaceHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace cx {

namespace {

TSpinEditBase* MakeSpin(const TEnergyRow& r, int set)
{
    const float mx = (set == 2 && r.mx2 > 0) ? r.mx2 : r.mx;
    TSpinEditBase* s = nullptr;
    if (r.kind == TEnergyCtl::Real) {
        auto* f = new TSSpinEdit;
        f->SetMinValue(r.mn);
        f->SetMaxValue(mx);
        f->SetIncrement(r.step);
        s = f;
    } else {
        auto* i = new TISpinEdit;
        i->SetMinValue(int(r.mn));
        i->SetMaxValue(int(mx));
        i->SetIncrement(int(r.step));
        s = i;
    }
    // The box's width follows its range (every allowed value shows whole).
    return s;
}

QLabel* RowCaption(TSetGrid& g, int row)
{
    QLayoutItem* it = g.Grid()->itemAtPosition(row, 0);
    return it ? qobject_cast<QLabel*>(it->widget()) : nullptr;
}

} // namespace

QString TEnergyWorkspace::ConductanceCaption(int which, bool gmoles)
{
    const QString unit = gmoles ? QStringLiteral("mol/m2.s") : QStringLiteral("mm/s");
    switch (which) {
    case 0: return QStringLiteral("Leaf stomatal conductance\r\n  for water vapour, ") + unit;
    case 1: return QStringLiteral("Basal boundary layer conductance,\r\n  ") + unit;
    default: return QStringLiteral("Ref boundary layer conductance,\r\n  ") + unit;
    }
}

// ------------------------------------------------------------------ building

TSpinEditBase* TEnergyWorkspace::Spin(const char* name, int set) const
{
    return qobject_cast<TSpinEditBase*>(Control(QString::fromLatin1(name) + SetSuffix(set)));
}

bool TEnergyWorkspace::Checked(const char* name) const
{
    auto* b = qobject_cast<QAbstractButton*>(Control(QString::fromLatin1(name)));
    return b && b->isChecked();
}

QList<int> TEnergyWorkspace::PlottedSets() const
{
    QList<int> sets;
    for (int k = 1; k <= 2; ++k)
        if (Host().Options().GetPlot(k))
            sets << k;
    return sets;
}

void TEnergyWorkspace::ConnectSpin(TSpinEditBase* s, int tag, TEnergyHandler h)
{
    s->setProperty("Tag", tag);
    connect(s, &TSpinEditBase::OnChange, this, [this] { ISE_E_s_Tair_1Change(); });
    auto handler = [this, h](TSpinEditBase* sender) {
        switch (h) {
        case TEnergyHandler::EnvMoist: ISE_E_s_Tair_1DownClick(sender); break;
        case TEnergyHandler::Energy: ChB_E_energy_JLaClick(sender); break;
        case TEnergyHandler::Params: ISE_E_alpha_1DownClick(); break;
        case TEnergyHandler::Solar: ISE_E_d_lat_1DownClick(sender); break;
        case TEnergyHandler::None: break;
        }
    };
    connect(s, &TSpinEditBase::OnExit, this, handler);
    connect(s, &TSpinEditBase::OnUpClick, this, handler);
    connect(s, &TSpinEditBase::OnDownClick, this, handler);
}

QWidget* TEnergyWorkspace::MakeRowControl(const TEnergyRow& r, int set)
{
    const QString name = QString::fromLatin1(r.name) + SetSuffix(set);
    if (r.kind == TEnergyCtl::Flag) {
        auto* b = Reg(new QCheckBox, name);
        connect(b, &QCheckBox::toggled, this, [this] { ChB_gl_JS_implement_1Click(); });
        return b;
    }
    TSpinEditBase* s = Reg(MakeSpin(r, set), name);
    DescribeSpin(s, QString::fromUtf8(r.label), QString::fromUtf8(r.unit));
    ConnectSpin(s, r.tag, r.handler);
    return s;
}

int TEnergyWorkspace::AddRow(TSetGrid& g, const char* name)
{
    const TEnergyRow* r = FindEnergyRow(name);
    const int row = g.AddRow(QString::fromUtf8(r->label), MakeRowControl(*r, 1), MakeRowControl(*r, 2),
                             QString::fromUtf8(r->unit));
    // A conductance is captioned in the unit shown, by a label of its own:
    // mole units (the longest) until the first transfer of the parameters.
    if (r->captionName)
        Reg(RowCaption(g, row), QString::fromLatin1(r->captionName))
            ->setText(ConductanceCaption(int(r->conductance), true));
    return row;
}

void TEnergyWorkspace::BuildParamControls()
{
    const int top = 34;
    BuildUnitControls(ParamsPage(P_Params));

    {
        TSetGrid g(ParamsPage(P_Physics), 12, top);
        AddRow(g, "SSE_E_Pa");
        g.Finish();
    }
    {
        TSetGrid g(ParamsPage(P_Canopy), 12, top);
        AddRow(g, "SSE_E_L");
        AddRow(g, "ISE_E_fLlive");
        g.Finish();
    }
    {
        TSetGrid g(ParamsPage(P_Structure), 12, top);
        AddRow(g, "SSE_E_k");
        AddRow(g, "ISE_E_alpha");
        g.Finish();
    }

    // Solar radiation: date, transmissivity and latitude, clear-sky figures.
    TSetGrid gs(ParamsPage(P_Solar), 12, top);
    QWidget* mn[3] = {};
    QWidget* dy[3] = {};
    for (int set = 1; set <= 2; ++set) {
        auto* cb = Reg(new QComboBox, QStringLiteral("CB_E_mn") + SetSuffix(set));
        for (int m = 0; m < 12; ++m)
            cb->addItem(QString::fromLatin1(MonthNames()[m]));
        // Only the user's choice runs the handler; the transfers set the
        // month without it.
        connect(cb, &QComboBox::activated, this, [this, set] { CB_E_mn_Change(set); });
        mn[set] = cb;
        auto* d = Reg(new TISpinEdit, QStringLiteral("ISE_E_dy") + SetSuffix(set));
        d->SetMinValue(1);
        d->SetMaxValue(31);
        d->SetIncrement(1);
        DescribeSpin(d, QStringLiteral("Day of the month"), {});
        {
            int y = 0, m = 0, day = 0;
            DecodeDate(TCX_Energy().GetEnv_d().dt, y, m, day);
            d->SetDefaultValue(day);
        }
        ConnectSpin(d, 0, TEnergyHandler::Solar);
        dy[set] = d;
    }
    gs.AddRow(QStringLiteral("Month"), mn[1], mn[2], {});
    gs.AddRow(QStringLiteral("Day"), dy[1], dy[2], {});
    AddRow(gs, "SSE_E_d_tau");
    AddRow(gs, "ISE_E_d_lat");
    const struct {
        const char* name;
        const char* label;
        const char* unit;
    } solarLabels[] = {{"Lbl_sw_noon", "Clear-sky noon irradiance", "J / m2.s"},
                       {"Lbl_sw_Rday", "Clear-sky daily radiation", "MJ / m2.d"},
                       {"Lbl_sw_fday", "Day length", "hours"},
                       {"Lbl_sw_Jday", "Mean daytime irradiance", "J / m2.s"}};
    for (const auto& sl : solarLabels) {
        QLabel* l[3] = {};
        for (int set = 1; set <= 2; ++set) {
            l[set] = Reg(new QLabel, QString::fromLatin1(sl.name) + SetSuffix(set));
            l[set]->setMinimumWidth(TSetGrid::CtlWidth);
            l[set]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        gs.AddRow(QString::fromUtf8(sl.label), l[1], l[2], QString::fromUtf8(sl.unit));
    }
    gs.Finish();
    ParamsPage(P_Solar)->setProperty("optionsTop", gs.Bottom() + 8);

    // Stomatal conductance: the leaf conductance, then one sub-panel per
    // response with its parameter and "Implement" box.
    QWidget* gl = ParamsPage(P_StCond);
    TSetGrid gg(gl, 12, top);
    AddRow(gg, "SSE_glv");
    gg.Finish();
    const struct {
        const char* panel;
        const char* param;
        const char* box;
    } subs[] = {{"Pan_E_params_gc_I", "ISE_E_KJ", "ChB_gl_JS_implement"},
                {"Pan_E_params_gc_RH", "SSE_E_RH_ymn", "ChB_gl_RH_implement"},
                {"Pan_E_params_gc_C", "SSE_E_C_ymn", "ChB_gl_C_implement"}};
    int subBottom = 0;
    std::vector<std::unique_ptr<TSetGrid>> grids;
    for (const auto& sp : subs) {
        auto g = std::make_unique<TSetGrid>(gl, 12, gg.Bottom() + 6, QString::fromLatin1(sp.panel));
        m_ctl.insert(QString::fromLatin1(sp.panel), g->Box());
        AddRow(*g, sp.param);
        AddRow(*g, sp.box);
        // The Set 1 / Set 2 heads of the leaf conductance above serve the
        // response panels too.
        for (QLabel* h : g->Box()->findChildren<QLabel*>())
            if (h->text().startsWith(QLatin1String("Set ")))
                h->hide();
        grids.push_back(std::move(g));
    }
    // One caption width for the leaf conductance and the response panels, so
    // the Set 1 and Set 2 columns line up.
    int captionWidth = gg.CaptionWidth();
    int setWidth = std::max(gg.SetColumnWidth(1), gg.SetColumnWidth(2));
    for (const auto& g : grids) {
        captionWidth = std::max(captionWidth, g->CaptionWidth());
        setWidth = std::max({setWidth, g->SetColumnWidth(1), g->SetColumnWidth(2)});
    }
    gg.SetCaptionWidth(captionWidth);
    for (int set = 1; set <= 2; ++set)
        gg.SetSetColumnWidth(set, setWidth);
    gg.Finish(); // again, at the common widths
    for (const auto& g : grids) {
        g->SetCaptionWidth(captionWidth);
        for (int set = 1; set <= 2; ++set)
            g->SetSetColumnWidth(set, setWidth);
        g->Finish();
        subBottom = std::max(subBottom, g->Bottom());
    }
    gl->setProperty("optionsTop", subBottom + 8);

    // Boundary-layer conductance.
    QWidget* ga = ParamsPage(P_BLCond);
    TSetGrid gb(ga, 12, top);
    AddRow(gb, "SSE_E_hmx");
    AddRow(gb, "SSE_Lh");
    AddRow(gb, "SSE_ga0");
    AddRow(gb, "SSE_ga_ref");
    gb.Finish();
    ga->setProperty("optionsTop", gb.Bottom() + 8);
    gg.Finish();
}

void TEnergyWorkspace::ShowConductanceUnits(bool gm)
{
    for (const TEnergyRow& r : EnergyPageTable(TEnergySwop::Params).rows) {
        if (r.conductance == TEnergyConductance::None)
            continue;
        const QString caption = ConductanceCaption(int(r.conductance), gm);
        Ctl<QLabel>(QString::fromLatin1(r.captionName))->setText(caption);
        // The boxes are named by their captions, in the unit shown.
        for (int set = 1; set <= 2; ++set)
            DescribeSpin(Spin(r.name, set), caption, {});
    }
}

void TEnergyWorkspace::BuildUnitControls(QWidget* page)
{
    auto radio = [this](const char* name, const char* caption) {
        auto* b = Reg(new QRadioButton(QString::fromUtf8(caption)), QString::fromLatin1(name));
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RB_E_params_Es_molesClick();
        });
        return b;
    };
    auto* gi = new QGroupBox(QStringLiteral("Instantaneous transpiration units"), page);
    gi->setObjectName(QStringLiteral("GB_E_Es_units"));
    auto* vi = new QVBoxLayout(gi);
    for (const TEnergyUnitButton& b : EnergyInstUnitButtons())
        vi->addWidget(radio(b.name, b.caption));
    auto* gd = new QGroupBox(QStringLiteral("Daily transpiration units"), page);
    gd->setObjectName(QStringLiteral("GB_E_Ed_units"));
    auto* vd = new QVBoxLayout(gd);
    for (const TEnergyUnitButton& b : EnergyDailyUnitButtons())
        vd->addWidget(radio(b.name, b.caption));
    auto* gc = new QGroupBox(QStringLiteral("Conductance units"), page);
    gc->setObjectName(QStringLiteral("GB_E_g_units"));
    auto* vc = new QVBoxLayout(gc);
    auto* gm = Reg(new QCheckBox(QStringLiteral("Display conductance in mole units")), QStringLiteral("ChB_E_gmoles"));
    connect(gm, &QCheckBox::toggled, this, [this] { ChB_E_gmolesClick(); });
    vc->addWidget(gm);
    int x = 12;
    for (QGroupBox* g : {gi, gd, gc}) {
        // Some styles leave the title out of the box's size hint.
        g->setMinimumWidth(g->fontMetrics().horizontalAdvance(g->title()) + 16);
        g->layout()->activate();
        g->adjustSize();
        g->move(x, 36);
        x += g->width() + 12;
    }
    const int h = std::max({gi->height(), gd->height(), gc->height()});
    for (QGroupBox* g : {gi, gd, gc})
        g->setFixedHeight(h);
}

// ------------------------------------------------------------------ transfers

void TEnergyWorkspace::TransferRow(const TEnergyRow& row, int set, TEnergySetVals& v, bool vals2Controls)
{
    QWidget* c = Control(QString::fromLatin1(row.name) + SetSuffix(set));
    // A conductance is read back in the unit its text was written in, which
    // the option may already have left.
    const bool conductance = row.conductance != TEnergyConductance::None;
    const float scale = conductance ? ConductanceFactor(vals2Controls ? Host().Options().Getgmoles() : m_shownGmoles)
                                    : row.scale;
    if (const auto* flag = std::get_if<TEnergyFlagField>(&row.field)) {
        TransferFlag((*flag)(v), *static_cast<QCheckBox*>(c), vals2Controls);
        return;
    }
    if (vals2Controls) {
        // The default is what a freshly created set shows: the model's
        // defaults of the conductance unit chosen, in the unit shown.
        const bool gm = Host().Options().Getgmoles();
        static const TCX_Energy freshMoles(true), freshMm(false);
        const TCX_Energy& fresh = gm ? freshMoles : freshMm;
        TEnergySetVals d{fresh.GetEnv_s(), fresh.GetEnv_d(), fresh.GetParams()};
        const double value = std::visit([&d](auto field) { return double(field(d)); }, row.field);
        static_cast<TSpinEditBase*>(c)->SetDefaultValue(double(float(value * double(scale))));
    }
    if (const auto* whole = std::get_if<TEnergyIntField>(&row.field)) {
        TransferIntField((*whole)(v), *static_cast<TISpinEdit*>(c), vals2Controls, scale);
        return;
    }
    float& field = std::get<TEnergyFloatField>(row.field)(v);
    if (row.kind == TEnergyCtl::Int) {
        TransferSingleFieldInt(field, *static_cast<TISpinEdit*>(c), vals2Controls, scale);
        return;
    }
    auto& spin = *static_cast<TSSpinEdit*>(c);
    if (!vals2Controls && conductance) {
        // The text still shows the model's value (in mm/s it is rounded
        // to two decimals): the model keeps its own, unrounded value, so
        // a change of display unit never changes a conductance.
        const float shown = static_cast<float>(double(scale) * field);
        if (spin.CheckValue(shown) == shown && spin.text() == spin.FormatValue(shown))
            return;
    }
    TransferSingleField(field, spin, vals2Controls, scale);
}

namespace {

// The humidity pair of an environment and the saturation it was derived at.
struct THumidity {
    float ev_a, RH, ev_sat;
    bool operator==(const THumidity&) const = default;
};
THumidity HumidityOf(const TCX_E_env_s& s)
{
    return {s.ev_a, s.RH, s.ev_sat};
}
THumidity HumidityOf(const TCX_E_env_d& d)
{
    return {d.ev_a, d.RH_day, d.ev_sat_day};
}

// An environment stored with its humidity input unchanged keeps the
// humidity the model held (was) at an unchanged temperature, whichever
// quantity is prescribed now: a change of prescription changes no value.
// taken: the environment as it was stored.
template <typename Env>
void KeepHumidity(TCX_Energy& e, const Env& was, const Env& taken)
{
    constexpr bool inst = std::is_same_v<Env, TCX_E_env_s>;
    auto stored = [&e] {
        if constexpr (inst)
            return e.GetEnv_s();
        else
            return e.GetEnv_d();
    };
    const THumidity before = HumidityOf(was);
    const THumidity now = HumidityOf(stored());
    if (now.ev_sat != before.ev_sat || now == before)
        return;
    // The pair was derived under the other prescription (the vapour
    // pressure from the humidity, or the humidity from the vapour
    // pressure): stored under that one it comes back exactly. The flag acts
    // only while an environment is stored.
    const bool prescribeRH = e.GetPrescribe_RH();
    e.SetPrescribe_RH(!prescribeRH);
    if constexpr (inst)
        e.SetEnv_s(taken);
    else
        e.SetEnv_d(taken);
    e.SetPrescribe_RH(prescribeRH);
}

// What the controls show goes into a set through the document only when it
// changes the set: a transfer that finds nothing new writes nothing, so one
// edit is one write.
void StoreIfChanged(TSimulationDocument& doc, int set, const TCX_Energy& e,
                    const std::function<void(TCX_Energy&)>& write)
{
    TCX_Energy next = e;
    write(next);
    if (next.GetEnv_s() != e.GetEnv_s() || next.GetEnv_d() != e.GetEnv_d() || next.GetParams() != e.GetParams())
        doc.Store(2, set, write);
}

} // namespace

void TEnergyWorkspace::WriteHumidity(int set, bool daily, float ev_a, float RH)
{
    TFormSetGuard quiet(Host().FormSetFlag(), false);
    auto* vp = static_cast<TSSpinEdit*>(Spin(daily ? "SSE_E_d_vp" : "SSE_E_s_vp", set));
    auto* rh = static_cast<TISpinEdit*>(Spin(daily ? "ISE_E_d_rh" : "ISE_E_s_rh", set));
    TransferSingleField(ev_a, *vp, true, 1);
    TransferSingleFieldInt(RH, *rh, true, 100);
}

void TEnergyWorkspace::Swop_E_env_s(bool vals2Controls, std::optional<TEnergyEnvironment> share)
{
    std::optional<TFormSetGuard> quiet;
    if (vals2Controls)
        quiet.emplace(Host().FormSetFlag(), false);
    const bool readVp = vals2Controls || Checked("ChB_Prescribe_vp");
    const bool readRh = vals2Controls || Checked("ChB_Prescribe_RH");
    for (int set = 1; set <= 2; ++set) {
        TCX_Energy& e = Host().CX_Energy(set);
        TEnergySetVals v;
        v.s = e.GetEnv_s();
        const TCX_E_env_s was = v.s;
        bool humidityEdited = false;
        auto* vp = static_cast<TSSpinEdit*>(Spin("SSE_E_s_vp", set));
        auto* rh = static_cast<TISpinEdit*>(Spin("ISE_E_s_rh", set));
        for (const TEnergyRow& r : EnergyPageTable(TEnergySwop::EnvS).rows) {
            if (r.before == TEnergyAlso::Humidity) {
                // The prescribed humidity input only is read from its
                // control, and only when it was changed there: the box
                // shows it rounded.
                if (readVp) {
                    vp->SetMaxValue(v.s.ev_sat);
                    if (vals2Controls || !ShowsField(*vp, v.s.ev_a, 1)) {
                        TransferSingleField(v.s.ev_a, *vp, vals2Controls, 1);
                        humidityEdited = true;
                    }
                }
                if (readRh && (vals2Controls || !ShowsField(*rh, v.s.RH, 100))) {
                    TransferSingleFieldInt(v.s.RH, *rh, vals2Controls, 100);
                    humidityEdited = true;
                }
            }
            TransferRow(r, set, v, vals2Controls);
        }
        if (!vals2Controls) {
            StoreIfChanged(Host().Document(), set, e, [&](TCX_Energy& en) {
                en.SetEnv_s(v.s);
                if (!humidityEdited)
                    KeepHumidity(en, was, v.s);
                if (share)
                    ShareEnvironment(en, *share);
            });
            v.s = e.GetEnv_s();
            WriteHumidity(set, false, v.s.ev_a, v.s.RH);
        }
        vp->SetMaxValue(v.s.ev_sat);
    }
}

void TEnergyWorkspace::Swop_E_env_d(bool vals2Controls, std::optional<TEnergyEnvironment> share)
{
    std::optional<TFormSetGuard> quiet;
    if (vals2Controls)
        quiet.emplace(Host().FormSetFlag(), false);
    const bool readVp = vals2Controls || Checked("ChB_Prescribe_vp");
    const bool readRh = vals2Controls || Checked("ChB_Prescribe_RH");
    const TEnergyRow* pa = FindEnergyRow("SSE_E_Pa");
    for (int set = 1; set <= 2; ++set) {
        TCX_Energy& e = Host().CX_Energy(set);
        TEnergySetVals v;
        v.d = e.GetEnv_d();
        const TCX_E_env_d was = v.d;
        auto* cb = Ctl<QComboBox>(QStringLiteral("CB_E_mn") + SetSuffix(set));
        auto* dy = static_cast<TISpinEdit*>(Spin("ISE_E_dy", set));
        for (const TEnergyRow& r : EnergyPageTable(TEnergySwop::EnvD).rows) {
            if (r.before == TEnergyAlso::Date) {
                if (vals2Controls) {
                    int y = 0, m = 0, d = 0;
                    DecodeDate(v.d.dt, y, m, d);
                    cb->setCurrentIndex(m - 1);
                    // The day box allows the days of the month shown.
                    dy->SetMaxValue(DaysInMonth(2001, std::uint16_t(m)));
                    dy->SetValue(d);
                } else {
                    const int m = std::clamp(cb->currentIndex() + 1, 1, 12);
                    // A day beyond the month (typed before the month was
                    // changed) is the month's last day, never an invalid date.
                    const int d = std::min(dy->CheckValue(dy->Value()), DaysInMonth(kSolarYear, std::uint16_t(m)));
                    v.d.dt = EncodeDate(kSolarYear, m, d);
                }
            }
            TransferRow(r, set, v, vals2Controls);
            if (r.after == TEnergyAlso::Pressure) {
                // The pressure control is shared with the instantaneous environment.
                float p = v.d.P_a;
                TransferSingleField(p, *static_cast<TSSpinEdit*>(Spin(pa->name, set)), vals2Controls, 1);
                v.d.P_a = p;
            }
        }
        auto* vp = static_cast<TSSpinEdit*>(Spin("SSE_E_d_vp", set));
        auto* rh = static_cast<TISpinEdit*>(Spin("ISE_E_d_rh", set));
        bool humidityEdited = false;
        if (readVp) {
            vp->SetMaxValue(v.d.ev_sat_day);
            if (vals2Controls || !ShowsField(*vp, v.d.ev_a, 1)) {
                TransferSingleField(v.d.ev_a, *vp, vals2Controls, 1);
                humidityEdited = true;
            }
        }
        if (readRh && (vals2Controls || !ShowsField(*rh, v.d.RH_day, 100))) {
            TransferSingleFieldInt(v.d.RH_day, *rh, vals2Controls, 100);
            humidityEdited = true;
        }
        if (!vals2Controls) {
            StoreIfChanged(Host().Document(), set, e, [&](TCX_Energy& en) {
                en.SetEnv_d(v.d);
                if (!humidityEdited)
                    KeepHumidity(en, was, v.d);
                if (share)
                    ShareEnvironment(en, *share);
            });
            v.d = e.GetEnv_d();
            WriteHumidity(set, true, v.d.ev_a, v.d.RH_day);
        }
        vp->SetMaxValue(v.d.ev_sat_day);
        Ctl<QLabel>(QStringLiteral("Lbl_E_RH_night") + SetSuffix(set))
            ->setText(QString::number(int(100.0 * double(v.d.RH_night))) + QStringLiteral(" %"));
    }
}

void TEnergyWorkspace::Swop_E_params(bool vals2Controls)
{
    std::optional<TFormSetGuard> quiet;
    if (vals2Controls)
        quiet.emplace(Host().FormSetFlag(), false);
    // Shown: the unit of the option. Read: the unit the texts were written in.
    const bool gm = vals2Controls ? Host().Options().Getgmoles() : m_shownGmoles;
    const float factor = ConductanceFactor(gm);
    for (int set = 1; set <= 2; ++set) {
        // The limits are those of the model's field in either unit, so a
        // value within them in one unit is within them in the other.
        for (const TEnergyRow& r : EnergyPageTable(TEnergySwop::Params).rows) {
            if (r.conductance == TEnergyConductance::None)
                continue;
            auto* s = static_cast<TSSpinEdit*>(Spin(r.name, set));
            s->SetIncrement(gm ? r.step : 1.0f);
            s->SetMinValue(static_cast<float>(double(r.mn) * factor));
            s->SetMaxValue(static_cast<float>(double(r.mx) * factor));
        }
    }
    ShowConductanceUnits(gm);
    if (vals2Controls)
        m_shownGmoles = gm;
    for (int set = 1; set <= 2; ++set) {
        TCX_Energy& e = Host().CX_Energy(set);
        TEnergySetVals v;
        v.p = e.GetParams();
        for (const TEnergyRow& r : EnergyPageTable(TEnergySwop::Params).rows)
            TransferRow(r, set, v, vals2Controls);
        if (!vals2Controls)
            StoreIfChanged(Host().Document(), set, e, [&v](TCX_Energy& en) { en.SetParams(v.p); });
    }
}

void TEnergyWorkspace::Swop_all_energy(bool vals2Controls)
{
    Swop_E_env_s(vals2Controls);
    Swop_E_env_d(vals2Controls);
    Swop_E_params(vals2Controls);
}

void TEnergyWorkspace::TakeEdit(QObject* sender)
{
    if (!Host().FormSet())
        return;
    const int tag = qobject_cast<TSpinEditBase*>(sender) ? sender->property("Tag").toInt() : 0;
    if (tag == TagInst || tag == TagDaily)
        SyncEnergyEnv(tag);
    else
        // A record whose controls show no change is not written: this stores
        // the one the control belongs to (the air pressure, which both
        // environments hold, goes to both).
        Swop_all_energy(false);
}

void TEnergyWorkspace::SyncEnergyEnv(int tag)
{
    if (tag != TagInst && tag != TagDaily)
        return;
    const bool instant = tag == TagInst;
    // The instantaneous environment and the daytime of the daily one are
    // one air: temperature, wind, humidity and pressure edited in either
    // are the other's too (CO2 is kept apart: the pages compare it).
    if (instant)
        Swop_E_env_s(false, TEnergyEnvironment::Instant);
    else
        Swop_E_env_d(false, TEnergyEnvironment::Daily);
    TFormSetGuard quiet(Host().FormSetFlag(), false);
    instant ? Swop_E_env_d(true) : Swop_E_env_s(true);
}

} // namespace cx
