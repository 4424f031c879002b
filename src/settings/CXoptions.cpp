#include "settings/CXoptions.h"

#include "settings/CXversion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <variant>

namespace cx {

namespace {

QString Numbered(const char* stem, int i)
{
    return QString::fromLatin1(stem) + QString::number(i);
}

QString MruName(int i)
{
    return Numbered("F", i);
}

// The default of defPath, and what an unreadable stored defPath becomes.
QString DocumentsChlorvex()
{
    return GetDocumentsFolder() + QStringLiteral("/Chlorvex");
}

template <typename T>
constexpr bool kIndexed = false;
template <typename T, int Lo, int Hi>
constexpr bool kIndexed<TIndexedArray<T, Lo, Hi>> = true;

// The field of an option: the member itself, or its element i.
template <auto Member>
auto& Field(TCXoptions& o, int i)
{
    auto& f = o.*Member;
    if constexpr (kIndexed<std::remove_cvref_t<decltype(f)>>)
        return f[i];
    else
        return f;
}

} // namespace

std::vector<TStoredOption> StoredOptions()
{
    using O = TCXoptions;
    using Bool = TOptionSpec<bool>;
    using Int = TOptionSpec<int>;
    using Float = TOptionSpec<float>;
    using Text = TOptionSpec<QString>;
    constexpr auto Clamp = TOptionLimits::Clamp;
    constexpr auto ToDefault = TOptionUnreadable::Default;
    // Graph settings go into the ranges of the graph options dialog's
    // controls: a font or line far outside them makes graphs unreadable, a
    // huge scale factor a copy too large to make.
    constexpr int Graph = 2;
    return {
        Bool{.name = "Plot", .field = Field<&O::Plot>, .count = 2, .def = true},
        Bool{.name = "PlotTday", .field = Field<&O::PlotTday>, .count = 2, .def = true},
        Bool{.name = "PlotTnight", .field = Field<&O::PlotTnight>, .count = 2, .def = false},
        Bool{.name = "PlotEday", .field = Field<&O::PlotEday>, .count = 2, .def = false},
        Bool{.name = "PlotEnight", .field = Field<&O::PlotEnight>, .count = 2, .def = false},
        // Spelt so in the store; names match in any letter case.
        Bool{.name = "PlotETot", .field = Field<&O::PlotEtot>, .count = 2, .def = true},
        Bool{.name = "Es_moles", .field = Field<&O::Es_moles>, .def = true},
        Bool{.name = "Es_mass", .field = Field<&O::Es_mass>, .def = false},
        Bool{.name = "Ed_moles", .field = Field<&O::Ed_moles>, .def = false},
        Bool{.name = "Ed_mass", .field = Field<&O::Ed_mass>, .def = false},
        Bool{.name = "Ed_mm", .field = Field<&O::Ed_mm>, .def = true},
        Bool{.name = "gmoles", .field = Field<&O::gmoles>, .def = true},
        Bool{.name = "Tdiff", .field = Field<&O::Tdiff>, .def = true},
        Int{.name = "MaxLAI", .field = Field<&O::MaxLAI>, .def = 5},
        // The lower end of the wind-speed axis always starts at zero.
        Float{.name = "u_mn", .field = Field<&O::u_mn>, .def = 0.0f, .read = false},
        Float{.name = "u_mx", .field = Field<&O::u_mx>, .def = 5.0f},
        Int{.name = "MainFormWidth", .field = Field<&O::MainFormWidth>, .def = 1000},
        Int{.name = "MainFormHeight", .field = Field<&O::MainFormHeight>, .def = 740},
        Int{.name = "MainFormLeft", .field = Field<&O::MainFormLeft>, .def = -1},
        Int{.name = "MainFormTop", .field = Field<&O::MainFormTop>, .def = -1},
        Bool{.name = "DisplaySplashForm", .field = Field<&O::DisplaySplashForm>, .def = true},
        Bool{.name = "DisplayInformationForm", .field = Field<&O::DisplayInformationForm>, .def = true},
        // The window shows one of the two models; anything else, or nothing
        // readable, starts with photosynthesis.
        Int{.name = "Model", .field = Field<&O::Model>, .def = 1, .limits = TOptionLimits::Reject, .lo = 1, .hi = 2,
            .unreadable = ToDefault},
        // Where the file dialogs of the two models start, and whether the
        // user saved a default simulation of each.
        Text{.name = "CurrentDir", .field = Field<&O::CurrentDir>, .count = 2, .def = {}, .copied = false, .group = 1},
        Bool{.name = "UserDefault", .field = Field<&O::UserDefault>, .count = 2, .def = false, .copied = false,
             .group = 1},
        Int{.name = "GrTitleFontSize", .field = Field<&O::GrTitleFontSize>, .count = 2, .def = 12, .limits = Clamp,
            .lo = O::kGrFontMin, .hi = O::kGrFontMax, .group = Graph},
        Int{.name = "GrLegendFontSize", .field = Field<&O::GrLegendFontSize>, .count = 2, .def = 10, .limits = Clamp,
            .lo = O::kGrFontMin, .hi = O::kGrFontMax, .group = Graph},
        Int{.name = "GrNumberFontSize", .field = Field<&O::GrNumberFontSize>, .count = 2, .def = 9, .limits = Clamp,
            .lo = O::kGrFontMin, .hi = O::kGrFontMax, .group = Graph},
        Int{.name = "GrKeyFontSize", .field = Field<&O::GrKeyFontSize>, .count = 2, .def = 8, .limits = Clamp,
            .lo = O::kGrFontMin, .hi = O::kGrFontMax, .group = Graph},
        Float{.name = "GrWidthSf", .field = Field<&O::GrWidthSf>, .count = 2, .def = 1.0f, .limits = Clamp,
              .lo = O::kGrScaleMin, .hi = O::kGrScaleMax, .group = Graph},
        Float{.name = "GrHeightSf", .field = Field<&O::GrHeightSf>, .count = 2, .def = 1.0f, .limits = Clamp,
              .lo = O::kGrScaleMin, .hi = O::kGrScaleMax, .group = Graph},
        Int{.name = "GrLineWd", .field = Field<&O::GrLineWd>, .count = 2, .def = 2, .limits = Clamp,
            .lo = O::kGrLineMin, .hi = O::kGrLineMax, .group = Graph},
        Bool{.name = "GrAxesAtEdges", .field = Field<&O::GrAxesAtEdges>, .def = false},
        Bool{.name = "GrSetLegend", .field = Field<&O::GrSetLegend>, .def = true},
        Text{.name = "GrFigureStyles", .field = Field<&O::GrFigureStyles>, .def = {}},
        Text{.name = "docPath", .field = Field<&O::docPath>, .def = {}, .unreadable = ToDefault},
        Bool{.name = "docPathSet", .field = Field<&O::docPathSet>, .def = false, .unreadable = ToDefault},
        Text{.name = "defPath", .field = Field<&O::defPath>, .def = DocumentsChlorvex(), .unreadable = ToDefault},
        Bool{.name = "defPathSet", .field = Field<&O::defPathSet>, .def = false, .unreadable = ToDefault},
    };
}

QStringList StoredNames(const TStoredOption& option)
{
    return std::visit(
        [](const auto& o) {
            QStringList names;
            if (o.count == 0)
                names << QString::fromLatin1(o.name);
            for (int i = 1; i <= o.count; ++i)
                names << Numbered(o.name, i);
            return names;
        },
        option);
}

namespace {

// The value of option o at index i into the store.
template <typename T>
void WriteOption(TCXstore& root, const QString& key, const TOptionSpec<T>& o, TCXoptions& from, int i)
{
    const QString name = o.count == 0 ? QString::fromLatin1(o.name) : Numbered(o.name, i);
    const T& v = o.field(from, i);
    if constexpr (std::is_same_v<T, bool>)
        root.WriteBool(key, name, v);
    else if constexpr (std::is_same_v<T, int>)
        root.WriteInt(key, name, v);
    else if constexpr (std::is_same_v<T, float>)
        root.WriteReal(key, name, double(v));
    else
        root.WriteText(key, name, v);
}

// Reads option o at index i from the store; false when the value is missing,
// of another type or (for a number that rejects them) outside its limits.
// A missing text reads as empty.
template <typename T>
bool ReadOption(const TCXstore& root, const QString& key, const TOptionSpec<T>& o, T& field, int i)
{
    const QString name = o.count == 0 ? QString::fromLatin1(o.name) : Numbered(o.name, i);
    const auto within = [&o](T v) {
        return o.limits != TOptionLimits::Reject || (v >= o.lo && v <= o.hi);
    };
    if constexpr (std::is_same_v<T, bool>) {
        return root.ReadBool(key, name, field) == TStoreRead::Ok;
    } else if constexpr (std::is_same_v<T, int>) {
        qint32 v = 0;
        if (root.ReadInt(key, name, v) != TStoreRead::Ok || !within(v))
            return false;
        field = v;
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        // A real that does not fit a 32-bit float (or is not a number) would
        // reach the graph scaling as an infinity; it counts as unreadable.
        double v = 0.0;
        if (root.ReadReal(key, name, v) != TStoreRead::Ok || !std::isfinite(v)
            || std::fabs(v) > double(std::numeric_limits<float>::max()) || !within(float(v)))
            return false;
        field = float(v);
        return true;
    } else {
        QString v;
        switch (root.ReadText(key, name, v)) {
        case TStoreRead::Ok: field = v; return true;
        case TStoreRead::Missing: field.clear(); return true;
        case TStoreRead::WrongType: return false;
        }
        return false;
    }
}

// Calls f(option, i) for every stored value in the order of the store.
template <typename F>
void ForEachStoredValue(const std::vector<TStoredOption>& options, F f)
{
    const auto groupOf = [](const TStoredOption& o) { return std::visit([](const auto& s) { return s.group; }, o); };
    const auto countOf = [](const TStoredOption& o) { return std::visit([](const auto& s) { return s.count; }, o); };
    for (std::size_t k = 0; k < options.size();) {
        // A run of one group is stored index by index; any other option
        // is a run of its own.
        std::size_t end = k + 1;
        if (groupOf(options[k]) != 0)
            while (end < options.size() && groupOf(options[end]) == groupOf(options[k]))
                ++end;
        const int count = std::max(1, countOf(options[k]));
        for (int i = 1; i <= count; ++i)
            for (std::size_t j = k; j < end; ++j)
                std::visit([&](const auto& o) { f(o, o.count == 0 ? 0 : i); }, options[j]);
        k = end;
    }
}

} // namespace

TCXoptions::TCXoptions()
{
    for (const TStoredOption& option : StoredOptions())
        std::visit(
            [this](const auto& o) {
                for (int i = std::min(1, o.count); i <= o.count; ++i)
                    o.field(*this, i) = o.def;
            },
            option);

    // Not stored: the curve colours, the graph font offset, the file-type
    // filters and the simulation's file name.
    lc[1] = RGBColor(51, 102, 153);
    lc[2] = RGBColor(153, 51, 51);
    lc[3] = RGBColor(102, 153, 51);
    lc[4] = RGBColor(102, 51, 153);
    lc[5] = RGBColor(0, 204, 255);
    lc[6] = RGBColor(204, 102, 51);
    lc[7] = RGBColor(51, 102, 51);
    for (int i = 8; i <= 10; ++i)
        lc[i] = RGBColor(0, 0, 255);
    GrFontOffset = 1;
    for (int m = 1; m <= 2; ++m)
        SeasonLatitude[m] = std::numeric_limits<double>::quiet_NaN();
    ModelFilter[1] = QStringLiteral("Chlorvex photosynthesis (*.cxp)|*.cxp");
    ModelFilter[2] = QStringLiteral("Chlorvex energy (*.cxe)|*.cxe");
}

bool TCXoptions::Copy(const TCXoptions* other)
{
    if (!other)
        return false;
    // The accessors reach fields of options that may change: read a copy.
    TCXoptions o = *other;
    for (const TStoredOption& option : StoredOptions())
        std::visit(
            [&](const auto& s) {
                if (s.copied)
                    for (int i = std::min(1, s.count); i <= s.count; ++i)
                        s.field(*this, i) = s.field(o, i);
            },
            option);
    return true;
}

bool TCXoptions::Save(TCXstore& root, const QString& key)
{
    // Start from what the file holds now, so values that this version does not
    // know survive; an unreadable file is simply replaced.
    root.Load();
    root.CreateKey(key);
    ForEachStoredValue(StoredOptions(), [&](const auto& o, int i) { WriteOption(root, key, o, *this, i); });

    const QString mruKey = key + u'/' + kMruKey;
    root.CreateKey(mruKey);
    for (int i = 0; i < kMruCount; ++i)
        root.WriteText(mruKey, MruName(i), i < mru_FileList.size() ? mru_FileList.at(i) : QString());

    // The season pages' weather tables: a store that never had one stays
    // as it was.
    const QString seasonKey = key + u'/' + kSeasonKey;
    if (root.KeyExists(seasonKey) || !SeasonWeather[1].isEmpty() || !SeasonWeather[2].isEmpty()) {
        root.CreateKey(seasonKey);
        for (int m = 1; m <= 2; ++m) {
            root.WriteText(seasonKey, Numbered("Weather", m), SeasonWeather[m]);
            // No latitude typed: none stored.
            if (std::isfinite(SeasonLatitude[m]))
                root.WriteReal(seasonKey, Numbered("Latitude", m), SeasonLatitude[m]);
            else
                root.DeleteValue(seasonKey, Numbered("Latitude", m));
        }
    }

    root.Commit();
    return true;
}

bool TCXoptions::Open(TCXstore& root, const QString& key)
{
    // A file that cannot be parsed, or a folder or special file in its
    // place, loads as an empty store: every read below then finds nothing
    // and the defaults stand.
    root.Load();
    // Said once, at the start: a store that cannot be written keeps none of
    // this session's changes.
    m_storeWarning.clear();
    if (const QString problem = root.WriteProblem(); !problem.isEmpty())
        m_storeWarning = QStringLiteral("Options will not be saved: %1.").arg(problem);

    ForEachStoredValue(StoredOptions(), [&](const auto& o, int i) {
        using T = std::remove_cvref_t<decltype(o.def)>;
        T& field = o.field(*this, i);
        if (!o.read || (!ReadOption(root, key, o, field, i) && o.unreadable == TOptionUnreadable::Default))
            field = o.def;
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
            if (o.limits == TOptionLimits::Clamp)
                field = std::clamp(field, o.lo, o.hi);
    });

    // Exactly ten lines, whatever the list held before.
    mru_FileList.clear();
    const QString mruKey = key + u'/' + kMruKey;
    const bool haveMru = root.KeyExists(mruKey);
    for (int i = 0; i < kMruCount; ++i) {
        QString f;
        if (haveMru && root.ReadText(mruKey, MruName(i), f) != TStoreRead::Ok)
            f.clear();
        mru_FileList.append(f);
    }
    Set_mru_FileNameList();

    const QString seasonKey = key + u'/' + kSeasonKey;
    for (int m = 1; m <= 2; ++m) {
        QString path;
        double lat = 0;
        SeasonWeather[m] = root.ReadText(seasonKey, Numbered("Weather", m), path) == TStoreRead::Ok ? path : QString();
        SeasonLatitude[m] = root.ReadReal(seasonKey, Numbered("Latitude", m), lat) == TStoreRead::Ok
                                    && std::isfinite(lat) && std::fabs(lat) <= 90
                                ? lat
                                : std::numeric_limits<double>::quiet_NaN();
    }
    return true;
}

bool TCXoptions::UpdateMRU(const QString& fn)
{
    // The list always has ten lines (a list never read from the store is
    // padded first).
    while (mru_FileList.size() < kMruCount)
        mru_FileList.append(QString());
    while (mru_FileList.size() > kMruCount)
        mru_FileList.removeLast();

    qsizetype k = mru_FileList.indexOf(fn); // exact, case-sensitive
    if (k < 0)
        k = kMruCount - 1;
    for (qsizetype j = k; j >= 1; --j)
        mru_FileList[j] = mru_FileList[j - 1];
    mru_FileList[0] = fn;
    return Set_mru_FileNameList();
}

bool TCXoptions::Set_mru_FileNameList()
{
    mru_FileNameList.clear();
    QString docs = GetDocumentsFolder();
    while (docs.endsWith(u'/'))
        docs.chop(1);
    // Only a folder that is the documents folder or lies below it counts: a
    // sibling such as ".../Documents2/" shares the first characters but is
    // not in it. Without a documents folder nothing is shortened.
    const QString docsFolder = docs + u'/';
    for (const QString& f : mru_FileList) {
        const QString folder = f.left(f.lastIndexOf(u'/') + 1);
        if (!docs.isEmpty() && folder.startsWith(docsFolder))
            mru_FileNameList.append(QStringLiteral("My Documents") + f.mid(docs.size()));
        else
            mru_FileNameList.append(f);
    }
    return true;
}

} // namespace cx
