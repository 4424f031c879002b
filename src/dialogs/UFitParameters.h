#pragma once
// Fitting a page's parameters to a set's measurements: the parameters on
// which the chosen variable's curve depends, each with a tick, its current
// value and its control's range as bounds; the fit runs in a worker thread
// with its progress shown and can be cancelled while the window goes on.
// The result: each estimate with its standard error, 95 % interval and a
// flag when it ends on a bound, the correlations of the estimates, RSS,
// RMSE, R², AIC, iterations and convergence, and a plot of the residuals.
//
// The controls show a fixed number of decimals and are the authority for
// the model's values, so Accept takes each estimate rounded to its
// control's decimals; the dialog shows those values and the agreement at
// them beside the fit's own.

#include "document/Companion.h"
#include "measure/MeasureFit.h"

#include <QDialog>
#include <QList>

#include <atomic>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;

namespace cx {

class TKVGraph2;

// A series the dialog can fit to: a set's measurements of a variable.
struct TFitSeriesChoice {
    int set = 1;
    QString variable;
    QString caption;
    std::vector<TMeasuredPoint> points;
};

class TFrmFitParameters : public QDialog {
    Q_OBJECT
public:
    TFrmFitParameters(const TFigureInputs& inputs, const TPageState& state, const QList<TFitSeriesChoice>& series,
                      QWidget* owner = nullptr);
    ~TFrmFitParameters() override;

    // The parameters offered for the chosen series.
    const QList<TFitParameterInfo>& Offered() const { return m_offered; }
    // Ticks a parameter (by name) for the fit, or unticks it.
    void SetTicked(const QString& name, bool ticked);
    // Starts the fit in the worker thread (Fit button).
    void StartFit();
    // Stops a running fit (its Cancel button).
    void CancelFit();
    bool Running() const { return m_thread != nullptr; }

    const TFitResult& Result() const { return m_result; }
    // What Accept writes: the set, the parameters and the estimates
    // rounded to their controls' decimals.
    int AcceptedSet() const { return m_result.set; }
    QStringList AcceptedNames() const;
    const std::vector<double>& AcceptedValues() const { return m_rounded; }
    // The agreement at the rounded values.
    const TMeasureStats& RoundedStats() const { return m_roundedStats; }

    // The value a control whose step is step shows for v.
    static double RoundToControl(double v, double step);

signals:
    void FitFinished();

private:
    void FillParameters();
    void Finished();
    void ShowResult();
    // The correlation table of the result, or why it has none.
    void ShowCorrelations();
    void GrowToShowSummary();
    // The residual plot's figure without points: its title and axes.
    TFigure ResidualsFigure(const QString& xLegend) const;
    // Why the result has no standard errors, from the fit's message.
    static QString SeReason(const TFitResult& r);
    const TFitSeriesChoice* Chosen() const;

    TFigureInputs m_inputs;
    TPageState m_state;
    QList<TFitSeriesChoice> m_series;
    QList<TFitParameterInfo> m_offered;
    TFitResult m_result;
    std::vector<double> m_rounded;
    TMeasureStats m_roundedStats;
    QThread* m_thread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::shared_ptr<std::atomic<int>> m_iteration;
    std::shared_ptr<TFitResult> m_pending;

    QComboBox* CB_fit_series = nullptr;
    QTableWidget* Tbl_fit_params = nullptr;
    QPushButton* Btn_fit_run = nullptr;
    QPushButton* Btn_fit_stop = nullptr;
    QProgressBar* Prg_fit = nullptr;
    QLabel* Lbl_fit_summary = nullptr;
    QTableWidget* Tbl_fit_corr = nullptr;
    QLabel* Lbl_fit_corr_reason = nullptr;
    TKVGraph2* Gr_fit_residuals = nullptr;
    QPushButton* Btn_fit_accept = nullptr;
    QPushButton* Btn_fit_cancel = nullptr;
};

} // namespace cx
