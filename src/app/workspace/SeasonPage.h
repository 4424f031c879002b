#pragma once
// A season page: the daily balances of both models run day after day on a
// daily weather table (season/Season.h), for each plotted set, and drawn
// against the date. The page holds the table chosen on it ("Weather
// file..."), the latitude typed for a table that names none, and the choice
// of the plotted variable; the workspace that owns the page draws the figure
// this class computes on the page's graph.
//
// Each set's season pairs the set's photosynthesis with the same set of the
// energy balance (the window always holds both models' simulations), so
// both pages know growth, transpiration and the water-use efficiency.
//
// The page is not a figure page of the command line: it needs a weather
// table, which a simulation file does not carry. The table last chosen on
// each model's page is kept in the user's options.

#include "figures/Figure.h"
#include "season/Season.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace cx {

class TSSpinEdit;
class TWorkspace;
class TWorkspaceHost;

class TSeasonPage : public QObject {
    Q_OBJECT
public:
    // One plotted choice: a radio button's name and caption and the curves
    // it draws.
    enum class TPlot { Growth, Gross, Maintenance, Transpiration, CanopyTemperature };
    struct TChoice {
        const char* name;
        const char* caption;
        TPlot plot;
    };

    // Builds the page's controls at its left, clear of a graph of width
    // graphWidth at its right edge. prefix names the controls ("P", "E").
    TSeasonPage(TWorkspace& ws, QWidget* page, int graphLeft, const QString& prefix,
                const QList<TChoice>& choices);

    // Every named control of the page, for the workspace's lookup.
    QList<QWidget*> Controls() const;

    // The file dialog; a table that cannot be read, or that the models
    // fail on, is reported and leaves the page as it was.
    void ChooseWeather();
    // Reads path and runs the seasons on it; on success it becomes the
    // page's table (and the one kept in the options). Throws the reader's or
    // the models' message otherwise, the page unchanged.
    void UseWeather(const QString& path);

    // The page's figure for the plotted sets, with the headline; nothing
    // when no table is chosen. Runs the seasons afresh (the sets may have
    // changed); a model fault is thrown.
    std::optional<TFigure> Figure();

    // The seasons of the last figure, one per plotted set, and their sets.
    const std::vector<season::TSeason>& Seasons() const { return m_seasons; }
    const QList<int>& SeasonSets() const { return m_sets; }
    const QString& WeatherPath() const { return m_path; }
    TPlot Plot() const;

signals:
    // An option of the page changed (variable, latitude): redraw.
    void Changed();

private:
    // The latitude given to the seasons: none when the table names one.
    std::optional<double> Latitude(const season::TWeather& w) const;
    std::vector<season::TSeason> Run(const season::TWeather& w, const QList<int>& sets) const;
    void ShowWeather();
    void ShowTotals();
    // The stored table, read once when the page first draws.
    void RestoreStored();
    TFigure MakeFigure() const;
    TWorkspaceHost& Host() const;

    TWorkspace& m_ws;
    QWidget* m_page;
    int m_model;
    QPushButton* m_button = nullptr;
    QLabel* m_file = nullptr;
    QLabel* m_latCaption = nullptr;
    TSSpinEdit* m_lat = nullptr;
    QLabel* m_latFromFile = nullptr;
    QLabel* m_totals = nullptr;
    QList<QPair<QRadioButton*, TPlot>> m_choices;

    bool m_restored = false;
    QString m_path;
    std::optional<season::TWeather> m_weather;
    std::vector<season::TSeason> m_seasons;
    QList<int> m_sets;
};

} // namespace cx
