// Drawing speed of the graph control: 40 curves of 401 points scaled, laid
// out and drawn into a vector picture, as every redraw of a page does.
#include "graph/widget/KVGraph2.h"
#include "graph/PainterCanvas.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// benchmark_main owns main(), so the application object is made on first use.
void EnsureApp()
{
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_graph";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

void FillFortyCurves(cx::TGraphData& g, cx::TLineType type)
{
    g.NoCurves = 40;
    g.NoPts = 400;
    for (int cn = 1; cn <= 40; ++cn) {
        g.FLineType[cn] = type;
        for (int i = 0; i <= 400; ++i) {
            g.x[cn][i] = float(i);
            g.y[cn][i] = float(100 + cn * 5 * std::sin(i / 40.0 + cn));
        }
    }
}

void BM_DrawFortyCurvesIntoPicture(benchmark::State& state)
{
    EnsureApp();
    cx::TGraphData g;
    FillFortyCurves(g, state.range(0) ? cx::TLineType::Dashed : cx::TLineType::Solid);
    for (auto _ : state) {
        QPicture pic = cx::RenderGraphPicture(g, 390, 340, 0);
        benchmark::DoNotOptimize(pic.size());
    }
    state.SetLabel(state.range(0) ? "dashed" : "solid");
}
BENCHMARK(BM_DrawFortyCurvesIntoPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole screen path: picture recorded and painted into a raster image.
void BM_DrawGraphAndPaint(benchmark::State& state)
{
    EnsureApp();
    cx::TKVGraph2 g;
    g.resize(390, 340);
    FillFortyCurves(g, cx::TLineType::Solid);
    for (auto _ : state) {
        g.DrawGraph(0);
        QImage img = cx::PictureToImage(g.Image(), 390, 340);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_DrawGraphAndPaint)->Unit(benchmark::kMillisecond);

} // namespace
