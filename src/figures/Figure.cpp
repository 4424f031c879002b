/*
 * Parses, checks and writes a page's option state, keeps the list of graph pages, and turns a page
 * state into a figure through that page's compute function. PageStateFromText starts from
 * DefaultPageState and hands each space-separated pair to ApplyPageOption, which checks names and
 * values against the page's TPageInfo. FigurePages builds the page list once, the photosynthesis
 * pages before the energy ones. FindFigurePage and ComputeFigure look pages up by id in that list.
 */
#include "figures/Figure.h"

#include "figures/EnergyFigures.h"
#include "figures/PhysFigures.h"

#include <stdexcept>

namespace cx {

const TPageOption* TPageInfo::Option(const QString& name) const
{
    // A linear search, so where two options share a name the first one wins; the pointer points
    // into info.options and is valid only while info lives.
    for (const TPageOption& o : options)
        if (o.name == name)
            return &o;
    return nullptr;
}

QString TPageState::ToText() const
{
    QStringList setTexts;
    for (int s : sets)
        setTexts << QString::number(s);
    // The sets always come first, and only names present in values are written.
    QStringList parts{QStringLiteral("sets=") + setTexts.join(QLatin1Char(','))};
    // In the page's declared order when the page is known, else by name.
    if (const TFigurePage* p = FindFigurePage(page)) {
        // In this branch, values under a name the page does not declare are left out of the text.
        for (const TPageOption& o : p->info.options)
            if (values.contains(o.name))
                parts << o.name + QLatin1Char('=') + values.value(o.name);
    } else {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            parts << it.key() + QLatin1Char('=') + it.value();
    }
    return parts.join(QLatin1Char(' '));
}

TPageState DefaultPageState(const TPageInfo& info)
{
    TPageState s;
    s.page = info.id;
    for (const TPageOption& o : info.options)
        s.values.insert(o.name, o.defaultValue);
    return s;
}

namespace {

QStringList OptionNames(const TPageInfo& info)
{
    QStringList names{QStringLiteral("sets")};
    for (const TPageOption& o : info.options)
        names << o.name;
    return names;
}

bool Fail(QString* error, const QString& text)
{
    // Returns false so that a caller can write "return Fail(...)"; a null error only drops the
    // message.
    if (error)
        *error = text;
    return false;
}

} // namespace

bool ApplyPageOption(const TPageInfo& info, TPageState& state, const QString& pair, QString* error)
{
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    // eq is -1 when there is no '=' and 0 for an empty name, as in "=on", so both are rejected.
    if (eq <= 0)
        return Fail(error, QStringLiteral("\"%1\" is not of the form name=value. Options of page %2: %3")
                               .arg(pair, info.id, OptionNames(info).join(QStringLiteral(", "))));
    const QString name = pair.left(eq).trimmed();
    const QString value = pair.mid(eq + 1).trimmed();
    if (name == QLatin1String("sets")) {
        QList<int> sets;
        // Only the exact texts "1" and "2" pass, so "01" fails; "2,1" keeps that order, "1,1"
        // gives [1], and "sets=" leaves nothing and fails.
        for (const QString& part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString t = part.trimmed();
            if (t != QLatin1String("1") && t != QLatin1String("2"))
                return Fail(error, QStringLiteral("Unknown set \"%1\". Valid sets: 1, 2, 1,2").arg(t));
            const int s = t.toInt();
            if (!sets.contains(s))
                sets << s;
        }
        if (sets.isEmpty())
            return Fail(error, QStringLiteral("No set given. Valid sets: 1, 2, 1,2"));
        state.sets = sets;
        return true;
    }
    const TPageOption* o = info.Option(name);
    if (!o)
        return Fail(error, QStringLiteral("Unknown option \"%1\" for page %2. Valid options: %3")
                               .arg(name, info.id, OptionNames(info).join(QStringLiteral(", "))));
    // An option whose values list is empty takes any value, the empty one included.
    if (!o->values.isEmpty() && !o->values.contains(value))
        return Fail(error, QStringLiteral("Unknown value \"%1\" for option %2. Valid values: %3")
                               .arg(value, name, o->values.join(QStringLiteral(", "))));
    state.values.insert(name, value);
    return true;
}

std::optional<TPageState> PageStateFromText(const TPageInfo& info, const QString& text, QString* error)
{
    // Pairs apply in order, so a later pair for the same name overrides an earlier one; the first
    // bad pair discards the whole state.
    TPageState s = DefaultPageState(info);
    for (const QString& pair : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!ApplyPageOption(info, s, pair, error))
            return std::nullopt;
    return s;
}

const QList<TFigurePage>& FigurePages()
{
    // A function-local static, built once, so the pointers FindFigurePage returns stay valid for
    // the rest of the program.
    static const QList<TFigurePage> pages = [] {
        QList<TFigurePage> all = PhysFigurePages();
        all << EnergyFigurePages();
        return all;
    }();
    return pages;
}

const TFigurePage* FindFigurePage(const QString& id)
{
    for (const TFigurePage& p : FigurePages())
        if (p.info.id == id)
            return &p;
    return nullptr;
}

TFigure ComputeFigure(const TFigureInputs& inputs, const TPageState& state)
{
    const TFigurePage* p = FindFigurePage(state.page);
    if (!p)
        throw std::invalid_argument("unknown graph page: " + state.page.toStdString());
    // Exceptions from the page's compute pass through unchanged; pageId and setNames then
    // overwrite whatever the page set.
    TFigure f = p->compute(inputs, state);
    f.pageId = state.page;
    f.setNames = inputs.setNames;
    return f;
}

QString MeasuredSeriesName(const std::array<QString, 2>& setNames, const TFigureMeasured& m)
{
    const QString what = m.variable.trimmed();
    // With an empty variable the name reads "Measured (Set 1)" with no double space.
    return QStringLiteral("Measured ") + (what.isEmpty() ? QString() : what + QLatin1Char(' ')) + QLatin1Char('(') +
           SetLabelOf(setNames, m.set) + QLatin1Char(')');
}

QString JoinSetTexts(const QList<int>& sets, const QStringList& texts)
{
    // Passes an empty pair of names to the three-argument form.
    return JoinSetTexts(sets, texts, {});
}

QString JoinSetTexts(const QList<int>& sets, const QStringList& texts, const std::array<QString, 2>& names)
{
    QStringList parts;
    // Stops at the shorter list, so extra sets or texts are dropped; an empty list gives an empty
    // string.
    for (int k = 0; k < sets.size() && k < texts.size(); ++k)
        parts << SetLabelOf(names, sets[k]) + QStringLiteral(": ") + texts[k];
    return parts.join(QStringLiteral("  |  "));
}

} // namespace cx
