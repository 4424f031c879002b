// Measurements in the window as a user meets them: a table imported through
// the preview dialog for the page in front, its points on the page's graph,
// in the saved picture and in the graph window, Show and Remove, the
// agreement under the graph, and the points kept beside the simulation.
#include "ModalScript.h"
#include "dialogs/UMeasureImport.h"
#include "figures/PhysFigures.h"
#include "graph/FigureOutput.h"
#include "graph/widget/GraphWindow.h"
#include "measure/MeasurePages.h"
#include "measure/MeasureStats.h"
#include "shell/Measurements.h"
#include "test_phys_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <functional>

namespace cx::test {

inline QString ExampleFile(const char* name)
{
    // The path comes from joining the CHLORVEX_EXAMPLES_DIR string literal with "/" at compile
    // time, so that macro has to be defined as a string literal.
    return QStringLiteral(CHLORVEX_EXAMPLES_DIR "/") + QString::fromLatin1(name);
}

// Picks the combo box entry with this text (or data).
inline void Choose(QDialog& d, const char* combo, const QString& text)
{
    auto* c = d.findChild<QComboBox*>(QString::fromLatin1(combo));
    ASSERT_NE(c, nullptr) << combo;
    // The visible text is tried first, then the item data, so an entry can be picked by its
    // caption or by the id it carries.
    int k = c->findText(text);
    if (k < 0)
        k = c->findData(text);
    // A failed ASSERT here returns only from Choose, not from the caller, so the calling handler
    // goes on to its later steps.
    ASSERT_GE(k, 0) << combo << ": " << text.toStdString();
    c->setCurrentIndex(k);
}

class MeasureWindow : public PhysTest {
protected:
    // Switches to the leaf model, parses the page state from the text, plots exactly the sets
    // listed after "sets=", then applies the parsed state to the workspace.
    void ShowLeaf(const char* state = "sets=1,2 x=ppf gross=on net=off respiration=off")
    {
        Model(TPhysWorkspace::M_Leaf);
        const auto st = PageStateFromText(FindFigurePage(physpage::Leaf)->info, QString::fromLatin1(state));
        ASSERT_TRUE(st.has_value());
        Plot(st->sets.contains(1), st->sets.contains(2));
        ws->ApplyPageState(*st);
    }
    QAction* Action(const char* name) const
    {
        // The lookup covers only the menu bar's children; when nothing is found a failure is
        // recorded and nullptr is returned to the caller.
        QAction* a = w->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    void Trigger(const char* name)
    {
        // UpdateMenu runs first because it sets which measurement actions are enabled for the page
        // and series now shown.
        w->Measurements()->UpdateMenu();
        QAction* a = Action(name);
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
    // The example leaf light response imported for a set as a user does it.
    void ImportExample(int set = 1, const QString& setCaption = {})
    {
        // The queued path is what the dialog's file button receives, and the handler has to be
        // registered before Trigger because the dialog runs modally inside that call.
        platform.QueueOpen(ExampleFile("leaf-light-response.csv"));
        // Set only by the handler, so the ASSERT after Trigger catches a dialog that never opened.
        bool ran = false;
        WhenModal([&](QDialog& d) {
            ran = true;
            d.findChild<QPushButton*>(QStringLiteral("Btn_measure_file"))->click();
            d.findChild<QSpinBox*>(QStringLiteral("SE_measure_skip"))->setValue(5);
            Choose(d, "CB_measure_x", QStringLiteral("PPF"));
            Choose(d, "CB_measure_y", QStringLiteral("A_gross"));
            Choose(d, "CB_measure_variable", QStringLiteral("gross"));
            Choose(d, "CB_measure_sd", QStringLiteral("sd"));
            // Sets are chosen by caption, "Set N" unless a caption is passed, because named sets
            // appear under their names instead.
            Choose(d, "CB_measure_set", setCaption.isEmpty() ? QStringLiteral("Set %1").arg(set) : setCaption);
            auto* ok = d.findChild<QDialogButtonBox*>(QStringLiteral("BB_measure"))->button(QDialogButtonBox::Ok);
            // On failure the dialog's reason label says why OK stayed disabled.
            ASSERT_TRUE(ok->isEnabled()) << d.findChild<QLabel*>(QStringLiteral("Lbl_measure_reason"))->text().toStdString();
            ok->click();
        });
        Trigger("mnu_measure_import");
        ASSERT_TRUE(ran);
    }
    // Returns a reference into companion 1, so it shows each import, removal or reopening as soon
    // as it happens.
    std::vector<TMeasurementSeries>& Series() { return w->Document().Companion(1).measurements; }
    TKVGraph2& Leaf() { return G(QStringLiteral("Gr_Pleaf")); }
};

TEST_F(MeasureWindow, ImportedPointsOnTheGraphWithTheAgreementUnderIt)
{
    ShowLeaf();
    EXPECT_FALSE(w->Dirty(1));
    ImportExample(1);
    ASSERT_EQ(Series().size(), 1u);
    const TMeasurementSeries& s = Series()[0];
    EXPECT_EQ(s.page, "leaf");
    EXPECT_EQ(s.xOptions, "x=ppf");
    EXPECT_EQ(s.variable, "gross");
    EXPECT_EQ(s.points.size(), 30u);
    // The second point of the example file: x = 70 with an SD of 0.4.
    EXPECT_EQ(s.points[1].x, 70);
    EXPECT_EQ(s.points[1].sd, 0.4);
    // An import marks simulation 1 as changed, and the title shows that with a trailing "*".
    EXPECT_TRUE(w->Dirty(1));
    EXPECT_TRUE(w->windowTitle().endsWith(QLatin1Char('*')));

    // Drawn from the graph's user data in set 1's colour.
    TKVGraph2& g = Leaf();
    ASSERT_TRUE(g.ShowUserData);
    EXPECT_TRUE(g.MeasuredUserData);
    EXPECT_EQ(g.NoUserDataSets, 1);
    EXPECT_EQ(g.NoUserDataPts, 30);
    // User data are indexed [set][point]; the first point of set 1 lies at x = 0.
    EXPECT_EQ(g.xUser[1][0], 0.0f);
    EXPECT_FLOAT_EQ(g.yUser[1][1], float(s.points[1].y));
    // The points take the colour of set 1's curve.
    EXPECT_EQ(g.UserColor[1], g.LineColor[1]);
    // The window with the points, to be looked at when asked for.
    if (const QString dir = qEnvironmentVariable("CHLORVEX_GRAB_DIR"); !dir.isEmpty()) {
        EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/measurements-leaf.png")));
    }

    // The agreement under the graph and in the status bar is the model at
    // each measured x against the points.
    std::vector<double> x;
    for (const auto& p : s.points)
        x.push_back(p.x);
    // The expected agreement is computed on its own here: the model is evaluated for set 1 at
    // every measured x with the window's days, options and page state, then compared with the
    // points.
    TFigureInputs in;
    in.phys[0] = &w->PcDay(1);
    in.phys[1] = &w->PcDay(2);
    in.options = &w->Options();
    TPageState st = ws->PageState(physpage::Leaf);
    const TMeasureStats expect = ComputeStats(s.points, EvaluateAt(in, st, 1, QStringLiteral("gross"), x));
    const QString text = ws->Headline();
    // The headline gives each statistic to four significant digits ('g', 4).
    EXPECT_TRUE(text.contains(QStringLiteral("Set 1, leaf gross photosynthesis: n = 30, RSS = %1, RMSE = %2, bias = %3")
                                  .arg(QString::number(expect.rss, 'g', 4), QString::number(expect.rmse, 'g', 4),
                                       QString::number(expect.bias, 'g', 4))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("R\u00b2 = %1").arg(QString::number(expect.r2, 'g', 4))));
    // Under the graph, shorter: the set and three digits.
    const QString under = w->Measurements()->StatsLabel(&g)->text();
    EXPECT_EQ(under, QStringLiteral("Set 1: n = 30, RSS = %1, RMSE = %2, bias = %3, R\u00b2 = %4")
                         .arg(TMeasurements::ShortNumber(expect.rss), TMeasurements::ShortNumber(expect.rmse),
                              TMeasurements::ShortNumber(expect.bias), TMeasurements::ShortNumber(expect.r2)));
    // These cases show the rule: 1166.4 keeps its four integer digits, while -3.6164 is cut to
    // three significant digits.
    EXPECT_EQ(TMeasurements::ShortNumber(1166.4), "1166");
    EXPECT_EQ(TMeasurements::ShortNumber(-3.6164), "-3.62");
    EXPECT_TRUE(w->Measurements()->StatsLabel(&g)->isVisible());

    // A changed parameter redraws the agreement.
    Type(QStringLiteral("SSE_P_Pm_ref_1"), QStringLiteral("45"));
    EXPECT_NE(w->Measurements()->StatsLabel(&g)->text(), under);

    // Another x quantity: the points belong to PPF and are not shown.
    ShowLeaf("sets=1,2 x=temperature gross=on net=off respiration=off");
    // With temperature as x the points are hidden and so is their label.
    EXPECT_FALSE(Leaf().ShowUserData);
    EXPECT_FALSE(w->Measurements()->StatsLabel(&g)->isVisible());
}

TEST_F(MeasureWindow, ShowTogglesAndRemoveTakesOneSetAway)
{
    ShowLeaf();
    ImportExample(1);
    ImportExample(2);
    ASSERT_EQ(Series().size(), 2u);
    EXPECT_EQ(Leaf().NoUserDataSets, 2);
    // Importing the same page, set and variable again replaces the series.
    ImportExample(2);
    EXPECT_EQ(Series().size(), 2u);

    // Show starts checked after an import, so the first trigger hides the points and the second
    // shows them again.
    Trigger("mnu_measure_show");
    EXPECT_FALSE(Action("mnu_measure_show")->isChecked());
    EXPECT_FALSE(Leaf().ShowUserData);
    Trigger("mnu_measure_show");
    EXPECT_TRUE(Leaf().ShowUserData);

    // The changed flag is cleared first so that Dirty(1) below can only come from the removal.
    w->SetChanged(false);
    Trigger("mnu_measure_remove_1");
    ASSERT_EQ(Series().size(), 1u);
    EXPECT_EQ(Series()[0].set, 2);
    EXPECT_TRUE(w->Dirty(1));
    EXPECT_EQ(Leaf().NoUserDataSets, 1);
    // Enabled states are only recomputed by UpdateMenu; after it, set 1 has no series left to
    // remove.
    w->Measurements()->UpdateMenu();
    EXPECT_FALSE(Action("mnu_measure_remove_1")->isEnabled());
    EXPECT_TRUE(Action("mnu_measure_remove_2")->isEnabled());
}

TEST_F(MeasureWindow, MenuOnlyOnPagesThatTakeMeasurements)
{
    ShowLeaf();
    w->Measurements()->UpdateMenu();
    EXPECT_TRUE(Action("mnu_measure_import")->isEnabled());
    // Nothing to fit or remove yet.
    EXPECT_FALSE(Action("mnu_measure_fit")->isEnabled());
    EXPECT_FALSE(Action("mnu_measure_remove_1")->isEnabled());
    // The light interception page has no measurable variable.
    Model(TPhysWorkspace::M_LI);
    w->Measurements()->UpdateMenu();
    EXPECT_FALSE(Action("mnu_measure_import")->isEnabled());
}

TEST_F(MeasureWindow, SavedPictureAndGraphWindowShowThePoints)
{
    ShowLeaf("sets=1 x=ppf gross=on net=off respiration=off");
    // The picture without points is rendered before the import so that it can be compared with the
    // one after.
    const QByteArray without = GraphSvg(*std::make_unique<TGraphData>(w->GraphForFiles(Leaf())), w->GraphFileSize(Leaf()));
    ImportExample(1);
    TGraphData files = w->GraphForFiles(Leaf());
    EXPECT_TRUE(files.ShowUserData);
    EXPECT_EQ(files.NoUserDataPts, 30);
    const QByteArray with = GraphSvg(files, w->GraphFileSize(Leaf()));
    EXPECT_NE(with, without);

    // "Save graph as" writes the drawing with the points.
    const QString path = Path(QStringLiteral("leaf.svg"));
    w->SetCurrentActiveGraph(&Leaf());
    // The queued path answers the save dialog and "Screen" answers the choice prompt that follows;
    // the saved bytes must match what GraphSvg renders from the same data.
    platform.QueueSave(path);
    platform.choices.push_back(QStringLiteral("Screen"));
    auto* a = w->GraphPopupMenu()->findChild<QAction*>(QStringLiteral("mnu_graph_save"));
    ASSERT_NE(a, nullptr);
    a->trigger();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), with);

    // The clipboard's copy is the same drawing without the set legend of files.
    w->findChild<QAction*>(QStringLiteral("mnu_copy_graph"))->trigger();
    const QMimeData* md = QApplication::clipboard()->mimeData();
    ASSERT_NE(md, nullptr);
    // The clipboard gets the file rendering with the set legend turned off.
    TGraphData copy = w->GraphForFiles(Leaf());
    copy.ShowSetLegend = false;
    EXPECT_EQ(md->data(QStringLiteral("image/svg+xml")), GraphSvg(copy, w->GraphFileSize(Leaf())));

    TGraphWindow* gw = w->OpenGraphWindow(&Leaf());
    ASSERT_NE(gw, nullptr);
    // The graph window holds its own graph, which must carry the 30 points as well.
    const TGraphData& shown = *gw->findChild<TKVGraph2*>();
    EXPECT_TRUE(shown.ShowUserData);
    EXPECT_EQ(shown.NoUserDataPts, 30);
}

TEST_F(MeasureWindow, SavedDataHoldThePointsAfterTheCurves)
{
    ShowLeaf("sets=1 x=ppf gross=on net=off respiration=off");
    auto save = [&](const QString& name) {
        const QString path = Path(name);
        w->SetCurrentActiveGraph(&Leaf());
        platform.QueueSave(path);
        auto* a = w->GraphPopupMenu()->findChild<QAction*>(QStringLiteral("mnu_graph_save_data"));
        EXPECT_NE(a, nullptr);
        if (a)
            a->trigger();
        QFile f(path);
        // An unreadable file gives an empty string, which the ASSERT on `curves` turns into a
        // failure.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString curves = save(QStringLiteral("without.csv"));
    ASSERT_FALSE(curves.isEmpty());
    EXPECT_FALSE(curves.contains(QStringLiteral("Measured")));
    ImportExample(1);
    const QString data = save(QStringLiteral("with.csv"));
    // The curves' rows as before, then the imported series.
    ASSERT_TRUE(data.startsWith(curves));
    // What follows is a title line, a column header and one row per point; empty parts such as the
    // final newline are dropped.
    const QStringList block = data.mid(curves.size()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(block.size(), 2 + 30);
    EXPECT_EQ(block[0], QStringLiteral("Measured gross (Set 1)"));
    EXPECT_EQ(block[1], QStringLiteral("x,y,SD,set"));
    // Row 3 is the second point: x 70, its y, SD 0.4, set 1.
    EXPECT_EQ(block[3], QStringLiteral("70,2.78993,0.4,1"));
}

TEST_F(MeasureWindow, KeptBesideTheSimulationWhoseBytesStayTheSame)
{
    ShowLeaf();
    const QString plain = Sims("plain.cxp"), measured = Sims("measured.cxp");
    platform.QueueSave(plain);
    w->SaveAs();
    ImportExample(1);
    platform.QueueSave(measured);
    w->SaveAs();
    // Only a simulation with measurements gets a companion file, and the simulation files
    // themselves stay byte for byte the same.
    ASSERT_TRUE(QFileInfo::exists(CompanionPath(measured)));
    EXPECT_FALSE(QFileInfo::exists(CompanionPath(plain)));
    QFile a(plain), b(measured);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    // A copy is taken because Series() is a reference that the next Open replaces.
    const auto kept = Series();

    platform.QueueOpen(plain);
    w->Open();
    // Measurements are not carried from one opened simulation to the next.
    EXPECT_TRUE(Series().empty());
    platform.QueueOpen(measured);
    w->Open();
    EXPECT_EQ(Series(), kept);
    // The leaf page is shown again after opening, before its graph is checked.
    ShowLeaf();
    EXPECT_EQ(Leaf().NoUserDataPts, 30);
}

// Measurements are not undone with the sets, so an edit undone after an
// import leaves the simulation changed until it is saved.
TEST_F(MeasureWindow, UnsavedMeasurementsKeepTheSimulationChangedThroughUndo)
{
    ShowLeaf();
    platform.QueueSave(Sims("edited.cxp"));
    w->SaveAs();
    ASSERT_FALSE(w->windowTitle().endsWith(QLatin1Char('*')));
    ImportExample(1);
    EXPECT_TRUE(w->windowTitle().endsWith(QLatin1Char('*')));
    // A recorded, undoable set edit followed by its undo; the series survives, and the "*" remains
    // because the import is not part of the undo history.
    w->PushSetsChange(1, QStringLiteral("LAI"), [this] { w->PcDay(1).SetLAI(4.5f); });
    w->UndoEdit();
    EXPECT_EQ(Series().size(), 1u);
    EXPECT_TRUE(w->windowTitle().endsWith(QLatin1Char('*')));
    platform.QueueSave(Sims("edited.cxp"));
    w->Save();
    EXPECT_FALSE(w->windowTitle().endsWith(QLatin1Char('*')));
}

TEST_F(MeasureWindow, DamagedCompanionOpensTheSimulationWithAWarning)
{
    const QString sim = Sims("damaged.cxp");
    platform.QueueSave(sim);
    w->SaveAs();
    QFile c(CompanionPath(sim));
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    // Writes text that is not valid JSON, to stand in for a damaged companion.
    c.write("{ not json");
    c.close();
    // Earlier prompts are cleared so that only warnings raised by Open are counted.
    platform.Clear();
    platform.QueueOpen(sim);
    w->Open();
    // The simulation still opens under its own name even though its companion could not be read.
    EXPECT_EQ(w->FileName(1), sim);
    // The file name may appear in a warning's main text or in its informative text, so both are
    // searched.
    const QStringList warnings = platform.Texts(TPrompt::Warning) + platform.Informatives(TPrompt::Warning);
    EXPECT_TRUE(warnings.join(' ').contains(QStringLiteral("damaged.cxp.cxm"))) << warnings.join('|').toStdString();
    EXPECT_TRUE(Series().empty());
}


// Named sets are called by their names wherever the measurements speak of
// them: the set choice of the import, the agreement under the graph and in
// the status bar, the Remove menu and the series of the fit dialog.
TEST_F(MeasureWindow, NamedSetsAreCalledByTheirNames)
{
    // Names are given to model 1's sets before the page is shown, so every caption below takes
    // them.
    w->ApplySetNames(1, {QStringLiteral("Wheat"), QStringLiteral("Maize")});
    ShowLeaf();
    QStringList setChoice;
    // The handler only reads the set choices and rejects the dialog, so nothing is imported by
    // this first run.
    WhenModal([&](QDialog& d) {
        auto* c = d.findChild<QComboBox*>(QStringLiteral("CB_measure_set"));
        for (int k = 0; c && k < c->count(); ++k)
            setChoice << c->itemText(k);
        if (const QString dir = qEnvironmentVariable("CHLORVEX_GRAB_DIR"); !dir.isEmpty())
            d.grab().save(dir + QStringLiteral("/import-named-sets.png"));
        d.reject();
    });
    Trigger("mnu_measure_import");
    EXPECT_EQ(setChoice, (QStringList{QStringLiteral("Wheat"), QStringLiteral("Maize")}));
    // Choosing the caption "Maize" stores set 2, the set that name belongs to.
    ImportExample(2, QStringLiteral("Maize"));
    ASSERT_EQ(Series().size(), 1u);
    EXPECT_EQ(Series()[0].set, 2);

    const QString under = w->Measurements()->StatsLabel(&Leaf())->text();
    EXPECT_TRUE(under.startsWith(QStringLiteral("Maize: n = 30, "))) << under.toStdString();
    if (const QString dir = qEnvironmentVariable("CHLORVEX_GRAB_DIR"); !dir.isEmpty())
        w->grab().save(dir + QStringLiteral("/window-named-sets.png"));
    const QString status = w->findChild<QLabel*>(QStringLiteral("Lbl_Headline"))->text();
    EXPECT_TRUE(status.contains(QStringLiteral("Maize, leaf gross photosynthesis: n = 30"))) << status.toStdString();
    // With a name given, the generic caption "Set 2" must not appear anywhere in the status text.
    EXPECT_FALSE(status.contains(QStringLiteral("Set 2"))) << status.toStdString();
    w->Measurements()->UpdateMenu();
    EXPECT_EQ(Action("mnu_measure_remove_1")->text(), QStringLiteral("Wheat"));
    EXPECT_EQ(Action("mnu_measure_remove_2")->text(), QStringLiteral("Maize"));

    QString series;
    WhenModal([&](QDialog& d) {
        // The fit dialog's series caption starts with the set's name.
        series = d.findChild<QComboBox*>(QStringLiteral("CB_fit_series"))->currentText();
        d.reject();
    });
    Trigger("mnu_measure_fit");
    EXPECT_TRUE(series.startsWith(QStringLiteral("Maize: "))) << series.toStdString();
}

} // namespace cx::test
