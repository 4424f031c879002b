#pragma once
// Whole-window tests: a main window on the scripted platform, its options
// store and HOME in a fresh temporary folder (so the documents folder and the
// per-user default folder are the test's own), started without the splash wait.

#include "model/CXenergy.h"
#include "settings/CXfolders.h"
#include "model/CXphys.h"
#include "settings/CXstore.h"
#include "energy/EnergyWorkspace.h"
#include "workspace/OptionsAndGraph.h"
#include "phys/PhysWorkspace.h"
#include "ScriptedPlatform.h"
#include "settings/SimFile.h"
#include "shell/UChlorvex.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtEndian>
#include <QCoreApplication>
#include <QFocusEvent>
#include <gtest/gtest.h>

#include <memory>

namespace cx::test {

// Selects the workspace's tree node whose page holds the control, unless
// that page shows, as a user would before typing into it.
inline void ShowPageOf(TWorkspace* ws, QWidget* c)
{
    if (c->isVisible())
        return;
    for (QTreeWidget* tree : {ws->ParamsTree(), ws->ModelTree()}) {
        const bool params = tree == ws->ParamsTree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const int code = (*it)->data(0, TWorkspace::RoleCode).toInt();
            QWidget* page = params ? ws->ParamsPage(code) : ws->ModelPage(code);
            if (page && page->isAncestorOf(c)) {
                if (params)
                    ws->SelectParamsCode(code);
                else
                    ws->SelectModelCode(code);
                return;
            }
        }
    }
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_savedHome = qgetenv("HOME");
        qputenv("HOME", m_tmp.path().toLocal8Bit());
        QDir(m_tmp.path()).mkpath(QStringLiteral("Documents"));
        QDir(m_tmp.path()).mkpath(QStringLiteral("sims"));
    }
    void TearDown() override
    {
        w.reset();
        qputenv("HOME", m_savedHome);
    }

    QString StorePath() const { return m_tmp.filePath(QStringLiteral("config/Chlorvex.conf")); }
    QString Path(const QString& rel) const { return m_tmp.filePath(rel); }
    QString Sims(const QString& name) const { return m_tmp.filePath(QStringLiteral("sims/") + name); }

    // Creates and starts the window (create, show with the given files, splash, after-show).
    TFrmChlorvex& Start(const QStringList& files = {}, bool skipSplashWait = true)
    {
        w.reset();
        w = std::make_unique<TFrmChlorvex>(platform, StorePath(), skipSplashWait);
        w->Start(files);
        return *w;
    }
    // Closes the window as the user would (close query, options written) and destroys it.
    bool CloseWindow()
    {
        const bool closed = w->close();
        if (closed)
            w.reset();
        return closed;
    }
    // Writes options into the store before a start.
    template <typename F>
    void PrepareStore(F change)
    {
        TCXstore store(StorePath());
        TCXoptions o;
        o.Open(store, kOptionsKey);
        change(o);
        o.Save(store, kOptionsKey);
    }
    TCXoptions StoredOptions()
    {
        TCXstore store(StorePath());
        TCXoptions o;
        o.Open(store, kOptionsKey);
        return o;
    }

    // Simulation files made by the writer.
    QString WritePhys(const QString& name, float lai = 5.0f)
    {
        TPcDay s1, s2;
        s1.SetLAI(lai);
        WriteSimSets(Sims(name), s1, s2);
        return Sims(name);
    }
    QString WriteEnergy(const QString& name)
    {
        TCX_Energy e1, e2;
        WriteSimSets(Sims(name), e1, e2);
        return Sims(name);
    }
    // A header with its own identification line, model number and build.
    QString WriteHeader(const QString& name, const QByteArray& ident, qint32 model, qint32 build,
                        int trailingBytes = 400)
    {
        QByteArray b;
        auto i32 = [&b](qint32 v) {
            char c[4];
            qToLittleEndian(v, c);
            b.append(c, 4);
        };
        const QByteArray text = ident + "\r\n";
        i32(text.size());
        i32(1);
        b += text;
        i32(model);
        for (qint32 v : {4, 1, 4, build})
            i32(v);
        b += QByteArray(trailingBytes, '\0');
        QFile f(Sims(name));
        f.open(QIODevice::WriteOnly);
        f.write(b);
        return Sims(name);
    }
    // The first bytes of a sound file: a read error part-way through Set 1.
    QString WriteTruncated(const QString& name)
    {
        const QString p = WritePhys(name);
        QFile f(p);
        f.resize(200);
        return p;
    }

    void Edit() { w->SetChanged(true); }
    // A box set to v and left, as a user's edit ends: the value goes into
    // the set.
    template <typename S, typename V>
    static void SetAndLeave(S* box, V v)
    {
        box->SetValue(v);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
    }

    TScriptedPlatform platform;
    std::unique_ptr<TFrmChlorvex> w;

private:
    QTemporaryDir m_tmp;
    QByteArray m_savedHome;
};

} // namespace cx::test
