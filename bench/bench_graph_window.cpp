// Speed of a page's graph in a window of its own at 1600 x 1000: opening it
// (copy of the page's graph, layout, drawing, painting), following the page
// when it redraws, the crosshair read-out as the mouse moves, and the command
// line drawing a page's figure to a file as a whole process.
#include "figures/Figure.h"
#include "graph/widget/GraphWindow.h"
#include "graph/widget/KVGraph2.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/CXoptions.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

void EnsureApp()
{
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_graph_window";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// A page's graph as the window shows it: the default sets' figure of a page
// (both sets plotted) on a graph of the page's size.
struct TPageGraph {
    cx::TPcDay phys[2];
    cx::TCX_Energy energy[2];
    cx::TCXoptions options;
    cx::TKVGraph2 graph;

    explicit TPageGraph(const QString& page)
    {
        graph.resize(390, 340);
        Show(page, {});
    }
    void Show(const QString& page, const QString& state)
    {
        cx::TFigureInputs in;
        in.phys[0] = &phys[0];
        in.phys[1] = &phys[1];
        in.energy[0] = &energy[0];
        in.energy[1] = &energy[1];
        in.options = &options;
        const cx::TFigurePage* p = cx::FindFigurePage(page);
        graph.ShowFigure(cx::ComputeFigure(in, *cx::PageStateFromText(p->info, state)));
    }
};

const char* const kPages[] = {"leaf", "daily-carbon", "energy-inst", "energy-daily"};

void BM_GraphWindowOpen(benchmark::State& state)
{
    EnsureApp();
    TPageGraph page(QString::fromLatin1(kPages[state.range(0)]));
    for (auto _ : state) {
        auto w = std::make_unique<cx::TGraphWindow>(&page.graph);
        w->resize(1600, 1000);
        w->show();
        const QPixmap shot = w->grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
    state.SetLabel(kPages[state.range(0)]);
}
BENCHMARK(BM_GraphWindowOpen)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The page redraws (a parameter changed): the window takes the new graph,
// draws it at its size and paints.
void BM_GraphWindowFollowsPage(benchmark::State& state)
{
    EnsureApp();
    TPageGraph page(QString::fromLatin1(kPages[state.range(0)]));
    cx::TGraphWindow w(&page.graph);
    w.resize(1600, 1000);
    w.show();
    for (auto _ : state) {
        page.graph.DrawGraph(0); // emits Drawn: the window follows
        const QPixmap shot = w.grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
    state.SetLabel(kPages[state.range(0)]);
}
BENCHMARK(BM_GraphWindowFollowsPage)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// One mouse move over the plot: the read-out of every curve at the mouse's x
// and the label's text.
void BM_CrosshairMove(benchmark::State& state)
{
    EnsureApp();
    TPageGraph page(QStringLiteral("energy-daily"));
    cx::TGraphWindow w(&page.graph);
    w.resize(1600, 1000);
    w.show();
    cx::TKVGraph2* g = w.Graph();
    const cx::TPixRect r = g->GraphRect;
    int px = r.Left;
    for (auto _ : state) {
        px = px >= r.Right ? r.Left : px + 7;
        const QPointF p(px, (r.Top + r.Bottom) / 2);
        QMouseEvent move(QEvent::MouseMove, p, g->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(g, &move);
        QApplication::processEvents(); // the label repaints
        benchmark::DoNotOptimize(w.Crosshair().size());
    }
    state.counters["curves"] = double(w.Crosshair().size());
}
BENCHMARK(BM_CrosshairMove)->Unit(benchmark::kMicrosecond);

// chlorvex-cli plot of a page as a whole process: start, read the
// simulation, compute the figure, draw it, write the file.
void BM_CliPlotWholeProcess(benchmark::State& state)
{
    EnsureApp();
    const char* page = kPages[state.range(0)];
    const bool energy = QByteArray(page).startsWith("energy");
    QTemporaryDir dir;
    const QString sim = dir.filePath(energy ? "e.cxe" : "p.cxp");
    const QString cli = QStringLiteral(CHLORVEX_CLI_PATH);
    if (QProcess::execute(cli, {QStringLiteral("new"), energy ? QStringLiteral("energy") : QStringLiteral("photosynthesis"),
                                QStringLiteral("-o"), sim})
        != 0) {
        state.SkipWithError("chlorvex-cli new failed");
        return;
    }
    const QString format = state.range(1) == 0 ? QStringLiteral("svg") : state.range(1) == 1 ? QStringLiteral("pdf")
                                                                                              : QStringLiteral("png");
    const QString out = dir.filePath(QStringLiteral("out.") + format);
    for (auto _ : state) {
        const int rc = QProcess::execute(
            cli, {QStringLiteral("plot"), sim, QStringLiteral("--page"), QString::fromLatin1(page), QStringLiteral("-o"), out});
        if (rc != 0) {
            state.SkipWithError("chlorvex-cli plot failed");
            return;
        }
    }
    state.SetLabel(std::string(page) + " " + format.toStdString());
}
BENCHMARK(BM_CliPlotWholeProcess)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
