// Demonstration of the graph control: a few configurations side by side for
// trying it by hand. Given an output folder, writes each configuration as
// PNG and SVG there and exits.

#include "model/CXnumeric.h"
#include "graph/widget/KVGraph2.h"
#include "graph/PainterCanvas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QMenu>
#include <QTextStream>
#include <cmath>
#include <functional>
#include <vector>

using namespace cx;

namespace {

// name is the file stem in output mode and otherwise only identifies the setup.
struct Config {
    QString name;
    std::function<void(TKVGraph2&)> setup;
};

// Six curves as a page with two parameter sets draws them: three variables,
// set 1 solid and in the key, set 2 dashed.
void TwoSets(TKVGraph2& g)
{
    g.SetTitle(QStringLiteral("Leaf photosynthesis"));
    g.SetXLegend(QStringLiteral("PPF, µmol m-2 s-1"));
    g.SetYLegend(QStringLiteral("Rate, µmol m-2 s-1"));
    g.SetXZeroOrigin(true);
    g.SetYZeroOrigin(true);
    // The number of curves is set before the loop, which writes curves 1 to 6.
    g.SetNoCurves(6);
    const char* keys[] = {"Gross", "Net", "Respiration"};
    QStringList key;
    for (int k = 0; k < 3; ++k)
        key << QString::fromLatin1(keys[k]);
    for (int set = 0; set < 2; ++set)
        for (int k = 0; k < 3; ++k) {
            const int cn = set * 3 + k + 1;
            // Curves 4 to 6 take the colours of curves 1 to 3, so each variable keeps one colour
            // in both sets. For set 0 this call leaves the colour unchanged.
            g.SetLineColor(cn, g.GetLineColor(k + 1));
            // Only set 1 is in the key, so the three key names stand for all six curves.
            g.SetIncludeInKey(cn, set == 0);
            g.SetLineType(cn, set == 0 ? TLineType::Solid : TLineType::Dashed);
            // The maximum rate is 30 for set 1 and 22 for set 2.
            const float pmx = set == 0 ? 30.f : 22.f;
            for (int i = 0; i <= g.NoPts; ++i) {
                // PPF runs from 0 to 2000 in steps of 2000 / NoPts.
                const float ppf = 2000.f * i / g.NoPts;
                const float pg = NonRectHyperbola(ppf, 0.05f, pmx, 0.9f);
                const float rd = 1.5f;
                g.x[cn][i] = ppf;
                // Net is gross minus a fixed respiration of 1.5, and respiration itself is
                // constant.
                g.y[cn][i] = k == 0 ? pg : (k == 1 ? pg - rd : rd);
            }
        }
    g.SetKeyText(key);
}

std::vector<Config> Configs()
{
    return {
        {QStringLiteral("keyed"),
         [](TKVGraph2& g) {
             g.SetTitle(QStringLiteral("Demonstration curves"));
             g.SetKeyText({QStringLiteral("Curve 1"), QStringLiteral("Curve 2"), QStringLiteral("Curve 3"),
                           QStringLiteral("Curve 4")});
         }},
        {QStringLiteral("dashed"), TwoSets},
        {QStringLiteral("date"),
         [](TKVGraph2& g) {
             g.SetTitle(QStringLiteral("Potential solar radiation"));
             g.SetDateGraph(true);
             g.SetShowYear(false);
             g.SetShowKey(false);
             g.SetYZeroOrigin(true);
             g.SetYRangeMn(1);
             // NoPts is set before the loop because the loop reads it.
             g.SetNoPts(100);
             g.SetNoCurves(1);
             g.SetYLegend(QStringLiteral("MJ m-2 d-1"));
             const double d0 = EncodeDate(2023, 1, 1);
             for (int i = 0; i <= g.NoPts; ++i) {
                 // With 100 steps, the day offsets are round(3.64 × i), running from 0 to 364
                 // across 2023.
                 const double d = d0 + std::round(364.0 * i / g.NoPts);
                 g.x[1][i] = float(d);
                 // The curve is lowest (6) at ten days before the start of the year and highest
                 // (34) half a year later.
                 g.y[1][i] = float(20 - 14 * std::cos(2 * M_PI * (d - d0 + 10) / 365));
             }
         }},
        {QStringLiteral("negative"),
         [](TKVGraph2& g) {
             g.SetTitle(QStringLiteral("Net balance"));
             g.SetXLegend(QStringLiteral("Temperature, °C"));
             g.SetYLegend(QStringLiteral("Net flux, W m-2"));
             g.SetNoCurves(2);
             g.SetKeyText({QStringLiteral("Sensible"), QStringLiteral("Latent")});
             g.SetLineType(2, TLineType::Dashed);
             for (int cn = 1; cn <= 2; ++cn)
                 for (int i = 0; i <= g.NoPts; ++i) {
                     // t runs from −10 to 40 °C.
                     const float t = -10.f + 50.f * i / g.NoPts;
                     g.x[cn][i] = t;
                     // Curve 1 crosses zero at 12 °C, so both curves take positive and negative
                     // values.
                     g.y[cn][i] = cn == 1 ? 8.f * (t - 12.f) : -150.f * std::sin(t / 15.f);
                 }
             g.SetXZeroOrigin(true);
         }},
        {QStringLiteral("vertical_legend"),
         [](TKVGraph2& g) {
             g.SetTitle(QString());
             g.SetShowKey(false);
             g.SetNoCurves(1);
             g.SetYLegend(QStringLiteral("Vapour pressure, kPa"));
             g.SetXLegend(QStringLiteral("Temperature, °C"));
             g.SetXZeroOrigin(true);
             g.SetYZeroOrigin(true);
             g.SetXRangeMn(3);
             g.SetNoPts(400);
             for (int i = 0; i <= g.NoPts; ++i) {
                 const float t = 40.f * i / g.NoPts;
                 g.x[1][i] = t;
                 // The values run from 0.6108 kPa at 0 °C to about 7.38 kPa at 40 °C.
                 g.y[1][i] = float(0.6108 * std::exp(17.27 * t / (t + 237.3)));
             }
         }},
        {QStringLiteral("horizontal_legend"),
         [](TKVGraph2& g) {
             g.SetTitle(QStringLiteral("Horizontal y legend"));
             g.SetYLegendDrn(TFontDrn::horizontal);
             g.SetYLegend(QStringLiteral("Pg"));
             g.SetNoCurves(3);
             g.SetKeyText({QStringLiteral("Low"), QStringLiteral("Mid"), QStringLiteral("High")});
             g.SetDefaultData();
         }},
    };
}

} // namespace

int main(int argc, char** argv)
{
    // Writing files needs no display.
    if (argc > 1 && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto configs = Configs();

    // With a folder argument, each configuration is written as files and the program exits without
    // showing a window.
    if (argc > 1) {
        const QDir dir(QString::fromLocal8Bit(argv[1]));
        QDir().mkpath(dir.path());
        for (const auto& c : configs) {
            TKVGraph2 g;
            // The graph is sized before setup and drawing, so every file has the same size.
            g.resize(390, 340);
            c.setup(g);
            g.DrawGraph(0);
            // At the default ratio of 1, the PNG is 390 × 340 pixels.
            PictureToImage(g.Image(), g.width(), g.height()).save(dir.filePath(c.name + QStringLiteral(".png")));
            QFile f(dir.filePath(c.name + QStringLiteral(".svg")));
            if (f.open(QIODevice::WriteOnly))
                f.write(PictureToSvg(g.Image(), g.width(), g.height(), g.Title));
        }
        return 0;
    }

    QWidget w;
    w.setWindowTitle(QStringLiteral("Graph control demonstration"));
    auto* grid = new QGridLayout(&w);
    QMenu menu;
    // Holds the graph clicked last. It is null until the first click, so the menu actions do
    // nothing before then.
    TKVGraph2* current = nullptr;
    menu.addAction(QStringLiteral("Copy graph"), [&] { if (current) current->DrawGraph(1); });
    menu.addAction(QStringLiteral("Copy data"), [&] { if (current) current->CopyDataToClipboard(); });
    int k = 0;
    for (const auto& c : configs) {
        // The window owns the graphs and deletes them with itself.
        auto* g = new TKVGraph2(&w);
        g->setMinimumSize(390, 340);
        c.setup(*g);
        g->SetPopupMenu(&menu);
        // Each click records its graph, and the shared menu then acts on that graph. Both the menu
        // and current live in main until app.exec returns.
        QObject::connect(g, &TKVGraph2::MouseDown, [&current](TKVGraph2* s, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { current = s; });
        // There are three graphs per row, so the six configurations fill two rows.
        grid->addWidget(g, k / 3, k % 3);
        ++k;
    }
    w.show();
    return app.exec();
}
