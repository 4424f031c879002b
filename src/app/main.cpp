// chlorvex: the desktop application. Each argument that names an existing
// file is opened as a simulation file at start-up, in order.
#include "ChlorvexApp.h"
#include "Platform.h"
#include "UChlorvex.h"

#include <QIcon>

int main(int argc, char** argv)
{
    cx::TChlorvexApp app(argc, argv);
    app.setWindowIcon(QIcon::fromTheme(QStringLiteral("chlorvex")));
    cx::TQtPlatform platform;
    app.SetPlatform(&platform);

    QStringList files = QCoreApplication::arguments();
    files.removeFirst();

    cx::TFrmChlorvex window(platform);
    window.Start(files);
    return app.exec();
}
