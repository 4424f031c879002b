#pragma once
// The uncertainty window: parameter values drawn from ranges or from the
// last accepted fit's estimates and covariance, the page's curve computed
// for each draw on worker threads, and the curve at the set's values with
// the median and the 95 % band of the draws, saved, written and printed as
// the graph window does. The band computed last can be put on the page's
// own graph ("Show on the page"); the window that owns the page draws it.

#include "analysis/Uncertainty.h"
#include "dialogs/UAnalysisParts.h"
#include "figures/Figure.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace cx {

class IPlatform;
class TKVGraph2;

// ------------------------------------------------------------ uncertainty

class TFrmUncertainty : public QDialog {
    Q_OBJECT
public:
    enum TSource { Ranges, Fit };
    TFrmUncertainty(IPlatform& platform, const TFigureInputs& inputs, const TPageState& state,
                    QWidget* parent = nullptr);
    ~TFrmUncertainty() override;

    void SetSource(TSource s);
    void Run();
    bool Running() const;
    TAnalysisRunner* Runner() const { return m_runner; }
    // The page's curve with the median and the band, as drawn.
    const TFigure& Figure() const { return m_figure; }
    TKVGraph2* Graph() const { return Gr_unc_graph; }
    // The band computed last (ok false before the first run that succeeded)
    // and the page's option state it was computed for.
    const TUncertaintyBand& Band() const { return m_band; }
    const TPageState& PageState() const { return m_state; }
    // "Show on the page": enabled once a band was computed.
    void ShowOnPage();

signals:
    // The user asked for the band computed last on the page's graph.
    void ShowOnPageRequested();
    // A run started for set (1 or 2): the model was taken from the sets as
    // they are now.
    void RunStarted(int set);
    // The run's band became the band shown (a cancelled or failed run
    // leaves the one before).
    void BandComputed();

public:

    void SaveGraph();
    void SaveData();
    void Print();

private:
    void FillParameters();
    void Finished(bool completed);
    void ShowBand();

    IPlatform& m_platform;
    TFigureInputs m_inputs;
    TPageState m_state;
    QComboBox* CB_unc_variable = nullptr;
    QComboBox* CB_unc_set = nullptr;
    QComboBox* CB_unc_source = nullptr;
    QSpinBox* SE_unc_samples = nullptr;
    QSpinBox* SE_unc_seed = nullptr;
    QPushButton* Btn_unc_run = nullptr;
    QPushButton* btn_uncertainty_show = nullptr;
    QTableWidget* Tbl_unc_params = nullptr;
    TKVGraph2* Gr_unc_graph = nullptr;
    QLabel* Lbl_unc_message = nullptr;
    TAnalysisRunner* m_runner = nullptr;
    TFigure m_figure;
    TUncertaintyBand m_band;
    std::shared_ptr<TUncertaintyBand> m_pending;
    std::shared_ptr<TAnalysisModel> m_model;
};

} // namespace cx
