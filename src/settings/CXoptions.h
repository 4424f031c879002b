#pragma once
// The user's options: plotted sets, display units of the energy model, graph
// settings of the screen (target 1) and the clipboard copy (target 2), the
// current model, per-model folders and default flags, the documentation path,
// the window position, the curve colours and the ten most recently saved
// simulation files. The main window owns one instance, reads it from the
// options store at start-up and writes it back at exit.

#include "settings/CXcolor.h"
#include "settings/CXstore.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <variant>
#include <vector>

namespace cx {

// A fixed array indexed Lo..Hi, as the options index their arrays: parameter
// set 1..2, model 1..10, graph target 1..2, colour 1..10. An index outside the
// range throws std::out_of_range instead of reaching another field.
template <typename T, int Lo, int Hi>
class TIndexedArray {
public:
    static constexpr int Low = Lo;
    static constexpr int High = Hi;

    static constexpr bool Contains(int i) { return i >= Lo && i <= Hi; }

    T& operator[](int i) { return m_items.at(Offset(i)); }
    const T& operator[](int i) const { return m_items.at(Offset(i)); }

    bool operator==(const TIndexedArray&) const = default;

private:
    static std::size_t Offset(int i)
    {
        if (!Contains(i))
            throw std::out_of_range("option index out of range");
        return std::size_t(i - Lo);
    }

    std::array<T, std::size_t(Hi - Lo + 1)> m_items{};
};

// The options' place in the store, and the key of the recent-file list below it.
inline const QString kOptionsKey = QStringLiteral("Software/Orsek/Chlorvex");
inline const QString kMruKey = QStringLiteral("MRU Items");
// The key below the options of the weather tables last chosen on the models'
// season pages; written only once a table has been chosen.
inline const QString kSeasonKey = QStringLiteral("Season");
constexpr int kMruCount = 10;

class TCXoptions {
public:
    using TSetBool = TIndexedArray<bool, 1, 2>;
    using TTargetInt = TIndexedArray<int, 1, 2>;
    using TTargetFloat = TIndexedArray<float, 1, 2>;

    // All defaults; both recent-file lists empty.
    TCXoptions();

    // Copies the plotted sets, units, window, splash flags, axis limits,
    // model, graph settings and document paths of other. Not copied: lc,
    // GrFontOffset, CurrentDir, ModelFilter, UserDefault, SimFileName and the
    // recent files. False, copying nothing, when other is null.
    bool Copy(const TCXoptions* other);

    // Writes every stored option under key (created when needed) and the
    // recent files under key/"MRU Items", then writes the store's file.
    // Throws EStoreError when the file cannot be written.
    bool Save(TCXstore& root, const QString& key);
    // Re-reads root's file and takes every stored option from key; missing
    // and unreadable values keep the field's value or take its default, as
    // StoredOptions() declares for each. Afterwards mru_FileList has exactly
    // ten lines.
    // Graph settings read from the store are clamped into the ranges of the
    // graph options dialog (fonts 6-20 points, lines 1-10 pixels, scale
    // factors 10-500 %).
    bool Open(TCXstore& root, const QString& key);
    // Empty when the store read by Open can be written; otherwise one
    // sentence for the user saying that options will not be saved, and why.
    QString StoreWarning() const { return m_storeWarning; }

    static constexpr int kGrFontMin = 6, kGrFontMax = 20;
    static constexpr int kGrLineMin = 1, kGrLineMax = 10;
    static constexpr float kGrScaleMin = 0.1f, kGrScaleMax = 5.0f;

    // Puts fn at the top of the recent files (an entry equal to fn, letter
    // case included, moves up; otherwise the oldest falls off), then rebuilds
    // the display names.
    bool UpdateMRU(const QString& fn);
    // Display names of mru_FileList: a file in the documents folder shows as
    // "My Documents/" and its path below that folder, any other as its path.
    bool Set_mru_FileNameList();

    // Setters assign and return true; they check no value. An index outside
    // its array writes nothing and returns false; a getter given such an
    // index returns the type's zero value.
    bool SetPlot(int i, bool value) { return SetAt(Plot, i, value); }
    bool GetPlot(int i) const { return GetAt(Plot, i); }
    bool SetPlotTday(int i, bool value) { return SetAt(PlotTday, i, value); }
    bool GetPlotTday(int i) const { return GetAt(PlotTday, i); }
    bool SetPlotTnight(int i, bool value) { return SetAt(PlotTnight, i, value); }
    bool GetPlotTnight(int i) const { return GetAt(PlotTnight, i); }
    bool SetPlotEday(int i, bool value) { return SetAt(PlotEday, i, value); }
    bool GetPlotEday(int i) const { return GetAt(PlotEday, i); }
    bool SetPlotEnight(int i, bool value) { return SetAt(PlotEnight, i, value); }
    bool GetPlotEnight(int i) const { return GetAt(PlotEnight, i); }
    bool SetPlotEtot(int i, bool value) { return SetAt(PlotEtot, i, value); }
    bool GetPlotEtot(int i) const { return GetAt(PlotEtot, i); }

    bool SetEs_moles(bool value) { return Assign(Es_moles, value); }
    bool GetEs_moles() const { return Es_moles; }
    bool SetEs_mass(bool value) { return Assign(Es_mass, value); }
    bool GetEs_mass() const { return Es_mass; }
    bool SetEd_moles(bool value) { return Assign(Ed_moles, value); }
    bool GetEd_moles() const { return Ed_moles; }
    bool SetEd_mass(bool value) { return Assign(Ed_mass, value); }
    bool GetEd_mass() const { return Ed_mass; }
    bool SetEd_mm(bool value) { return Assign(Ed_mm, value); }
    bool GetEd_mm() const { return Ed_mm; }
    bool Setgmoles(bool value) { return Assign(gmoles, value); }
    bool Getgmoles() const { return gmoles; }
    bool SetTdiff(bool value) { return Assign(Tdiff, value); }
    bool GetTdiff() const { return Tdiff; }

    bool SetLC(int cn, TColorRef cl) { return SetAt(lc, cn, cl); }
    TColorRef GetLC(int cn) const { return GetAt(lc, cn); }

    bool SetMainFormWidth(int value) { return Assign(MainFormWidth, value); }
    int GetMainFormWidth() const { return MainFormWidth; }
    bool SetMainFormHeight(int value) { return Assign(MainFormHeight, value); }
    int GetMainFormHeight() const { return MainFormHeight; }
    bool SetMainFormLeft(int value) { return Assign(MainFormLeft, value); }
    int GetMainFormLeft() const { return MainFormLeft; }
    bool SetMainFormTop(int value) { return Assign(MainFormTop, value); }
    int GetMainFormTop() const { return MainFormTop; }
    bool SetDisplaySplashForm(bool value) { return Assign(DisplaySplashForm, value); }
    bool GetDisplaySplashForm() const { return DisplaySplashForm; }
    bool SetDisplayInformationForm(bool value) { return Assign(DisplayInformationForm, value); }
    bool GetDisplayInformationForm() const { return DisplayInformationForm; }
    bool SetGrFontOffset(int value) { return Assign(GrFontOffset, value); }
    int GetGrFontOffset() const { return GrFontOffset; }
    bool SetModel(int value) { return Assign(Model, value); }
    int GetModel() const { return Model; }

    bool SetCurrentDir(const QString& value, int ModelNo) { return SetAt(CurrentDir, ModelNo, value); }
    QString GetCurrentDir(int ModelNo) const { return GetAt(CurrentDir, ModelNo); }
    bool SetModelFilter(const QString& Filter, int ModelNo) { return SetAt(ModelFilter, ModelNo, Filter); }
    QString GetModelFilter(int ModelNo) const { return GetAt(ModelFilter, ModelNo); }
    bool SetUserDefault(bool value, int ModelNo) { return SetAt(UserDefault, ModelNo, value); }
    bool GetUserDefault(int ModelNo) const { return GetAt(UserDefault, ModelNo); }

    bool SetSimFileName(const QString& value) { return Assign(SimFileName, value); }
    QString GetSimFileName() const { return SimFileName; }
    bool SetDocPath(const QString& value) { return Assign(docPath, value); }
    QString GetDocPath() const { return docPath; }
    bool SetDocPathSet(bool value) { return Assign(docPathSet, value); }
    bool GetDocPathSet() const { return docPathSet; }
    bool SetDefPath(const QString& value) { return Assign(defPath, value); }
    QString GetDefPath() const { return defPath; }
    bool SetDefPathSet(bool value) { return Assign(defPathSet, value); }
    bool GetDefPathSet() const { return defPathSet; }

    bool SetGrTitleFontSize(int i, int value) { return SetAt(GrTitleFontSize, i, value); }
    int GetGrTitleFontSize(int i) const { return GetAt(GrTitleFontSize, i); }
    bool SetGrLegendFontSize(int i, int value) { return SetAt(GrLegendFontSize, i, value); }
    int GetGrLegendFontSize(int i) const { return GetAt(GrLegendFontSize, i); }
    bool SetGrNumberFontSize(int i, int value) { return SetAt(GrNumberFontSize, i, value); }
    int GetGrNumberFontSize(int i) const { return GetAt(GrNumberFontSize, i); }
    bool SetGrKeyFontSize(int i, int value) { return SetAt(GrKeyFontSize, i, value); }
    int GetGrKeyFontSize(int i) const { return GetAt(GrKeyFontSize, i); }
    bool SetGrWidthSf(int i, float value) { return SetAt(GrWidthSf, i, value); }
    float GetGrWidthSf(int i) const { return GetAt(GrWidthSf, i); }
    // The height factor's setter is spelt SetGrheightSf; both spellings work.
    bool SetGrheightSf(int i, float value) { return SetAt(GrHeightSf, i, value); }
    float GetGrheightSf(int i) const { return GetAt(GrHeightSf, i); }
    bool SetGrHeightSf(int i, float value) { return SetGrheightSf(i, value); }
    float GetGrHeightSf(int i) const { return GetGrheightSf(i); }
    bool SetGrLineWd(int i, int value) { return SetAt(GrLineWd, i, value); }
    int GetGrLineWd(int i) const { return GetAt(GrLineWd, i); }

    bool SetGrAxesAtEdges(bool value) { return Assign(GrAxesAtEdges, value); }
    bool GetGrAxesAtEdges() const { return GrAxesAtEdges; }
    bool SetGrSetLegend(bool value) { return Assign(GrSetLegend, value); }
    bool GetGrSetLegend() const { return GrSetLegend; }
    // The user's own figure styles, one a line in the figure style's text
    // form (graph/FigureStyle.h reads and writes it).
    bool SetGrFigureStyles(const QString& value) { return Assign(GrFigureStyles, value); }
    const QString& GetGrFigureStyles() const { return GrFigureStyles; }

    // The weather table last chosen on model m's season page (empty: none)
    // and the latitude typed there for a table without one (NaN: none).
    bool SetSeasonWeather(int ModelNo, const QString& path) { return SetAt(SeasonWeather, ModelNo, path); }
    QString GetSeasonWeather(int ModelNo) const { return GetAt(SeasonWeather, ModelNo); }
    bool SetSeasonLatitude(int ModelNo, double lat) { return SetAt(SeasonLatitude, ModelNo, lat); }
    double GetSeasonLatitude(int ModelNo) const { return GetAt(SeasonLatitude, ModelNo); }

    bool SetMaxLAI(int value) { return Assign(MaxLAI, value); }
    int GetMaxLAI() const { return MaxLAI; }
    bool Setu_mn(float value) { return Assign(u_mn, value); }
    float Getu_mn() const { return u_mn; }
    bool Setu_mx(float value) { return Assign(u_mx, value); }
    float Getu_mx() const { return u_mx; }

    // Fields, in the order of the options. Arrays are indexed as named above.
    // The stored ones take their defaults, and are written and read, as
    // StoredOptions() below declares them.
    TSetBool Plot;       // draw Set 1 / Set 2 on every graph
    TSetBool PlotTday;   // daily canopy temperature: day values of set i
    TSetBool PlotTnight; //   ... night values
    TSetBool PlotEday;   // daily energy balance: day values of set i
    TSetBool PlotEnight; //   ... night values
    TSetBool PlotEtot;   //   ... day-and-night totals
    bool Es_moles;       // instantaneous transpiration in mmol / m2.s
    bool Es_mass;        //   ... in mg / m2.s
    bool Ed_moles;       // daily transpiration in mol / m2.d
    bool Ed_mass;        //   ... in kg / m2.d
    bool Ed_mm;          //   ... in mm / d
    bool gmoles;         // conductances in mole units, otherwise mm / s
    bool Tdiff;          // temperature graphs show canopy minus air temperature
    TIndexedArray<TColorRef, 1, 10> lc; // curve colours; never stored
    int MainFormWidth;
    int MainFormHeight;
    int MainFormLeft;
    int MainFormTop;
    bool DisplaySplashForm;
    bool DisplayInformationForm;
    int GrFontOffset; // neither stored nor read
    int Model;        // 1 photosynthesis, 2 energy
    TIndexedArray<QString, 1, 10> CurrentDir;  // where model m's file dialogs start
    TIndexedArray<QString, 1, 10> ModelFilter; // file-type filter of model m; never stored
    TIndexedArray<bool, 1, 10> UserDefault;    // the user saved a default simulation of model m
    // Kept under kSeasonKey, outside the table of stored options.
    TIndexedArray<QString, 1, 2> SeasonWeather;
    TIndexedArray<double, 1, 2> SeasonLatitude;
    QString SimFileName; // neither stored nor read
    QString docPath;     // full path of the documentation file
    bool docPathSet;
    QString defPath;
    bool defPathSet;
    TTargetInt GrTitleFontSize; // per graph target: 1 screen, 2 clipboard copy
    TTargetInt GrLegendFontSize;
    TTargetInt GrNumberFontSize;
    TTargetInt GrKeyFontSize;
    TTargetFloat GrWidthSf;
    TTargetFloat GrHeightSf;
    TTargetInt GrLineWd;
    bool GrAxesAtEdges; // axes along the plot's edges, on the screen and in copies
    bool GrSetLegend;   // a legend of the sets' line styles in saved and printed graphs
    QString GrFigureStyles; // the user's saved figure styles, one a line
    int MaxLAI;  // top of the leaf-area-index axis
    float u_mn;  // wind-speed axis, m/s; written but never read back
    float u_mx;
    QStringList mru_FileList;     // recent files, most recent first
    QStringList mru_FileNameList; // their display names, same order

private:
    QString m_storeWarning;

    template <typename T, typename V>
    static bool Assign(T& field, const V& value)
    {
        field = value;
        return true;
    }
    template <typename A, typename V>
    static bool SetAt(A& array, int i, const V& value)
    {
        if (!A::Contains(i))
            return false;
        array[i] = value;
        return true;
    }
    template <typename A>
    static auto GetAt(const A& array, int i) -> std::remove_cvref_t<decltype(array[i])>
    {
        if (!A::Contains(i))
            return {};
        return array[i];
    }
};

// --- The stored options, declared once ----------------------------------------
//
// Each stored option names its value in the store, the field that holds it,
// its default and the rules by which Open takes it. The constructor sets the
// defaults, Save writes the options in the order declared, Open reads and
// limits them, and Copy takes those marked as copied.

// What Open does with a value that is missing or of another type (a missing
// text is read as empty whatever the rule says).
enum class TOptionUnreadable {
    Keep,    // the field keeps its value
    Default, // the field takes its default
};

// The limits of a number.
enum class TOptionLimits {
    None,
    Clamp,  // a value outside them is brought to the nearer limit
    Reject, // a value outside them counts as unreadable
};

template <typename T>
struct TOptionSpec {
    const char* name;              // name in the store; an indexed option's names end in the index: Plot1, Plot2
    T& (*field)(TCXoptions&, int); // the value of index i (a single value ignores i)
    int count = 0;                 // 0: a single value; n: indices 1..n are stored
    T def = {};
    TOptionLimits limits = TOptionLimits::None;
    T lo = {}, hi = {};
    TOptionUnreadable unreadable = TOptionUnreadable::Keep;
    bool read = true;   // false: written, never read back; Open sets the default
    bool copied = true; // taken over by TCXoptions::Copy
    int group = 0;      // consecutive options of one group (> 0) are stored index by index:
                        // CurrentDir1, UserDefault1, CurrentDir2, UserDefault2
};

// Booleans are stored as integers 0 / 1, integers as 32-bit integers, floats
// as reals (the float widened exactly) and texts as texts.
using TStoredOption = std::variant<TOptionSpec<bool>, TOptionSpec<int>, TOptionSpec<float>, TOptionSpec<QString>>;

// Every stored option in the order of the store. Built on each call, so that
// a default taken from the user's folders is that of the moment.
std::vector<TStoredOption> StoredOptions();

// The store's names of an option: its name, or its name with each index.
QStringList StoredNames(const TStoredOption& option);

} // namespace cx
