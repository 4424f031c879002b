#pragma once
// Whole-window tests of the sets' history: the window on the scripted
// platform, helpers that act on either panel's controls as a user does, and
// what a test compares before and after a step (what the controls show, the
// model objects, the bytes a save writes, the caption).

#include "AppFixture.h"
#include "FileBytes.h"
#include "controls/SpinEditBase.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMap>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include "document/EditHistory.h"

namespace cx::test {

class UndoTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
    }

public:
    // The table's edits act through these.
    using AppTest::platform;
    using AppTest::w;

    TWorkspace* Ws(int m) const { return w->Workspace(m); }
    template <typename T = QWidget>
    T* C(int m, const QString& name) const
    {
        T* c = Ws(m)->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    TSpinEditBase* Spin(int m, const QString& name) const { return C<TSpinEditBase>(m, name); }

    void ShowPageOf(int m, QWidget* c) { test::ShowPageOf(Ws(m), c); }
    // Types into a box and leaves it, as a user does.
    void Type(int m, const QString& name, const QString& text)
    {
        TSpinEditBase* s = Spin(m, name);
        ASSERT_NE(s, nullptr);
        ShowPageOf(m, s);
        if (!w->isActiveWindow()) {
            QApplication::setActiveWindow(w.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        }
        s->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(s->hasFocus()) << name.toStdString();
        s->selectAll();
        QTest::keyClicks(s, text);
        Ws(m)->ModelTree()->setFocus(Qt::MouseFocusReason);
        ASSERT_FALSE(s->hasFocus());
    }
    void Click(int m, const QString& name)
    {
        auto* b = C<QAbstractButton>(m, name);
        ASSERT_NE(b, nullptr);
        ShowPageOf(m, b);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    QAction* Action(const char* name) const { return w->findChild<QAction*>(QString::fromLatin1(name)); }
    void Trigger(const char* name)
    {
        QAction* a = Action(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }

    // What every named control of a panel shows.
    QMap<QString, QString> Shown(int m) const
    {
        QMap<QString, QString> t;
        for (QWidget* c : Ws(m)->findChildren<QWidget*>()) {
            const QString n = c->objectName();
            if (n.isEmpty())
                continue;
            if (auto* s = qobject_cast<TSpinEditBase*>(c))
                t.insert(n, s->text());
            else if (auto* b = qobject_cast<QAbstractButton*>(c); b && b->isCheckable())
                t.insert(n, b->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
            else if (auto* cb = qobject_cast<QComboBox*>(c))
                t.insert(n, cb->currentText());
        }
        return t;
    }
    // The model objects of both sets as a file holds them, as they are now.
    QByteArray ModelBytes(int m)
    {
        TSimulationDocument& d = w->Document();
        const std::vector<std::uint8_t> b = m == 1 ? SimFileBytes(d.PcDay(1), d.PcDay(2))
                                                   : SimFileBytes(d.CX_Energy(1), d.CX_Energy(2));
        return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
    }

    // Everything a step must put back.
    struct TState {
        QMap<QString, QString> shown;
        QByteArray model;
        QByteArray file;
        std::array<QString, 2> names;
        QString caption;
    };
    TState State(int m)
    {
        // As at any commit: the window takes the state the controls show.
        w->CommitEdit(m);
        TState s;
        s.file = w->Snapshot(m).bytes;
        s.model = ModelBytes(m);
        s.shown = Shown(m);
        s.names = w->Document().Companion(m).setNames;
        s.caption = w->windowTitle();
        return s;
    }
    void ExpectState(int m, const TState& want, const char* when)
    {
        // The model objects first, before anything takes the controls in.
        EXPECT_EQ(ModelBytes(m), want.model) << when;
        const QMap<QString, QString> shown = Shown(m);
        for (auto it = want.shown.cbegin(); it != want.shown.cend(); ++it) {
            // A typed "1.5" and the "1.50" the program writes are one value.
            bool a = false, b = false;
            const double x = shown.value(it.key()).toDouble(&a), y = it.value().toDouble(&b);
            if (a && b)
                EXPECT_EQ(x, y) << when << " " << it.key().toStdString();
            else
                EXPECT_EQ(shown.value(it.key()).toStdString(), it.value().toStdString()) << when << " " << it.key().toStdString();
        }
        EXPECT_EQ(w->Snapshot(m).bytes, want.file) << when;
        EXPECT_EQ(w->Document().Companion(m).setNames, want.names) << when;
        EXPECT_EQ(w->windowTitle().toStdString(), want.caption.toStdString()) << when;
    }
};


// The window on the leaf page, its graph the active one: the page whose
// curves are kept, banded and saved in the graph tests.
class LeafPageTest : public UndoTest {
protected:
    void SetUp() override
    {
        UndoTest::SetUp();
        w->PhysWorkspace()->SelectModelCode(TPhysWorkspace::M_Leaf);
        g = w->PhysWorkspace()->Graph(QStringLiteral("Gr_Pleaf"));
        ASSERT_NE(g, nullptr);
        w->SetCurrentActiveGraph(g);
    }

    TKVGraph2* g = nullptr;
};

} // namespace cx::test
