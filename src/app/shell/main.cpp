// chlorvex: the desktop application. Each argument that names a file is
// opened as a simulation file at start-up, in order.
#include "shell/ChlorvexApp.h"
#include "settings/CXversion.h"
#include "ui/Platform.h"
#include "dialogs/UAbout.h"
#include "shell/UChlorvex.h"

#include <QIcon>

#include <cstdio>
#include <cstring>

namespace {

const char* const kUsage =
    "Usage: chlorvex [OPTION]... [FILE]...\n"
    "Compare two parameter sets of the photosynthesis and energy balance models of a plant\n"
    "canopy. Each FILE (a .cxp or .cxe simulation) is opened at start-up, in order.\n"
    "\n"
    "  --no-splash  start without the splash window\n"
    "  --help       show this help and exit\n"
    "  --version    show the program's version and exit\n"
    "  --           what follows is a file name, even when it starts with '-'\n"
    "\n"
    "The models without a window: chlorvex-cli --help\n";

} // namespace

int main(int argc, char** argv)
{
    // Help and version need no display: answer them before the toolkit
    // looks for one.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("chlorvex %s\n", qPrintable(cx::GetFileVersionText()));
            return 0;
        }
    }

    cx::TChlorvexApp app(argc, argv);
    // The themed icon once installed; the program's own copy otherwise.
    cx::InitDialogResources();
    app.setWindowIcon(QIcon::fromTheme(QStringLiteral("chlorvex"), QIcon(QStringLiteral(":/icons/chlorvex.svg"))));

    // The toolkit has taken its own options (-platform and the like) out.
    QStringList files;
    bool splash = true;
    bool optionsEnd = false;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (!optionsEnd && a == QLatin1String("--")) {
            optionsEnd = true;
        } else if (!optionsEnd && a == QLatin1String("--no-splash")) {
            splash = false;
        } else if (!optionsEnd && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            std::fprintf(stderr, "chlorvex: unknown option '%s'\n%s", qPrintable(a), kUsage);
            return 2;
        } else {
            files << a;
        }
    }

    cx::TQtPlatform platform;
    app.SetPlatform(&platform);
    cx::TFrmChlorvex window(platform);
    window.SetShowSplash(splash);
    window.Start(files);
    return app.exec();
}
