#pragma once
// The analysis windows: which parameters decide a page's outputs
// (elasticities of both sets as a tornado chart, Morris screening or Sobol
// indices of one set as bars, each with a table) and the uncertainty band of
// a page's curve. The global analyses run on worker threads behind a
// progress dialog whose Cancel keeps the results shown before. Each window
// saves its chart (SVG, PDF, PNG) and its numbers (CSV) and prints the chart,
// as the graph window does.

#include "analysis/Sensitivity.h"
#include "analysis/Uncertainty.h"
#include "figures/Figure.h"

#include <QColor>
#include <QDialog>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPainter;
class QProgressDialog;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTableWidget;
class QThread;
class QTimer;

namespace cx {

class IPlatform;
class TKVGraph2;
struct TFitResult;

// The help topic of both windows.
inline constexpr int kAnalysisHelpContext = 301;

// The estimates and covariance of the last fit accepted (the Measurements
// menu's), for the uncertainty band; none before.
void SetLastAcceptedFit(const TFitResult& fit);
const TFitResult* LastAcceptedFit();

// ------------------------------------------------------------ the bar chart

struct TBarSeries {
    QString name;
    QColor colour;
    std::vector<double> value;
    // 95 % intervals drawn as whiskers (empty: none).
    std::vector<double> lo, hi;
};

// Horizontal bars, one row per label (top first), the series side by side
// in each row; values may be negative (a tornado about 0).
struct TBarChartData {
    QString title;
    QString axis;
    QStringList labels;
    std::vector<TBarSeries> series;
};

class TBarChart : public QWidget {
    Q_OBJECT
public:
    explicit TBarChart(QWidget* parent = nullptr);
    void SetData(const TBarChartData& d);
    const TBarChartData& Data() const { return m_data; }
    // The size the chart wants: wide enough for its labels, a row per label.
    QSize ChartSize() const;
    // Draws the chart into area (logical pixels).
    static void Paint(const TBarChartData& d, QPainter& p, const QRectF& area, const QFont& font);
    QSize sizeHint() const override { return ChartSize(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TBarChartData m_data;
};

// ------------------------------------------------------------ a worker run

// One analysis on a worker thread with a progress dialog; the dialog's
// Cancel stops it. done(true) when it ran to its end.
class TAnalysisRunner : public QObject {
    Q_OBJECT
public:
    using TWork = std::function<void(const TRunControl&)>;
    TAnalysisRunner(QWidget* owner, const QString& what);
    ~TAnalysisRunner() override;
    void Start(int threads, TWork work);
    bool Running() const { return m_thread != nullptr; }
    void Cancel();
    QProgressDialog* Progress() const { return m_progress; }

signals:
    void Done(bool completed);

private:
    void Finished();
    QWidget* m_owner;
    QString m_what;
    QThread* m_thread = nullptr;
    QTimer* m_poll = nullptr;
    QProgressDialog* m_progress = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::shared_ptr<std::atomic<std::size_t>> m_done, m_total;
};

// ------------------------------------------------------------ sensitivity

class TFrmSensitivity : public QDialog {
    Q_OBJECT
public:
    enum TMethod { Local, Morris, Sobol };
    // inputs: the live model objects of both sets, read again at each run.
    TFrmSensitivity(IPlatform& platform, const TFigureInputs& inputs, const TPageState& state,
                    QWidget* parent = nullptr);
    ~TFrmSensitivity() override;

    void SetMethod(TMethod m);
    void SetOutput(const QString& name);
    // Starts the analysis: the local one at once, the others on threads.
    void Run();
    bool Running() const;
    TAnalysisRunner* Runner() const { return m_runner; }
    const TBarChartData& Chart() const;
    // The results table as CSV text (what Save data writes).
    QString DataCsv() const;
    // "(p + 2) N = ... model evaluations" for the choices made.
    QString EvaluationsText() const;

    void SaveGraph();
    void SaveData();
    void Print();

private:
    TMethod Method() const;
    int Set() const;
    void FillParameters();
    void UpdateEvaluations();
    std::vector<TParameterRange> ChosenRanges(QString* error) const;
    void Finished(bool completed);
    void ShowResults();

    IPlatform& m_platform;
    TFigureInputs m_inputs;
    TPageState m_state;
    QComboBox* CB_sens_output = nullptr;
    QComboBox* CB_sens_method = nullptr;
    QComboBox* CB_sens_set = nullptr;
    QSpinBox* SE_sens_n = nullptr;
    QSpinBox* SE_sens_seed = nullptr;
    QSpinBox* SE_sens_threads = nullptr;
    QLabel* Lbl_sens_evaluations = nullptr;
    QPushButton* Btn_sens_run = nullptr;
    QTableWidget* Tbl_sens_params = nullptr;
    TBarChart* Gr_sens_chart = nullptr;
    QScrollArea* Scr_sens_chart = nullptr;
    QTableWidget* Tbl_sens_results = nullptr;
    QLabel* Lbl_sens_message = nullptr;
    TAnalysisRunner* m_runner = nullptr;

    // The results shown (kept when a run is cancelled).
    struct TShown {
        TMethod method = Local;
        QString output, outputCaption, unit;
        int set = 1;
        std::vector<TLocalResult> local; // set 1, set 2
        std::vector<TParameterRange> ranges;
        TMorrisResult morris;
        TSobolResult sobol;
    };
    TShown m_shown;
    std::shared_ptr<TShown> m_pending;
    std::shared_ptr<TAnalysisModel> m_model;
};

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
