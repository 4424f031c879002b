// chlorvex-cli: the scriptable face of the Chlorvex models.
#include "cli/Commands.h"
#include "cli/FigureCommands.h"
#include "cli/FileCommands.h"
#include "cli/FitCommand.h"
#include "cli/OptimizeSweep.h"
#include "cli/ParamsCommand.h"
#include "cli/SensitivityCommand.h"
#include "cli/SeasonCommand.h"
#include "cli/Report.h"
#include "cli/ShowFile.h"

#include "settings/CXversion.h"

#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The general help: printed for --help or -h unless the first argument is a command that has its
// own text in kCommandHelp.
const char* kUsage =
    "Usage: chlorvex-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  eval [FILE] [--model photosynthesis|energy] [--mm-per-s] [--json]\n"
    "        evaluate both parameter sets of FILE (a .cxp or .cxe simulation),\n"
    "        or of the system defaults of the chosen model\n"
    "  show FILE [--json]\n"
    "        print the header and every stored record of both sets, as stored\n"
    "  new photosynthesis|energy [--mm-per-s] -o OUT\n"
    "        write a simulation file of system defaults (OUT \"-\": standard output)\n"
    "  optimize [FILE] [--sets 1,2] [-o OUT] [--json]\n"
    "        find the leaf-protein profile that maximises daily shoot growth,\n"
    "        for the chosen sets of FILE (or of the defaults); -o writes the result\n"
    "        (OUT \"-\": the file to standard output, the report to standard error)\n"
    "  optimize-sweep FILE --by ppf|t|co2|lai|daylength [--from A --to B --points N]\n"
    "       [--sets 1,2] [--json|--csv]\n"
    "        the optimal leaf-protein profile at each point of a sweep of one daily\n"
    "        driver, with the shoot growth at the optimum and the gain of optimising\n"
    "  pages [--json]\n"
    "        list every graph page: its identifier, model, caption and options\n"
    "  params [--model photosynthesis|energy] [--json]\n"
    "        list every parameter and environment input: its name, caption, unit,\n"
    "        range, step and default\n"
    "  season FILE [FILE2] --weather W.csv [--lat L] [--sets 1,2] [--optimum]\n"
    "       [--csv|--json]\n"
    "        run the daily photosynthesis and/or energy balance day by day over a\n"
    "        daily weather table: per day growth, transpiration, canopy temperatures,\n"
    "        and the season's totals with the water-use efficiency\n"
    "  plot FILE --page ID [--option NAME=VALUE ...] [--sets 1,2] -o OUT.svg|.pdf|.png\n"
    "       [--style NAME] [--dpi N] [--width W --height H | --width-mm W --height-mm H]\n"
    "       [--log-x] [--log-y]\n"
    "        draw the page's figure for the simulation FILE; several files draw\n"
    "        every set of each on one figure ([--label FILE=NAME ...])\n"
    "  plot FILE --all -o FOLDER [--format svg|pdf|png] [--style NAME] ...\n"
    "        every page of FILE's model into FOLDER: ID.png (or .svg, .pdf) and\n"
    "        ID.csv for each page identifier ID\n"
    "  data FILE --page ID [--option NAME=VALUE ...] [--sets 1,2] [--format csv|tsv] -o OUT|-\n"
    "        write the figure's data as CSV (or as the graph's tab-separated copy);\n"
    "        several files as for plot\n"
    "  fit FILE --page ID [--option NAME=VALUE ...] --data MEAS.csv --x COLUMN --y COLUMN\n"
    "      [--sd COLUMN] --set 1|2 --params NAME,NAME,... [--condition COLUMN=INPUT ...]\n"
    "      [--where COLUMN=VALUE|LOW..HIGH ...] [--exclude LINE,...] [--group COLUMN [--csv]]\n"
    "      [--json] [-o OUT]\n"
    "        fit the page's parameters to measurements, each point at its own\n"
    "        conditions, rows chosen, one fit per group; -o writes the simulation\n"
    "        with the estimates\n"
    "  sensitivity FILE --page ID [--option NAME=VALUE ...] --output NAME\n"
    "      --method local|morris|sobol [--params A,B,...] [--range NAME=LOW..HIGH ...]\n"
    "      [--set 1|2] [--n N] [--seed S] [--threads T] [--json|--csv]\n"
    "        which parameters decide a page's output: elasticities, Morris\n"
    "        screening or Sobol indices\n"
    "\n"
    "Options:\n"
    "  --json       print JSON instead of a table\n"
    "  --csv        optimize-sweep, sensitivity, season: print CSV instead of a table\n"
    "  --page ID    the graph page (see pages)\n"
    "  --option NAME=VALUE\n"
    "               one of the page's options; repeat for more\n"
    "  --dpi N      pixels per inch of a PNG, 96 to 600 (default 96)\n"
    "  --width W, --height H\n"
    "               the figure's size in logical pixels (1/96 inch)\n"
    "  --width-mm W, --height-mm H\n"
    "               plot: the figure's size in millimetres (a PNG has mm x dpi / 25.4\n"
    "               pixels)\n"
    "  --style NAME plot: a figure style (\"Screen\", \"Journal, one column (85 mm)\",\n"
    "               \"Journal, two columns (170 mm)\", \"Slide 16:9\", \"Greyscale\")\n"
    "  --log-x, --log-y\n"
    "               plot: a logarithmic x or y axis with a tick at every decade (the\n"
    "               page's values on it must all be above 0)\n"
    "  --format F   data: csv (default) or tsv\n"
    "  --mm-per-s   energy defaults with conductances in mm/s instead of mol/m2.s\n"
    "  --replace-companion\n"
    "               new, optimize, fit: replace the set names and measurements file\n"
    "               beside OUT (OUT.cxm) when it cannot be read; without it nothing\n"
    "               is written\n"
    "  --help       show this text\n"
    "  --version    show the program's version\n"
    "\n"
    "Set names and measurements live beside a simulation in its companion file,\n"
    "the simulation's name with .cxm added (crop.cxp.cxm): copy it with the\n"
    "simulation, or they stay behind. -o OUT writes the input's companion beside\n"
    "OUT (new: none); OUT may not end in .cxm.\n"
    "\n"
    "COMMAND --help shows the command's own help.\n";

// A command's name and the help printed for COMMAND --help.
struct CommandHelp {
    const char* name;
    const char* text;
};

// Searched by name in order. The first argument is matched against these names both to choose the
// help text and to set gCommand, so a command missing here gets only the general help and error
// hint.
const CommandHelp kCommandHelp[] = {
    {"eval",
     "Usage: chlorvex-cli eval [FILE] [--model photosynthesis|energy] [--mm-per-s] [--json]\n"
     "\n"
     "Evaluates both parameter sets of FILE (a .cxp or .cxe simulation), or of the\n"
     "system defaults of the chosen model (photosynthesis when not given).\n"
     "--mm-per-s gives the energy defaults with conductances in mm/s.\n"},
    {"show",
     "Usage: chlorvex-cli show FILE [--json]\n"
     "\n"
     "Prints the header and every stored record of both sets of FILE, as stored.\n"
     "The companion file beside FILE (FILE.cxm, the set names and measurements) is\n"
     "named with what it holds, and a companion that cannot be read is a warning.\n"},
    {"new",
     "Usage: chlorvex-cli new photosynthesis|energy [--mm-per-s] -o OUT\n"
     "\n"
     "Writes a simulation file of system defaults to OUT (\"-\": standard output).\n"},
    {"optimize",
     "Usage: chlorvex-cli optimize [FILE] [--sets 1,2] [-o OUT] [--json]\n"
     "\n"
     "Finds the leaf-protein profile that maximises daily shoot growth for the chosen\n"
     "sets of FILE (or of the defaults). -o writes the optimised simulation (OUT\n"
     "\"-\": the file to standard output, the report to standard error).\n"},
    {"optimize-sweep",
     "Usage: chlorvex-cli optimize-sweep FILE --by ppf|t|co2|lai|daylength\n"
     "                         [--from A --to B --points N] [--sets 1,2] [--json|--csv]\n"
     "\n"
     "Sweeps one driver of the daily environment of the photosynthesis simulation\n"
     "FILE and at each point searches the leaf-protein profile as optimize does, on a\n"
     "copy of each chosen set (the file is not changed). The numbers are those of the\n"
     "window's \"Optimal profile\" page.\n"
     "\n"
     "  --by ppf|t|co2|lai|daylength\n"
     "                 the driver: PPF (umol/m2.s), day and night temperature together\n"
     "                 (degC), CO2 (umol/mol), leaf area index, day length (hours)\n"
     "  --from A, --to B\n"
     "                 the sweep's ends (default the page's: PPF 0 to 2000, temperature\n"
     "                 0 to the set's maximum for Pmx (at most 40), CO2 100 to 2000,\n"
     "                 LAI 0 to 10, day length 0 to 24)\n"
     "  --points N     points of the sweep, 2 to 401 (default 51)\n"
     "  --sets 1|2|1,2 the sets swept (default both)\n"

     "  --json, --csv  JSON or CSV instead of a table\n"
     "\n"
     "Each point gives the optimal protein at the top of the canopy fp_0 (a fraction,\n"
     "as in the file and in optimize; the page shows it in %), the profile curvature\n"
     "fp_n (1 for the exponential profile), the daily shoot growth rate with the\n"
     "optimal and with the set's own profile (mol C/m2.d), the gain\n"
     "100 (dW optimal - dW own) / dW own in % (none where the own profile does not\n"
     "grow), whether any candidate profile gave a positive result, and whether the\n"
     "set's own profile grew more than every profile of the search's grid (it is then\n"
     "the optimum shown, with no gain).\n"},
    {"pages",
     "Usage: chlorvex-cli pages [--json]\n"
     "\n"
     "Lists every graph page: its identifier, its model (photosynthesis or energy),\n"
     "its caption, and each option with the values it takes and its default.\n"},
    {"params",
     "Usage: chlorvex-cli params [--model photosynthesis|energy] [--json]\n"
     "\n"
     "Lists every parameter and environment input of the models (or of one): the\n"
     "name that fit --params and the measurements use, its caption and symbol, the\n"
     "unit the window shows it in, the range and step of its control and the default\n"
     "of a new set (for a leaf parameter, of a C3 and of a C4 species). Values are in\n"
     "the shown units; the file stores value / scale (the PE at ambient CO2 is shown\n"
     "in mmol / mol and stored in mol / mol).\n"},
    {"season",
     "Usage: chlorvex-cli season FILE [FILE2] --weather W.csv [--lat L] [--sets 1,2]\n"
     "                           [--optimum] [--csv|--json]\n"
     "\n"
     "Runs a season of daily weather at a site through the daily balances of FILE\n"
     "(a photosynthesis .cxp or an energy balance .cxe simulation) or of both files\n"
     "(one of each; the water-use efficiency needs both), one day at a time, each\n"
     "day on a fresh copy of the set with the day's weather put in. Prints the\n"
     "season's totals (growth dW, gross photosynthesis Pg, maintenance respiration Rm\n"
     "in mol C/m2, transpiration E in mol/m2 and mm, the water-use efficiency dW/E in\n"
     "mmol C/mol H2O, the mean canopy temperatures); --csv and --json print every\n"
     "day as well, with the day length and PPF derived from the weather.\n"
     "\n"
     "The weather table is CSV with a header row: date (YYYY-MM-DD, every day once,\n"
     "in order), radiation_MJ (MJ/m2.d), tmax and tmin (C; or tday and tnight, the\n"
     "daylight and night means), vapour_pressure_kPa (or rh_percent, the daytime\n"
     "relative humidity), wind_m_s and optionally co2_ppm. Lines starting with #\n"
     "are comments; \"# latitude: 48\" gives the site's latitude. The daylight mean\n"
     "temperature is tmax - (tmax - tmin)/4, the night mean tmin + (tmax - tmin)/4;\n"
     "the day length follows from the latitude (whole degrees) and the date, and\n"
     "the mean daylight PPF is 0.5 x 4.57 umol/J of the radiation over the daylight\n"
     "seconds. A missing day, a text cell or an impossible value (negative\n"
     "radiation, humidity above 100 %) is refused with its line named.\n"
     "\n"
     "  --weather W.csv   the daily weather table\n"
     "  --lat L           the latitude in degrees, positive north (default: the\n"
     "                    table's, else the energy simulation's)\n"
     "  --sets 1|2|1,2    the sets run (default 1); set k of one file with set k of\n"
     "                    the other\n"
     "  --optimum         each day with the leaf-protein profile that maximises its\n"
     "                    growth\n"
     "  --csv, --json     every day as CSV, or days and totals as JSON\n"},
    {"plot",
     "Usage: chlorvex-cli plot FILE --page ID [--option NAME=VALUE ...] [--sets 1,2]\n"
     "                         -o OUT.svg|OUT.pdf|OUT.png [--style NAME] [--dpi N]\n"
     "                         [--width W --height H | --width-mm W --height-mm H]\n"
     "                         [--log-x] [--log-y]\n"
     "\n"
     "Draws the figure of page ID for the simulation FILE (a .cxp or .cxe file; the\n"
     "page must belong to the file's model), as the graph's copy would: the\n"
     "default graph options of the clipboard copy. The format follows OUT's ending.\n"
     "\n"
     "  --option NAME=VALUE  one of the page's options (see pages); repeat for more\n"
     "  --sets 1|2|1,2       the parameter sets plotted (default both)\n"
     "  --dpi N              pixels per inch of a PNG, 96 to 600 (default 96)\n"
     "  --width W, --height H\n"
     "                       size in logical pixels, 1/96 inch (default the copy's size)\n"
     "  --width-mm W, --height-mm H\n"
     "                       size in millimetres, 10 to 1000; a PNG has mm x dpi / 25.4\n"
     "                       pixels (85 x 60 mm at 600 dpi: 2008 x 1417)\n"
     "  --style NAME         the figure style: size, resolution, fonts, line width,\n"
     "                       palette, axes and key; one of \"Screen\" (the default: the\n"
     "                       graph's copy as above), \"Journal, one column (85 mm)\",\n"
     "                       \"Journal, two columns (170 mm)\", \"Slide 16:9\" and\n"
     "                       \"Greyscale\" (greys and dashes, no colour). The size, --dpi\n"
     "                       and the size options given with it replace the style's own.\n"
     "  --log-x, --log-y     a logarithmic x or y axis, from decade to decade with a\n"
     "                       labelled tick at each; refused when the page's values on\n"
     "                       that axis (curves or measured points) reach 0 or below\n"
     "\n"
     "Curves kept for comparison in the companion beside FILE (FILE.cxm) are drawn\n"
     "with the page's own, each in its palette colour and dash, named in the key.\n"
     "\n"
     "Several files (plot A.cxp B.cxp C.cxp --page ID ...) draw every set of every\n"
     "file on one figure: each file's curves in a colour of the colour-blind-safe\n"
     "palette (a colour for each file and variable), the second set dashed, the key\n"
     "naming the file by its name without the ending, or by its label:\n"
     "  --label FILE=NAME    the name file FILE goes by (FILE as given, its name or\n"
     "                       its name without the ending); repeat for more\n"
     "\n"
     "  --all                every page of FILE's model: -o names a folder (made when\n"
     "                       missing) that receives ID.png (or as --format svg|pdf\n"
     "                       says) and ID.csv for each page identifier ID; a log axis\n"
     "                       a page cannot take is left linear on that page\n"
     "\n"
     "The file is written whole or not at all.\n"},
    {"data",
     "Usage: chlorvex-cli data FILE --page ID [--option NAME=VALUE ...] [--sets 1,2]\n"
     "                         [--format csv|tsv] -o OUT|-\n"
     "\n"
     "Writes the data of page ID's figure for the simulation FILE to OUT (\"-\":\n"
     "standard output). csv: comma-separated UTF-8 with a header row naming each\n"
     "column and its unit, values in the shortest text that reads back to the same\n"
     "32-bit value, dates as ISO dates. tsv: the graph's \"Copy data\" text.\n"
     "Curves kept for comparison on the page (in the companion beside FILE) follow\n"
     "the curves' columns, each headed by its name.\n"},
    {"sensitivity",
     "Usage: chlorvex-cli sensitivity FILE --page ID [--option NAME=VALUE ...] --output NAME\n"
     "                        --method local|morris|sobol [--params NAME,NAME,...]\n"
     "                        [--range NAME=LOW..HIGH ...] [--set 1|2] [--n N] [--seed S]\n"
     "                        [--threads T] [--json|--csv]\n"
     "\n"
     "Shows which parameters decide an output of page ID for the simulation FILE, at\n"
     "the set's own environment (the values the page's headline reports). The file\n"
     "is not changed.\n"
     "\n"
     "  --output NAME   the output: daily-carbon dw, pnet, pgross, rday, rg, rm, cue,\n"
     "                  cqy, m, y; leaf gross, net, respiration; canopy gross;\n"
     "                  energy-inst transpiration, temperature, tc-ta; energy-daily\n"
     "                  transpiration, temperature-day, temperature-night, tc-ta-day,\n"
     "                  tc-ta-night\n"
     "  --method local  the elasticity d ln y / d ln p of each parameter at the set's\n"
     "                  values (central differences of 1e-3 of the value between the\n"
     "                  32-bit values the model stores), both sets unless --set;\n"
     "                  0 where the output does not depend on the parameter, none\n"
     "                  where the output is 0\n"
     "  --method morris elementary effects over the ranges (r trajectories, 4 levels):\n"
     "                  mu* (overall influence), mu and sigma (interactions or\n"
     "                  curvature), in the output's unit per whole range\n"
     "  --method sobol  first-order (S1) and total (ST) indices over the ranges,\n"
     "                  from (p + 2) N evaluations on a Sobol sequence, with 95 %\n"
     "                  bootstrap intervals\n"
     "  --params A,B    the parameters varied (default every parameter of the model;\n"
     "                  switches are left out); a wrong name lists the valid ones\n"
     "  --range NAME=LOW..HIGH\n"
     "                  a parameter's range in its shown units (see params), within\n"
     "                  its control's range; the others vary +/- 20 % about the set's\n"
     "                  value (a parameter at 0 over its control's range)\n"
     "  --set 1|2       the set analysed (morris and sobol: default 1)\n"
     "  --n N           sobol: the base sample N (default 1024, a power of 2 suits\n"
     "                  the sequence); morris: the trajectories r (default 20)\n"
     "  --seed S        the seed of the trajectories and of the bootstrap (default 1);\n"
     "                  the same seed gives the same numbers whatever --threads\n"
     "  --threads T     worker threads (default: one per processor)\n"
     "  --json, --csv   JSON or CSV instead of a table\n"
     "\n"
     "Rows come largest first (elasticity of set 1 by size, mu*, ST).\n"},
    {"fit",
     "Usage: chlorvex-cli fit FILE --page ID [--option NAME=VALUE ...] --data MEAS.csv\n"
     "                        --x COLUMN --y COLUMN [--sd COLUMN] --set 1|2\n"
     "                        --params NAME,NAME,... [--variable NAME] [--skip N]\n"
     "                        [--x-scale F] [--condition COLUMN=INPUT ...]\n"
     "                        [--where COLUMN=VALUE|COLUMN=LOW..HIGH ...]\n"
     "                        [--exclude LINE,LINE] [--group COLUMN [--csv]]\n"
     "                        [--json] [-o OUT]\n"
     "\n"
     "Fits parameters of set 1 or 2 of the simulation FILE to the measurements in\n"
     "MEAS.csv, against page ID's curve in the state the options give: weighted\n"
     "(1/SD^2 when --sd names a column) nonlinear least squares within each\n"
     "parameter's control range, from the set's values. Prints each estimate with\n"
     "its standard error and 95 % interval (t distribution, n - p degrees of\n"
     "freedom), the correlations, RSS, RMSE, R^2, AIC, the iterations and whether\n"
     "the fit converged; rows that cannot be read are listed on standard error.\n"
     "\n"
     "  --data MEAS.csv      a text table: comma, tab, semicolon (decimal comma) or\n"
     "                       blank separated, one header row naming the columns;\n"
     "                       a cell in double quotes may hold separators and line\n"
     "                       ends; columns named alike are numbered apart (\"time\",\n"
     "                       \"time (2)\"), with a warning\n"
     "  --x, --y, --sd COLUMN\n"
     "                       columns by header name or 1-based number; x in the\n"
     "                       page's units (times --x-scale F)\n"
     "  --skip N             lines before the header (default: found by itself:\n"
     "                       leading lines that start with #, a key/value block\n"
     "                       and everything up to a [Data] line are passed over;\n"
     "                       the header is the first row naming the columns\n"
     "                       given, and a row of units under it is read as such)\n"
     "  --condition COLUMN=INPUT\n"
     "                       each point is computed at its row's value of INPUT,\n"
     "                       one of the page's inputs besides x by the names its\n"
     "                       x option uses (leaf: ppf, temperature, co2, protein;\n"
     "                       canopy, daily-carbon: ppf, temperature, co2), in the\n"
     "                       model's units; inputs not mapped are the set's, and\n"
     "                       the report says which was used for each (repeatable)\n"
     "  --where COLUMN=VALUE, --where COLUMN=LOW..HIGH\n"
     "                       only rows whose cell equals VALUE (as numbers when\n"
     "                       both are, as text otherwise) or lies within LOW..HIGH;\n"
     "                       repeatable, all must hold\n"
     "  --exclude LINE,LINE  leave out the rows on these lines of the file\n"
     "  --group COLUMN       one fit per group of rows with the same COLUMN text,\n"
     "                       run in parallel: a row per group (n, rows excluded,\n"
     "                       estimates with SE and 95 % interval, RSS, RMSE, R^2,\n"
     "                       AIC, converged, why a group was not fitted) as a\n"
     "                       table, --csv or --json\n"
     "  --variable NAME      the page's variable y measures, when it shows several\n"
     "  --params NAME,...    the parameters to fit (repeat to add more); a wrong\n"
     "                       name lists the valid ones\n"
     "  -o OUT               write the simulation with the estimates in the set,\n"
     "                       whole or not at all (OUT \"-\": to standard output, the\n"
     "                       report to standard error)\n"},
};

// The command being run, when it is one of the commands: an error points at
// its own help.
std::string gCommand;

// A mistake in the arguments: what is wrong, and where to read more (the
// whole usage text would bury the one line that matters).
int Usage(const std::string& msg)
{
    // Every argument error goes to standard error, so standard output carries only results.
    std::cerr << "chlorvex-cli: " << msg << "\n";
    // Empty while the first argument names no command in kCommandHelp, e.g. for an unknown command
    // or none at all.
    if (gCommand.empty())
        std::cerr << "Run 'chlorvex-cli --help' for the commands and their options.\n";
    else
        std::cerr << "Run 'chlorvex-cli " << gCommand << " --help' for its options.\n";
    // Exit code 2 means unusable input, as ShowSimFile and the other commands also return.
    return 2;
}

// Qt's notice that XDG_RUNTIME_DIR is not set (a session without a login,
// such as a container or a cron job) is about Qt's own scratch folder, which
// the command line never uses: it is kept from the user. Everything else
// passes to the handler that was there before.
QtMessageHandler gQtHandler = nullptr;

// Drops only the two runtime-folder notices, matched by the start of the message so the folder
// named after them does not matter.
void FilterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))
        || message.startsWith(QLatin1String("QStandardPaths: runtime directory")))
        return;
    // The handler that was installed before is kept by main and receives every other message
    // unchanged.
    if (gQtHandler)
        gQtHandler(type, context, message);
    else
        std::cerr << qFormatLogMessage(type, context, message).toStdString() << "\n";
}

// Every parsed argument, mostly as raw text; each command checks its own values and refuses
// options it does not take.
struct Args {
    std::string cmd;
    std::vector<std::string> positional;
    // Switches without a value; giving one twice does no harm.
    bool json = false, mmPerS = false, csv = false, optimum = false, logX = false, logY = false, all = false;
    std::optional<std::string> weather, lat;
    // plot, data: "FILE=Label" for a figure of several files
    std::vector<std::string> labels;
    // Options taking one value. Each may be given only once (kSingleValue), and an empty optional
    // means not given.
    std::optional<std::string> model, out, sets, page, dpi, width, height, format, by, from, to, points;
    // plot: the figure style and a size in millimetres
    std::optional<std::string> style, widthMm, heightMm;
    // fit
    std::optional<std::string> data, x, y, sd, set, params, variable, skip, xScale, group;
    // Options that may be repeated, kept in the order given.
    std::vector<std::string> options, conditions, wheres, excludes;
    // True when any option that fit alone uses was given; the other commands refuse those options
    // through it.
    bool FitOnly() const { return group || !conditions.empty() || !wheres.empty() || !excludes.empty(); }
    // sensitivity
    std::optional<std::string> method, n, seed, threads;
    // Each "--range NAME=LOW..HIGH" as written, in order.
    std::vector<std::string> ranges;
};

// Reads a comma-separated list of set numbers, keeping the order given and dropping repeats:
// "2,1,2" gives {2, 1}. Any item other than "1" or "2" fails, including an empty one, so "", "1,"
// and "1,,2" all give nullopt.
std::optional<std::vector<int>> ParseSets(const std::string& s)
{
    std::vector<int> v;
    std::size_t p = 0;
    // Testing p <= size lets a trailing comma yield an empty last item, which is then refused.
    while (p <= s.size()) {
        const std::size_t q = s.find(',', p);
        // The item runs to the next comma, or to the end of the string when there is none.
        const std::string item = s.substr(p, q == std::string::npos ? std::string::npos : q - p);
        if (item == "1" || item == "2") {
            // The item is exactly "1" or "2", so its one digit is the set number.
            const int n = item[0] - '0';
            bool dup = false;
            for (int x : v)
                dup = dup || x == n;
            if (!dup)
                v.push_back(n);
        } else {
            return std::nullopt;
        }
        if (q == std::string::npos)
            break;
        p = q + 1;
    }
    // The loop either returns, or reads at least one valid item, so this holds only as a guard.
    if (v.empty())
        return std::nullopt;
    return v;
}

// A whole number given to an option, within lo..hi.
std::optional<int> IntValue(const std::string& s, int lo, int hi)
{
    // Only digits, at most six of them, so stoi cannot overflow and a sign, blank or decimal point
    // is refused. "007" reads as 7.
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int v = std::stoi(s);
    // The range is inclusive on both ends: IntValue("96", 96, 600) gives 96.
    if (v < lo || v > hi)
        return std::nullopt;
    return v;
}

// The command's work; main() checks afterwards that what it printed reached
// standard output.
int Run(const std::vector<std::string>& all)
{
    // --help and --version win wherever they stand, even as the value of another option. "plot
    // --help" prints plot's own help; "--help plot" prints the general usage, since then the first
    // argument is not a command.
    for (const auto& a : all) {
        if (a == "--help" || a == "-h") {
            if (!all.empty())
                for (const CommandHelp& h : kCommandHelp)
                    if (all[0] == h.name) {
                        std::cout << h.text;
                        return 0;
                    }
            std::cout << kUsage;
            return 0;
        }
        if (a == "--version") {
            // The version text comes from the program's version resource, the same that the files
            // use.
            std::cout << "chlorvex-cli " << cx::GetFileVersionText().toStdString() << "\n";
            return 0;
        }
    }
    if (all.empty())
        return Usage("no command given");

    Args a;
    a.cmd = all[0];
    // gCommand is left empty for an unknown command, so its errors point at the general help.
    for (const CommandHelp& h : kCommandHelp)
        if (a.cmd == h.name)
            gCommand = a.cmd;
    // Options that take one value. A repeat is refused rather than letting the last one win.
    static const std::set<std::string> kSingleValue = {
        "--by", "--from", "--to", "--points", "--model", "-o", "--output", "--sets", "--page", "--dpi", "--width",
        "--height", "--style", "--width-mm", "--height-mm", "--format", "--weather", "--lat", "--data", "--x", "--y",
        "--sd", "--set", "--variable", "--skip", "--x-scale", "--method", "--n", "--seed", "--threads", "--group"};
    // Keys seen so far, for the repeat check.
    std::set<std::string> given;
    // Argument 0 is the command; everything after it is parsed here in one pass.
    for (std::size_t i = 1; i < all.size(); ++i) {
        const std::string& s = all[i];
        // Takes the next argument as the option's value whatever it looks like: "--page --json"
        // makes "--json" the page. It fails only when the option is last.
        auto value = [&](std::optional<std::string>& dst) {
            if (i + 1 >= all.size())
                return false;
            dst = all[++i];
            return true;
        };
        // An option that takes one value is given once: a second one would
        // silently replace the first. (--option and --params add up.)
        const std::string key = s == "--output" ? "-o" : s.rfind("--model=", 0) == 0 ? "--model" : s;
        // insert reports false for a key already present, which is how a second use is caught.
        if (kSingleValue.count(key) && !given.insert(key).second)
            return Usage(key + " is given twice; give it once");
        if (s == "--json")
            a.json = true;
        else if (s == "--csv")
            a.csv = true;
        else if (s == "--log-x")
            a.logX = true;
        else if (s == "--log-y")
            a.logY = true;
        else if (s == "--all")
            a.all = true;
        else if (s == "--label") {
            // --label is repeatable, each value appended in the order given.
            std::optional<std::string> l;
            if (!value(l))
                return Usage("--label needs FILE=LABEL");
            a.labels.push_back(*l);
        }
        else if (s == "--by") {
            if (!value(a.by))
                return Usage("--by needs ppf, t, co2, lai or daylength");
        } else if (s == "--from") {
            if (!value(a.from))
                return Usage("--from needs a number");
        } else if (s == "--to") {
            if (!value(a.to))
                return Usage("--to needs a number");
        } else if (s == "--points") {
            if (!value(a.points))
                return Usage("--points needs a whole number, 2 to 401");
        }
        else if (s == "--method" || s == "--n" || s == "--seed" || s == "--threads") {
            // One reference to the field the option fills, so the four sensitivity options share
            // one value check.
            std::optional<std::string>& dst = s == "--method" ? a.method : s == "--n" ? a.n : s == "--seed" ? a.seed : a.threads;
            if (!value(dst))
                return Usage(s + " needs a value");
        } else if (s == "--range") {
            std::optional<std::string> v;
            if (!value(v))
                return Usage("--range needs NAME=LOW..HIGH");
            // Each range is kept as written; the sensitivity command parses it.
            a.ranges.push_back(*v);
        }
        else if (s == "--mm-per-s")
            a.mmPerS = true;
        else if (s == "--optimum")
            a.optimum = true;
        else if (s == "--weather") {
            if (!value(a.weather))
                return Usage("--weather needs a daily weather table (CSV)");
        } else if (s == "--lat") {
            if (!value(a.lat))
                return Usage("--lat needs degrees, positive north");
        }
        else if (s == "--replace-companion")
            cli::SetReplaceCompanion(true);
        else if (s == "--model") {
            if (!value(a.model))
                return Usage("--model needs a value");
        } else if (s.rfind("--model=", 0) == 0)
            a.model = s.substr(8);
        else if (s == "-o" || s == "--output") {
            // An empty file name is refused here; "-" passes, and the commands read it as standard
            // output.
            if (!value(a.out) || a.out->empty())
                return Usage(s + " needs a file name (\"-\" for standard output)");
        } else if (s == "--sets") {
            if (!value(a.sets))
                return Usage("--sets needs a value such as 1,2");
        } else if (s == "--page") {
            if (!value(a.page))
                return Usage("--page needs a page identifier (see pages)");
        } else if (s == "--option") {
            std::optional<std::string> o;
            if (!value(o))
                return Usage("--option needs NAME=VALUE");
            // Page options are collected in order; the command applies them in that order.
            a.options.push_back(*o);
        } else if (s == "--dpi") {
            if (!value(a.dpi))
                return Usage("--dpi needs a number, 96 to 600");
        } else if (s == "--width") {
            if (!value(a.width))
                return Usage("--width needs a number of logical pixels");
        } else if (s == "--height") {
            if (!value(a.height))
                return Usage("--height needs a number of logical pixels");
        } else if (s == "--style") {
            if (!value(a.style))
                return Usage("--style needs a style name (see plot --help)");
        } else if (s == "--width-mm") {
            if (!value(a.widthMm))
                return Usage("--width-mm needs a number of millimetres");
        } else if (s == "--height-mm") {
            if (!value(a.heightMm))
                return Usage("--height-mm needs a number of millimetres");
        } else if (s == "--format") {
            if (!value(a.format))
                return Usage("--format needs csv or tsv");
        } else if (s == "--condition" || s == "--where" || s == "--exclude") {
            std::optional<std::string> v;
            if (!value(v))
                return Usage(s == "--condition" ? "--condition needs COLUMN=INPUT"
                             : s == "--where"   ? "--where needs COLUMN=VALUE or COLUMN=LOW..HIGH"
                                                : "--exclude needs LINE,LINE,...");
            (s == "--condition" ? a.conditions : s == "--where" ? a.wheres : a.excludes).push_back(*v);
        } else if (s == "--group") {
            if (!value(a.group))
                return Usage("--group needs a column");
        } else if (s == "--data" || s == "--x" || s == "--y" || s == "--sd" || s == "--set" || s == "--params"
                   || s == "--variable" || s == "--skip" || s == "--x-scale") {
            std::optional<std::string> v;
            if (!value(v))
                return Usage(s + " needs a value");
            // --params is the one option of this group that adds up: each use is joined onto the
            // list so far with a comma.
            if (s == "--params") {
                // Repeats add up: --params Pm_ref --params k is --params Pm_ref,k.
                a.params = a.params ? *a.params + "," + *v : *v;
                continue;
            }
            // The remaining single-value fit options: the option's name chooses the field.
            std::optional<std::string>& dst = s == "--data" ? a.data : s == "--x" ? a.x : s == "--y" ? a.y
                                              : s == "--sd" ? a.sd : s == "--set" ? a.set
                                              : s == "--variable" ? a.variable
                                              : s == "--skip" ? a.skip : a.xScale;
            dst = v;
        } else if (!s.empty() && s[0] == '-')
            return Usage("unknown argument '" + s + "'");
        else
            a.positional.push_back(s);
    }

    // These cross-command checks come before any command runs, so an option given to the wrong
    // command is named even when other arguments are also wrong.
    if (a.cmd != "sensitivity" && (a.method || a.n || a.seed || a.threads || !a.ranges.empty()))
        return Usage("--method, --n, --seed, --threads and --range apply to sensitivity only");
    if (a.cmd != "season" && (a.weather || a.lat || a.optimum))
        return Usage("--weather, --lat and --optimum apply to season only");
    // Anything thrown from here on by a command's function ends the run with exit code 1.
    try {
        if (a.cmd != "plot" && (a.style || a.widthMm || a.heightMm || a.logX || a.logY || a.all))
            return Usage("--style, --width-mm, --height-mm, --log-x, --log-y and --all apply to plot only");
        if (a.cmd != "plot" && a.cmd != "data" && !a.labels.empty())
            return Usage("--label applies to plot and data only");
        // eval: with one file, the file decides the model; with none, the chosen model's system
        // defaults are evaluated.
        if (a.cmd == "eval") {
            if (a.positional.size() > 1)
                return Usage("eval takes at most one file");
            if (a.positional.size() == 1) {
                // A file's model comes from the file, so the two options that only shape the
                // defaults are refused with a file.
                if (a.model || a.mmPerS)
                    return Usage("the file decides the model; --model and --mm-per-s apply to the defaults only");
                return cli::EvalFile(a.positional[0], a.json, std::cout, std::cerr);
            }
            // Without --model the defaults are those of the photosynthesis model.
            const std::string model = a.model.value_or("photosynthesis");
            cli::Report r;
            if (model == "photosynthesis") {
                if (a.mmPerS)
                    return Usage("--mm-per-s applies to the energy model only");
                r = cli::EvalPhysDefaults();
            } else if (model == "energy") {
                // EvalEnergyDefaults receives true unless --mm-per-s was given.
                r = cli::EvalEnergyDefaults(!a.mmPerS);
            } else {
                return Usage("unknown model '" + model + "' (photosynthesis or energy)");
            }
            // A Report is printed as a table or as JSON on standard output.
            cli::PrintReport(std::cout, r, a.json);
            return 0;
        }
        // show takes exactly one file, and its exit code is ShowSimFile's own.
        if (a.cmd == "show") {
            if (a.positional.size() != 1)
                return Usage("show needs one file");
            return cli::ShowSimFile(a.positional[0], a.json, std::cout, std::cerr);
        }
        if (a.cmd == "new") {
            // new takes the model as its one positional argument rather than through --model.
            if (a.positional.size() != 1 || (a.positional[0] != "photosynthesis" && a.positional[0] != "energy"))
                return Usage("new needs the model: photosynthesis or energy");
            // The output is required; "-" writes the file to standard output.
            if (!a.out)
                return Usage("new needs -o OUT");
            if (a.mmPerS && a.positional[0] != "energy")
                return Usage("--mm-per-s applies to the energy model only");
            return cli::NewFile(a.positional[0], !a.mmPerS, *a.out, std::cout, std::cerr);
        }
        // Handled before the general --by/--from/--to/--points check below, which would otherwise
        // refuse the options this command needs.
        if (a.cmd == "optimize-sweep") {
            if (a.positional.size() != 1)
                return Usage("optimize-sweep needs one photosynthesis simulation file");
            if (a.json && a.csv)
                return Usage("choose one of --json and --csv");
            // Refuses every option the sweep does not take, each of which would otherwise pass
            // silently.
            if (a.model || a.mmPerS || a.out || a.page || !a.options.empty() || a.dpi || a.width || a.height
                || a.format || a.data || a.x || a.y || a.sd || a.set || a.params || a.variable || a.skip || a.xScale
                || a.FitOnly())
                return Usage("optimize-sweep takes --by, --from, --to, --points, --sets, --json and --csv only");
            cli::SweepRequest r;
            r.file = a.positional[0];
            // The sweep's ends and point count are passed as text; OptimizeSweep checks and fills
            // in the defaults.
            r.by = a.by;
            r.from = a.from;
            r.to = a.to;
            r.points = a.points;
            // Without --sets, r.sets keeps its default from SweepRequest.
            if (a.sets) {
                auto parsed = ParseSets(*a.sets);
                if (!parsed)
                    return Usage("--sets takes 1, 2 or 1,2");
                r.sets = *parsed;
            }
            r.format = a.json ? "json" : a.csv ? "csv" : "table";
            return cli::OptimizeSweep(r, std::cout, std::cerr);
        }
        // Also ahead of the general --csv check, since sensitivity takes --csv.
        if (a.cmd == "sensitivity") {
            if (a.positional.size() != 1)
                return Usage("sensitivity needs one simulation file");
            if (!a.page)
                return Usage("sensitivity needs --page ID (see pages)");
            // The output analysed is a name, not a file: --output (or -o) names it.
            if (!a.out)
                return Usage("sensitivity needs --output NAME, the page's output");
            if (!a.method)
                return Usage("sensitivity needs --method local, morris or sobol");
            if (a.json && a.csv)
                return Usage("choose one of --json and --csv");
            // Every option sensitivity does not take is refused by name.
            if (a.model || a.mmPerS || a.sets || a.dpi || a.width || a.height || a.format || a.by || a.from || a.to
                || a.points || a.data || a.x || a.y || a.sd || a.variable || a.skip || a.xScale || a.FitOnly())
                return Usage("sensitivity takes --page, --option, --output, --method, --params, --range, --set, --n, "
                             "--seed, --threads, --json and --csv only");
            cli::SensitivityRequest r;
            r.file = a.positional[0];
            r.page = *a.page;
            r.options = a.options;
            r.output = *a.out;
            r.method = *a.method;
            // --params stays optional: without it every parameter of the model is analysed.
            r.params = a.params;
            r.ranges = a.ranges;
            r.n = a.n;
            r.seed = a.seed;
            r.threads = a.threads;
            // The set number is passed as text, unchecked; Sensitivity decides what it allows and
            // how it defaults.
            r.set = a.set;
            r.format = a.json ? "json" : a.csv ? "csv" : "table";
            return cli::Sensitivity(r, std::cout, std::cerr);
        }
        // season takes one or two files: one of each model when the water-use efficiency is
        // wanted.
        if (a.cmd == "season") {
            if (a.positional.empty() || a.positional.size() > 2)
                return Usage("season needs one or two simulation files");
            if (!a.weather)
                return Usage("season needs --weather W.csv");
            if (a.json && a.csv)
                return Usage("choose one of --json and --csv");
            // Every option the season does not take is refused.
            if (a.model || a.mmPerS || a.out || a.page || !a.options.empty() || a.dpi || a.width || a.height
                || a.format || a.data || a.x || a.y || a.sd || a.set || a.params || a.variable || a.skip || a.xScale
                || a.by || a.from || a.to || a.points || a.FitOnly())
                return Usage("season takes --weather, --lat, --sets, --optimum, --json and --csv only");
            cli::SeasonRequest r;
            r.files = a.positional;
            r.weather = *a.weather;
            // Without --lat, r.latitude is left empty and the season command looks for it
            // elsewhere.
            r.latitude = a.lat;
            r.optimum = a.optimum;
            // The sets are parsed as for the other commands; without --sets, SeasonRequest's own
            // default is kept.
            if (a.sets) {
                auto parsed = ParseSets(*a.sets);
                if (!parsed)
                    return Usage("--sets takes 1, 2 or 1,2");
                r.sets = *parsed;
            }
            r.format = a.json ? "json" : a.csv ? "csv" : "table";
            return cli::SeasonCommand(r, std::cout, std::cerr);
        }
        // The commands that take these options have all returned by now, except fit, which may use
        // --csv with --group. Every other command is refused here.
        if ((a.csv && a.cmd != "fit") || a.by || a.from || a.to || a.points)
            return Usage("--by, --from, --to, --points and --csv apply to optimize-sweep, sensitivity, season and fit "
                         "--group only");
        // plot and data share one request type and most of the checks that follow.
        const bool figureCommand = a.cmd == "plot" || a.cmd == "data";
        // fit requires the page, the measurements, x and y columns, one set and the parameters
        // before it builds its request.
        if (a.cmd == "fit") {
            if (a.positional.size() != 1)
                return Usage("fit needs one simulation file");
            if (!a.page)
                return Usage("fit needs --page ID (see pages)");
            if (!a.data || !a.x || !a.y)
                return Usage("fit needs --data MEAS.csv, --x COLUMN and --y COLUMN");
            // Only "1" or "2"; a list such as "1,2" is refused, since a fit changes one set.
            if (!a.set || (*a.set != "1" && *a.set != "2"))
                return Usage("fit needs --set 1 or --set 2");
            if (!a.params)
                return Usage("fit needs --params NAME,NAME,...");
            if (a.model || a.mmPerS || a.sets || a.dpi || a.width || a.height || a.format)
                return Usage("--model, --mm-per-s, --sets, --dpi, --width, --height and --format do not apply to fit");
            cli::FitCommandRequest r;
            r.file = a.positional[0];
            r.page = *a.page;
            r.options = a.options;
            r.data = *a.data;
            r.x = *a.x;
            r.y = *a.y;
            r.sd = a.sd;
            r.variable = a.variable;
            r.set = *a.set;
            r.params = *a.params;
            r.json = a.json;
            r.csv = a.csv;
            // Checked after the request is filled; nothing has run yet, so the order does no harm.
            if (a.json && a.csv)
                return Usage("choose one of --json and --csv");
            // An empty output tells FitCommand not to write a simulation.
            r.output = a.out.value_or("");
            r.conditions = a.conditions;
            r.where = a.wheres;
            r.group = a.group;
            // Each --exclude value is a comma-separated list of line numbers from 1 to 999999,
            // gathered into one list: "--exclude 12,40 --exclude 7" gives 12, 40, 7. An empty
            // item, as in "12,,40", is refused.
            for (const std::string& list : a.excludes) {
                std::size_t p = 0;
                while (p <= list.size()) {
                    const std::size_t q = list.find(',', p);
                    const std::optional<int> line =
                        IntValue(list.substr(p, q == std::string::npos ? std::string::npos : q - p), 1, 999999);
                    if (!line)
                        return Usage("--exclude takes line numbers of the table, such as 12,40");
                    r.excludedLines.push_back(*line);
                    if (q == std::string::npos)
                        break;
                    p = q + 1;
                }
            }
            // The assignment stores IntValue's result, and an empty result refuses the option. 0
            // is allowed and means no lines to skip.
            if (a.skip && !(r.skip = IntValue(*a.skip, 0, 1000000)))
                return Usage("--skip takes a number of lines");
            if (a.xScale) {
                bool ok = false;
                r.xScale = QString::fromStdString(*a.xScale).toDouble(&ok);
                // !(x > 0) also catches NaN, which compares false; isfinite refuses infinity.
                if (!ok || !(r.xScale > 0) || !std::isfinite(r.xScale))
                    return Usage("--x-scale takes a positive number");
            }
            return cli::FitCommand(r, std::cout, std::cerr);
        }
        // fit has returned by now, so any fit-only option left over belongs to the wrong command.
        if (a.data || a.x || a.y || a.sd || a.set || a.params || a.variable || a.skip || a.xScale || a.FitOnly())
            return Usage("--data, --x, --y, --sd, --set, --params, --variable, --skip, --x-scale, --condition, "
                         "--where, --exclude and --group apply to fit only");
        // Figure options are refused for every remaining command except plot and data.
        if (!figureCommand && (a.page || !a.options.empty() || a.dpi || a.width || a.height || a.format))
            return Usage("--page, --option, --dpi, --width, --height and --format apply to plot and data only");
        if (a.cmd == "params") {
            // params lists parameters and takes no file, no output and no sets.
            if (!a.positional.empty() || a.out || a.sets || a.mmPerS)
                return Usage("params takes only --model and --json");
            return cli::ListParams(a.model, a.json, std::cout, std::cerr);
        }
        if (a.cmd == "pages") {
            if (!a.positional.empty() || a.out || a.sets || a.model || a.mmPerS)
                return Usage("pages takes only --json");
            return cli::ListPages(a.json, std::cout);
        }
        // plot and data: one or more files, the first being the main one, with the rest drawn
        // alongside it.
        if (figureCommand) {
            if (a.positional.empty())
                return Usage(a.cmd + " needs a simulation file");
            // --all draws every page of one file into a folder, so a page, options and labels have
            // no meaning there.
            if (a.all) {
                if (a.positional.size() != 1 || a.page || !a.options.empty() || !a.labels.empty())
                    return Usage("plot --all takes one simulation file, and no --page, --option or --label");
                if (!a.out)
                    return Usage("plot --all needs -o FOLDER");
            } else if (!a.page) {
                return Usage(a.cmd + " needs --page ID (see pages)");
            }
            // -o is required both ways: a folder with --all, otherwise a picture or data file, or
            // "-" for data.
            if (!a.out)
                return Usage(a.cmd + (a.cmd == "plot" ? " needs -o OUT.svg, OUT.pdf or OUT.png" : " needs -o OUT or -o -"));
            if (a.model || a.mmPerS || a.json)
                return Usage("--model, --mm-per-s and --json do not apply to " + a.cmd);
            cli::FigureRequest r;
            r.file = a.positional[0];
            // Every file after the first is drawn on the same figure.
            r.moreFiles.assign(a.positional.begin() + 1, a.positional.end());
            r.labels = a.labels;
            r.all = a.all;
            // Empty with --all, where no page is named.
            r.page = a.page.value_or("");
            r.options = a.options;
            r.sets = a.sets;
            r.output = *a.out;
            if (a.cmd == "plot") {
                // For plot, --format chooses the picture type of --all only; a single plot takes
                // it from OUT's ending.
                if (a.format && !a.all)
                    return Usage("--format applies to data and to plot --all only");
                if (a.format && *a.format != "svg" && *a.format != "pdf" && *a.format != "png")
                    return Usage("plot --all --format takes svg, pdf or png");
                // --all draws PNG pictures unless --format says otherwise.
                r.pictureFormat = a.format.value_or("png");
                // Each check stores IntValue's result in the request, and an empty result refuses
                // the value.
                if (a.dpi && !(r.dpi = IntValue(*a.dpi, 96, 600)))
                    return Usage("--dpi takes 96 to 600");
                if (a.width && !(r.width = IntValue(*a.width, 50, 10000)))
                    return Usage("--width takes 50 to 10000 logical pixels");
                if (a.height && !(r.height = IntValue(*a.height, 50, 10000)))
                    return Usage("--height takes 50 to 10000 logical pixels");
                r.style = a.style;
                r.logX = a.logX;
                r.logY = a.logY;
                // One loop checks both millimetre sizes, each entry pairing the given text, the
                // request field it fills and the option's name for the message.
                for (auto [given, dst, name] : {std::tuple{&a.widthMm, &r.widthMm, "--width-mm"},
                                                std::tuple{&a.heightMm, &r.heightMm, "--height-mm"}}) {
                    if (!*given)
                        continue;
                    bool ok = false;
                    const double v = QString::fromStdString(**given).toDouble(&ok);
                    // The negated range test also refuses NaN. 10 and 1000 are both allowed.
                    if (!ok || !(v >= 10 && v <= 1000))
                        return Usage(std::string(name) + " takes 10 to 1000 millimetres");
                    *dst = v;
                }
                return cli::PlotFigure(r, std::cout, std::cerr);
            }
            // Pixel sizes and resolution have no meaning for data.
            if (a.dpi || a.width || a.height)
                return Usage("--dpi, --width and --height apply to plot only");
            // data writes CSV unless --format asks for the graph's tab-separated text.
            r.format = a.format.value_or("csv");
            return cli::FigureData(r, std::cout, std::cerr);
        }
        // optimize works on the photosynthesis model only, for a file or for its defaults.
        if (a.cmd == "optimize") {
            if (a.model && *a.model != "photosynthesis")
                return Usage("optimize applies to the photosynthesis model only");
            if (a.mmPerS)
                return Usage("--mm-per-s applies to the energy model only");
            // Without --sets, both sets are optimised.
            std::vector<int> sets{1, 2};
            if (a.sets) {
                auto parsed = ParseSets(*a.sets);
                if (!parsed)
                    return Usage("--sets takes 1, 2 or 1,2");
                sets = *parsed;
            }
            if (a.positional.size() > 1)
                return Usage("optimize takes at most one file");
            if (a.positional.size() == 1)
                return cli::OptimizeFile(a.positional[0], sets, a.out.value_or(""), a.json, std::cout, std::cerr);
            // Only the defaults are left here, and they have no file to write from and no sets to
            // choose.
            if (a.out || a.sets)
                return Usage("-o and --sets need a FILE");
            cli::PrintReport(std::cout, cli::OptimizePhysDefaults(), a.json);
            return 0;
        }
        // Reached only when every earlier check has passed, so an unknown command given figure or
        // fit options is refused for those options first.
        return Usage("unknown command '" + a.cmd + "'");
    } catch (const std::exception& e) {
        // An exception escaping a command's function is reported in one line, with exit code 1.
        std::cerr << "chlorvex-cli: " << e.what() << "\n";
        return 1;
    }
}

// Standard output is a file, a pipe or a device: a full disk, a closed pipe
// or /dev/full shows only when the buffer is written out. A command whose
// results did not all arrive fails; one that failed has said why already.
int CheckedOutput(int code)
{
    // errno is cleared so that the value read after a failed flush belongs to that flush.
    errno = 0;
    std::cout.flush();
    // Both the C++ stream and the C stdio buffer are flushed and checked, since either may hold
    // output not yet written.
    const bool failed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout);
    // A failed command keeps its own code and message; an output failure is reported only for a
    // command that otherwise succeeded.
    if (!failed || code != 0)
        return code;
    // errno is read before anything else is written, since writing to std::cerr may change it.
    const int why = errno;
    std::cerr << "chlorvex-cli: Error writing to standard output";
    if (why != 0)
        std::cerr << " (" << std::strerror(why) << ")";
    std::cerr << "; the results are incomplete\n";
    // Incomplete output counts as a failure with the same exit code as unusable input.
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // The earlier handler is kept so that FilterQtMessages can forward everything it does not
    // drop.
    gQtHandler = qInstallMessageHandler(FilterQtMessages);
    // argv[0], the program's own name, is left out, so the command is element 0 of the list Run
    // receives.
    return CheckedOutput(Run(std::vector<std::string>(argv + 1, argv + argc)));
}
