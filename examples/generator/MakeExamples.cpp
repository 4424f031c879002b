// Writes the teaching examples: simulation files of the system's defaults
// (the canopy in layers) and measurement tables made from the model with
// known parameters plus normal noise, each saying so in its header.
//
//   make_examples DIR
//
// The noise comes from a Mersenne twister through the Box-Muller transform,
// so the same files come out on every system.
#include "figures/PageEvaluation.h"
#include "measure/MeasurePages.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "settings/CXoptions.h"
#include "settings/SimFile.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cmath>
#include <iostream>
#include <numbers>
#include <random>

namespace {

// One CSV table: the figure page and state text it is evaluated on, the variable, its header
// texts, the fitted parameters with their true values (in the same order), n evenly spaced x from
// xLo to xHi, the noise SD added to each y, and the seed of the table's own generator.
struct Example {
    const char* file;
    const char* simulation;
    const char* page;
    const char* state;
    const char* variable;
    const char* what;
    const char* xHeader;
    const char* yHeader;
    QStringList params;
    std::vector<double> truth;
    double xLo, xHi;
    int n;
    double noise;
    unsigned seed;
};

// Each call uses two 32-bit outputs of the generator. Adding 1 before dividing by 2^32 maps 0 …
// 2^32 - 1 onto (0, 1], so an output of 0 gives u1 = 2^-32 and log(u1) stays finite. Only the
// cosine half of the pair is returned.
double Normal(std::mt19937& gen)
{
    // Box-Muller from two uniform numbers in (0, 1].
    const double u1 = (double(gen()) + 1.0) / 4294967296.0;
    const double u2 = (double(gen()) + 1.0) / 4294967296.0;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

// A light response of three plants as a portable gas-exchange system
// exports it, but made by the model: a [Header] block of key / value lines,
// a [Data] line, a row of group names, the column names (two of them named
// "time"), a row of units, then tab-separated rows with text cells. Each
// row is computed at its own leaf temperature and CO2, which drift about
// 25 °C and 415 µmol / mol as they do in a chamber; the plants differ in
// Pm_ref.
bool WriteInstrumentExport(const QDir& dir, const cx::TFigureInputs& in)
{
    const cx::TFigurePage* page = cx::FindFigurePage(QStringLiteral("leaf"));
    // Net photosynthesis against PPF: the variable "net" evaluated below is one of this state's
    // curves.
    const cx::TPageState st = *cx::PageStateFromText(page->info, QStringLiteral("x=ppf net=on"));
    const QStringList params{QStringLiteral("Pm_ref"), QStringLiteral("al_amb_15"), QStringLiteral("th")};
    const char* const plants[] = {"A", "B", "C"};
    // One Pm_ref per plant, in the order of plants[]. The Truth header line below repeats these
    // numbers and the 45 and 0.8 passed to EvaluateWith, so a change to one must be made in both.
    const double pmRef[] = {24, 26, 28};
    const double ppf[] = {0, 50, 100, 200, 400, 600, 900, 1200, 1600, 2000};
    const double noise = 0.3;
    // A fixed seed of its own, so the export's noise is the same on each run and does not depend
    // on the CSV tables written before it.
    std::mt19937 gen(6);
    QString text;
    text += QStringLiteral("[Header]\n");
    text += QStringLiteral("Note\tSynthetic data for teaching: computed by the model, not measured\n");
    text += QStringLiteral("Made by\tmake_examples: page leaf (x=ppf), leaf net photosynthesis, set 1 of crop.cxp\n");
    text += QStringLiteral("Truth\tPm_ref = 24 (plant A), 26 (B), 28 (C) \u00b5mol / m2.s; al_amb_15 = 45 mmol / mol; "
                           "th = 0.8; noise SD %1\n").arg(noise);
    text += QStringLiteral("Conditions\teach row at its own Tleaf and CO2_s\n");
    text += QStringLiteral("Chamber area\t6\n");
    text += QStringLiteral("[Data]\n");
    // Group names, column names and units must stay aligned with the 11 cells of each data row:
    // obs, time, hhmmss, time, E, A, Ci, CO2_s, Qin, Tleaf, plant.
    text += QStringLiteral("SysObs\tSysObs\tSysObs\tSysObs\tGasEx\tGasEx\tGasEx\tMeas\tMeas\tMeas\tPlant\n");
    text += QStringLiteral("obs\ttime\thhmmss\ttime\tE\tA\tCi\tCO2_s\tQin\tTleaf\tplant\n");
    const QString umolS = QStringLiteral("\u00b5mol m\u207b\u00b2 s\u207b\u00b9");
    text += QStringLiteral("\ts\t\ts\tmol m\u207b\u00b2 s\u207b\u00b9\t%1\t\u00b5mol mol\u207b\u00b9\t"
                           "\u00b5mol mol\u207b\u00b9\t%1\t\u00b0C\t\n")
                .arg(umolS);
    int obs = 0;
    for (int k = 0; k < 3; ++k) {
        std::vector<cx::TPagePoint> points;
        std::vector<double> tleaf, co2;
        for (std::size_t i = 0; i < std::size(ppf); ++i) {
            cx::TPagePoint p;
            p.x = ppf[i];
            // Rounded as the instrument writes them, so the file holds the
            // conditions the model was computed at.
            tleaf.push_back(std::round((25 + 0.6 * std::sin(0.9 * double(i + 4 * k))) * 100) / 100);
            co2.push_back(std::round((415 + 4 * std::cos(1.3 * double(i + 3 * k))) * 10) / 10);
            p.env.temperature = float(tleaf.back());
            p.env.co2 = float(co2.back());
            points.push_back(p);
        }
        // Set 1 evaluated at this plant's own points with the parameter values in the order of
        // params; one value of A per point.
        const std::vector<double> a = cx::EvaluateWith(in, st, 1, QStringLiteral("net"), points, params,
                                                       {pmRef[k], 45, 0.8});
        for (std::size_t i = 0; i < std::size(ppf); ++i) {
            ++obs;
            // A clock from 09:00 that advances one minute per observation across all three plants,
            // so obs 1 is 09:01:00 and obs 30 is 09:30:00; the seconds field is always 00.
            const int seconds = 9 * 3600 + 60 * obs;
            text += QStringLiteral("%1\t%2\t%3:%4:%5\t%6\t%7\t%8\t%9\t")
                        .arg(obs)
                        .arg(1000 + 60 * obs)
                        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                        .arg(0, 2, 10, QLatin1Char('0'))
                        .arg(60 * obs - 20)
                        .arg(0.002 + 0.000001 * ppf[i], 0, 'g', 4)
                        .arg(a[i] + noise * Normal(gen), 0, 'f', 3)
                        .arg(std::round(co2[i] * (0.7 - 0.0001 * ppf[i])));
            // CO2_s, Qin (the PPF itself), Tleaf and the plant name close the row. The conditions
            // are written at the values the model was computed at.
            text += QStringLiteral("%1\t%2\t%3\t%4\n")
                        .arg(co2[i], 0, 'f', 1)
                        .arg(ppf[i])
                        .arg(tleaf[i], 0, 'f', 2)
                        .arg(QLatin1String(plants[k]));
        }
    }
    QFile f(dir.filePath(QStringLiteral("leaf-gas-exchange-export.txt")));
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0) {
        std::cerr << "cannot write leaf-gas-exchange-export.txt\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Usage: make_examples DIR\n";
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // Both sets are identical with LAI 4. Every table and the export evaluate set 1 only.
    cx::TPcDay day[2];
    for (cx::TPcDay& d : day)
        d.PcInst.SetLAI(4);
    cx::TCX_Energy energy[2] = {cx::TCX_Energy(true), cx::TCX_Energy(true)};
    cx::WriteSimSets(dir.filePath(QStringLiteral("crop.cxp")), day[0], day[1]);
    cx::WriteSimSets(dir.filePath(QStringLiteral("canopy-energy.cxe")), energy[0], energy[1]);
    const cx::TCXoptions options;
    cx::TFigureInputs in;
    // The inputs point at these locals. They stay valid because every evaluation runs inside main.
    for (int k = 0; k < 2; ++k) {
        in.phys[k] = &day[k];
        in.energy[k] = &energy[k];
    }
    in.options = &options;

    const Example examples[] = {
        {"leaf-light-response.csv", "crop.cxp", "leaf", "x=ppf", "gross", "leaf gross photosynthesis, umol/m2.s",
         "PPF", "A_gross", {"Pm_ref", "al_amb_15", "th"}, {32, 42, 0.82}, 0, 2030, 30, 0.4, 1},
        {"canopy-light-response.csv", "crop.cxp", "canopy", "x=ppf", "gross",
         "canopy gross photosynthesis, umol/m2.s", "PPF", "Pc_gross", {"Pm_ref", "k"}, {25, 0.6}, 0, 1900, 20, 0.5, 2},
        {"daily-growth.csv", "crop.cxp", "daily-carbon", "x=ppf", "dw", "daily shoot growth rate, mol/m2.d", "PPF",
         "dW", {"Pm_ref", "mu_ref"}, {30, 2.5}, 100, 1200, 12, 0.004, 3},
        {"canopy-temperature.csv", "canopy-energy.cxe", "energy-inst", "plot=temperature x=temperature", "temperature",
         "canopy temperature, degC", "T_air", "T_canopy", {"glv", "ga_ref"}, {0.4, 2.5}, 0, 42, 15, 0.15, 4},
    };
    for (const Example& e : examples) {
        const cx::TFigurePage* page = cx::FindFigurePage(QString::fromLatin1(e.page));
        const cx::TPageState st = *cx::PageStateFromText(page->info, QString::fromLatin1(e.state));
        std::vector<double> x;
        // Dividing by n - 1 puts both ends on the grid, so n must be at least 2. For the leaf
        // table, 30 points from 0 to 2030 are 70 apart.
        for (int i = 0; i < e.n; ++i)
            x.push_back(e.xLo + (e.xHi - e.xLo) * i / (e.n - 1));
        const std::vector<double> y =
            cx::EvaluateWith(in, st, 1, QString::fromLatin1(e.variable), x, e.params, e.truth);
        QStringList truths;
        for (int j = 0; j < e.params.size(); ++j) {
            const cx::TFitParameterInfo* info = cx::FindFitParameter(e.params[j]);
            // For example "Pm_ref = 32", followed by a space and the unit only when the parameter
            // has one.
            truths << QStringLiteral("%1 = %2%3").arg(e.params[j]).arg(e.truth[std::size_t(j)])
                          .arg(info->unit.isEmpty() ? QString() : QLatin1Char(' ') + info->unit);
        }
        QString text;
        text += QStringLiteral("# Synthetic data for teaching: computed by the model, not measured.\n");
        text += QStringLiteral("# Page %1 (%2), %3, set 1 of %4,\n")
                    .arg(QLatin1String(e.page), QLatin1String(e.state), QLatin1String(e.what), QLatin1String(e.simulation));
        text += QStringLiteral("# with %1,\n").arg(truths.join(QStringLiteral(", ")));
        // The header is exactly the 5 lines counted in the next line's text. Adding or removing a
        // header line means changing that count.
        text += QStringLiteral("# plus normal noise of SD %1 (seed %2); the sd column holds that SD.\n").arg(e.noise).arg(e.seed);
        text += QStringLiteral("# Skip these 5 lines when importing.\n");
        text += QStringLiteral("%1,%2,sd\n").arg(QLatin1String(e.xHeader), QLatin1String(e.yHeader));
        // Reseeded for each table, so the noise of one table does not depend on which tables are
        // written before it.
        std::mt19937 gen(e.seed);
        for (int i = 0; i < e.n; ++i)
            text += QStringLiteral("%1,%2,%3\n")
                        .arg(x[std::size_t(i)], 0, 'g', 6)
                        .arg(y[std::size_t(i)] + e.noise * Normal(gen), 0, 'g', 6)
                        .arg(e.noise);
        QFile f(dir.filePath(QString::fromLatin1(e.file)));
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0) {
            std::cerr << "cannot write " << e.file << "\n";
            return 1;
        }
    }
    // The instrument export comes last. If it cannot be written, the exit code is 1, as for a CSV
    // table.
    return WriteInstrumentExport(dir, in) ? 0 : 1;
}
