// Whole-window tests of the energy panel: transfers and scales, humidity
// prescription, coupling of the environments, date limits, conductance
// units, solar labels, graph rules and curves against the model itself.
#include "test_energy_fixture.h"

#include "ModalScript.h"

#include "document/SimulationDocument.h"
#include "model/CXcatalog.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace cx::test {
namespace {

TEST_F(EnergyTest, FebruaryLowersDayThirtyToTwentyEight)
{
    auto* cb = C<QComboBox>("CB_E_mn_1");
    cb->setCurrentIndex(1);
    emit cb->activated(1);
    EXPECT_EQ(Text("ISE_E_dy_1"), "28");
    EXPECT_EQ(C<TISpinEdit>("ISE_E_dy_1")->MaxValue(), 28);
    int y = 0, m = 0, d = 0;
    DecodeDate(w->CX_Energy(1).GetEnv_d().dt, y, m, d);
    EXPECT_EQ(y, 2009);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(d, 28);
    EXPECT_TRUE(w->Dirty(2));
}

TEST_F(EnergyTest, PrescribedHumidityShowsTheDerivedOther)
{
    Model(TEnergyWorkspace::M_InstTransp);
    Type("ISE_E_s_Tair_1", "30");
    EXPECT_EQ(Text("SSE_E_s_vp_1"), "2.12");
    EXPECT_FALSE(Spin("SSE_E_s_vp_1")->isEnabled());
    Click("ChB_Prescribe_vp");
    EXPECT_FALSE(C<QCheckBox>("ChB_Prescribe_RH")->isChecked());
    EXPECT_FALSE(w->CX_Energy(2).GetPrescribe_RH());
    Type("SSE_E_s_vp_1", "1.5");
    EXPECT_EQ(Text("ISE_E_s_rh_1"), "35");
    // Edits of the instantaneous environment reach the daily one.
    EXPECT_EQ(Text("ISE_E_d_Tday_1"), "30");
    EXPECT_FLOAT_EQ(w->CX_Energy(1).GetEnv_d().Tday, 30.0f);
    Type("ISE_E_d_Tday_2", "15");
    EXPECT_EQ(Text("ISE_E_s_Tair_2"), "15");
}

TEST_F(EnergyTest, ConductanceUnitsRedisplayWithoutChangingTheModel)
{
    SetChecked("ChB_E_gmoles", false);
    const struct {
        const char* name;
        float shown;
        float model;
    } rows[] = {{"SSE_glv_1", 4.81f, 0.2f}, {"SSE_ga0_1", 7.21f, 0.3f}, {"SSE_ga_ref_1", 19.23f, 0.8f}};
    for (const auto& r : rows) {
        EXPECT_NEAR(Value(r.name), r.shown, 0.006) << r.name;
    }
    const TCX_E_params p = w->CX_Energy(1).GetParams();
    EXPECT_FLOAT_EQ(p.glv, 0.2f);
    EXPECT_FLOAT_EQ(p.ga_ref, 0.8f);
    EXPECT_EQ(C<QLabel>("Lbl_leaf_cond")->text(), "Leaf stomatal conductance\r\n  for water vapour, mm/s");
    EXPECT_FALSE(w->Dirty(2));
}

TEST_F(EnergyTest, UnitsCommandOkRedisplaysConductancesCancelLeavesThem)
{
    for (bool ok : {false, true}) {
        WhenModal([ok](QDialog& d) {
            d.findChild<QCheckBox*>("ChB_E_gmoles")->setChecked(false);
            ok ? d.accept() : d.reject();
        });
        w->menuBar()->findChild<QAction*>("mnu_units")->trigger();
        EXPECT_EQ(w->Options().gmoles, !ok);
        EXPECT_NEAR(Value("SSE_glv_2"), ok ? 4.81 : 0.2, 0.01);
    }
}

// Every choice of the units dialog, reached from the one before, with each
// page of either tree selected: the models keep their values (the bytes a
// Save writes, also after the controls are taken over as Save does), and the
// conductances show the model's values in the unit chosen.
TEST_F(EnergyTest, UnitsDialogNeverChangesTheModels)
{
    Plot(true, true);
    const auto bytes = [this] { return SimFileBytes(w->CX_Energy(1), w->CX_Energy(2)); };
    // The offset of the first byte that differs, -1 for none.
    const auto differs = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        if (a.size() != b.size())
            return 0;
        const auto m = std::mismatch(a.begin(), a.end(), b.begin());
        return m.first == a.end() ? -1 : int(m.first - a.begin());
    };
    struct Units {
        bool esMass;
        int ed; // 0 mol, 1 kg, 2 mm
        bool gmoles;
    };
    std::vector<Units> combos;
    for (bool es : {false, true})
        for (int ed : {0, 1, 2})
            for (bool g : {true, false})
                combos.push_back({es, ed, g});
    combos.push_back(combos.front()); // and back to where it started

    auto pages = [this](QTreeWidget* tree) {
        QList<std::pair<bool, int>> codes;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            codes << std::pair{tree == ws->ModelTree(), (*it)->data(0, TWorkspace::RoleCode).toInt()};
        return codes;
    };
    for (const auto& [model, code] : pages(ws->ModelTree()) + pages(ws->ParamsTree())) {
        model ? Model(code) : Params(code);
        ws->SwopAll(false);
        const std::vector<std::uint8_t> original = bytes();
        for (const Units& u : combos) {
            SCOPED_TRACE(testing::Message() << "page " << code << ", mass " << u.esMass << ", daily " << u.ed
                                            << ", moles " << u.gmoles);
            WhenModal([u](QDialog& d) {
                d.findChild<QRadioButton*>(u.esMass ? "RB_E_params_Es_mass" : "RB_E_params_Es_moles")->setChecked(true);
                const char* ed[] = {"RB_E_params_Ed_moles", "RB_E_params_Ed_mass", "RB_E_params_Ed_mm"};
                d.findChild<QRadioButton*>(ed[u.ed])->setChecked(true);
                d.findChild<QCheckBox*>("ChB_E_gmoles")->setChecked(u.gmoles);
                d.accept();
            });
            w->menuBar()->findChild<QAction*>("mnu_units")->trigger();
            ASSERT_EQ(w->Options().gmoles, u.gmoles);
            ASSERT_EQ(w->Options().Es_mass, u.esMass);
            ASSERT_EQ(w->Options().Ed_mm, u.ed == 2);
            EXPECT_EQ(differs(bytes(), original), -1);
            const float f = ConductanceFactor(u.gmoles);
            for (int set = 1; set <= 2; ++set) {
                const TCX_E_params p = w->CX_Energy(set).GetParams();
                auto* glv = C<TSSpinEdit>(QStringLiteral("SSE_glv_%1").arg(set));
                EXPECT_EQ(glv->text(), glv->FormatValue(float(double(p.glv) * f)));
                auto* ga = C<TSSpinEdit>(QStringLiteral("SSE_ga_ref_%1").arg(set));
                EXPECT_EQ(ga->text(), ga->FormatValue(float(double(p.ga_ref) * f)));
            }
            ws->SwopAll(false); // as Save does before it writes
            EXPECT_EQ(differs(bytes(), original), -1);
        }
    }
    EXPECT_FALSE(w->Dirty(2));
}

TEST_F(EnergyTest, SolarLabelsAtTheDefaults)
{
    Params(TEnergyWorkspace::P_Solar);
    Type("ISE_E_d_lat_1", "-30");
    EXPECT_EQ(Text("Lbl_sw_noon_1"), "895");
    EXPECT_EQ(Text("Lbl_sw_Rday_1"), "25.2");
    EXPECT_EQ(Text("Lbl_sw_fday_1"), "12.3");
    EXPECT_EQ(Text("Lbl_sw_Jday_1"), "570");
}

TEST_F(EnergyTest, SingleFluxHidesTitleAndKey)
{
    Plot(true, true);
    Model(TEnergyWorkspace::M_InstEnergy);
    SetChecked("ChB_E_energy_Jn", false);
    SetChecked("ChB_E_energy_SH", false);
    TKVGraph2& g = G("Gr_E_s");
    EXPECT_EQ(g.NoCurves, 2);
    EXPECT_EQ(g.YLegend, "Latent heat flux, J / m2.s");
    EXPECT_FALSE(g.ShowTitle);
    EXPECT_FALSE(g.ShowKey);
    EXPECT_EQ(g.GetLineType(2), TLineType::Dashed);
    EXPECT_EQ(g.GetLineColor(1), w->Options().GetLC(3));
}

TEST_F(EnergyTest, TranspirationCurveEqualsTheModelOverTheSameSweep)
{
    Plot(true, false);
    Model(TEnergyWorkspace::M_InstTransp);
    TKVGraph2& g = G("Gr_E_s");
    TCX_Energy e(true);
    e.Assign(&w->CX_Energy(1));
    const TCXoptions& o = w->Options();
    for (int i = 0; i <= g.NoPts; i += 10) {
        TCX_E_env_s env = e.GetEnv_s();
        env.u = float(double(o.u_mn) + (double(o.u_mx) - double(o.u_mn)) * i / g.NoPts);
        e.SetEnv_s(env);
        EXPECT_FLOAT_EQ(g.x[1][i], env.u);
        EXPECT_FLOAT_EQ(g.y[1][i], float(double(e.GetVars_s().E) * 1000.0)) << i;
    }
    // The sweep gives the set back its environment.
    EXPECT_FLOAT_EQ(w->CX_Energy(1).GetEnv_s().u, 2.0f);
}


// Which humidity quantity is prescribed is a choice of input, not a change
// of the air: after the switch, a save writes the same values of both sets
// (the file differs in the prescription flag only), and the boxes show what
// they showed, although the box of the quantity now prescribed shows its
// value rounded.
struct TPrescriptionSwitch {
    const char* name;
    const char* before;  // the check box that prescribes the typed quantity ("" when it is already)
    const char* box;     // where the value is typed
    const char* typed;
    const char* derived; // the other quantity's box and what it shows then
    const char* derivedShows;
    const char* after;   // the check box that switches the prescription
};
void PrintTo(const TPrescriptionSwitch& c, std::ostream* os)
{
    *os << c.name;
}

class PrescriptionSwitch : public EnergyTest, public ::testing::WithParamInterface<TPrescriptionSwitch> {};

TEST_P(PrescriptionSwitch, ChangesNoValue)
{
    const TPrescriptionSwitch& c = GetParam();
    Model(TEnergyWorkspace::M_DailyEnergy);
    if (*c.before)
        Click(QString::fromLatin1(c.before));
    Type(QString::fromLatin1(c.box), QString::fromLatin1(c.typed));
    ASSERT_EQ(Text(QString::fromLatin1(c.derived)), QString::fromLatin1(c.derivedShows));
    const QStringList boxes{"SSE_E_s_vp_1", "ISE_E_s_rh_1", "SSE_E_d_vp_1", "ISE_E_d_rh_1",
                            "SSE_E_s_vp_2", "ISE_E_s_rh_2", "SSE_E_d_vp_2", "ISE_E_d_rh_2"};
    QStringList shown;
    for (const QString& b : boxes)
        shown << Text(b);
    const QString first = Sims(QStringLiteral("before.cxe"));
    platform.QueueSave(first);
    w->SaveAs();

    Click(QString::fromLatin1(c.after));
    ASSERT_NE(w->CX_Energy(1).GetPrescribe_RH(), *c.before == 0);
    for (int k = 0; k < boxes.size(); ++k)
        EXPECT_EQ(Text(boxes[k]), shown[k]) << boxes[k].toStdString();
    const QString second = Sims(QStringLiteral("after.cxe"));
    platform.QueueSave(second);
    w->SaveAs();

    // The first file with the second's prescription is the second file.
    TCX_Energy a1, a2, b1, b2;
    ASSERT_EQ(ReadSimSets(first, a1, a2).status, TSimRead::Ok);
    ASSERT_EQ(ReadSimSets(second, b1, b2).status, TSimRead::Ok);
    EXPECT_NE(a1.GetPrescribe_RH(), b1.GetPrescribe_RH());
    a1.SetPrescribe_RH(b1.GetPrescribe_RH());
    a2.SetPrescribe_RH(b2.GetPrescribe_RH());
    const std::vector<std::uint8_t> want = SimFileBytes(a1, a2);
    QFile f(second);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray got = f.readAll();
    EXPECT_EQ(got, QByteArray(reinterpret_cast<const char*>(want.data()), qsizetype(want.size())));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrescriptionSwitch,
    ::testing::Values(
        // 1.00 kPa of the day's saturation, 2.64 kPa: 37.9 %, shown as 38 %.
        TPrescriptionSwitch{"DailyVapourPressureToHumidity", "ChB_Prescribe_vp", "SSE_E_d_vp_1", "1.00", "ISE_E_d_rh_1",
                            "38", "ChB_Prescribe_RH"},
        TPrescriptionSwitch{"InstantHumidityToVapourPressure", "", "ISE_E_s_rh_1", "37", "SSE_E_s_vp_1", "0.98",
                            "ChB_Prescribe_vp"}),
    [](const auto& info) { return std::string(info.param.name); });

// One edit in a box of the energy panel is one write of the set and one
// step of the history, whatever the box: an environment input (with the
// rule that shares it with the other environment), a day's input, a
// canopy parameter, the pressure both environments hold.
struct TEnergyWriteCase {
    const char* name;
    int page;          // the model page shown
    const char* box;   // the control's objectName
    const char* text;  // typed, then left
    const char* entry; // the catalogue entry the box edits
    double shown;      // its value afterwards, in the box's units
    int writes;        // records written: the pressure is in both environments
};
void PrintTo(const TEnergyWriteCase& c, std::ostream* os) { *os << c.name; }

class EnergyWriteOnce : public EnergyTest, public ::testing::WithParamInterface<TEnergyWriteCase> {};

TEST_P(EnergyWriteOnce, AnEditInABoxWritesTheSetOnce)
{
    const TEnergyWriteCase& c = GetParam();
    Model(c.page);
    TSimulationDocument& doc = w->Document();
    const long writes = doc.Writes();
    const int steps = w->History(2).Count();
    Type(QString::fromLatin1(c.box), QString::fromLatin1(c.text));
    EXPECT_EQ(doc.Writes(), writes + c.writes);
    EXPECT_EQ(w->History(2).Count(), steps + 1);
    EXPECT_FLOAT_EQ(float(FindEntry(c.entry)->Shown(w->CX_Energy(1))), float(c.shown));

    // A step of the arrow is one edit as well; the page drawn after it
    // writes nothing.
    Spin(QString::fromLatin1(c.box))->Button()->UpButton()->click();
    EXPECT_EQ(doc.Writes(), writes + 2 * c.writes);
    EXPECT_EQ(w->History(2).Count(), steps + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, EnergyWriteOnce,
    ::testing::Values(
        TEnergyWriteCase{"AirTemperature", TEnergyWorkspace::M_InstTransp, "ISE_E_s_Tair_1", "28", "inst.Ta", 28, 1},
        TEnergyWriteCase{"DayTemperature", TEnergyWorkspace::M_DailyTransp, "ISE_E_d_Tday_1", "24", "daily.Tday", 24, 1},
        TEnergyWriteCase{"Albedo", TEnergyWorkspace::M_InstTransp, "ISE_E_alpha_1", "30", "alpha", 30, 1},
        TEnergyWriteCase{"Pressure", TEnergyWorkspace::M_InstTransp, "SSE_E_Pa_1", "95", "P_a", 95, 2}),
    [](const ::testing::TestParamInfo<TEnergyWriteCase>& i) { return std::string(i.param.name); });

// Sharing the air between the two environments: the day's temperature
// typed becomes the instantaneous air temperature, in the same write.
TEST_F(EnergyTest, AnEnvironmentEditIsSharedInTheSameWrite)
{
    Model(TEnergyWorkspace::M_DailyTransp);
    const long writes = w->Document().Writes();
    Type("ISE_E_d_Tday_2", "17");
    EXPECT_EQ(w->Document().Writes(), writes + 1);
    EXPECT_EQ(w->CX_Energy(2).GetEnv_s().Ta, 17.0f);
    EXPECT_EQ(Text("ISE_E_s_Tair_2"), QStringLiteral("17"));
}

} // namespace
} // namespace cx::test
