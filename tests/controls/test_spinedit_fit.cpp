// The spin edits' width: as wide as the widest text of their range needs,
// in the box's font and in a larger one.
#include "controls/ISpinEdit.h"
#include "controls/SSpinEdit.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace cx {
namespace {

// The box is as wide as the widest text of its range needs: each limit,
// written at the increment's decimals, shows whole in the text area beside
// the button, in the box's font and in one a half larger.
struct FitCase {
    const char* name;
    bool real;
    float min, max, increment;
};

class SpinEditFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(SpinEditFitTest, BothLimitsShowWholeAtTheFittingWidth)
{
    const FitCase& c = GetParam();
    for (double scale : {1.0, 1.5}) {
        std::unique_ptr<TSpinEditBase> box;
        if (c.real) {
            auto* s = new TSSpinEdit;
            s->SetMinValue(c.min);
            s->SetMaxValue(c.max);
            s->SetIncrement(c.increment);
            box.reset(s);
        } else {
            auto* s = new TISpinEdit;
            s->SetMinValue(int(c.min));
            s->SetMaxValue(int(c.max));
            s->SetIncrement(int(c.increment));
            box.reset(s);
        }
        QFont f = box->font();
        f.setPointSizeF(f.pointSizeF() * scale);
        box->setFont(f);
        EXPECT_GE(box->sizeHint().width(), 65);
        box->show(); // the button follows the box's size once it is shown
        box->resize(box->sizeHint());
        for (float v : {c.min, c.max}) {
            if (auto* s = qobject_cast<TSSpinEdit*>(box.get()))
                s->SetValue(v);
            else
                static_cast<TISpinEdit*>(box.get())->SetValue(int(v));
            const QRect area = box->TextArea();
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()) + 1, area.width())
                << box->text().toStdString() << " at " << scale;
            EXPECT_LE(area.right(), box->Button()->x());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SpinEditFitTest,
                         ::testing::Values(FitCase{"Thousands", true, 0, 1000, 1},
                                           FitCase{"SmallStep", true, 0, 0.03f, 0.001f},
                                           FitCase{"Negative", true, -10, 40, 1},
                                           FitCase{"IntegerSigned", false, -60, 60, 1},
                                           FitCase{"IntegerLarge", false, 0, 10000, 10}),
                         [](const ::testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });

TEST(SpinEditFit, AWiderRangeWidensTheBox)
{
    TSSpinEdit s;
    s.SetMinValue(0);
    s.SetMaxValue(10);
    s.SetIncrement(0.01f);
    const int narrow = s.sizeHint().width();
    s.SetMaxValue(100000);
    EXPECT_GT(s.sizeHint().width(), narrow);
    EXPECT_EQ(s.minimumSizeHint().width(), s.sizeHint().width());
}

} // namespace
} // namespace cx
