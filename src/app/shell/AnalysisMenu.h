#pragma once
// The Analysis menu of the main window: the sensitivity of the outputs of
// the page in front and the uncertainty band of its curve, each in a window
// of its own over the live parameter sets.

#include <QObject>

class QAction;
class QMenuBar;

namespace cx {

class TFrmChlorvex;

class TAnalysisMenu : public QObject {
    Q_OBJECT
public:
    // Builds the menu on bar before the action before (null: at the end).
    TAnalysisMenu(TFrmChlorvex& window, QMenuBar* bar, QAction* before);

    // The windows, opened over the page in front (null on a page without
    // outputs to analyse).
    QWidget* OpenSensitivity();
    QWidget* OpenUncertainty();

private:
    void UpdateMenu();
    TFrmChlorvex& m_w;
    QAction* m_sensitivity = nullptr;
    QAction* m_uncertainty = nullptr;
};

} // namespace cx
