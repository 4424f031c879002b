// The season pages under the daily groups of both model trees: the weather
// table chosen on the page (through the scripted file dialog), the curves
// against the date and the season's totals as the season library computes
// them, a table that cannot be used, an edit that changes the season, and the
// table kept in the options for the next start.
#include "AppFixture.h"
#include "workspace/SeasonPage.h"
#include "controls/SSpinEdit.h"
#include "model/CXnumeric.h"
#include "settings/NumberText.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

#include <cmath>

namespace cx::test {
namespace {

// The path is joined at compile time from the CHLORVEX_EXAMPLES_DIR macro. The tests below need
// this table to hold the line "# latitude: 48" and 365 days.
QString Weather()
{
    return QStringLiteral(CHLORVEX_EXAMPLES_DIR "/weather-synthetic.csv");
}

// One season page: its model, tree node, graph and plotted choices, each
// with the day's values its curves show (in the legend's unit).
struct SeasonCase {
    const char* name;
    // 1 selects the photosynthesis workspace and 2 the energy workspace, as Page() shows.
    int model;
    int code;
    // The code that the season node's parent in the model tree must carry.
    int parent;
    // Put into the %1 of control names by N(), e.g. "P" turns "Lbl_%1_season_file" into
    // "Lbl_P_season_file".
    const char* prefix;
    const char* graph;
    // Each radio button name is paired with one function per curve of a set. The Tc choice has two
    // functions (day and night), so it draws four curves over both sets.
    QList<QPair<const char*, QList<double (*)(const season::TSeasonDay&)>>> choices;
};

// The energy E value is multiplied by 0.018 so the expected values match the legend's unit in
// which the graph holds them.
const SeasonCase kCases[] = {
    {"Photosynthesis", 1, TPhysWorkspace::M_Season, TPhysWorkspace::M_PcDay, "P", "Gr_P_season",
     {{"RB_P_season_dW", {[](const season::TSeasonDay& d) { return double(d.dW); }}},
      {"RB_P_season_Pg", {[](const season::TSeasonDay& d) { return double(d.Pg); }}},
      {"RB_P_season_Rm", {[](const season::TSeasonDay& d) { return double(d.Rm); }}}}},
    {"Energy", 2, TEnergyWorkspace::M_DailySeason, TEnergyWorkspace::M_Daily, "E", "Gr_E_season",
     {{"RB_E_season_E", {[](const season::TSeasonDay& d) { return double(d.E) * 0.018; }}},
      {"RB_E_season_Tc",
       {[](const season::TSeasonDay& d) { return double(d.TcDay); },
        [](const season::TSeasonDay& d) { return double(d.TcNight); }}}}},
};

class SeasonPage : public AppTest, public ::testing::WithParamInterface<SeasonCase> {
protected:
    // Every test starts with the window open on its model's season page, before any weather table
    // is chosen.
    void SetUp() override
    {
        AppTest::SetUp();
        Open();
    }
    // Also called after the window is closed to simulate the next start. ws is fetched again each
    // time so that it refers to the current window's workspace.
    void Open()
    {
        Start();
        w->SwitchModel(GetParam().model);
        ws = w->Workspace(GetParam().model);
        ws->SelectModelCode(GetParam().code);
    }
    // A missing or wrongly typed control records a non-fatal failure that names it, and the
    // function returns null.
    template <typename T = QWidget>
    T* C(const QString& name) const
    {
        auto* c = qobject_cast<T*>(ws->findChild<QWidget*>(name));
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    QString N(const char* stem) const { return QString::fromLatin1(stem).arg(QLatin1String(GetParam().prefix)); }
    TKVGraph2& G() const { return *ws->Graph(QString::fromLatin1(GetParam().graph)); }
    TSeasonPage& Page() const
    {
        return GetParam().model == 1 ? *w->PhysWorkspace()->SeasonPage() : *w->EnergyWorkspace()->SeasonPage();
    }
    // The path is queued on the test platform, so the file dialog opened by the button returns it
    // without waiting for a user.
    void Choose(const QString& path)
    {
        platform.QueueOpen(path);
        C<QPushButton>(QStringLiteral("btn_season_weather"))->click();
    }
    // The library's season of each plotted set on the window's sets.
    std::vector<season::TSeason> Expected() const
    {
        // The library is rerun directly on the document's sets 1 and 2 with the same weather file.
        // The expected values therefore do not depend on what the page computed.
        const season::TWeather weather = season::ReadWeatherFile(Weather().toStdString());
        std::vector<season::TSeason> out;
        for (int set = 1; set <= 2; ++set) {
            season::TSeasonInputs in;
            in.phys = &w->Document().PcDay(set);
            in.energy = &w->Document().CX_Energy(set);
            out.push_back(season::RunSeason(in, weather));
        }
        return out;
    }
    // The curves as the graph holds them.
    std::vector<std::vector<float>> Curves() const
    {
        // Curves are numbered from 1, and each curve's points run from index 0 to NoPts, so NoPts
        // + 1 values are copied.
        std::vector<std::vector<float>> c;
        for (int cn = 1; cn <= G().NoCurves; ++cn)
            c.emplace_back(G().y[cn], G().y[cn] + G().NoPts + 1);
        return c;
    }

    TWorkspace* ws = nullptr;
};

TEST_P(SeasonPage, SitsUnderTheDailyGroupWithItsControlsAndWaitsForAWeatherFile)
{
    const SeasonCase& c = GetParam();
    QTreeWidgetItem* node = ws->FindNode(ws->ModelTree(), c.code);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), "Season");
    EXPECT_EQ(node->parent()->data(0, TWorkspace::RoleCode).toInt(), c.parent);
    QWidget* page = ws->ModelPage(c.code);
    EXPECT_EQ(ws->ModelPages()->currentWidget(), page);
    for (const QString& name : {QStringLiteral("btn_season_weather"), N("Lbl_%1_season_file"),
                                N("Lbl_%1_season_totals"), QString::fromLatin1(c.graph)})
        EXPECT_TRUE(C(name) && page->isAncestorOf(C(name)) && C(name)->isVisibleTo(page)) << name.toStdString();
    // Every plotted choice's radio button must sit on this page.
    for (const auto& choice : c.choices)
        EXPECT_TRUE(page->isAncestorOf(C(QString::fromLatin1(choice.first))));
    // Nothing to draw yet, and nothing to complain of.
    EXPECT_EQ(G().NoCurves, 0);
    EXPECT_TRUE(ws->Headline().isEmpty());
    // The latitude box stays hidden until a table without a latitude is read.
    EXPECT_FALSE(C(N("SSE_%1_season_lat"))->isVisibleTo(page));
    EXPECT_TRUE(platform.OfKind(TPrompt::Error).empty());
}

TEST_P(SeasonPage, CurvesAndTotalsAreTheSeasonLibrarys)
{
    Choose(Weather());
    ASSERT_TRUE(platform.OfKind(TPrompt::Error).empty()) << platform.Texts(TPrompt::Error).join("\n").toStdString();
    EXPECT_EQ(C<QLabel>(N("Lbl_%1_season_file"))->text(), "weather-synthetic.csv");
    // The table names its latitude: shown, not asked for.
    EXPECT_TRUE(C<QLabel>(N("Lbl_%1_season_lat"))->isVisible());
    // The 48 comes from the table's own "# latitude: 48" line.
    EXPECT_TRUE(C<QLabel>(N("Lbl_%1_season_lat"))->text().startsWith("48"));
    EXPECT_FALSE(C(N("SSE_%1_season_lat"))->isVisible());

    const std::vector<season::TSeason> expected = Expected();
    const std::size_t days = expected[0].days.size();
    ASSERT_EQ(days, 365u);
    for (const auto& choice : GetParam().choices) {
        C<QRadioButton>(QString::fromLatin1(choice.first))->click();
        const int per = int(choice.second.size());
        // Per set there is one curve for each function of the choice. For Tc, per is 2, so curves
        // 1 and 2 are Set 1 day and night, and curves 3 and 4 are Set 2.
        ASSERT_EQ(G().NoCurves, 2 * per) << choice.first;
        // NoPts is the last point's index, so 365 days give 364.
        ASSERT_EQ(G().NoPts, int(days) - 1);
        EXPECT_TRUE(G().DateGraph);
        for (int set = 0; set < 2; ++set)
            for (int v = 0; v < per; ++v) {
                const int cn = set * per + v + 1;
                for (std::size_t i = 0; i < days; ++i) {
                    const season::TSeasonDay& d = expected[std::size_t(set)].days[i];
                    // The x values are dates encoded by EncodeDate and stored as floats, which is
                    // what makes the graph a date graph.
                    ASSERT_EQ(G().x[cn][i], float(EncodeDate(d.year, d.month, d.day))) << choice.first << " " << i;
                    ASSERT_EQ(G().y[cn][i], float(choice.second[v](d))) << choice.first << " " << i;
                }
            }
    }
    // The totals are the library's; the headline gives growth, transpiration
    // and the water-use efficiency of each set.
    const QString headline = ws->Headline();
    // The totals are compared exactly, so the page must call the library with the same sets and
    // weather as Expected().
    for (int set = 0; set < 2; ++set) {
        const season::TSeasonTotals& t = expected[std::size_t(set)].totals;
        const season::TSeasonTotals& shown = Page().Seasons()[std::size_t(set)].totals;
        EXPECT_EQ(shown.dW, t.dW);
        EXPECT_EQ(shown.EMm, t.EMm);
        EXPECT_EQ(shown.wue, t.wue);
        // Each total must appear in the headline in the text that FormatByMagnitude gives, with
        // its padding trimmed.
        for (double v : {t.dW, t.EMm, t.wue})
            EXPECT_TRUE(headline.contains(FormatByMagnitude(float(v), 1).trimmed())) << headline.toStdString();
    }
    EXPECT_TRUE(headline.startsWith("Season of 365 days")) << headline.toStdString();
    // A successful choice is stored in the options under the model's number.
    EXPECT_EQ(w->Options().GetSeasonWeather(GetParam().model), Weather());

    // A picture of the page is saved only when CHLORVEX_GRAB_DIR is set. Otherwise this step is
    // skipped.
    const QString dir = qEnvironmentVariable("CHLORVEX_GRAB_DIR");
    if (!dir.isEmpty())
        ws->grab().save(QDir(dir).filePath(QStringLiteral("season_%1.png").arg(GetParam().model)));
}

TEST_P(SeasonPage, AnUnusableTableIsReportedAndThePageKeepsItsOwn)
{
    Choose(Weather());
    const std::vector<std::vector<float>> before = Curves();
    ASSERT_FALSE(before.empty());

    // Line 4 is the first day; its maximum temperature is no number.
    const QString bad = Path(QStringLiteral("bad-weather.csv"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# latitude: 48\n"
            "date,radiation_MJ,tmax,tmin,vapour_pressure_kPa,wind_m_s\n"
            "2026-01-01,5,4,-2,0.6,3\n"
            "2026-01-02,5,warm,-2,0.6,3\n");
    f.close();
    Choose(bad);
    const QStringList errors = platform.Texts(TPrompt::Error);
    // Exactly one error is expected, and it names both the file and the line.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("bad-weather.csv") && errors[0].contains("line 4")) << errors[0].toStdString();
    // The failed read leaves the earlier curves, file label and stored option as they were, so the
    // page keeps the last usable table.
    EXPECT_EQ(Curves(), before);
    EXPECT_EQ(C<QLabel>(N("Lbl_%1_season_file"))->text(), "weather-synthetic.csv");
    EXPECT_EQ(w->Options().GetSeasonWeather(GetParam().model), Weather());
}

TEST_P(SeasonPage, TheTableIsKeptForTheNextStart)
{
    Choose(Weather());
    const std::vector<std::vector<float>> shown = Curves();
    // The window must close successfully before Open() builds it anew.
    ASSERT_TRUE(CloseWindow());
    Open();
    EXPECT_EQ(C<QLabel>(N("Lbl_%1_season_file"))->text(), "weather-synthetic.csv");
    // The reopened page reads the table stored in the options and draws the same curves without
    // the dialog being used.
    EXPECT_EQ(Curves(), shown);
    EXPECT_TRUE(platform.OfKind(TPrompt::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(BothModels, SeasonPage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SeasonCase>& i) { return std::string(i.param.name); });

// A table without a latitude asks for one on the page; the typed latitude
// moves the season's day length.
TEST_F(AppTest, ATableWithoutLatitudeTakesTheOneTyped)
{
    Start();
    TPhysWorkspace* ws = w->PhysWorkspace();
    ws->SelectModelCode(TPhysWorkspace::M_Season);
    QFile in(Weather());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray text = in.readAll();
    // The test depends on this exact header text. If it differs, nothing is removed and the
    // latitude box stays hidden.
    text.replace("# latitude: 48\n", "");
    const QString path = Path(QStringLiteral("no-latitude.csv"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    platform.QueueOpen(path);
    qobject_cast<QPushButton*>(ws->Control(QStringLiteral("btn_season_weather")))->click();
    auto* lat = qobject_cast<TSSpinEdit*>(ws->Control(QStringLiteral("SSE_P_season_lat")));
    ASSERT_NE(lat, nullptr);
    EXPECT_TRUE(lat->isVisible());
    // fDay is read from Set 1's day at index 170 of the recomputed season.
    auto fDay = [ws] { return ws->SeasonPage()->Seasons().at(0).days.at(170).drivers.fDay; };
    const double before = fDay();
    lat->SetValue(60);
    // The value is committed by emitting OnExit, as leaving the box would; SetValue alone is not
    // relied on.
    emit lat->OnExit(lat);
    EXPECT_EQ(ws->SeasonPage()->Seasons().at(0).days.at(170).drivers.latitude, 60);
    EXPECT_GT(fDay(), before);
    // The typed latitude is stored in the options for model 1.
    EXPECT_EQ(w->Options().GetSeasonLatitude(1), 60.0);
}

// An edit of a parameter redraws the season with it.
TEST_F(AppTest, AnEditOfPmRefChangesTheSeasonCurve)
{
    Start();
    TPhysWorkspace* ws = w->PhysWorkspace();
    ws->SelectModelCode(TPhysWorkspace::M_Season);
    platform.QueueOpen(Weather());
    qobject_cast<QPushButton*>(ws->Control(QStringLiteral("btn_season_weather")))->click();
    TKVGraph2& g = *ws->Graph(QStringLiteral("Gr_P_season"));
    // Curve 1 is copied before the edit, because the graph's arrays are overwritten when the page
    // redraws.
    const std::vector<float> before(g.y[1], g.y[1] + g.NoPts + 1);

    ws->SelectParamsCode(TPhysWorkspace::P_Leaf);
    auto* pm = qobject_cast<TSSpinEdit*>(ws->Control(QStringLiteral("SSE_P_Pm_ref_1")));
    ASSERT_NE(pm, nullptr);
    QApplication::setActiveWindow(w.get());
    // The window must be active so that the focus changes and key clicks below reach the box as a
    // user's typing would.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    pm->setFocus(Qt::TabFocusReason);
    pm->selectAll();
    // The typed value is 1.5 times the current Pm_ref, e.g. 20 becomes 30, so the season must
    // change.
    QTest::keyClicks(pm, QString::number(double(pm->Value()) * 1.5));
    // Moving focus to the model tree ends the edit, which commits the value and redraws the
    // season.
    ws->ModelTree()->setFocus(Qt::MouseFocusReason);

    const std::vector<float> after(g.y[1], g.y[1] + g.NoPts + 1);
    EXPECT_NE(after, before);
    // The new curve is the library's season of the edited set.
    season::TSeasonInputs in;
    in.phys = &w->Document().PcDay(1);
    in.energy = &w->Document().CX_Energy(1);
    const season::TSeason s = season::RunSeason(in, season::ReadWeatherFile(Weather().toStdString()));
    // Curve 1 must equal the library's daily dW for the edited Set 1, day by day.
    for (std::size_t i = 0; i < s.days.size(); ++i)
        ASSERT_EQ(after[i], s.days[i].dW) << i;
    EXPECT_TRUE(platform.OfKind(TPrompt::Error).empty());
}

} // namespace
} // namespace cx::test
