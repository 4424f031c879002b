// The units dialog on its own: it shows the options' units, OK copies the
// choices back, Cancel changes nothing.
#include "settings/CXoptions.h"
#include "ModalScript.h"
#include "dialogs/UUnits.h"

#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace cx::test {
namespace {

// name becomes the test's suffix through the naming lambda of the instantiation, and accept
// chooses between OK and Cancel.
struct UnitsCase {
    const char* name;
    bool accept;
};

class Units : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(Units, OkCopiesTheChoicesBackCancelLeavesTheOptions)
{
    TCXoptions o;
    // The options start with moles for both parameters and with gmoles on. The script picks the
    // opposite of each, so every field shows whether it was copied back.
    o.Es_moles = true;
    o.Es_mass = false;
    o.Ed_moles = true;
    o.Ed_mass = o.Ed_mm = false;
    o.gmoles = true;
    const bool accept = GetParam().accept;
    // The script is registered before execute is called, because it runs while the dialog is modal
    // inside execute.
    WhenModal([accept](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Units");
        EXPECT_TRUE(d.findChild<QRadioButton*>("RB_E_params_Es_moles")->isChecked());
        EXPECT_TRUE(d.findChild<QCheckBox*>("ChB_E_gmoles")->isChecked());
        d.findChild<QRadioButton*>("RB_E_params_Es_mass")->setChecked(true);
        d.findChild<QRadioButton*>("RB_E_params_Ed_mm")->setChecked(true);
        d.findChild<QCheckBox*>("ChB_E_gmoles")->setChecked(false);
        if (accept)
            d.accept();
        else
            d.reject();
    });
    TFrmUnits dlg;
    // execute returns true only when the dialog was accepted.
    EXPECT_EQ(dlg.execute(o), accept);
    EXPECT_EQ(o.Es_mass, accept);
    EXPECT_EQ(o.Es_moles, !accept);
    EXPECT_EQ(o.Ed_mm, accept);
    EXPECT_EQ(o.Ed_moles, !accept);
    // The script unticked gmoles, so after OK it is false, and after Cancel it stays true.
    EXPECT_EQ(o.gmoles, !accept);
}

// The lambda turns each case's name into the test name, so the runs are reported as Ok and Cancel.
INSTANTIATE_TEST_SUITE_P(All, Units, ::testing::Values(UnitsCase{"Ok", true}, UnitsCase{"Cancel", false}),
                         [](const ::testing::TestParamInfo<UnitsCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace cx::test
