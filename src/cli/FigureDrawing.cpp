#include "cli/FigureDrawing.h"

#ifdef CHLORVEX_CLI_DRAWS

#include "settings/CXoptions.h"

#include <QGuiApplication>

namespace cli {

void EnsureDrawingApplication()
{
    if (QCoreApplication::instance())
        return;
    // The command line never shows a window: the offscreen platform gives
    // fonts and painting without a display. The application lives until the
    // process ends.
    static int argc = 3;
    static char name[] = "chlorvex-cli";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    new QGuiApplication(argc, argv);
}

std::optional<cx::TFigureFormat> FigureFormat(const std::string& name)
{
    if (name == "svg")
        return cx::TFigureFormat::Svg;
    if (name == "png")
        return cx::TFigureFormat::Png;
    if (name == "pdf")
        return cx::TFigureFormat::Pdf;
    return std::nullopt;
}

QByteArray DrawFigureBytes(const cx::TFigure& f, const cx::TFigureOutput& out)
{
    EnsureDrawingApplication();
    const cx::TCXoptions defaults;
    return cx::DrawFigure(f, defaults, out);
}

} // namespace cli

#endif
