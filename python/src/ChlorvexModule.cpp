// chlorvex._core: the models' layers as a Python extension. The Python
// package (chlorvex/__init__.py) wraps it in the objects a script uses; here
// are the simulation document, the figures, the page evaluation, the
// optimum, the fit and the season, each running without the GIL so that
// threads can compute in parallel. Faults raise Python exceptions with the
// program's own messages.
// Python's headers first: Qt's "slots" macro would otherwise reach them.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "cli/CommandsPhys.h"
#include "cli/FitCommand.h"
#include "cli/Report.h"
#include "document/SimulationDocument.h"
#include "figures/Figure.h"
#include "figures/PageEvaluation.h"
#include "model/CXcatalog.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "model/CXvalidate.h"
#include "season/Season.h"
#include "settings/CXoptions.h"
#include "settings/CXversion.h"
#include "settings/SimFile.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

namespace py = pybind11;

namespace {

using cx::TModel;

std::string Utf8(const QString& s) { return s.toStdString(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The short form of a number in messages: as the user would type it.
std::string Num(double v)
{
    // Seven significant digits: a float 0.1 that reached here as 0.100000001490116 is printed as
    // 0.1.
    char b[32];
    std::snprintf(b, sizeof b, "%.7g", v);
    return b;
}

TModel ModelByName(const std::string& name)
{
    if (name == "photosynthesis")
        return TModel::Photosynthesis;
    if (name == "energy")
        return TModel::Energy;
    throw py::value_error("Unknown model '" + name + "' (photosynthesis or energy)");
}

// Maps the model to the document's numeric model code, which every per-model document call takes.
int Number(TModel m) { return m == TModel::Photosynthesis ? cx::kModelPhys : cx::kModelEnergy; }

// Python uses set numbers 1 and 2. Storage indexes them as set - 1, so this check guards every
// such index.
void CheckSetNumber(int set)
{
    if (set != 1 && set != 2)
        throw py::index_error("A simulation has sets 1 and 2 (set " + std::to_string(set) + " asked for)");
}

template <typename T>
py::array_t<T> Array(const std::vector<T>& v)
{
    // A new 1-D NumPy array owned by Python, filled by copying, so it outlives the vector it came
    // from.
    py::array_t<T> a(py::ssize_t(v.size()));
    std::copy(v.begin(), v.end(), a.mutable_data());
    return a;
}

// The system's default graph options, as the command line's figures take
// them; made once, only read.
const cx::TCXoptions& GraphOptions()
{
    // A function-local static, built once on first use. Threads that compute figures without the
    // GIL share it, which holds because it is only read.
    static const cx::TCXoptions options;
    return options;
}

// One model's simulation: the document's two sets of that model, its file
// and its companion (set names, measurements).
class Simulation {
public:
    Simulation(TModel model, bool gmoles)
        : m_doc(std::make_unique<cx::TSimulationDocument>())
        , m_model(model)
    {
        m_doc->NewSimulation(Number(model), gmoles);
    }

    static std::unique_ptr<Simulation> Open(const std::string& path)
    {
        auto doc = std::make_unique<cx::TSimulationDocument>();
        // The file is checked before it is read. Model 0 means it is neither model's file. Codes
        // -1, -2 and 100 are reported as a missing file; any other code uses the check's own text,
        // or a generic one when that text is empty.
        const cx::TDocumentFileCheck check = doc->CheckFile(Q(path));
        if (check.Model() == 0) {
            if (check.code == -1 || check.code == -2 || check.code == 100)
                throw py::value_error("Can't find file: " + path);
            std::string text = check.text.isEmpty() ? "Not a valid Chlorvex file" : Utf8(check.text);
            if (!check.informative.isEmpty())
                text += " (" + Utf8(check.informative) + ")";
            throw py::value_error(text);
        }
        // Read as the model the check found. A failed read with no text is also reported as a
        // missing file.
        const cx::TDocumentResult r = doc->Read(Q(path), check.Model(), true);
        if (!r.ok) {
            std::string text = r.text.isEmpty() ? "Can't find file: " + path : Utf8(r.text);
            if (!r.informative.isEmpty())
                text += " (" + Utf8(r.informative) + ")";
            throw py::value_error(text);
        }
        // The constructor that adopts a document is private, so make_unique cannot reach it.
        auto s = std::unique_ptr<Simulation>(new Simulation(std::move(doc), cx::ModelFromNumber(check.Model())));
        // A warning does not stop opening. It is kept, with its detail in parentheses, for the
        // warning property.
        if (!r.warning.isEmpty())
            s->m_warning = Utf8(r.warning) + (r.warningInformative.isEmpty() ? "" : " (" + Utf8(r.warningInformative) + ")");
        return s;
    }

    std::string Model() const { return cx::ModelName(m_model); }
    std::string Path() const
    {
        const QString f = m_doc->FileName(Number(m_model));
        // An untitled document reports an empty path.
        return f == cx::TSimulationDocument::kUntitled ? std::string() : Utf8(f);
    }
    std::string Warning() const { return m_warning; }
    // The dirty flag is set by set, set_name, optimize and adopt, and cleared only by what the
    // document itself does, such as writing.
    bool Changed() const { return m_doc->Dirty(Number(m_model)); }

    cx::TPcDay& Phys(int set)
    {
        CheckSetNumber(set);
        return m_doc->PcDay(set);
    }
    cx::TCX_Energy& Energy(int set)
    {
        CheckSetNumber(set);
        return m_doc->CX_Energy(set);
    }
    bool IsPhys() const { return m_model == TModel::Photosynthesis; }

    // The id must exist and belong to this model. The KeyError lists every id of this model in
    // catalogue order.
    const cx::TCatalogEntry& Entry(const std::string& id) const
    {
        const cx::TCatalogEntry* e = cx::FindEntry(id);
        if (!e || e->model != m_model) {
            std::string known;
            for (const cx::TCatalogEntry& c : cx::Catalogue())
                if (c.model == m_model)
                    known += (known.empty() ? "" : ", ") + std::string(c.id);
            throw py::key_error("The " + Model() + " model has no parameter or input '" + id + "'. Valid names: "
                                + known);
        }
        return *e;
    }

    double Get(int set, const std::string& id)
    {
        const cx::TCatalogEntry& e = Entry(id);
        // The value in the control's units, as Set takes it back.
        return IsPhys() ? e.Shown(Phys(set)) : e.Shown(Energy(set));
    }

    // Sets a value in the control's units, refused as the control refuses
    // it: outside its range, and then as a stored set is checked.
    void Set(int set, const std::string& id, double v)
    {
        const cx::TCatalogEntry& e = Entry(id);
        CheckSetNumber(set);
        const std::string name = std::string(e.caption) + " (" + e.id + ")";
        // Finiteness is tested first: NaN would pass the range test below, because every
        // comparison with NaN is false.
        if (!std::isfinite(v))
            throw py::value_error(name + " is not a finite number (" + Num(v) + ")");
        if (e.type == cx::TValueType::Flag && v != 0 && v != 1)
            throw py::value_error(name + " is " + Num(v) + ", a flag: 0 or 1 (False or True)");
        if (v < e.lo || v > e.hi)
            throw py::value_error(name + " is " + Num(v) + ", outside its limits: " + Num(e.lo) + " to " + Num(e.hi)
                                  + (*e.unit ? std::string(" ") + e.unit : std::string()));
        // The change is tried on a copy, and the whole set is checked there. Only a copy that
        // passes replaces the set, so a refused value leaves the set unchanged.
        const auto apply = [&](auto& target) {
            auto copy = target;
            e.SetShown(copy, v);
            if (const auto fault = cx::CheckSet(copy, cx::TSetCheck::Ranges))
                throw py::value_error("Invalid value in Set " + std::to_string(set) + ": " + fault->Message());
            target = copy;
            // A set that changed must be walked again before its next plot.
            Modified(set);
        };
        if (IsPhys())
            apply(Phys(set));
        else
            apply(Energy(set));
        m_doc->SetDirty(Number(m_model), true);
    }

    std::vector<std::string> SetNames() const
    {
        const cx::TCompanion& c = m_doc->Companion(Number(m_model));
        return {Utf8(c.setNames[0]), Utf8(c.setNames[1])};
    }
    void SetName(int set, const std::string& name)
    {
        CheckSetNumber(set);
        // Only this model's companion is changed. The name is kept in memory until the simulation
        // is saved.
        m_doc->Companion(Number(m_model)).setNames[std::size_t(set - 1)] = Q(name);
        m_doc->SetDirty(Number(m_model), true);
    }

    // Writes atomically, the companion beside; the warning (a companion that
    // could not be written) is returned.
    std::string Save(const std::string& path, bool replaceCompanion)
    {
        // Refused before anything is written, so a companion file is never overwritten by a
        // simulation.
        if (cx::IsCompanionName(Q(path)))
            throw py::value_error("Error saving file: " + path
                                  + " (.cxm is the ending of the file that keeps a simulation's set names and "
                                    "measurements; choose a name ending in .cxp or .cxe)");
        cx::TDocumentResult r;
        {
            // Only the document is touched while the GIL is released, no Python object.
            py::gil_scoped_release release;
            r = m_doc->Write(Number(m_model), Q(path), replaceCompanion);
        }
        if (!r.ok) {
            std::string text = r.text.isEmpty() ? "Error saving file: " + path : Utf8(r.text);
            if (!r.informative.isEmpty())
                text += " (" + Utf8(r.informative) + ")";
            throw py::value_error(text);
        }
        // An empty string when the companion was written without trouble.
        return Utf8(r.warning) + (r.warningInformative.isEmpty() ? "" : " (" + Utf8(r.warningInformative) + ")");
    }

    py::bytes FileBytes()
    {
        // Both sets built in memory as file content. The companion is not included, and nothing is
        // written or marked dirty.
        const std::vector<std::uint8_t> b = IsPhys() ? cx::SimFileBytes(Phys(1), Phys(2))
                                                     : cx::SimFileBytes(Energy(1), Energy(2));
        return py::bytes(reinterpret_cast<const char*>(b.data()), b.size());
    }

    // What a page's figure is computed from: this simulation's sets, its
    // set names and the system's default graph options, as the command line
    // computes them.
    cx::TFigureInputs Inputs(const cx::TCXoptions& options)
    {
        // The inputs hold pointers into this document's sets, so they are valid only while this
        // Simulation lives. Only the pointers of this model are filled.
        cx::TFigureInputs in;
        in.options = &options;
        const cx::TCompanion& c = m_doc->Companion(Number(m_model));
        in.setNames = c.setNames;
        for (int k = 0; k < 2; ++k) {
            if (IsPhys())
                in.phys[k] = &m_doc->PcDay(k + 1);
            else
                in.energy[k] = &m_doc->CX_Energy(k + 1);
        }
        return in;
    }

    cx::TPageState State(const std::string& pageId, const std::vector<std::string>& options,
                         const std::string& sets) const
    {
        // An unknown page is refused with the list of every page id.
        const cx::TFigurePage* page = cx::FindFigurePage(Q(pageId));
        if (!page) {
            QStringList ids;
            for (const cx::TFigurePage& p : cx::FigurePages())
                ids << p.info.id;
            throw py::value_error("Unknown page \"" + pageId + "\". Valid pages: " + Utf8(ids.join(", ")));
        }
        if (page->info.model != Number(m_model))
            throw py::value_error("Page " + pageId + " is for "
                                  + (page->info.model == cx::kModelPhys ? "photosynthesis" : "energy balance")
                                  + " simulations; this is a "
                                  + (IsPhys() ? "photosynthesis" : "energy balance") + " simulation");
        // The state starts at the page's defaults. Each "name=value" option is applied in the
        // given order, and the first one refused raises its own reason.
        cx::TPageState state = cx::DefaultPageState(page->info);
        QString why;
        for (const std::string& pair : options)
            if (!cx::ApplyPageOption(page->info, state, Q(pair), &why))
                throw py::value_error(Utf8(why));
        // The sets argument is applied after the options list. An empty string keeps what the
        // options and the defaults chose.
        if (!sets.empty() && !cx::ApplyPageOption(page->info, state, Q("sets=" + sets), &why))
            throw py::value_error(Utf8(why));
        return state;
    }

    // A set holding a value outside its control's limits (a file may) is
    // refused before anything is computed from it, as the command line
    // refuses it. The sets change only through this class: a set found
    // within its limits is not walked again until it changes.
    void CheckPlotted(const QList<int>& sets)
    {
        for (int s : sets) {
            if (m_checked[std::size_t(s - 1)])
                continue;
            const auto fault = IsPhys() ? cx::CheckSet(Phys(s), cx::TSetCheck::Ranges)
                                        : cx::CheckSet(Energy(s), cx::TSetCheck::Ranges);
            if (fault)
                throw py::value_error("Invalid value in Set " + std::to_string(s) + ": " + fault->Message());
            m_checked[std::size_t(s - 1)] = true;
        }
    }
    void Modified(int set) { m_checked[std::size_t(set - 1)] = false; }

    py::dict Figure(const std::string& pageId, const std::vector<std::string>& options, const std::string& sets)
    {
        const cx::TPageState state = State(pageId, options, sets);
        // Checked while the GIL is still held, so a fault raises before any computing.
        CheckPlotted(state.sets);
        cx::TFigure f;
        {
            py::gil_scoped_release release;
            f = cx::ComputeFigure(Inputs(GraphOptions()), state);
        }
        py::list curves;
        for (const cx::TFigureCurve& c : f.curves) {
            py::dict d;
            d["set"] = c.set;
            d["key"] = Utf8(c.key);
            d["x"] = Array(c.x);
            d["y"] = Array(c.y);
            d["dashed"] = c.dashed;
            curves.append(d);
        }
        py::dict r;
        // The requested id is used when the figure names no page.
        r["page"] = Utf8(f.pageId.isEmpty() ? Q(pageId) : f.pageId);
        r["state"] = Utf8(state.ToText());
        r["title"] = Utf8(f.title);
        r["x_legend"] = Utf8(f.xLegend);
        r["y_legend"] = Utf8(f.yLegend);
        r["date_axis"] = f.dateGraph;
        // For example, noPts 100 is reported as 101 points.
        r["points"] = f.noPts + 1;
        r["headline"] = Utf8(f.headline);
        r["curves"] = curves;
        return r;
    }

    // Seconds per figure computed in C++ alone, repeats times: the measure
    // the Python call's overhead is held against (bench/bench_python.py).
    double TimeFigure(const std::string& pageId, const std::vector<std::string>& options, const std::string& sets,
                      int repeats)
    {
        const cx::TPageState state = State(pageId, options, sets);
        // The clock covers building the inputs and ComputeFigure, not any conversion to Python
        // objects. A figure with no curves throws, and pybind11 raises it as RuntimeError.
        py::gil_scoped_release release;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < repeats; ++i) {
            const cx::TFigure f = cx::ComputeFigure(Inputs(GraphOptions()), state);
            if (f.curves.isEmpty())
                throw std::runtime_error("no curves");
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / repeats;
    }

    py::dict Evaluate(const std::string& pageId, const std::vector<std::string>& options, int set,
                      const std::vector<std::string>& variables, const std::vector<double>& x,
                      const py::dict& conditions)
    {
        CheckSetNumber(set);
        // The state plots only the chosen set, and evaluation runs on that set.
        const cx::TPageState state = State(pageId, options, std::to_string(set));
        if (!cx::HasPageEvaluation(state.page))
            throw py::value_error("the page " + pageId + " has no evaluation at chosen points");
        CheckPlotted({set});
        // Every point gets the same conditions. A condition that is not given keeps the default of
        // TPointEnv.
        std::vector<cx::TPagePoint> points = cx::PagePoints(x);
        cx::TPointEnv env;
        for (const auto& item : conditions) {
            const std::string k = py::str(item.first);
            // Conditions are cast to double and narrowed to float, the type of TPointEnv's fields.
            const float v = float(py::cast<double>(item.second));
            if (k == "ppf")
                env.ppf = v;
            else if (k == "temperature")
                env.temperature = v;
            else if (k == "co2")
                env.co2 = v;
            else
                throw py::value_error("Unknown condition '" + k + "' (ppf, temperature or co2)");
        }
        for (cx::TPagePoint& p : points)
            p.env = env;
        QStringList names;
        for (const std::string& v : variables)
            names << Q(v);
        cx::TPageValues v;
        {
            py::gil_scoped_release release;
            v = cx::EvaluatePage(Inputs(GraphOptions()), state, set, names, points);
        }
        py::dict r;
        r["x"] = Array(v.x);
        // One array per requested variable, keyed by its name, in the order the names were passed.
        for (std::size_t j = 0; j < variables.size(); ++j)
            r[py::str(variables[j])] = Array(v.y[j]);
        return r;
    }

    // The protein search on each set, as chlorvex-cli optimize runs it; the
    // sets keep the optimum found.
    py::list Optimize(const std::vector<int>& sets)
    {
        if (!IsPhys())
            throw py::value_error("optimize applies to the photosynthesis model only");
        // Every set number and every set's limits are checked before any set is optimized.
        for (int s : sets)
            CheckSetNumber(s);
        CheckPlotted(QList<int>(sets.begin(), sets.end()));
        std::vector<cli::SetReport> reports;
        {
            py::gil_scoped_release release;
            for (int s : sets)
                reports.push_back(cli::OptimizePhysSet(m_doc->PcDay(s)));
        }
        // The optimum is written into the sets, so their range checks are reset and the document
        // is marked changed.
        for (int s : sets)
            Modified(s);
        m_doc->SetDirty(Number(m_model), true);
        py::list out;
        for (std::size_t k = 0; k < sets.size(); ++k) {
            py::dict set;
            set["set"] = sets[k];
            // The report is returned as a dict per set: {"set": number, group name: {key: value}}.
            for (const cli::Group& g : reports[k].groups) {
                py::dict values;
                for (const cli::Value& v : g.values)
                    values[py::str(v.key)] = v.value;
                set[py::str(g.name)] = values;
            }
            out.append(set);
        }
        return out;
    }

    void Adopt(const std::string& path)
    {
        // The sets of a file just written by the fit: read as opening reads.
        cx::TSimulationDocument other;
        // A separate document is read with this simulation's model. A failure leaves this
        // simulation unchanged.
        const cx::TDocumentResult r = other.Read(Q(path), Number(m_model), true);
        if (!r.ok)
            throw py::value_error("Can't read the fitted simulation: " + Utf8(r.text));
        // Only the two sets are copied. Set names, path and warning stay as they were.
        for (int s = 1; s <= 2; ++s) {
            if (IsPhys())
                m_doc->PcDay(s).Assign(&other.PcDay(s));
            else
                m_doc->CX_Energy(s).Assign(&other.CX_Energy(s));
            Modified(s);
        }
        m_doc->SetDirty(Number(m_model), true);
    }

    cx::TSimulationDocument& Doc() { return *m_doc; }

private:
    Simulation(std::unique_ptr<cx::TSimulationDocument> doc, TModel model)
        : m_doc(std::move(doc))
        , m_model(model)
    {
    }

    std::unique_ptr<cx::TSimulationDocument> m_doc;
    TModel m_model;
    std::string m_warning;
    // One flag per set, indexed set - 1. A flag is true once the set has passed its range check,
    // and is cleared by Modified.
    std::array<bool, 2> m_checked{false, false};
};

// The fit of chlorvex-cli fit, on a simulation file: its JSON report, or
// the program's message as an exception.
std::string Fit(const std::string& file, const std::string& page, const std::vector<std::string>& options,
                const std::string& data, const std::string& x, const std::string& y, const std::string& sd,
                const std::string& variable, int set, const std::vector<std::string>& params, std::optional<int> skip,
                double xScale, const std::string& output)
{
    cli::FitCommandRequest r;
    r.file = file;
    r.page = page;
    r.options = options;
    r.data = data;
    r.x = x;
    r.y = y;
    if (!sd.empty())
        r.sd = sd;
    if (!variable.empty())
        r.variable = variable;
    // The request takes the command line's text forms: the set number as text and the parameters
    // joined with commas.
    r.set = std::to_string(set);
    for (const std::string& p : params)
        r.params += (r.params.empty() ? "" : ",") + p;
    r.skip = skip;
    r.xScale = xScale;
    r.json = true;
    r.output = output;
    r.progressAfter = 1e9;
    // The command's output and messages are captured instead of printed. On success, out holds the
    // JSON report.
    std::ostringstream out, err;
    int code;
    {
        py::gil_scoped_release release;
        code = cli::FitCommand(r, out, err);
    }
    // Trailing newlines are trimmed from the message. Code 2 raises ValueError; any other nonzero
    // code raises RuntimeError.
    if (code != 0) {
        std::string message = err.str();
        while (!message.empty() && message.back() == '\n')
            message.pop_back();
        if (code == 2)
            throw py::value_error(message);
        throw std::runtime_error(message);
    }
    return out.str();
}

// ---------------------------------------------------------------- season

// The weather from columns: ints year, month, day; doubles radiation_MJ,
// tmax and tmin or tday and tnight, vapour_pressure_kPa or rh_percent,
// wind_m_s, co2_ppm (NaN: the set's own). Checked as a table's rows are,
// with the day's index named.
cx::season::TWeather WeatherFromColumns(const py::dict& c)
{
    const auto ints = [&](const char* k) { return py::cast<std::vector<int>>(c[k]); };
    // A column that is absent or None counts as not given.
    const auto doubles = [&](const char* k) -> std::optional<std::vector<double>> {
        if (!c.contains(k) || c[k].is_none())
            return std::nullopt;
        return py::cast<std::vector<double>>(c[k]);
    };
    const std::vector<int> yr = ints("year"), mo = ints("month"), dy = ints("day");
    const auto rad = doubles("radiation_MJ"), tmax = doubles("tmax"), tmin = doubles("tmin"),
               tday = doubles("tday"), tnight = doubles("tnight"), vp = doubles("vapour_pressure_kPa"),
               rh = doubles("rh_percent"), wind = doubles("wind_m_s"), co2 = doubles("co2_ppm");
    // The number of days is the length of the year column. Every column that is used must have
    // that many entries.
    const std::size_t n = yr.size();
    const auto need = [&](const auto& col, const char* name) {
        if (!col)
            throw py::value_error(std::string("The weather has no ") + name);
        if (col->size() != n)
            throw py::value_error(std::string("The weather's ") + name + " has " + std::to_string(col->size())
                                  + " days, its dates " + std::to_string(n));
    };
    need(rad, "radiation_MJ");
    need(wind, "wind_m_s");
    // If tmax is given, the min/max form is used and tmin is required; otherwise tday and tnight
    // are required.
    const bool minmax = tmax.has_value();
    if (minmax) {
        need(tmax, "tmax");
        need(tmin, "tmin");
    } else {
        need(tday, "tday (or tmax and tmin)");
        need(tnight, "tnight");
    }
    // When both are given, vapour pressure is used and rh_percent is ignored.
    if (vp)
        need(vp, "vapour_pressure_kPa");
    else
        need(rh, "vapour_pressure_kPa or rh_percent");
    if (co2)
        need(co2, "co2_ppm");
    cx::season::TWeather w;
    w.source = "weather";
    w.days.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        cx::season::TWeatherDay& d = w.days[i];
        // Comma operators: the three date fields are assigned in one statement.
        d.year = yr[i], d.month = mo[i], d.day = dy[i];
        if (!cx::IsValidDate(d.year, d.month, d.day))
            throw py::value_error("weather day " + std::to_string(i) + ": not a calendar date");
        d.radiationMJ = (*rad)[i];
        if (minmax) {
            if ((*tmax)[i] < (*tmin)[i])
                throw py::value_error("weather day " + std::to_string(i) + " (" + d.DateText() + "): tmax "
                                      + Num((*tmax)[i]) + " is below tmin " + Num((*tmin)[i]));
            d.tday = cx::season::DaylightMean((*tmax)[i], (*tmin)[i]);
            d.tnight = cx::season::NightMean((*tmax)[i], (*tmin)[i]);
        } else {
            d.tday = (*tday)[i];
            d.tnight = (*tnight)[i];
        }
        if (vp)
            d.vapourKPa = (*vp)[i];
        else
            d.rhPercent = (*rh)[i];
        d.windMs = (*wind)[i];
        // A NaN CO2 leaves the day's co2 unset, so that day uses the set's own value.
        if (co2 && !std::isnan((*co2)[i]))
            d.co2 = (*co2)[i];
        // Each day must encode to exactly one more than the day before it. A gap or a repeated
        // date is refused with both dates named.
        if (i > 0 && cx::EncodeDate(d.year, d.month, d.day) != cx::EncodeDate(w.days[i - 1].year, w.days[i - 1].month,
                                                                             w.days[i - 1].day) + 1)
            throw py::value_error("weather day " + std::to_string(i) + " (" + d.DateText() + ") does not follow "
                                  + w.days[i - 1].DateText() + "; the days must be consecutive");
        // The day's own checks use the same "weather day i (date)" label, and their errors are
        // raised as ValueError.
        try {
            cx::season::CheckDay(d, "weather day " + std::to_string(i) + " (" + d.DateText() + ")");
        } catch (const cx::season::EWeatherError& e) {
            throw py::value_error(e.what());
        }
    }
    return w;
}

// The set a season runs, refused when it holds a value outside its limits.
const cx::TPcDay* PhysOf(Simulation* s, int set)
{
    // With no simulation, the season runs without that model. Phys checks the set number before
    // the set's limits are checked.
    if (!s)
        return nullptr;
    const cx::TPcDay* d = &s->Phys(set);
    s->CheckPlotted({set});
    return d;
}
const cx::TCX_Energy* EnergyOf(Simulation* s, int set)
{
    if (!s)
        return nullptr;
    const cx::TCX_Energy* e = &s->Energy(set);
    s->CheckPlotted({set});
    return e;
}

// Days are returned as columns of per-day arrays, totals as scalars. Dates reuse TWeatherDay's
// DateText so they read as in the weather.
py::dict SeasonResult(const cx::season::TSeason& s, double lat)
{
    const std::size_t n = s.days.size();
    std::vector<float> dW(n), Pg(n), Rm(n), E(n), TcD(n), TcN(n);
    std::vector<double> fDay(n), ppf(n), tday(n), tnight(n);
    std::vector<std::string> dates(n);
    for (std::size_t i = 0; i < n; ++i) {
        const cx::season::TSeasonDay& d = s.days[i];
        dW[i] = d.dW, Pg[i] = d.Pg, Rm[i] = d.Rm, E[i] = d.E, TcD[i] = d.TcDay, TcN[i] = d.TcNight;
        fDay[i] = d.drivers.fDay, ppf[i] = d.drivers.ppf, tday[i] = d.drivers.tday, tnight[i] = d.drivers.tnight;
        cx::season::TWeatherDay w;
        w.year = d.year, w.month = d.month, w.day = d.day;
        dates[i] = w.DateText();
    }
    py::dict days;
    days["date"] = dates;
    // Day length in hours, from the day fraction multiplied by 24 through NumPy; 0.5 gives 12 h.
    days["day_length_h"] = Array(fDay).attr("__mul__")(24.0);
    days["ppf"] = Array(ppf);
    days["tday"] = Array(tday);
    days["tnight"] = Array(tnight);
    days["dW"] = Array(dW);
    days["Pg"] = Array(Pg);
    days["Rm"] = Array(Rm);
    days["E"] = Array(E);
    days["Tc_day"] = Array(TcD);
    days["Tc_night"] = Array(TcN);
    const cx::season::TSeasonTotals& t = s.totals;
    py::dict totals;
    totals["days"] = t.days;
    totals["dW"] = t.dW;
    totals["Pg"] = t.Pg;
    totals["Rm"] = t.Rm;
    totals["E"] = t.E;
    totals["E_mm"] = t.EMm;
    totals["wue"] = t.wue;
    totals["Tc_day_mean"] = t.meanTcDay;
    totals["Tc_night_mean"] = t.meanTcNight;
    py::dict r;
    r["latitude"] = lat;
    r["days"] = days;
    r["totals"] = totals;
    return r;
}

py::dict Season(Simulation* phys, int physSet, Simulation* energy, int energySet, py::object weather,
                std::optional<double> latitude, bool optimum)
{
    // Either simulation may be None, but each one given must be of its own model.
    if (phys && !phys->IsPhys())
        throw py::value_error("The first simulation of a season is the photosynthesis one");
    if (energy && energy->IsPhys())
        throw py::value_error("The second simulation of a season is the energy balance one");
    cx::season::TWeather w;
    if (py::isinstance<py::dict>(weather)) {
        w = WeatherFromColumns(weather.cast<py::dict>());
    } else {
        // Anything other than a dict is turned into text by str() and read as a weather file path,
        // so a path object works too.
        const std::string path = py::str(weather);
        try {
            w = cx::season::ReadWeatherFile(path);
        } catch (const cx::season::EWeatherError& e) {
            throw py::value_error(e.what());
        }
    }
    cx::season::TSeasonInputs in;
    in.phys = PhysOf(phys, physSet);
    in.energy = EnergyOf(energy, energySet);
    in.latitude = latitude;
    in.optimumProtein = optimum;
    double lat;
    try {
        // The latitude is chosen from the argument and the weather. Its errors are raised as
        // ValueError.
        lat = cx::season::SeasonLatitude(in, w);
    } catch (const std::exception& e) {
        throw py::value_error(e.what());
    }
    cx::season::TSeason s;
    {
        py::gil_scoped_release release;
        s = cx::season::RunSeason(in, w);
    }
    return SeasonResult(s, lat);
}

// The season totals of many cells at once, for the map: every input is a
// (cells, days) array of doubles, the dates one (days,) column each. A
// cell with a NaN anywhere in its weather is left NaN. Returns (cells, 8):
// dW, Pg, Rm, E, E_mm, wue, mean Tc by day, mean Tc by night.
py::array_t<double> SeasonCells(Simulation* phys, int physSet, Simulation* energy, int energySet,
                                const std::vector<int>& year, const std::vector<int>& month,
                                const std::vector<int>& day, py::array_t<double, py::array::c_style | py::array::forcecast> latitude,
                                py::dict columns, bool optimum)
{
    const std::size_t days = year.size();
    std::vector<std::pair<std::string, py::array_t<double, py::array::c_style | py::array::forcecast>>> cols;
    for (const auto& item : columns) {
        // Each column is converted to a C-contiguous double array, so cell c, day t sits at c *
        // days + t.
        auto a = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(item.second);
        if (!a || a.ndim() != 2 || std::size_t(a.shape(1)) != days)
            throw py::value_error("Each weather variable of the map is (cells, " + std::to_string(days) + " days)");
        cols.emplace_back(py::str(item.first), a);
    }
    if (cols.empty())
        throw py::value_error("The map has no weather variables");
    // The number of cells is taken from the first column. Only the columns looked up below are
    // checked against it.
    const std::size_t cells = std::size_t(cols[0].second.shape(0));
    if (std::size_t(latitude.size()) != cells)
        throw py::value_error("The map needs one latitude per cell");
    const auto has = [&](const char* name) -> const double* {
        for (auto& c : cols)
            if (c.first == name) {
                if (std::size_t(c.second.shape(0)) != cells)
                    throw py::value_error("The map's variables differ in their number of cells");
                return c.second.data();
            }
        return nullptr;
    };
    const double* rad = has("radiation_MJ");
    const double* tmax = has("tmax");
    const double* tmin = has("tmin");
    const double* tday = has("tday");
    const double* tnight = has("tnight");
    const double* vp = has("vapour_pressure_kPa");
    const double* rh = has("rh_percent");
    const double* wind = has("wind_m_s");
    const double* co2 = has("co2_ppm");
    // The same requirements as for a single season's columns, but a column is only checked for
    // being present.
    if (!rad || !wind || !((tmax && tmin) || (tday && tnight)) || !(vp || rh))
        throw py::value_error("The map's weather needs radiation_MJ, tmax and tmin (or tday and tnight), "
                              "vapour_pressure_kPa (or rh_percent) and wind_m_s");
    cx::season::TSeasonInputs in;
    in.phys = PhysOf(phys, physSet);
    in.energy = EnergyOf(energy, energySet);
    in.optimumProtein = optimum;
    const double* lat = latitude.data();
    py::array_t<double> result({py::ssize_t(cells), py::ssize_t(8)});
    double* out = result.mutable_data();
    // The first failure is kept here and stops the loop over cells. It is raised as ValueError
    // only after the GIL is held again.
    std::string failure;
    {
        py::gil_scoped_release release;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // One weather is reused for every cell. Its dates are filled once; per cell, each day's
        // values are overwritten and its optional fields reset, so no value carries over from the
        // previous cell.
        cx::season::TWeather w;
        w.days.resize(days);
        for (std::size_t t = 0; t < days; ++t)
            w.days[t].year = year[t], w.days[t].month = month[t], w.days[t].day = day[t];
        for (std::size_t c = 0; c < cells && failure.empty(); ++c) {
            double* o = out + c * 8;
            // A latitude that is not finite marks the whole cell missing. The day loop also stops
            // at the first day with a NaN.
            bool missing = !std::isfinite(lat[c]);
            for (std::size_t t = 0; t < days && !missing; ++t) {
                const std::size_t k = c * days + t;
                cx::season::TWeatherDay& d = w.days[t];
                d.radiationMJ = rad[k];
                if (tmax) {
                    d.tday = cx::season::DaylightMean(tmax[k], tmin[k]);
                    d.tnight = cx::season::NightMean(tmax[k], tmin[k]);
                } else {
                    d.tday = tday[k];
                    d.tnight = tnight[k];
                }
                d.vapourKPa.reset();
                d.rhPercent.reset();
                if (vp)
                    d.vapourKPa = vp[k];
                else
                    d.rhPercent = rh[k];
                d.windMs = wind[k];
                d.co2.reset();
                if (co2 && !std::isnan(co2[k]))
                    d.co2 = co2[k];
                // A NaN CO2 does not make a cell missing: it means the set's own value, as in a
                // single season.
                missing = std::isnan(d.radiationMJ) || std::isnan(d.tday) || std::isnan(d.tnight)
                          || std::isnan(d.windMs) || (vp ? std::isnan(vp[k]) : std::isnan(rh[k]));
            }
            if (missing) {
                for (int j = 0; j < 8; ++j)
                    o[j] = nan;
                continue;
            }
            try {
                // Days are checked only once the cell is known to be complete. A failed check
                // stops the whole map, unlike a NaN.
                for (const cx::season::TWeatherDay& d : w.days)
                    cx::season::CheckDay(d, "cell " + std::to_string(c) + ", " + d.DateText());
                // The shared inputs take this cell's latitude before its run.
                in.latitude = lat[c];
                const cx::season::TSeason s = cx::season::RunSeason(in, w);
                const cx::season::TSeasonTotals& t = s.totals;
                const double v[8] = {t.dW, t.Pg, t.Rm, t.E, t.EMm, t.wue, t.meanTcDay, t.meanTcNight};
                std::copy(v, v + 8, o);
            } catch (const std::exception& e) {
                failure = e.what();
            }
        }
    }
    if (!failure.empty())
        throw py::value_error(failure);
    return result;
}

} // namespace

PYBIND11_MODULE(_core, m)
{
    m.doc() = "The Chlorvex models: simulations, figures, page evaluation, optimum, fit and season";
    // The module's version, as the program reports it.
    m.attr("version") = Utf8(cx::GetFileVersionText());

    // pages() lists each figure page with its model, caption, whether it can be evaluated at
    // chosen points, and its options with their values, defaults and descriptions.
    m.def("pages", [] {
        py::list out;
        for (const cx::TFigurePage& p : cx::FigurePages()) {
            py::dict d;
            d["id"] = Utf8(p.info.id);
            d["model"] = p.info.model == cx::kModelPhys ? "photosynthesis" : "energy";
            d["caption"] = Utf8(p.info.caption);
            d["evaluation"] = cx::HasPageEvaluation(p.info.id);
            py::list options;
            for (const cx::TPageOption& o : p.info.options) {
                py::dict od;
                od["name"] = Utf8(o.name);
                std::vector<std::string> values;
                for (const QString& v : o.values)
                    values.push_back(Utf8(v));
                od["values"] = values;
                od["default"] = Utf8(o.defaultValue);
                od["description"] = Utf8(o.description);
                options.append(od);
            }
            d["options"] = options;
            out.append(d);
        }
        return out;
    });

    // catalogue() lists every parameter and input of both models with its limits, step and scale,
    // as Simulation.set checks them.
    m.def("catalogue", [] {
        py::list out;
        for (const cx::TCatalogEntry& e : cx::Catalogue()) {
            py::dict d;
            d["id"] = e.id;
            d["model"] = cx::ModelName(e.model);
            d["kind"] = e.kind == cx::TEntryKind::Parameter ? "parameter" : "environment";
            d["type"] = e.type == cx::TValueType::Flag ? "flag" : e.type == cx::TValueType::Integer ? "integer" : "real";
            d["caption"] = e.caption;
            d["symbol"] = e.symbol;
            d["unit"] = e.unit;
            d["scale"] = e.scale;
            d["min"] = e.lo;
            d["max"] = e.hi;
            d["step"] = e.step;
            out.append(d);
        }
        return out;
    });

    py::class_<Simulation>(m, "Simulation")
        .def(py::init([](const std::string& model, bool gmoles) {
                 return std::make_unique<Simulation>(ModelByName(model), gmoles);
             }),
             py::arg("model"), py::arg("gmoles") = true)
        .def_static("open", &Simulation::Open)
        .def_property_readonly("model", &Simulation::Model)
        .def_property_readonly("path", &Simulation::Path)
        .def_property_readonly("warning", &Simulation::Warning)
        .def_property_readonly("changed", &Simulation::Changed)
        .def("get", &Simulation::Get)
        .def("set", &Simulation::Set)
        .def("set_names", &Simulation::SetNames)
        .def("set_name", &Simulation::SetName)
        .def("save", &Simulation::Save, py::arg("path"), py::arg("replace_companion") = false)
        .def("file_bytes", &Simulation::FileBytes)
        .def("figure", &Simulation::Figure)
        .def("evaluate", &Simulation::Evaluate)
        .def("_time_figure", &Simulation::TimeFigure)
        .def("optimize", &Simulation::Optimize)
        .def("adopt", &Simulation::Adopt);

    // fit and season_cells are bound without argument names, so they accept positional arguments
    // only.
    m.def("fit", &Fit);
    m.def("season", &Season, py::arg("phys"), py::arg("phys_set"), py::arg("energy"), py::arg("energy_set"),
          py::arg("weather"), py::arg("latitude") = py::none(), py::arg("optimum") = false);
    m.def("season_cells", &SeasonCells);
}
