// The catalogue against the window: every parameter and environment input
// that a page shows is shown as its catalogue entry says (caption, unit, kind
// of box, range, step, decimals), in both sets' columns of both panels, and
// every entry of the catalogue has a control.
#include "test_energy_fixture.h"
#include "test_phys_fixture.h"

#include "energy/EnergyPageTables.h"
#include "model/CXcatalog.h"
#include "phys/PhysPageTables.h"

#include <QCheckBox>
#include <QGridLayout>

#include <set>
#include <string>

namespace cx::test {
namespace {

// What a page does besides its entry's range: a range that follows another
// value, or a second set allowed further.
struct TShownAs {
    QString name; // without the set suffix
    const TCatalogEntry* entry;
    QString caption; // the caption left of the row; empty: drawn by a label of its own
    QString unit;
    bool rangeFollows = false;
    float mx2 = 0;
};

// The text of the grid cell in the control's row, column col ("" for none).
QString RowText(QWidget* control, int col)
{
    auto* grid = qobject_cast<QGridLayout*>(control->parentWidget()->layout());
    if (!grid)
        return QStringLiteral("<no grid>");
    const int i = grid->indexOf(control);
    int row = 0, c = 0, rs = 0, cs = 0;
    grid->getItemPosition(i, &row, &c, &rs, &cs);
    QLayoutItem* it = grid->itemAtPosition(row, col);
    auto* l = it ? qobject_cast<QLabel*>(it->widget()) : nullptr;
    return l ? l->text() : QString();
}

template <typename Test>
void CheckShown(Test& t, const TShownAs& s)
{
    const TCatalogEntry& e = *s.entry;
    for (int set : {1, 2}) {
        const QString name = s.name + QStringLiteral("_%1").arg(set);
        SCOPED_TRACE(name.toStdString() + " shows " + e.id);
        QWidget* c = t.ws->Control(name);
        ASSERT_NE(c, nullptr);
        if (!s.caption.isEmpty()) {
            EXPECT_EQ(RowText(c, 0), s.caption);
        }
        if (!s.caption.isEmpty() && e.type != TValueType::Flag) {
            EXPECT_EQ(RowText(c, 3), s.unit);
        }
        const double hi = set == 2 && s.mx2 > 0 ? s.mx2 : e.hi;
        switch (e.type) {
        case TValueType::Flag:
            EXPECT_NE(qobject_cast<QCheckBox*>(c), nullptr);
            break;
        case TValueType::Integer: {
            auto* i = qobject_cast<TISpinEdit*>(c);
            ASSERT_NE(i, nullptr) << "a whole-number box";
            EXPECT_EQ(i->MinValue(), int(e.lo));
            EXPECT_EQ(i->MaxValue(), int(hi));
            EXPECT_EQ(i->Increment(), int(e.step));
            break;
        }
        case TValueType::Real: {
            auto* f = qobject_cast<TSSpinEdit*>(c);
            ASSERT_NE(f, nullptr) << "a decimal box";
            EXPECT_EQ(f->Decimals(), e.Decimals());
            // A conductance is shown in the unit the options choose: its
            // limits and step by one factor.
            const double factor = double(f->Increment()) / e.step;
            if (s.rangeFollows) {
                EXPECT_GE(f->MinValue(), float(e.lo));
                EXPECT_LE(f->MaxValue(), float(e.hi));
            } else {
                EXPECT_FLOAT_EQ(f->MinValue(), float(e.lo * factor));
                EXPECT_FLOAT_EQ(f->MaxValue(), float(hi * factor));
            }
            if (std::string(e.unit) != "mol / m2.s") {
                EXPECT_FLOAT_EQ(float(factor), 1.0f);
            }
            break;
        }
        }
    }
}

QString Caption(const TCatalogEntry& e)
{
    return QString::fromUtf8(e.caption);
}

} // namespace

TEST_F(PhysTest, EveryControlShowsItsCatalogueEntry)
{
    std::set<std::string> shown;
    for (const TPhysPageTable& t : PhysPageTables())
        for (const TPhysRow& r : t.rows) {
            const TCatalogEntry* e = FindEntry(r.entry);
            ASSERT_NE(e, nullptr) << r.name;
            EXPECT_EQ(e->model, TModel::Photosynthesis);
            shown.insert(e->id);
            CheckShown(*this, {QString::fromLatin1(r.name), e, Caption(*e), QString::fromUtf8(e->unit),
                               std::string(r.entry) == "fC_mx"});
        }
    for (const TCatalogEntry& e : Catalogue())
        if (e.model == TModel::Photosynthesis) {
            EXPECT_TRUE(shown.count(e.id)) << e.id << " has no control";
        }
}

TEST_F(EnergyTest, EveryControlShowsItsCatalogueEntry)
{
    std::set<std::string> shown;
    for (const TEnergyPageTable& t : EnergyPageTables())
        for (const TEnergyRow& r : t.rows) {
            const TCatalogEntry* e = FindEntry(r.entry);
            ASSERT_NE(e, nullptr) << r.name;
            EXPECT_EQ(e->model, TModel::Energy);
            shown.insert(e->id);
            QString caption = Caption(*e), unit = QString::fromUtf8(e->unit);
            if (r.unitInCaption) {
                caption += QStringLiteral(", ") + unit;
                unit.clear();
            }
            if (e->type == TValueType::Flag)
                caption = QStringLiteral("Implement");
            if (r.conductance != TEnergyConductance::None)
                caption.clear();
            CheckShown(*this, {QString::fromLatin1(r.name), e, caption, unit, false, r.mx2});
        }
    // The humidity inputs, moved by the transfers themselves; the vapour
    // pressure allowed up to saturation at the air temperature.
    const struct {
        const char* name;
        const char* entry;
        bool follows;
    } humidity[] = {{"SSE_E_s_vp", "inst.ev_a", true},
                    {"ISE_E_s_rh", "inst.RH", false},
                    {"SSE_E_d_vp", "daily.ev_a", true},
                    {"ISE_E_d_rh", "daily.RH_day", false}};
    for (const auto& h : humidity) {
        const TCatalogEntry* e = FindEntry(h.entry);
        ASSERT_NE(e, nullptr) << h.entry;
        shown.insert(e->id);
        CheckShown(*this, {QString::fromLatin1(h.name), e, {}, {}, h.follows});
    }
    for (const TCatalogEntry& e : Catalogue())
        if (e.model == TModel::Energy) {
            EXPECT_TRUE(shown.count(e.id)) << e.id << " has no control";
        }
}

} // namespace cx::test
