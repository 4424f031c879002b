#pragma once
// The sensitivity window: which parameters decide an output of the page in
// front. Local elasticities of both sets as a tornado chart, or Morris
// screening or Sobol indices of one set as bars, each with a table; the
// global analyses run on worker threads behind a progress dialog whose
// Cancel keeps the results shown before. Saves its chart (SVG, PDF, PNG) and
// numbers (CSV) and prints the chart, as the graph window does.

#include "dialogs/UAnalysisParts.h"
#include "figures/Figure.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTableWidget;

namespace cx {

class IPlatform;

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

} // namespace cx
