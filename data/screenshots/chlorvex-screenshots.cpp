// chlorvex-screenshots OUTDIR: the real main window, built offscreen, grabbed
// to PNG for the software-centre listing. A 1920 x 1080 screen is configured
// so that the window opens at its designed size, and every file, option and
// default lives in a scratch home folder, so the pictures do not depend on the
// person who builds them.
//
// Each picture opens a simulation whose Set 2 differs from Set 1 in one
// quantity that a reader of the graph recognises:
//   photosynthesis: a sparse canopy (leaf area index 2.5 instead of 5);
//   energy: stomata half closed (leaf conductance halved), so that the canopy
//   transpires less and runs warmer.

#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "shell/ChlorvexApp.h"
#include "energy/EnergyWorkspace.h"
#include "phys/PhysWorkspace.h"
#include "ScriptedPlatform.h"
#include "settings/SimFile.h"
#include "shell/UChlorvex.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

struct TShot {
    const char* file;      // PNG written into OUTDIR
    const char* sim;       // simulation opened at start-up, in the scratch folder
    int model;             // 1 photosynthesis, 2 energy
    int modelPage;         // page code of the model tree
};

bool Grab(cx::TScriptedPlatform& platform, const QString& store, const QString& sim, const TShot& shot,
          const QString& outDir)
{
    cx::TFrmChlorvex window(platform, store, /*skipSplashWait=*/true);
    window.Start({sim});
    window.SwitchModel(shot.model);
    cx::TWorkspace* ws = shot.model == 1 ? static_cast<cx::TWorkspace*>(window.PhysWorkspace())
                                         : static_cast<cx::TWorkspace*>(window.EnergyWorkspace());
    if (!ws->SelectModelCode(shot.modelPage)) {
        std::fprintf(stderr, "chlorvex-screenshots: no model page %d\n", shot.modelPage);
        return false;
    }
    QCoreApplication::processEvents();
    const QString path = QDir(outDir).filePath(QString::fromLatin1(shot.file));
    if (!window.grab().save(path, "PNG")) {
        std::fprintf(stderr, "chlorvex-screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    // Nothing was changed by hand: closing asks nothing and saves the options
    // into the scratch store only.
    window.close();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: chlorvex-screenshots OUTDIR\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);

    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral(".local/share")).toLocal8Bit());
    QDir(home.path()).mkpath(QStringLiteral("Documents"));

    const QString screens = home.filePath(QStringLiteral("screens.json"));
    {
        QFile f(screens);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(R"({"screens": [{"name": "shot", "x": 0, "y": 0, "width": 1920, "height": 1080,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toLocal8Bit());
    QLocale::setDefault(QLocale::c());

    cx::TChlorvexApp app(argc, argv);
    cx::TScriptedPlatform platform;
    app.SetPlatform(&platform);

    const QString sims = home.filePath(QStringLiteral("Documents"));
    {
        cx::TPcDay dense, sparse;
        sparse.SetLAI(2.5f);
        cx::WriteSimSets(QDir(sims).filePath(QStringLiteral("canopy-density.cxp")), dense, sparse);

        cx::TCX_Energy open, closed;
        cx::TCX_E_params p = closed.GetParams();
        p.glv *= 0.5f;
        closed.SetParams(p);
        cx::WriteSimSets(QDir(sims).filePath(QStringLiteral("stomatal-closure.cxe")), open, closed);
    }

    const TShot shots[] = {
        {"photosynthesis.png", "canopy-density.cxp", 1, cx::TPhysWorkspace::M_PcDay},
        {"energy.png", "stomatal-closure.cxe", 2, cx::TEnergyWorkspace::M_DailyTemp},
    };
    const QString store = home.filePath(QStringLiteral("Chlorvex.conf"));
    bool ok = true;
    for (const TShot& s : shots)
        ok = Grab(platform, store, QDir(sims).filePath(QString::fromLatin1(s.sim)), s, outDir) && ok;

    // Any message, question or dialog means the window did not show what it should.
    for (const cx::TPrompt& p : platform.prompts) {
        std::fprintf(stderr, "chlorvex-screenshots: unexpected prompt: %s\n", qPrintable(p.text));
        ok = false;
    }
    return ok ? 0 : 1;
}
