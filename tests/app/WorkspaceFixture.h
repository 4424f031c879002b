#pragma once
// Whole-window tests of a model panel: the window started on the scripted
// platform with that panel shown, and helpers that act on its controls by
// objectName as a user would (type and leave a box, click a button, pick a
// page).

#include "AppFixture.h"
#include "controls/ISpinEdit.h"
#include "controls/SSpinEdit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <type_traits>

namespace cx::test {

template <typename W>
class TWorkspaceTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        if constexpr (std::is_same_v<W, TEnergyWorkspace>) {
            ws = w->EnergyWorkspace();
            w->SwitchModel(2);
        } else {
            ws = w->PhysWorkspace();
        }
    }

public:
    template <typename T = QWidget>
    T* C(const QString& name) const
    {
        T* c = qobject_cast<T*>(ws->Control(name));
        if (!c)
            c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    TSpinEditBase* Spin(const QString& name) const { return C<TSpinEditBase>(name); }
    QString Text(const QString& name) const
    {
        if (auto* l = qobject_cast<QLabel*>(ws->Control(name)))
            return l->text();
        return Spin(name)->text();
    }
    double Value(const QString& name) const
    {
        if (auto* i = qobject_cast<TISpinEdit*>(ws->Control(name)))
            return i->Value();
        return C<TSSpinEdit>(name)->Value();
    }
    // Types text into a box and leaves it, as a user does: shows the box's
    // page, gives the box the focus (which selects its text), types the
    // keys and moves the focus to the model tree.
    void Type(const QString& name, const QString& text)
    {
        TSpinEditBase* s = Spin(name);
        ASSERT_NE(s, nullptr);
        ShowPageOf(s);
        if (!w->isActiveWindow()) {
            QApplication::setActiveWindow(w.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        }
        s->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(s->hasFocus()) << name.toStdString() << " cannot take the focus" << " enabled " << s->isEnabled() << " visible " << s->isVisible();
        s->selectAll();
        if (text.isEmpty())
            QTest::keyClick(s, Qt::Key_Delete);
        else
            QTest::keyClicks(s, text);
        ws->ModelTree()->setFocus(Qt::MouseFocusReason);
        ASSERT_FALSE(s->hasFocus());
    }
    // Selects the tree node whose page holds the control, unless that page shows.
    void ShowPageOf(QWidget* c) { test::ShowPageOf(ws, c); }
    void Click(const QString& name) { C<QAbstractButton>(name)->click(); }
    void SetChecked(const QString& name, bool on)
    {
        auto* b = C<QAbstractButton>(name);
        if (b->isChecked() != on)
            b->click();
    }
    void Plot(bool set1, bool set2)
    {
        SetChecked(QStringLiteral("ChB_Set_1"), set1);
        SetChecked(QStringLiteral("ChB_Set_2"), set2);
    }
    TKVGraph2& G(const QString& name) const { return *C<TKVGraph2>(name); }
    void Model(int code) { ws->SelectModelCode(code); }
    void Params(int code) { ws->SelectParamsCode(code); }

    W* ws = nullptr;
};

} // namespace cx::test
