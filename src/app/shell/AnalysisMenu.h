#pragma once
// The Analysis menu of the main window: the sensitivity of the outputs of
// the page in front and the uncertainty band of its curve, each in a window
// of its own over the live parameter sets.
//
// A band the user puts on the page ("Show on the page" in the uncertainty
// window) is drawn with the page's curves, in its graph window and in its
// data files until the set it was computed for changes (an edit, an undo, a
// new or read simulation) or the page's x axis changes: a band of other
// values would mislead, so it is removed then, not recomputed. It lives in
// the window only; the simulation file does not hold it.

#include "analysis/Uncertainty.h"
#include "figures/Figure.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>

class QAction;
class QMenuBar;

namespace cx {

class TFrmChlorvex;
class TFrmUncertainty;
class TKVGraph2;
struct TGraphData;

// A band shown on a page: the set's median and 95 % limits.
struct TPageBand {
    int model = 1;
    // The page's option state the band was computed in.
    TPageState state;
    TUncertaintyBand band;
    // The set's values the band was computed from.
    QByteArray values;
};

class TAnalysisMenu : public QObject {
    Q_OBJECT
public:
    // Builds the menu on bar before the action before (null: at the end).
    TAnalysisMenu(TFrmChlorvex& window, QMenuBar* bar, QAction* before);

    // The windows, opened over the page in front (null on a page without
    // outputs to analyse).
    QWidget* OpenSensitivity();
    QWidget* OpenUncertainty();

    // Puts the band the window computed last on its page (replacing a band
    // of the same set there) and redraws the pages in front; values: the
    // set's values the run took (SetValues then).
    void ShowBand(const TFrmUncertainty& w, const QByteArray& values);
    // The bands shown on a page of a model, stale ones removed first.
    QList<TPageBand> PageBands(int model, const QString& page);
    // "Remove uncertainty band": the bands of the page in front.
    void RemovePageBands();
    // Every band of a model (a new or read simulation).
    void RemoveModelBands(int model);

    // The page's figure f is on graph g: the bands of its plotted sets are
    // added to the graph's data, in the colour of each set's curve.
    void AddBands(TKVGraph2& g, const TPageState& state, int model, const TFigure& f);
    // The band columns of a graph's data for the files: the figure of the
    // graph's data (curves numbered as on source, the page's graph) gets the
    // band curves' sets and column names.
    void NameBandColumns(const TKVGraph2& source, TFigure& f) const;
    // The same for the copied data text's header ("y7" named after its band column).
    QString NameBandColumns(const TKVGraph2& source, const QString& dataText) const;

private:
    void UpdateMenu();
    // The values of a set of a model as they determine the curves.
    QByteArray SetValues(int model, int set) const;
    // Removes the bands of the model whose set changed; true when any went.
    bool RemoveStale(int model);
    TFrmChlorvex& m_w;
    QAction* m_sensitivity = nullptr;
    QAction* m_uncertainty = nullptr;
    QAction* m_removeBand = nullptr;
    QList<TPageBand> m_bands;
    // Of each page graph: the curve number of each band column and its set
    // and column name, as the last drawing added them.
    struct TBandColumn {
        int curve = 0;
        int set = 1;
        QString label, key;
    };
    QHash<const TKVGraph2*, QList<TBandColumn>> m_columns;
};

} // namespace cx
