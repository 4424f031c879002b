#include "FuzzTables.h"

#include "figures/Figure.h"
#include "measure/MeasureFit.h"
#include "measure/MeasurePages.h"
#include "measure/MeasureTable.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/CXoptions.h"

#include <QFile>

#include <exception>

namespace fuzz {

namespace {

// A fit runs on tables of at most this many points, and stops after this
// many iterations: enough to reach the covariance and the reports on the
// small tables of the corpus, short enough for thousands of runs.
constexpr std::size_t kMaxFitPoints = 40;
constexpr int kMaxFitIterations = 6;

struct TSets {
    cx::TPcDay day[2];
    cx::TCX_Energy energy[2] = {cx::TCX_Energy(true), cx::TCX_Energy(true)};
    cx::TCXoptions options;

    TSets()
    {
        // A canopy of 4 leaf-area units, in layers, as the canopy page stores it.
        for (cx::TPcDay& d : day)
            d.PcInst.SetLAI(4);
    }

    cx::TFigureInputs In() const
    {
        cx::TFigureInputs in;
        for (int k = 0; k < 2; ++k) {
            in.phys[k] = &day[k];
            in.energy[k] = &energy[k];
        }
        in.options = &options;
        return in;
    }
};

const TSets& Sets()
{
    static const TSets s;
    return s;
}

// The page and the parameters a table is fitted to, chosen by its size so
// that the corpus reaches a leaf and a canopy fit.
struct TFitCase {
    const char* page;
    const char* state;
    const char* variable;
    QStringList params;
};

void Fit(const std::vector<cx::TMeasuredPoint>& points)
{
    static const TFitCase cases[] = {
        {"leaf", "x=ppf", "gross", {QStringLiteral("Pm_ref"), QStringLiteral("th")}},
        {"canopy", "x=ppf", "gross", {QStringLiteral("k")}},
    };
    const TFitCase& c = cases[points.size() % 2];
    const cx::TFigurePage* page = cx::FindFigurePage(QString::fromLatin1(c.page));
    const auto state = cx::PageStateFromText(page->info, QString::fromLatin1(c.state));
    if (!state)
        return;
    const cx::TFitRequest req =
        cx::MakeFitRequest(Sets().In(), *state, 1, QString::fromLatin1(c.variable), points, c.params);
    const cx::TFitResult r = cx::FitParameters(req, [](int iteration, double) { return iteration < kMaxFitIterations; });
    cx::FitReportText(r);
    cx::FitReportJson(r);
    cx::TPcDay copy;
    cx::ApplyEstimates(r, copy);
    cx::EstimateFitSeconds(Sets().In(), *state, 1, QString::fromLatin1(c.variable), points, int(c.params.size()));
}

} // namespace

void RunTableReaders(const QString& path)
{
    QString text, why;
    if (!cx::ReadTableText(path, text, &why))
        return;
    // The text as a table under a few of the choices the dialog offers.
    bool fitted = false;
    for (const cx::TTableOptions& o : {cx::TTableOptions{0, 0}, cx::TTableOptions{1, 0}, cx::TTableOptions{0, -1}}) {
        const cx::TTable t = cx::SplitTable(text, o);
        cx::SeparatorName(t);
        const int width = int(t.columns.size());
        if (width < 2)
            continue;
        cx::TColumns cols;
        cols.x = 0;
        cols.y = 1;
        cols.sd = width > 2 ? 2 : -1;
        cx::TTablePoints p = cx::ReadPoints(t, cols);
        if (p.points.size() < 2 && cols.sd >= 0) {
            cols.sd = -1;
            p = cx::ReadPoints(t, cols);
        }
        // One fit per input, on the first reading that gives points: a fit
        // costs more than everything else an input goes through together.
        if (!fitted && !p.points.empty() && p.points.size() <= kMaxFitPoints) {
            fitted = true;
            try {
                Fit(p.points);
            } catch (const std::exception&) {
                // A refusal the fit reports in words is not a fault; a crash,
                // a sanitizer report or a hang is.
            }
        }
    }
}

} // namespace fuzz
