/*
 * Builds the units dialog and moves unit choices between it and a TCXoptions. execute loads the
 * options into the controls with SetFrom, runs the dialog modally and writes every control back
 * with CopyTo only when OK accepts it. Radio buttons are exclusive among siblings, so each group
 * box makes its own choice. The conductance checkbox stands alone.
 */
#include "dialogs/UUnits.h"

#include "settings/CXoptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace cx {

namespace {

// The label wraps its words, so long help texts break inside the dialog's fixed 420-pixel width.
QLabel* Text(const QString& t, QWidget* parent)
{
    auto* l = new QLabel(t, parent);
    l->setWordWrap(true);
    return l;
}

} // namespace

TFrmUnits::TFrmUnits(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmUnits"));
    setWindowTitle(QStringLiteral("Units"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(Text(QStringLiteral("Select units for conductance and transpiration.\n\n"
                                     "Note that these can also be set on the main program under 'Energy, Parameters'."),
                      this));

    // Each button's object name is the same as its member's name.
    auto radio = [](QWidget* parent, const char* name, const char* caption) {
        auto* b = new QRadioButton(QString::fromUtf8(caption), parent);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto* gi = new QGroupBox(QStringLiteral("Instantaneous transpiration units"), this);
    auto* vi = new QVBoxLayout(gi);
    vi->addWidget(Text(QStringLiteral("Select the units to display instantaneous transpiration values"), gi));
    vi->addWidget(RB_E_params_Es_moles = radio(gi, "RB_E_params_Es_moles", "mmol / m2.s"));
    vi->addWidget(RB_E_params_Es_mass = radio(gi, "RB_E_params_Es_mass", "mg / m2.s"));
    v->addWidget(gi);

    auto* gd = new QGroupBox(QStringLiteral("Daily transpiration units "), this);
    auto* vd = new QVBoxLayout(gd);
    vd->addWidget(Text(QStringLiteral("Select the units to display daily transpiration values."), gd));
    vd->addWidget(Text(QStringLiteral("Note that 1mm/d = 1 kg / m2.d so that these units are numerically identical."), gd));
    vd->addWidget(RB_E_params_Ed_moles = radio(gd, "RB_E_params_Ed_moles", "mol / m2.d"));
    vd->addWidget(RB_E_params_Ed_mass = radio(gd, "RB_E_params_Ed_mass", "kg / m2.d"));
    vd->addWidget(RB_E_params_Ed_mm = radio(gd, "RB_E_params_Ed_mm", "mm / d"));
    v->addWidget(gd);

    auto* gc = new QGroupBox(QStringLiteral("Conductance units"), this);
    auto* vc = new QVBoxLayout(gc);
    vc->addWidget(Text(QStringLiteral("If this box is checked then leaf and canopy conductance are expressed in mole "
                                      "units, otherwise mm / s units are used."),
                       gc));
    ChB_E_gmoles = new QCheckBox(QStringLiteral("Display conductance in mole units"), gc);
    ChB_E_gmoles->setObjectName(QStringLiteral("ChB_E_gmoles"));
    vc->addWidget(ChB_E_gmoles);
    v->addWidget(gc);

    auto* bb = new QDialogButtonBox(this);
    QPushButton* ok = bb->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("Btn_OK"));
    ok->setDefault(true);
    QPushButton* cancel = bb->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    connect(bb, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
    v->addWidget(bb);
    // Only the width is fixed, and the height follows the layout.
    setFixedWidth(420);
}

void TFrmUnits::SetFrom(const TCXoptions& o)
{
    // Checking one radio button unchecks its siblings. If the options report two choices of one
    // group as true, the one set later here stays checked.
    RB_E_params_Es_moles->setChecked(o.GetEs_moles());
    RB_E_params_Es_mass->setChecked(o.GetEs_mass());
    RB_E_params_Ed_moles->setChecked(o.GetEd_moles());
    RB_E_params_Ed_mass->setChecked(o.GetEd_mass());
    RB_E_params_Ed_mm->setChecked(o.GetEd_mm());
    ChB_E_gmoles->setChecked(o.Getgmoles());
}

void TFrmUnits::CopyTo(TCXoptions& o) const
{
    // Each setter receives its own button's state as it stands when the dialog closed.
    o.SetEs_moles(RB_E_params_Es_moles->isChecked());
    o.SetEs_mass(RB_E_params_Es_mass->isChecked());
    o.SetEd_moles(RB_E_params_Ed_moles->isChecked());
    o.SetEd_mass(RB_E_params_Ed_mass->isChecked());
    o.SetEd_mm(RB_E_params_Ed_mm->isChecked());
    o.Setgmoles(ChB_E_gmoles->isChecked());
}

bool TFrmUnits::execute(TCXoptions& options)
{
    SetFrom(options);
    // The dialog is centred on the parent's geometry before it is shown. Without a parent, the
    // window system places it.
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    if (exec() != QDialog::Accepted)
        return false;
    // CopyTo runs only after exec returns, so the options change once, after the dialog has
    // closed.
    CopyTo(options);
    return true;
}

} // namespace cx
