#pragma once
// A graph page's figure as plain data: what the graph control draws for the
// page (curves with their points, colours, line styles and key texts, the
// title, the axis legends and the axis settings the page chooses), computed
// from the two parameter sets' model objects, the page's option state and the
// graph options, with no window. The screen, the clipboard, files and the
// command line all draw the same figure.
//
// Every graph page has a stable identifier ("leaf-ppf", "daily-carbon",
// "energy-inst", ...) and declares its options: each option has a name, the
// values it takes and a default. A page state reads from and writes to a
// short text form of space-separated name=value pairs, "sets=1,2 x=ppf
// gross=on net=off", so that a script can ask for the same figure again.
//
// Units: the curve points are in the units the page's legends name; values
// are 32-bit floats as the graph stores them.

#include "settings/SetLabel.h"
#include "settings/CXcolor.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace cx {

class TPcDay;
class TCX_Energy;
class TCXoptions;

// One curve: points 0..n in order of x.
struct TFigureCurve {
    std::vector<float> x, y;
    TColorRef colour = 0;
    // The second plotted set's curves are dashed and left out of the key.
    bool dashed = false;
    bool inKey = true;
    QString key;
    // Which parameter set the curve belongs to (1 or 2).
    int set = 1;
    bool operator==(const TFigureCurve&) const = default;
};

// Measured points drawn over the curves: one series of a set and plotted
// variable, in the page's units, drawn as symbols in the colour of the
// set's curve of that variable.
struct TFigureMeasured {
    std::vector<float> x, y;
    // The standard deviation of each y, NaN where none was measured (empty:
    // none at all); written to the data files, not drawn.
    std::vector<float> sd;
    int set = 1;
    TColorRef colour = 0;
    // A marker the graph draws: "circle", "circle-open", "square",
    // "square-open", "triangle", "diamond".
    QString symbol = QStringLiteral("circle");
    QString variable;
    bool operator==(const TFigureMeasured&) const = default;
};

struct TFigure {
    QString pageId;
    QString title;
    bool showTitle = true;
    QString xLegend, yLegend;
    // Axis settings of the page.
    bool xZeroOrigin = true;
    bool yZeroOrigin = true;
    float xRangeMn = 0.1f;
    float yRangeMn = 0.1f;
    bool dateGraph = false;
    bool showYear = true;
    // Index of the last point drawn (the curves hold noPts + 1 points).
    int noPts = 50;
    bool showKey = false;
    // Screen line width from the graph options.
    int lineWidth = 2;
    QList<TFigureCurve> curves;
    // Measurements shown with the curves (none unless the shell adds them).
    QList<TFigureMeasured> measured;
    // The page's headline results for the status bar ("Set 1: ... | Set 2: ..."),
    // empty on a page without them.
    QString headline;
    // Size of the y legend's font; 0 leaves it as the graph has it.
    int yLegendFontSize = 0;
    // The names of set 1 and 2 (empty: "Set 1", "Set 2"), from the inputs.
    std::array<QString, 2> setNames;
    bool operator==(const TFigure&) const = default;
};

// One option of a page: its name on the command line, the values it takes
// (the first is not necessarily the default) and its default value. The
// values "on" and "off" make a check box.
struct TPageOption {
    QString name;
    QStringList values;
    QString defaultValue;
    // What the option chooses, for the command line's page list.
    QString description;
};

// A graph page as the figures know it.
struct TPageInfo {
    QString id;
    // 1: photosynthesis, 2: energy balance.
    int model = 1;
    QString caption;
    QList<TPageOption> options;

    const TPageOption* Option(const QString& name) const;
};

// The option state of one page, and which parameter sets are plotted.
class TPageState {
public:
    QString page;
    // The plotted sets in order (1, 2, or both).
    QList<int> sets{1, 2};
    QMap<QString, QString> values;

    QString Value(const QString& name) const { return values.value(name); }
    bool On(const QString& name) const { return values.value(name) == QLatin1String("on"); }
    void Set(const QString& name, const QString& value) { values.insert(name, value); }
    void SetOn(const QString& name, bool on) { values.insert(name, on ? QStringLiteral("on") : QStringLiteral("off")); }

    // "sets=1,2 name=value ...", the options in the page's declared order.
    QString ToText() const;

    bool operator==(const TPageState&) const = default;
};

// The page's defaults with both sets plotted.
TPageState DefaultPageState(const TPageInfo& info);
// Applies "name=value" pairs (space-separated; "sets=1,2" among them) over
// the page's defaults. On a name or value the page does not know, returns
// nothing and says which ones it knows in error.
std::optional<TPageState> PageStateFromText(const TPageInfo& info, const QString& text, QString* error = nullptr);
// Applies one "name=value" pair to a state; false with a message naming the
// valid names or values otherwise.
bool ApplyPageOption(const TPageInfo& info, TPageState& state, const QString& pair, QString* error = nullptr);

// What a figure is computed from. The objects are not changed: the pages
// sweep copies.
struct TFigureInputs {
    // Set 1 and 2 (index 0 and 1); a page of one model needs only its own.
    const TPcDay* phys[2] = {nullptr, nullptr};
    const TCX_Energy* energy[2] = {nullptr, nullptr};
    const TCXoptions* options = nullptr;
    // The names the user gave set 1 and 2; empty: "Set 1", "Set 2".
    std::array<QString, 2> setNames;
};


// The name a series of measured points goes by in the data files:
// "Measured gross (Set 1)".
QString MeasuredSeriesName(const std::array<QString, 2>& setNames, const TFigureMeasured& m);

using TFigureCompute = std::function<TFigure(const TFigureInputs&, const TPageState&)>;

struct TFigurePage {
    TPageInfo info;
    TFigureCompute compute;
};

// Every graph page of both models, photosynthesis first.
const QList<TFigurePage>& FigurePages();
const TFigurePage* FindFigurePage(const QString& id);
// The page's figure. Throws std::invalid_argument for an unknown page and
// passes on the model's faults (a parameter the model cannot use).
TFigure ComputeFigure(const TFigureInputs& inputs, const TPageState& state);

// "Set 1: a  |  Set 2: b" from one text per plotted set.
QString JoinSetTexts(const QList<int>& sets, const QStringList& texts);
// The same with the sets' names in place of "Set 1" and "Set 2".
QString JoinSetTexts(const QList<int>& sets, const QStringList& texts, const std::array<QString, 2>& names);

} // namespace cx
