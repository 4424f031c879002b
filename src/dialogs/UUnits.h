#pragma once
// The units dialog: display units of instantaneous and daily transpiration
// and of conductances. The same choices stand on the energy parameters page;
// this is a second way to reach them.

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace cx {

class TCXoptions;

class TFrmUnits : public QDialog {
    Q_OBJECT
public:
    explicit TFrmUnits(QWidget* parent = nullptr);

    // Shows the options' units, runs modally; on OK copies the choices back
    // into the options and returns true. Any other close changes nothing.
    bool execute(TCXoptions& options);

    // The steps of execute around the modal run.
    void SetFrom(const TCXoptions& options);
    void CopyTo(TCXoptions& options) const;

private:
    QRadioButton* RB_E_params_Es_moles;
    QRadioButton* RB_E_params_Es_mass;
    QRadioButton* RB_E_params_Ed_moles;
    QRadioButton* RB_E_params_Ed_mass;
    QRadioButton* RB_E_params_Ed_mm;
    QCheckBox* ChB_E_gmoles;
};

} // namespace cx
