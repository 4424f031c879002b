// The user's options: defaults, the store's names and types, the rules of
// Open for missing and mistyped values, the recent-file list and its display
// names, and stores that cannot be parsed.
#include "settings/CXoptions.h"
#include "settings/CXversion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace cx;

namespace {

// Subkey under the options key that holds the recent files as values F0 to F9; the stored-value
// rows pass it instead of the options key.
const QString kMru = kOptionsKey + QStringLiteral("/MRU Items");

// Builds expected paths from the same documents folder that the options code uses, so the
// display-name rows and the defPath default match whatever folder the platform reports.
QString Docs()
{
    return GetDocumentsFolder();
}

// Every field that the store keeps, compared one by one; the first
// difference is named.
::testing::AssertionResult SameStoredOptions(const TCXoptions& a, const TCXoptions& b)
{
// Each CX_SAME compares one field with == and returns a failure naming that field through the
// stringised argument. The chain stops at the first difference. Fields that Open never reads back
// (u_mn, lc, GrFontOffset, ModelFilter, SimFileName) are left out, so callers set or ignore those
// separately.
#define CX_SAME(field)                                                                                                 \
    if (!(a.field == b.field))                                                                                         \
        return ::testing::AssertionFailure() << #field " differs";
    CX_SAME(Plot) CX_SAME(PlotTday) CX_SAME(PlotTnight) CX_SAME(PlotEday) CX_SAME(PlotEnight) CX_SAME(PlotEtot)
    CX_SAME(Es_moles) CX_SAME(Es_mass) CX_SAME(Ed_moles) CX_SAME(Ed_mass) CX_SAME(Ed_mm) CX_SAME(gmoles)
    CX_SAME(Tdiff) CX_SAME(MaxLAI) CX_SAME(u_mx) CX_SAME(MainFormWidth) CX_SAME(MainFormHeight)
    CX_SAME(MainFormLeft) CX_SAME(MainFormTop) CX_SAME(DisplaySplashForm) CX_SAME(DisplayInformationForm)
    CX_SAME(Model) CX_SAME(CurrentDir) CX_SAME(UserDefault) CX_SAME(GrTitleFontSize) CX_SAME(GrLegendFontSize)
    CX_SAME(GrNumberFontSize) CX_SAME(GrKeyFontSize) CX_SAME(GrWidthSf) CX_SAME(GrHeightSf) CX_SAME(GrLineWd)
    CX_SAME(GrAxesAtEdges) CX_SAME(GrSetLegend) CX_SAME(GrFigureStyles)
    CX_SAME(docPath) CX_SAME(docPathSet) CX_SAME(defPath) CX_SAME(defPathSet) CX_SAME(mru_FileList)
    CX_SAME(mru_FileNameList)
#undef CX_SAME
    return ::testing::AssertionSuccess();
}

// Options with every stored field away from its default.
TCXoptions Changed()
{
    // Starts from the constructor defaults, so each setter below moves exactly one stored value.
    TCXoptions o;
    // Models 1 and 2 get values that depend on i, so values swapped between models would show. For
    // example, GrTitleFontSize is 15 for model 1 and 16 for model 2.
    for (int i = 1; i <= 2; ++i) {
        o.SetPlot(i, false);
        o.SetPlotTday(i, i == 2);
        o.SetPlotTnight(i, true);
        o.SetPlotEday(i, i == 1);
        o.SetPlotEnight(i, true);
        o.SetPlotEtot(i, false);
        o.SetGrTitleFontSize(i, 14 + i);
        o.SetGrLegendFontSize(i, 11 + i);
        o.SetGrNumberFontSize(i, 7 + i);
        o.SetGrKeyFontSize(i, 6 + i);
        // For model 2 this gives 2.2f, the value StoreHasTheNamesTypesAndOrder reads back as
        // GrWidthSf2.
        o.SetGrWidthSf(i, 1.1f * float(i));
        o.SetGrheightSf(i, 0.7f + float(i));
        o.SetGrLineWd(i, 3 + i);
    }
    o.SetGrAxesAtEdges(true);
    o.SetGrSetLegend(false);
    o.SetEs_moles(false);
    o.SetEs_mass(true);
    o.SetEd_moles(true);
    o.SetEd_mass(true);
    o.SetEd_mm(false);
    o.Setgmoles(false);
    o.SetTdiff(false);
    o.SetMaxLAI(8);
    o.Setu_mn(1.5f);
    o.Setu_mx(7.3f);
    o.SetMainFormWidth(1234);
    // Negative sizes and positions check that signed integers come back through the store
    // unchanged.
    o.SetMainFormHeight(-56);
    o.SetMainFormLeft(-1920);
    o.SetMainFormTop(33);
    o.SetDisplaySplashForm(false);
    o.SetDisplayInformationForm(false);
    o.SetModel(2);
    // The store file's own separators, a backslash and brackets here, and outer spaces and
    // non-ASCII letters below, must all come back exactly as written.
    o.SetCurrentDir(QStringLiteral("/data/leaf=1; x\\y [z]"), 1);
    o.SetCurrentDir(QStringLiteral(u" /home/zoë/énergie "), 2);
    o.SetUserDefault(true, 1);
    o.SetUserDefault(true, 2);
    o.SetDocPath(QStringLiteral("/opt/doc/Chlorvex.pdf"));
    o.SetDocPathSet(true);
    o.SetDefPath(QStringLiteral("/elsewhere"));
    o.SetDefPathSet(true);
    // Ten saves, then an eleventh in the documents folder. The list keeps ten, so /sims/f1.cxp
    // falls off, /sims/f2.cxp ends last and wheat.cxe comes first.
    for (int i = 1; i <= 10; ++i)
        o.UpdateMRU(QStringLiteral("/sims/f%1.cxp").arg(i));
    o.UpdateMRU(Docs() + QStringLiteral("/wheat.cxe"));
    return o;
}

// Gives each test its own store file inside a temporary folder. The file sits in a subfolder that
// WriteFile makes and that SaveThatCannotWriteThrows blocks with a plain file.
class OptionsStore : public ::testing::Test {
protected:
    QString Path() const { return m_dir.path() + QStringLiteral("/Orsek/Chlorvex.conf"); }

    // Opens the given options through a fresh store on Path(). The argument lets a test pre-fill
    // text fields, so "kept" can be told from "emptied". Open is expected to succeed even when the
    // file is absent or cannot be parsed.
    TCXoptions Opened(TCXoptions o = TCXoptions())
    {
        TCXstore root(Path());
        EXPECT_TRUE(o.Open(root, kOptionsKey));
        return o;
    }
    // Writes raw bytes as the store file. The parent folder is made first because the temporary
    // folder starts empty.
    void WriteFile(const QByteArray& bytes)
    {
        QDir().mkpath(m_dir.path() + QStringLiteral("/Orsek"));
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Returns the file's bytes, so tests can check the literal text format and not just what reads
    // back.
    QByteArray ReadFile()
    {
        QFile f(Path());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir m_dir;
};

TEST(Options, CreateSetsEveryDefault)
{
    // Built with the constructor only; no store is read.
    const TCXoptions o;
    for (int i = 1; i <= 2; ++i) {
        EXPECT_TRUE(o.GetPlot(i));
        EXPECT_TRUE(o.GetPlotTday(i));
        EXPECT_FALSE(o.GetPlotTnight(i));
        EXPECT_FALSE(o.GetPlotEday(i));
        EXPECT_FALSE(o.GetPlotEnight(i));
        EXPECT_TRUE(o.GetPlotEtot(i));
        EXPECT_EQ(o.GetGrTitleFontSize(i), 12);
        EXPECT_EQ(o.GetGrLegendFontSize(i), 10);
        EXPECT_EQ(o.GetGrNumberFontSize(i), 9);
        EXPECT_EQ(o.GetGrKeyFontSize(i), 8);
        EXPECT_EQ(o.GetGrWidthSf(i), 1.0f);
        EXPECT_EQ(o.GetGrHeightSf(i), 1.0f);
        EXPECT_EQ(o.GetGrLineWd(i), 2);
    }
    // Unit flags: Es_moles, Ed_mm, gmoles and Tdiff are on; Es_mass, Ed_moles and Ed_mass are off.
    EXPECT_TRUE(o.Es_moles && !o.Es_mass && !o.Ed_moles && !o.Ed_mass && o.Ed_mm && o.gmoles && o.Tdiff);
    // Red in the low byte: the first colour (51, 102, 153) is 0x996633.
    const TColorRef colours[] = {0x996633, 0x333399, 0x339966, 0x993366, 0xFFCC00,
                                 0x3366CC, 0x336633, 0xFF0000, 0xFF0000, 0xFF0000};
    // GetLC is 1-based over ten colours; the last three defaults are the same value.
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(o.GetLC(i), colours[i - 1]) << "colour " << i;
    EXPECT_EQ(o.MainFormWidth, 1000);
    EXPECT_EQ(o.MainFormHeight, 740);
    EXPECT_EQ(o.MainFormLeft, -1);
    EXPECT_EQ(o.MainFormTop, -1);
    EXPECT_TRUE(o.DisplaySplashForm && o.DisplayInformationForm);
    EXPECT_EQ(o.GrFontOffset, 1);
    EXPECT_EQ(o.Model, 1);
    // A filter is "description|pattern". Only models 1 and 2 have one; the other slots up to 10
    // are empty.
    EXPECT_EQ(o.GetModelFilter(1), QStringLiteral("Chlorvex photosynthesis (*.cxp)|*.cxp"));
    EXPECT_EQ(o.GetModelFilter(2), QStringLiteral("Chlorvex energy (*.cxe)|*.cxe"));
    // The per-model arrays run from 1 to 10, although only two models are used elsewhere.
    for (int m = 1; m <= 10; ++m) {
        EXPECT_TRUE(o.GetCurrentDir(m).isEmpty());
        EXPECT_FALSE(o.GetUserDefault(m));
        if (m > 2) {
            EXPECT_TRUE(o.GetModelFilter(m).isEmpty());
        }
    }
    EXPECT_TRUE(o.SimFileName.isEmpty() && o.docPath.isEmpty());
    EXPECT_FALSE(o.docPathSet || o.defPathSet);
    // The constructor's defPath is the documents folder plus the program folder. After Open on an
    // empty store it becomes empty instead, as the next test shows.
    EXPECT_EQ(o.defPath, Docs() + QStringLiteral("/Chlorvex"));
    EXPECT_EQ(o.MaxLAI, 5);
    EXPECT_EQ(o.u_mn, 0.0f);
    EXPECT_EQ(o.u_mx, 5.0f);
    EXPECT_TRUE(o.mru_FileList.isEmpty() && o.mru_FileNameList.isEmpty());
}

TEST_F(OptionsStore, FirstStartGivesTheDefaults)
{
    // No file exists, so every read reports a missing value.
    const TCXoptions o = Opened();
    EXPECT_EQ(o.Model, 1);
    EXPECT_TRUE(o.Plot[1] && o.Plot[2]);
    EXPECT_TRUE(o.Ed_mm);
    EXPECT_TRUE(o.Es_moles);
    EXPECT_TRUE(o.gmoles);
    // Open fills both recent lists to ten empty lines, even with nothing stored.
    EXPECT_EQ(o.mru_FileList, QStringList(10, QString()));
    EXPECT_EQ(o.mru_FileNameList, QStringList(10, QString()));
    // A text value that is not there reads as empty and replaces the default.
    EXPECT_TRUE(o.defPath.isEmpty());
    EXPECT_FALSE(QFile::exists(Path())); // reading creates nothing
}

TEST_F(OptionsStore, SaveAndOpenKeepEveryStoredValue)
{
    // Opened later reads through a new store on the same path, so the saved values must reach the
    // file and not only this store object.
    TCXoptions saved = Changed();
    TCXstore root(Path());
    ASSERT_TRUE(saved.Save(root, kOptionsKey));

    const TCXoptions back = Opened();
    saved.u_mn = 0.0f; // written, never read back
    EXPECT_TRUE(SameStoredOptions(back, saved));
    // Most recent first, and the documents-folder entry is shown with the My Documents prefix.
    EXPECT_EQ(back.mru_FileList.first(), Docs() + QStringLiteral("/wheat.cxe"));
    EXPECT_EQ(back.mru_FileNameList.first(), QStringLiteral("My Documents/wheat.cxe"));
    EXPECT_EQ(back.mru_FileList.last(), QStringLiteral("/sims/f2.cxp"));
    // Not stored: colours, font offset, filters, the file name.
    const TCXoptions defaults;
    // These keep their built-in values after the round trip because Open does not read them.
    EXPECT_EQ(back.lc, defaults.lc);
    EXPECT_EQ(back.GrFontOffset, 1);
    EXPECT_EQ(back.ModelFilter, defaults.ModelFilter);
}

TEST_F(OptionsStore, StoreHasTheNamesTypesAndOrder)
{
    TCXoptions o = Changed();
    TCXstore root(Path());
    o.Save(root, kOptionsKey);

    QStringList expected;
    // Each per-model flag is stored with suffix 1 then 2, right after its stem. The stored name
    // PlotETot differs in case from the PlotEtot field.
    for (const char* stem : {"Plot", "PlotTday", "PlotTnight", "PlotEday", "PlotEnight", "PlotETot"})
        expected << QString::fromLatin1(stem) + u'1' << QString::fromLatin1(stem) + u'2';
    // The scalar fields follow in this fixed order. The comparison below is exact, so reordering
    // the writes in Save breaks it.
    expected << "Es_moles" << "Es_mass" << "Ed_moles" << "Ed_mass" << "Ed_mm" << "gmoles" << "Tdiff" << "MaxLAI"
             << "u_mn" << "u_mx" << "MainFormWidth" << "MainFormHeight" << "MainFormLeft" << "MainFormTop"
             << "DisplaySplashForm" << "DisplayInformationForm" << "Model";
    // The current folder and the user-default flag are stored only for models 1 and 2, interleaved
    // per model.
    for (int m = 1; m <= 2; ++m)
        expected << QStringLiteral("CurrentDir%1").arg(m) << QStringLiteral("UserDefault%1").arg(m);
    // Graph settings are grouped by model, with all seven stems for model 1 before model 2.
    for (int i = 1; i <= 2; ++i)
        for (const char* stem : {"GrTitleFontSize", "GrLegendFontSize", "GrNumberFontSize", "GrKeyFontSize",
                                 "GrWidthSf", "GrHeightSf", "GrLineWd"})
            expected << QString::fromLatin1(stem) + QString::number(i);
    expected << "GrAxesAtEdges" << "GrSetLegend" << "GrFigureStyles";
    expected << "docPath" << "docPathSet" << "defPath" << "defPathSet";

    // A second store reads the file that Save wrote, so the names come from the file itself.
    TCXstore file(Path());
    ASSERT_TRUE(file.Load());
    EXPECT_EQ(file.ValueNames(kOptionsKey), expected);
    QStringList mruNames;
    // Recent entries are named F0 to F9, zero-based, in their own subkey.
    for (int i = 0; i < 10; ++i)
        mruNames << QStringLiteral("F%1").arg(i);
    EXPECT_EQ(file.ValueNames(kMru), mruNames);

    // Booleans are integers 0 and 1, sizes integers, scale factors reals.
    const QByteArray text = ReadFile();
    // The fragments check the "name=type:value" line format and the bracketed section headers. The
    // leading newline anchors each fragment at a line start. The first fragment also shows that
    // Plot1 is the first value of the options section, stored as 0 because Changed clears Plot.
    for (const char* line : {"\n[Software/Orsek/Chlorvex]\nPlot1=int:0\n", "\nPlotETot1=int:0\n", "\nEd_mass=int:1\n",
                             "\nMaxLAI=int:8\n", "\nu_mn=real:1.5\n", "\nGrTitleFontSize2=int:16\n",
                             "\nModel=int:2\n", "\ndocPath=text:/opt/doc/Chlorvex.pdf\n",
                             "\n[Software/Orsek/Chlorvex/MRU Items]\nF0=text:"})
        EXPECT_TRUE(text.contains(line)) << line << "\nin\n" << text.toStdString();
    double w = 0;
    // The float field is written as a real, so reading it as a real must succeed.
    ASSERT_EQ(file.ReadReal(kOptionsKey, QStringLiteral("GrWidthSf2"), w), TStoreRead::Ok);
    EXPECT_EQ(w, double(2.2f)); // the float, widened exactly
}

// --- Recent files ----------------------------------------------------------

struct MruRow {
    // Used as the gtest name of the row.
    const char* name;
    QStringList saves;
    QStringList expectedTop; // followed by empty lines up to ten
};
// Test names carry the row; gtest need not dump its bytes.
void PrintTo(const MruRow& r, std::ostream* os) { *os << r.name; }

class RecentFiles : public ::testing::TestWithParam<MruRow> {};

TEST_P(RecentFiles, UpdateMRUKeepsTenDistinctMostRecentFirst)
{
    TCXoptions o;
    QStringList ten(10, QString());
    // The only state the test sets up: ten empty lines, as after reading an empty store.
    o.mru_FileList = ten; // as after reading the store
    // Each call must report success.
    for (const QString& f : GetParam().saves)
        EXPECT_TRUE(o.UpdateMRU(f));
    QStringList expected = GetParam().expectedTop;
    // Pads the expected top entries with empty strings to the ten lines the list always holds.
    while (expected.size() < 10)
        expected << QString();
    EXPECT_EQ(o.mru_FileList, expected);
    // The display-name list is rebuilt alongside and keeps the same length.
    EXPECT_EQ(o.mru_FileNameList.size(), 10);
}

// Paths /s/f<i>.cxp from `from` to `to` inclusive, counting down when from is larger. For example,
// Numbered(11, 2) gives f11, f10 down to f2, ten paths.
QStringList Numbered(int from, int to)
{
    QStringList l;
    // Both the loop test and the step depend on the direction, so the same loop serves both
    // orders.
    for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1)
        l << QStringLiteral("/s/f%1.cxp").arg(i);
    return l;
}

// Saving a listed path moves it to the top without duplicating it. An eleventh distinct save drops
// the oldest. Resaving the oldest, f1, puts it above f10 to f2. Paths differing only in case count
// as two entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecentFiles,
    ::testing::Values(MruRow{"one", {"/s/x.cxp"}, {"/s/x.cxp"}},
                      MruRow{"resave_moves_to_top", {"/s/x.cxp", "/s/y.cxp", "/s/x.cxp"}, {"/s/x.cxp", "/s/y.cxp"}},
                      MruRow{"resave_top_changes_nothing", {"/s/x.cxp", "/s/y.cxp", "/s/y.cxp"}, {"/s/y.cxp", "/s/x.cxp"}},
                      MruRow{"eleven_keep_last_ten", Numbered(1, 11), Numbered(11, 2)},
                      MruRow{"resave_the_tenth", Numbered(1, 10) << "/s/f1.cxp",
                             QStringList{"/s/f1.cxp"} << Numbered(10, 2)},
                      MruRow{"case_differs_two_entries", {"/s/X.cxp", "/s/x.cxp"}, {"/s/x.cxp", "/s/X.cxp"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecentFilesList, UpdateOnAnUnreadListStillGivesTenLines)
{
    TCXoptions o; // lists empty: never read from a store
    o.UpdateMRU(QStringLiteral("/s/a.cxp"));
    // UpdateMRU pads a short list to ten lines itself.
    EXPECT_EQ(o.mru_FileList.size(), 10);
    EXPECT_EQ(o.mru_FileList.first(), QStringLiteral("/s/a.cxp"));
}

struct NameRow {
    const char* name;
    // Resolved by fill in the test body.
    QString path;    // "<docs>" stands for the documents folder
    QString display; // likewise
};
// Test names carry the row; gtest need not dump its bytes.
void PrintTo(const NameRow& r, std::ostream* os) { *os << r.name; }

class DisplayNames : public ::testing::TestWithParam<NameRow> {};

TEST_P(DisplayNames, DocumentsFolderShowsAsMyDocuments)
{
    // Replaces the placeholder in both the input path and the expected display, so rows work
    // whatever the documents folder is.
    const auto fill = [](QString s) { return s.replace(QStringLiteral("<docs>"), Docs()); };
    TCXoptions o;
    // Set_mru_FileNameList derives the display names from mru_FileList, one for each entry.
    o.mru_FileList = QStringList{fill(GetParam().path)};
    EXPECT_TRUE(o.Set_mru_FileNameList());
    EXPECT_EQ(o.mru_FileNameList, QStringList{fill(GetParam().display)});
}

// sibling_folder is a path that starts with the documents folder's text followed by "2". It stays
// unchanged, so only whole folder names match. An empty line stays empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayNames,
    ::testing::Values(NameRow{"in_documents", "<docs>/wheat.cxp", "My Documents/wheat.cxp"},
                      NameRow{"below_documents", "<docs>/sims/maize.cxe", "My Documents/sims/maize.cxe"},
                      NameRow{"elsewhere", "/srv/sims/wheat.cxp", "/srv/sims/wheat.cxp"},
                      // Shares the first characters but is another folder.
                      NameRow{"sibling_folder", "<docs>2/wheat.cxp", "<docs>2/wheat.cxp"},
                      NameRow{"empty_line", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Values as Open finds them -----------------------------------------------

struct StoredRow {
    const char* name;
    QString key;
    QString valueName;
    TStoreValue value;
    std::function<void(const TCXoptions&)> check;
};
// Test names carry the row; gtest need not dump its bytes.
void PrintTo(const StoredRow& r, std::ostream* os) { *os << r.name; }

// Combines the file fixture with one stored value per row.
class StoredValue : public OptionsStore, public ::testing::WithParamInterface<StoredRow> {};

// Open on options whose text fields hold something already, so that "keeps
// its value" and "becomes empty" can be told apart.
TEST_P(StoredValue, OpenReadsItAsTheRulesSay)
{
    // Writes just the row's value, then Commit persists it before Opened reads the file through a
    // fresh store.
    TCXstore root(Path());
    root.SetValue(GetParam().key, GetParam().valueName, GetParam().value);
    root.Commit();
    TCXoptions o;
    o.SetCurrentDir(QStringLiteral("/kept"), 1);
    o.SetDocPath(QStringLiteral("/old/Chlorvex.pdf"));
    o.SetDefPath(QStringLiteral("/old"));
    GetParam().check(Opened(o));
}

// The key defaults to the options key; the recent-file rows pass kMru.
StoredRow Row(const char* name, const char* valueName, TStoreValue v, std::function<void(const TCXoptions&)> check,
              const QString& key = kOptionsKey)
{
    return StoredRow{name, key, QString::fromLatin1(valueName), std::move(v), std::move(check)};
}

// A text that would read as true or 1 if converted, used to show that a mistyped value is not
// coerced.
const QString kText1 = QStringLiteral("1");

// Integers read as Booleans, with zero false and any other value true. A value of the wrong type
// keeps the current value. So does a real too large for a float. Model reads as 1 unless it is a
// known model. For texts, a mistyped CurrentDir keeps its value, a mistyped docPath becomes empty,
// and a mistyped defPath becomes the documents-folder default.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredValue,
    ::testing::Values(
        Row("MaxLAI_8", "MaxLAI", qint32(8), [](auto& o) { EXPECT_EQ(o.MaxLAI, 8); }),
        Row("u_mn_ignored", "u_mn", 1.5, [](auto& o) { EXPECT_EQ(o.u_mn, 0.0f); }),
        Row("u_mx_read", "u_mx", 12.5, [](auto& o) { EXPECT_EQ(o.u_mx, 12.5f); }),
        Row("PlotETot1_zero_is_false", "PlotETot1", qint32(0),
            [](auto& o) { EXPECT_FALSE(o.PlotEtot[1]); EXPECT_TRUE(o.PlotEtot[2]); }),
        Row("name_in_any_case", "PLOTETOT2", qint32(0), [](auto& o) { EXPECT_FALSE(o.PlotEtot[2]); }),
        Row("bool_nonzero_is_true", "PlotTnight1", qint32(-7), [](auto& o) { EXPECT_TRUE(o.PlotTnight[1]); }),
        Row("bool_as_text_keeps_default", "PlotTnight1", kText1, [](auto& o) { EXPECT_FALSE(o.PlotTnight[1]); }),
        Row("bool_as_real_keeps_default", "Ed_mm", 0.0, [](auto& o) { EXPECT_TRUE(o.Ed_mm); }),
        Row("int_as_text_keeps_default", "MaxLAI", QStringLiteral("8"), [](auto& o) { EXPECT_EQ(o.MaxLAI, 5); }),
        Row("int_as_real_keeps_default", "MainFormWidth", 800.0, [](auto& o) { EXPECT_EQ(o.MainFormWidth, 1000); }),
        Row("real_as_int_keeps_default", "GrWidthSf1", qint32(2), [](auto& o) { EXPECT_EQ(o.GrWidthSf[1], 1.0f); }),
        Row("real_beyond_float_keeps_default", "u_mx", 1e300, [](auto& o) { EXPECT_EQ(o.u_mx, 5.0f); }),
        Row("Model_2", "Model", qint32(2), [](auto& o) { EXPECT_EQ(o.Model, 2); }),
        Row("Model_as_text_is_1", "Model", QStringLiteral("2"), [](auto& o) { EXPECT_EQ(o.Model, 1); }),
        Row("Model_unknown_is_1", "Model", qint32(7), [](auto& o) { EXPECT_EQ(o.Model, 1); }),
        Row("CurrentDir1_read", "CurrentDir1", QStringLiteral("/sims"),
            [](auto& o) { EXPECT_EQ(o.CurrentDir[1], QStringLiteral("/sims")); }),
        Row("CurrentDir1_wrong_type_keeps_value", "CurrentDir1", qint32(3),
            [](auto& o) { EXPECT_EQ(o.CurrentDir[1], QStringLiteral("/kept")); }),
        Row("docPath_wrong_type_is_empty", "docPath", qint32(1), [](auto& o) { EXPECT_TRUE(o.docPath.isEmpty()); }),
        Row("defPath_wrong_type_is_documents", "defPath", 2.0,
            [](auto& o) { EXPECT_EQ(o.defPath, GetDocumentsFolder() + QStringLiteral("/Chlorvex")); }),
        Row("texts_missing_are_empty", "Unrelated", qint32(1),
            [](auto& o) {
                // All three texts were pre-filled before Open; being absent from the store, each
                // becomes empty.
                EXPECT_TRUE(o.CurrentDir[1].isEmpty());
                EXPECT_TRUE(o.docPath.isEmpty());
                EXPECT_TRUE(o.defPath.isEmpty());
            }),
        Row("docPathSet_1", "docPathSet", qint32(1), [](auto& o) { EXPECT_TRUE(o.docPathSet); }),
        Row("docPathSet_as_text_is_false", "docPathSet", kText1, [](auto& o) { EXPECT_FALSE(o.docPathSet); }),
        Row("recent_file_read", "f1", QStringLiteral("/s/a.cxp"),
            [](auto& o) {
                // "f1" matches F1 in any case and lands at index 1 of the zero-based list.
                EXPECT_EQ(o.mru_FileList.size(), 10);
                EXPECT_EQ(o.mru_FileList[1], QStringLiteral("/s/a.cxp"));
            },
            kMru),
        Row("recent_file_wrong_type_is_empty", "F3", qint32(5),
            [](auto& o) { EXPECT_EQ(o.mru_FileList, QStringList(10, QString())); }, kMru)),
    [](const auto& info) { return std::string(info.param.name); });

// --- Stores that cannot be parsed ---------------------------------------------

struct CorruptRow {
    const char* name;
    // May hold NUL bytes, hence QByteArray and not a C string.
    QByteArray bytes;
};
// Test names carry the row; gtest need not dump its bytes.
void PrintTo(const CorruptRow& r, std::ostream* os) { *os << r.name; }

class CorruptStore : public OptionsStore, public ::testing::WithParamInterface<CorruptRow> {};

// Each store holds a sound "MaxLAI" line besides its fault: the whole store is
// refused, so not even that value is taken.
TEST_P(CorruptStore, ReadsAsTheDefaults)
{
    // The sound lines come first, then the faulty bytes. MaxLAI 8 or Model 2 would show if any
    // part of the file were accepted.
    WriteFile("[Software/Orsek/Chlorvex]\nMaxLAI=int:8\nModel=int:2\n" + GetParam().bytes);
    // The baseline is defaults opened from an empty in-memory store. Missing texts are therefore
    // empty, as Open leaves them, and not the constructor's values.
    TCXstore empty;
    TCXoptions defaults;
    defaults.Open(empty, kOptionsKey);
    EXPECT_TRUE(SameStoredOptions(Opened(), defaults));

    // The next save writes a sound store over it.
    TCXoptions o = Changed();
    // Save has to replace the unreadable file without first needing to parse it.
    TCXstore root(Path());
    o.Save(root, kOptionsKey);
    // Not read back by Open, so it is reset before comparing.
    o.u_mn = 0.0f;
    EXPECT_TRUE(SameStoredOptions(Opened(), o));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptStore,
    ::testing::Values(CorruptRow{"cut_mid_line", "docPath=text:/opt/do"},
                      CorruptRow{"binary", QByteArray("\x00\x01\x02\xff\n", 5)},
                      CorruptRow{"invalid_utf8", "docPath=text:\xc3\x28\n"},
                      CorruptRow{"unknown_type", "Tdiff=dword:0\n"},
                      CorruptRow{"int_too_large", "MainFormTop=int:4294967296\n"},
                      CorruptRow{"not_a_number", "u_mx=real:five\n"},
                      CorruptRow{"bad_escape", "docPath=text:C:\\q\n"},
                      CorruptRow{"line_without_value", "Tdiff\n"},
                      CorruptRow{"unclosed_key", "[Software/Orsek\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsStore, EveryTruncationReadsAsDefaultsOrAWholePrefix)
{
    TCXoptions saved = Changed();
    TCXstore root(Path());
    saved.Save(root, kOptionsKey);
    saved.u_mn = 0.0f;
    // The full text of a sound store; every prefix of it is written and opened below.
    const QByteArray full = ReadFile();

    TCXstore empty;
    TCXoptions defaults;
    defaults.Open(empty, kOptionsKey);
    // From the empty file (n = 0) up to the whole text. A prefix ending in a newline, or the empty
    // file, must read line by line. Any other cut must be refused as a whole.
    for (qsizetype n = 0; n <= full.size(); ++n) {
        WriteFile(full.left(n));
        const TCXoptions o = Opened();
        if (n == full.size()) {
            EXPECT_TRUE(SameStoredOptions(o, saved));
        } else if (n > 0 && full.at(n - 1) != '\n') {
            // Cut inside a line: refused as a whole.
            EXPECT_TRUE(SameStoredOptions(o, defaults)) << "cut at " << n;
        } else {
            // Cut between lines: each value is the saved one or the default.
            EXPECT_TRUE(o.MaxLAI == 8 || o.MaxLAI == 5) << "cut at " << n;
            EXPECT_TRUE(o.Model == 2 || o.Model == 1) << "cut at " << n;
            // Even when the recent-files section is cut away, the list still has ten lines.
            EXPECT_EQ(o.mru_FileList.size(), 10);
        }
    }
}

TEST_F(OptionsStore, SaveThatCannotWriteThrows)
{
    QDir().mkpath(m_dir.path());
    // A plain file takes the name of the store's folder, so that folder cannot be made.
    QFile blocker(m_dir.path() + QStringLiteral("/Orsek"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TCXoptions o;
    TCXstore root(Path());
    // Save reports the failed write by throwing EStoreError and not through its return value.
    EXPECT_THROW(o.Save(root, kOptionsKey), EStoreError);
}

// --- Copy and the accessors ------------------------------------------------------

TEST(Options, CopyTakesTheSharedOptionsOnly)
{
    const TCXoptions source = Changed();
    TCXoptions target;
    // The target gets its own values in every field that Copy should leave alone, so a stray copy
    // would show.
    target.SetLC(1, 0x123456);
    target.SetGrFontOffset(4);
    target.SetCurrentDir(QStringLiteral("/mine"), 1);
    target.SetModelFilter(QStringLiteral("x|*.x"), 1);
    target.SetSimFileName(QStringLiteral("mine.cxp"));
    target.UpdateMRU(QStringLiteral("/mine.cxp"));
    const TCXoptions before = target;

    // A null source returns false and changes nothing.
    EXPECT_FALSE(target.Copy(nullptr));
    EXPECT_TRUE(SameStoredOptions(target, before));

    EXPECT_TRUE(target.Copy(&source));
    // What is copied ...
    TCXoptions expected = source;
    expected.CurrentDir = before.CurrentDir;
    expected.UserDefault = before.UserDefault;
    expected.mru_FileList = before.mru_FileList;
    expected.mru_FileNameList = before.mru_FileNameList;
    EXPECT_TRUE(SameStoredOptions(target, expected));
    // Copied, although Save stores it without Open reading it back.
    EXPECT_EQ(target.u_mn, 1.5f);
    // ... and what is not.
    EXPECT_EQ(target.lc, before.lc);
    EXPECT_EQ(target.GrFontOffset, 4);
    EXPECT_EQ(target.ModelFilter, before.ModelFilter);
    EXPECT_EQ(target.SimFileName, QStringLiteral("mine.cxp"));
}

TEST(Options, SettersAssignWithoutCheckingAndIndicesStayInTheirArrays)
{
    TCXoptions o;
    EXPECT_TRUE(o.SetMaxLAI(-3)); // no range check on values
    EXPECT_EQ(o.GetMaxLAI(), -3);
    EXPECT_TRUE(o.SetCurrentDir(QStringLiteral("/e"), 2)); // value first, then the model
    EXPECT_EQ(o.GetCurrentDir(2), QStringLiteral("/e"));
    EXPECT_TRUE(o.SetGrheightSf(2, 1.5f));
    EXPECT_EQ(o.GetGrHeightSf(2), 1.5f);
    // RGBColor packs red in the low byte, so (1, 2, 3) becomes 0x030201.
    EXPECT_TRUE(o.SetLC(10, RGBColor(1, 2, 3)));
    EXPECT_EQ(o.GetLC(10), 0x030201u);

    // An index outside its array reaches no other field.
    const TCXoptions before = o;
    // Index 3 is past the two models, 0 is below the 1-based range, and 11 is past ten slots. Each
    // setter returns false and writes nothing.
    EXPECT_FALSE(o.SetPlot(3, false));
    EXPECT_FALSE(o.SetGrLineWd(0, 9));
    EXPECT_FALSE(o.SetUserDefault(true, 11));
    EXPECT_FALSE(o.SetLC(0, 0));
    EXPECT_TRUE(SameStoredOptions(o, before));
    EXPECT_EQ(o.lc, before.lc);
    // Getters out of range give false or an empty text instead of reading a neighbouring field.
    EXPECT_FALSE(o.GetPlot(0));
    EXPECT_TRUE(o.GetCurrentDir(11).isEmpty());
    // Direct indexing of the array checks the index too, and throws std::out_of_range.
    EXPECT_THROW((void)o.Plot[3], std::out_of_range);
}

} // namespace
