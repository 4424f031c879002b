#pragma once
// The Measurements menu of the main window and what it shows: measured
// points of the current graph page imported from a table, drawn over the
// curves of the page they belong to, how well each set's model agrees with
// them (under the graph and in the status bar), and the fit of the page's
// parameters to them with Accept and Revert. The points live in the
// simulation's companion (the document's), so they are saved and read with
// the simulation.

#include "figures/Figure.h"
#include "measure/MeasurePages.h"
#include "measure/MeasureStats.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;

namespace cx {

class TFrmChlorvex;
class TKVGraph2;
struct TMeasurementSeries;

class TMeasurements : public QObject {
    Q_OBJECT
public:
    // Builds the menu on bar before the action before (null: at the end).
    TMeasurements(TFrmChlorvex& window, QMenuBar* bar, QAction* before);

    // Adds the page's measured points to a figure about to be shown on g
    // and the agreement of the model with them to its headline and to the
    // label under g.
    void FigureShowing(TKVGraph2& g, TFigure& f);

    // The page in front of the current model: its graph and option state;
    // false on a page without a figure.
    bool CurrentPage(TKVGraph2*& g, TPageState& state) const;
    // The live model objects of both sets and the options.
    TFigureInputs Inputs() const;
    // What the page can measure in this state (unsupported for no page).
    TMeasurePage Measurable(const TPageState& state) const;

    // The commands.
    void Import();
    void SetShown(bool shown);
    bool Shown() const { return m_shown; }
    void Remove(int set);
    void FitParameters();
    void RevertFit();
    // While the accepted fit is the step the Edit menu's Undo takes back:
    // Revert is that undo.
    bool CanRevert() const;
    // Writes accepted estimates into the set's model and controls, as one
    // step of the model's history.
    void AcceptFit(int set, const QStringList& names, const std::vector<double>& values);
    // Stores a series for the current model (replacing the one of the same
    // page, x, set and variable), marks the simulation changed and redraws.
    void StoreSeries(const TMeasurementSeries& series);

    // The series of the current page for its plotted sets.
    std::vector<TMeasurementSeries> PageSeries(const TPageState& state) const;
    // The agreement text of a page (one line per set with measurements, as
    // the status bar shows it); empty without measurements. compact: the
    // shorter lines under the graph.
    QString StatsText(const TPageState& state, QString* compact = nullptr) const;
    // A number of the shorter lines: three significant digits, whole from 100 up.
    static QString ShortNumber(double v);
    // The agreement of a series with the model of its set on the page.
    TMeasureStats SeriesStats(const TMeasurementSeries& s, const TPageState& state) const;
    QLabel* StatsLabel(TKVGraph2* g) const { return m_labels.value(g); }

    // Enables the commands for the page in front.
    void UpdateMenu();

private:
    struct TShown {
        TPageState state;
        QString xLegend;
        QStringList keys;
    };
    TPageState PageStateOf(const QString& pageId) const;
    int ModelOf(const QString& pageId) const;
    void Redraw();

    TFrmChlorvex& m_w;
    bool m_shown = true;
    QHash<TKVGraph2*, TShown> m_pages;
    QHash<TKVGraph2*, QLabel*> m_labels;
    QMenu* m_menu = nullptr;
    QMenu* m_removeMenu = nullptr;
    QAction* m_import = nullptr;
    QAction* m_show = nullptr;
    QAction* m_fit = nullptr;
    QAction* m_revert = nullptr;
    QAction* m_remove[2] = {nullptr, nullptr};

    void WriteParameters(int set, const QStringList& names, const std::vector<double>& values);
    // The history step of the last accepted fit: its model, its position in
    // the model's history and its text.
    struct TFitStep {
        int model = 0;
        int index = 0;
        QString text;
    };
    TFitStep m_fitStep;
};

} // namespace cx
