// The ranges of the parameter controls against the models: every control of
// both panels at either end of its range, the others at their defaults, and
// every graph page of its panel drawn. Each page draws, or the message names
// the parameter at fault; a bare arithmetic error never reaches the user. A
// drawing that fails leaves no curves behind and the trees as they were.
#include "test_energy_fixture.h"
#include "test_phys_fixture.h"

#include "energy/EnergyPageTables.h"
#include "model/MathError.h"
#include "phys/PhysPageTables.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace cx::test {
namespace {

struct TLimitControl {
    QString name;  // with its set suffix
    QString label; // the caption that a message must name
    std::function<void()> before, after; // e.g. the humidity prescription it needs
};

QList<int> Codes(QTreeWidget* tree)
{
    QList<int> codes;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        codes << (*it)->data(0, TWorkspace::RoleCode).toInt();
    return codes;
}

// Whether exactly the current node of the tree is bold.
bool BoldIsCurrent(QTreeWidget* tree)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->font(0).bold() != (*it == tree->currentItem()))
            return false;
    return true;
}

template <typename Base>
class RangeAudit : public Base {
public:
    // The text of a control's lower or upper limit.
    QString Limit(const QString& name, bool upper)
    {
        if (auto* i = qobject_cast<TISpinEdit*>(this->ws->Control(name)))
            return QString::number(upper ? i->MaxValue() : i->MinValue());
        auto* s = this->template C<TSSpinEdit>(name);
        return s->FormatValue(upper ? s->MaxValue() : s->MinValue());
    }

    // variants: settings of the model pages (the swept variable), each of
    // which is drawn on every model page.
    void Audit(const QList<TLimitControl>& controls, const QList<std::function<void()>>& variants = {[] {}})
    {
        TWorkspace* ws = this->ws;
        const QList<int> params = Codes(ws->ParamsTree());
        const QList<int> models = Codes(ws->ModelTree());
        const QStringList bare = {QString::fromLatin1(kMsgDivByZero), QString::fromLatin1(kMsgInvalid),
                                  QString::fromLatin1(kMsgOverflow)};
        for (const TLimitControl& c : controls) {
            for (bool upper : {false, true}) {
                SCOPED_TRACE((c.name + (upper ? " at its maximum" : " at its minimum")).toStdString());
                if (c.before)
                    c.before();
                const QString original = this->Spin(c.name)->text();
                this->Type(c.name, Limit(c.name, upper));
                auto pages = [&](QTreeWidget* tree, const QList<int>& codes, bool model) {
                    for (int code : codes) {
                        this->platform.Clear();
                        model ? ws->SelectModelCode(code) : ws->SelectParamsCode(code);
                        EXPECT_EQ(model ? ws->SelectedModelCode() : ws->SelectedParamsCode(), code);
                        EXPECT_TRUE(BoldIsCurrent(tree)) << code;
                        const QStringList errors = this->platform.Texts(TPrompt::Error);
                        for (const QString& e : errors) {
                            EXPECT_FALSE(bare.contains(e)) << code << ": " << e.toStdString();
                            EXPECT_TRUE(e.contains(c.label)) << code << ": " << e.toStdString();
                        }
                        if (!errors.isEmpty()) {
                            QWidget* page = model ? ws->ModelPage(code) : ws->ParamsPage(code);
                            for (TKVGraph2* g : page->findChildren<TKVGraph2*>())
                                EXPECT_EQ(g->NoCurves, 0) << code << " " << g->objectName().toStdString();
                        }
                    }
                };
                for (const auto& variant : variants) {
                    variant();
                    pages(ws->ModelTree(), models, true);
                }
                pages(ws->ParamsTree(), params, false);
                // The box is typed back as it was typed, its preparation repeated.
                if (c.before)
                    c.before();
                this->Type(c.name, original);
                if (c.after)
                    c.after();
                this->platform.Clear();
            }
        }
    }
};

class PhysRangeAudit : public RangeAudit<PhysTest> {};
class EnergyRangeAudit : public RangeAudit<EnergyTest> {};

// Set 1's control of every row; Set 2's controls have the same limits and
// code paths.
TEST_F(PhysRangeAudit, EveryControlAtEitherLimitDrawsOrNamesTheParameter)
{
    QList<TLimitControl> controls;
    for (const TPhysPageTable& t : PhysPageTables())
        for (const TPhysRow& r : t.rows)
            controls << TLimitControl{QString::fromLatin1(r.name) + "_1", QString::fromUtf8(r.label), {}, {}};
    Plot(true, true);
    Audit(controls);
}

// Set 1's control of every row, and Set 2's where its range differs; the
// humidity inputs with the prescription that enables them, and the day.
TEST_F(EnergyRangeAudit, EveryControlAtEitherLimitDrawsOrNamesTheParameter)
{
    QList<TLimitControl> controls;
    for (const TEnergyPageTable& t : EnergyPageTables())
        for (const TEnergyRow& r : t.rows) {
            if (r.kind == TEnergyCtl::Flag)
                continue;
            // The conductances are captioned by their own labels.
            QString label = QString::fromUtf8(r.label);
            if (r.scale == 0)
                label = TEnergyWorkspace::ConductanceCaption(QByteArray(r.name) == "SSE_glv" ? 0
                                                             : QByteArray(r.name) == "SSE_ga0" ? 1 : 2, true)
                            .section(QLatin1Char(','), 0, 0);
            controls << TLimitControl{QString::fromLatin1(r.name) + "_1", label, {}, {}};
            if (r.mx2 > 0)
                controls << TLimitControl{QString::fromLatin1(r.name) + "_2", label, {}, {}};
        }
    auto prescribeVp = [this] { SetChecked("ChB_Prescribe_vp", true); };
    auto prescribeRh = [this] { SetChecked("ChB_Prescribe_RH", true); };
    controls << TLimitControl{"SSE_E_s_vp_1", "Vapour pressure", prescribeVp, prescribeRh}
             << TLimitControl{"SSE_E_d_vp_1", "Vapour pressure", prescribeVp, prescribeRh}
             << TLimitControl{"ISE_E_s_rh_1", "Relative humidity", prescribeRh, {}}
             << TLimitControl{"ISE_E_d_rh_1", "Relative humidity", prescribeRh, {}}
             << TLimitControl{"ISE_E_dy_1", "Day", {}, {}};
    const char* const sweepButtons[] = {"RB_E_model_Js", "RB_E_model_Ta", "RB_E_model_u",
                                        "RB_E_model_vp", "RB_E_model_rh", "RB_E_model_c"};
    QList<std::function<void()>> sweeps;
    for (const char* b : sweepButtons)
        sweeps << [this, b] { C<QAbstractButton>(QString::fromLatin1(b))->setChecked(true); };
    // The swept variable's boxes are disabled; as a user would, another
    // sweep is chosen before such a box is typed into.
    for (TLimitControl& c : controls)
        c.before = [this, name = c.name, before = c.before, sweepButtons] {
            if (before)
                before();
            this->ShowPageOf(this->Spin(name));
            for (const char* b : sweepButtons) {
                if (this->Spin(name)->isEnabled())
                    break;
                C<QAbstractButton>(QString::fromLatin1(b))->setChecked(true);
            }
        };
    Plot(true, true);
    Audit(controls, sweeps);
}

// A drawing that fails clears its graph (no curves, no data to copy, an
// empty picture) and leaves the model tree's current and bold node alone.
TEST_F(EnergyTest, FailedDrawingClearsTheGraphAndKeepsTheTree)
{
    Plot(true, true);
    Model(TEnergyWorkspace::M_InstTransp);
    TKVGraph2& g = G("Gr_E_s");
    ASSERT_GT(g.NoCurves, 0);
    ws->SetModelPageDraw(TEnergyWorkspace::M_InstTemp, [] { throw EMathError(kMsgDivByZero); });
    platform.Clear();
    Model(TEnergyWorkspace::M_InstTemp);
    EXPECT_EQ(platform.Texts(TPrompt::Error), QStringList({QString::fromLatin1(kMsgDivByZero)}));
    EXPECT_EQ(ws->SelectedModelCode(), TEnergyWorkspace::M_InstTemp);
    EXPECT_TRUE(BoldIsCurrent(ws->ModelTree()));
    EXPECT_EQ(g.NoCurves, 0);
    EXPECT_FALSE(g.ShowKey);
    for (int i = 0; i <= g.NoPts; ++i)
        ASSERT_EQ(g.y[1][i], 0.0f) << i;

    // "Copy data" gives nothing, not the previous sweep or the demonstration data.
    QApplication::clipboard()->setText(QStringLiteral("older"));
    emit g.MouseDown(&g, Qt::RightButton, {}, 5, 5);
    w->findChild<QAction*>("mnu_copy_data")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QString());

    // A later page that draws shows curves again.
    Model(TEnergyWorkspace::M_InstTransp);
    EXPECT_GT(g.NoCurves, 0);
}

} // namespace
} // namespace cx::test
