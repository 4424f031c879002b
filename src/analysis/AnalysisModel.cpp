// A page's output at the set's own environment, as a function of catalogue
// parameters.
#include "analysis/AnalysisModel.h"

#include "figures/EnergyFigures.h"
#include "figures/PhysFigures.h"

#include <stdexcept>

namespace cx {

namespace {

bool IsEnergyPage(const QString& page)
{
    // Only these two pages count as energy pages; every other page, known or not, is treated as a
    // photosynthesis page by TAnalysisModel::Model.
    return page == QLatin1String(kEnergyInstPage) || page == QLatin1String(kEnergyDailyPage);
}

TPageOutput Out(const char* name, const char* caption, const char* unit)
{
    // Caption and unit are read as UTF-8 because some units carry the degree and micro signs; the
    // name stays Latin-1 so that it compares with the names the page's evaluation uses.
    return {QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromUtf8(unit)};
}

// An energy output "tc-ta..." is the page's temperature with canopy minus air.
bool IsDifference(const QString& output)
{
    return output.startsWith(QLatin1String("tc-ta"));
}

QString VariableOf(const QString& output)
{
    // The difference outputs ask the page for the matching temperature, and the constructor turns
    // on the page's "diff" option: "tc-ta-day" loses its first five characters, leaving "-day",
    // and becomes "temperature-day"; plain "tc-ta" becomes "temperature".
    if (IsDifference(output))
        return QStringLiteral("temperature") + output.mid(5);
    return output;
}

} // namespace

// The lists are rebuilt on each call, and each name must be one the page's evaluation knows as a
// variable; a page not named here gets an empty list.
std::vector<TPageOutput> PageOutputs(const QString& page)
{
    if (page == physpage::DailyCarbon)
        return {Out("dw", "dW, daily growth", "mol / m2.d"),
                Out("pnet", "Pn, daily net photosynthesis", "mol / m2.d"),
                Out("pgross", "Pg, daily gross photosynthesis", "mol / m2.d"),
                Out("rday", "Rd, daytime respiration", "mol / m2.d"),
                Out("rg", "Rg, growth respiration", "mol / m2.d"),
                Out("rm", "Rm, maintenance respiration", "mol / m2.d"),
                Out("cue", "CUE, carbon use efficiency", "%"),
                Out("cqy", "CQY, canopy quantum yield", "mmol / mol"),
                Out("m", "m, maintenance coefficient", "% / d"),
                Out("y", "Y, growth efficiency", "%")};
    if (page == physpage::Leaf)
        return {Out("gross", "Leaf gross photosynthesis", "\u00b5mol / m2.s"),
                Out("net", "Leaf net photosynthesis", "\u00b5mol / m2.s"),
                Out("respiration", "Leaf respiration", "\u00b5mol / m2.s")};
    if (page == physpage::Canopy)
        return {Out("gross", "Canopy gross photosynthesis", "\u00b5mol / m2.s")};
    if (page == QLatin1String(kEnergyInstPage))
        return {Out("transpiration", "E, transpiration", "(the options' unit)"),
                Out("temperature", "Tc, canopy temperature", "\u00b0C"),
                Out("tc-ta", "Tc - Ta, canopy minus air temperature", "\u00b0C")};
    if (page == QLatin1String(kEnergyDailyPage))
        return {Out("transpiration", "E, daily transpiration", "(the options' unit)"),
                Out("temperature-day", "Tc, day canopy temperature", "\u00b0C"),
                Out("temperature-night", "Tc, night canopy temperature", "\u00b0C"),
                Out("tc-ta-day", "Tc - Ta by day", "\u00b0C"),
                Out("tc-ta-night", "Tc - Ta by night", "\u00b0C")};
    return {};
}

std::optional<TPageOutput> FindPageOutput(const QString& page, const QString& name)
{
    // A linear search that returns the first output with the name.
    for (const TPageOutput& o : PageOutputs(page))
        if (o.name == name)
            return o;
    return std::nullopt;
}

TFigureInputs TAnalysisModel::Inputs() const
{
    TFigureInputs in;
    // The pointers point into this object's own members, so the result is usable only while this
    // object lives at the same address.
    for (int k = 0; k < 2; ++k) {
        in.phys[k] = &phys[k];
        in.energy[k] = &energy[k];
    }
    in.options = &options;
    return in;
}

TModel TAnalysisModel::Model() const
{
    return IsEnergyPage(state.page) ? TModel::Energy : TModel::Photosynthesis;
}

TAnalysisModel MakeAnalysisModel(const TFigureInputs& inputs, const TPageState& state, int set, const QString& output)
{
    // The checks run in this order: the page, then the output name, then the set number. The set
    // is checked before it is used as an index below.
    if (!HasPageEvaluation(state.page))
        throw std::invalid_argument("the page " + state.page.toStdString() + " has no outputs to analyse");
    if (!FindPageOutput(state.page, output)) {
        QStringList names;
        for (const TPageOutput& o : PageOutputs(state.page))
            names << o.name;
        throw std::invalid_argument("the page " + state.page.toStdString() + " has no output " + output.toStdString()
                                    + " (it has " + names.join(QStringLiteral(", ")).toStdString() + ")");
    }
    if (set != 1 && set != 2)
        throw std::invalid_argument("the set must be 1 or 2");
    TAnalysisModel m;
    const bool energy = IsEnergyPage(state.page);
    // Whichever sets the inputs have are copied; a missing one leaves a default-constructed
    // object, and only the set being analysed must be present, for the page's model.
    for (int k = 0; k < 2; ++k) {
        if (inputs.phys[k])
            m.phys[k] = *inputs.phys[k];
        if (inputs.energy[k])
            m.energy[k] = *inputs.energy[k];
    }
    // Both pointers are cast to const void* so that the conditional has one type for the two
    // different model types.
    if ((energy ? (const void*)inputs.energy[set - 1] : (const void*)inputs.phys[set - 1]) == nullptr)
        throw std::invalid_argument("the inputs have no model objects for set " + std::to_string(set));
    if (inputs.options)
        m.options = *inputs.options;
    m.state = state;
    m.set = set;
    m.output = output;
    return m;
}

std::vector<const TCatalogEntry*> AnalysisParameters(TModel model)
{
    std::vector<const TCatalogEntry*> r;
    for (const TCatalogEntry* e : Entries(model, TEntryKind::Parameter))
        if (e->type != TValueType::Flag)
            r.push_back(e);
    return r;
}

std::vector<const TCatalogEntry*> ParameterEntries(TModel model, const QStringList& names)
{
    std::vector<const TCatalogEntry*> r;
    for (const QString& n : names) {
        const TCatalogEntry* e = FindEntry(n.toStdString());
        // The name must be in the catalogue, belong to this model and be a parameter; a match in
        // the other model is refused like an unknown name.
        if (!e || e->model != model || e->kind != TEntryKind::Parameter)
            throw std::invalid_argument("no " + std::string(ModelName(model)) + " parameter " + n.toStdString());
        if (e->type == TValueType::Flag)
            throw std::invalid_argument("the parameter " + n.toStdString()
                                        + " is on or off: it has no range to vary over");
        r.push_back(e);
    }
    return r;
}

// ------------------------------------------------------------ the function

TOutputFunction::TOutputFunction(const TAnalysisModel& model, std::vector<const TCatalogEntry*> parameters)
    : FModel(&model), FParameters(std::move(parameters)), FPhys(model.phys[model.set - 1]),
      FEnergy(model.energy[model.set - 1]), FInputs(model.Inputs()), FState(model.state)
{
    // Inputs() points at the shared model. Here only the analysed set is redirected to this
    // object's copies, so Put changes nothing that another thread reads, while the other set is
    // still read from the model.
    FInputs.phys[model.set - 1] = &FPhys;
    FInputs.energy[model.set - 1] = &FEnergy;
    // The driver swept here is put back at the set's own value: the light on
    // the photosynthesis pages, the wind on the energy pages. Neither moves
    // anything else (the daily temperature sweep would set the night's too).
    const bool energy = model.Model() == TModel::Energy;
    FState.Set(QStringLiteral("x"), energy ? QStringLiteral("wind") : QStringLiteral("ppf"));
    if (energy)
        FState.SetOn(QStringLiteral("diff"), IsDifference(model.output));
    FVariable << VariableOf(model.output);
}

void TOutputFunction::Put(const double* values)
{
    // The values must have one entry per parameter, in FParameters' order. They are written into
    // the copy only, and they stay there until the next Put.
    for (std::size_t j = 0; j < FParameters.size(); ++j) {
        if (FModel->Model() == TModel::Energy)
            FParameters[j]->SetShown(FEnergy, values[j]);
        else
            FParameters[j]->SetShown(FPhys, values[j]);
    }
}

double TOutputFunction::Evaluate()
{
    TPagePoint p;
    const QString& page = FState.page;
    // x is the driver's value in the copy's own environment, as its page reads it. The energy
    // daily page uses the daily environment's wind, and the instantaneous page uses the other one.
    // Leaf, canopy and daily pages read PPF from the leaf, the canopy and the whole set.
    if (FModel->Model() == TModel::Energy)
        p.modelX = page == QLatin1String(kEnergyDailyPage) ? FEnergy.GetEnv_d().u : FEnergy.GetEnv_s().u;
    else if (page == physpage::Leaf)
        p.modelX = FPhys.PcInst.Pleaf.GetEnv().PPF;
    else if (page == physpage::Canopy)
        p.modelX = FPhys.PcInst.GetEnv().PPF;
    else
        p.modelX = FPhys.GetEnv().PPF;
    p.x = *p.modelX;
    const TPageValues v = EvaluatePage(FInputs, FState, FModel->set, FVariable, {p});
    // There is one variable and one point, so the result is the first value of the first curve.
    return double(v.y[0][0]);
}

double TOutputFunction::operator()(const double* values)
{
    Put(values);
    return Evaluate();
}

double TOutputFunction::Base()
{
    // The values come from the untouched model rather than the copy, so Base also puts back any
    // values an earlier call wrote into the copy.
    const std::vector<double> v = BaseValues();
    return (*this)(v.data());
}

std::vector<double> TOutputFunction::BaseValues() const
{
    std::vector<double> v;
    const bool energy = FModel->Model() == TModel::Energy;
    for (const TCatalogEntry* e : FParameters)
        v.push_back(energy ? e->Shown(FModel->energy[FModel->set - 1]) : e->Shown(FModel->phys[FModel->set - 1]));
    return v;
}

std::vector<float> TOutputFunction::Curve(const double* values, const QString& variable,
                                          const std::vector<TPagePoint>& points)
{
    Put(values);
    // The curve uses the page's own state, with its sweep and options unchanged, rather than
    // FState, and it uses the caller's variable at the caller's points.
    const TPageValues v = EvaluatePage(FInputs, FModel->state, FModel->set, {variable}, points);
    return v.y[0];
}

} // namespace cx
