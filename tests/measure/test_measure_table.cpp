// Tables of measurements from text: the separator found, metadata lines
// skipped, the header named, and every row that cannot be read listed with
// its line and reason instead of being read as 0.
#include "measure/MeasureTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>


namespace cx {
namespace {

// One case of SplitTable: its options give how many leading lines to skip and which following row
// is the header (-1 for none, which yields "Column N" names), and the expected fields are the
// separator and decimal style found, the column names, and the first cell of each data row.
struct SplitCase {
    const char* name;
    const char* text;
    TTableOptions options;
    char separator;
    bool commaDecimal;
    QStringList columns;
    std::vector<double> xs; // column 0 of the rows, read as numbers
};

// Each input varies one thing the splitter has to find by itself: comma, tab, semicolon with
// decimal commas, runs of blanks, skipped lines above the header, a header one row below the
// skipped ones, no header at all, and CR LF line ends with quoted cells.
TEST(MeasureTable, SeparatorsHeadersAndSkippedLines)
{
    // In "header below skipped rows", options {1, 1} skip "Open 2.1" and then take the row after
    // "units" as the header, so "units" is dropped as well; in "blanks" the empty line yields no
    // row, which is why only 1 and 3 are expected.
    const SplitCase cases[] = {
        {"comma", "PAR,A\n0,-1.5\n100,3.25\n", {0, 0}, ',', false, {"PAR", "A"}, {0, 100}},
        {"tab", "PAR\tA\tsd\n50\t2\t0.1\n", {0, 0}, '\t', false, {"PAR", "A", "sd"}, {50}},
        {"semicolon, decimal comma", "x;y\n1,5;2,25\n3;4\n", {0, 0}, ';', true, {"x", "y"}, {1.5, 3}},
        {"blanks", "  x    y\n 1   2\n\n 3 \t  4  \n", {0, 0}, ' ', false, {"x", "y"}, {1, 3}},
        {"metadata skipped", "# instrument 6800\n# date 2026-05-01\nPAR,A\n10,1\n", {2, 0}, ',', false,
         {"PAR", "A"}, {10}},
        {"header below skipped rows", "Open 2.1\nunits\nPAR,A\n5,1\n", {1, 1}, ',', false, {"PAR", "A"}, {5}},
        {"no header", "1,2\n3,4\n", {0, -1}, ',', false, {"Column 1", "Column 2"}, {1, 3}},
        {"CR LF and quotes", "\"PAR, in\",A\r\n\"7\",8\r\n", {0, 0}, ',', false, {"PAR, in", "A"}, {7}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TTable t = SplitTable(QString::fromUtf8(c.text), c.options);
        EXPECT_EQ(t.separator, QLatin1Char(c.separator));
        EXPECT_EQ(t.commaDecimal, c.commaDecimal);
        EXPECT_EQ(t.columns, c.columns);
        // ASSERT ends this case before cells are indexed when the row count differs, so a wrong
        // count never reads past the end of the list.
        ASSERT_EQ(t.cells.size(), qsizetype(c.xs.size()));
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            double v = 0;
            // The first cell is read with the table's own decimal style, so "1,5" in the semicolon
            // table gives 1.5 only because commaDecimal was detected.
            ASSERT_TRUE(ParseTableNumber(t.cells[qsizetype(i)][0], t.commaDecimal, v));
            EXPECT_EQ(v, c.xs[i]);
        }
    }
}

// Quoted cells as RFC 4180 reads them: a separator or a line end inside
// quotes belongs to the cell, so a note never becomes a row of numbers nor
// changes the separator found.
TEST(MeasureTable, QuotedCellsHoldSeparatorsAndLineEnds)
{
    // The lines field holds the 1-based line on which each row starts, so a row that follows a
    // note spanning two lines starts one line later than its position alone suggests.
    struct Case {
        const char* name;
        const char* text;
        TTableOptions options;
        char separator;
        QStringList columns;
        std::vector<double> xs; // column 0 of the rows
        QList<int> lines;       // the line each row starts on
        int noteRow;            // the row whose last cell is checked, -1: none
        const char* note;
    };
    const Case cases[] = {
        {"line end in a note", "PPF,A,note\n100,5,\"light steps were\n2500,90,0.4\"\n500,15,\n", {}, ',',
         {"PPF", "A", "note"}, {100, 500}, {2, 4}, 0, "light steps were\n2500,90,0.4"},
        {"CR LF in a note", "PPF,A,note\r\n100,5,\"a\r\nb\"\r\n500,15,c\r\n", {}, ',', {"PPF", "A", "note"},
         {100, 500}, {2, 4}, 0, "a\nb"},
        {"separators in a note", "PPF,A,note\n100,5,\"a, b; c\"\n500,15,\"d; e\"\n", {}, ',',
         {"PPF", "A", "note"}, {100, 500}, {2, 3}, 1, "d; e"},
        {"commas in a note of a semicolon table", "x;y;note\n1,5;2;\"a, b\"\n3;4;\"c, d, e\"\n", {}, ';',
         {"x", "y", "note"}, {1.5, 3}, {2, 3}, 1, "c, d, e"},
        {"tab in a note", "x\ty\tnote\n1\t2\t\"a\tb\"\n", {}, '\t', {"x", "y", "note"}, {1}, {2}, 0, "a\tb"},
        {"doubled quotes", "x,note\n1,\"he said \"\"hi\"\"\"\n", {}, ',', {"x", "note"}, {1}, {2}, 0,
         "he said \"hi\""},
        {"quote inside a cell", "x,size\n1,5\" screen\n2,3\n", {}, ',', {"x", "size"}, {1, 2}, {2, 3}, 0,
         "5\" screen"},
        {"a quote never closed", "x,note\n1,\"12 inch\n2,ok\n", {}, ',', {"x", "note"}, {1, 2}, {2, 3}, 0,
         "\"12 inch"},
        {"quotes in skipped lines open nothing", "# \"started\n# at noon\nx,y\n1,2\n", {2, 0}, ',', {"x", "y"},
         {1}, {4}, -1, ""},
        {"quoted header over lines", "\"PPF\n(umol/m2.s)\",A\n7,8\n", {}, ',', {"PPF\n(umol/m2.s)", "A"}, {7}, {3},
         -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TTable t = SplitTable(QString::fromUtf8(c.text), c.options);
        EXPECT_EQ(t.separator, QLatin1Char(c.separator));
        EXPECT_EQ(t.columns, c.columns);
        EXPECT_EQ(t.lines, c.lines);
        ASSERT_EQ(t.cells.size(), qsizetype(c.xs.size()));
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            double v = 0;
            ASSERT_TRUE(ParseTableNumber(t.cells[qsizetype(i)][0], t.commaDecimal, v));
            EXPECT_EQ(v, c.xs[i]);
        }
        if (c.noteRow >= 0) {
            // Each case puts its note in the last cell; CR LF inside quotes comes back as a bare
            // line feed, and a doubled quote comes back as one.
            EXPECT_EQ(t.cells[c.noteRow].last(), QString::fromUtf8(c.note));
        }
    }
}

// Columns named alike are numbered apart, so that each can be chosen by
// name, and the table says so.
TEST(MeasureTable, ColumnsNamedAlikeAreNumberedApart)
{
    struct Case {
        const char* name;
        const char* header;
        QStringList columns;
        QStringList warnings;
    };
    // Numbering skips a number a column already holds ("A (2)" taken gives "A (3)"), an empty
    // header takes its position name "Column 2" and then clashes with a real "Column 2", each
    // group of alike names gives one warning, and names that differ only in case are not alike.
    const Case cases[] = {
        {"two alike", "time,PPF,time", {"time", "PPF", "time (2)"},
         {"Columns 1 and 3 are both named \u201Ctime\u201D: they are called \u201Ctime\u201D and \u201Ctime (2)\u201D "
          "here."}},
        {"three alike", "A,A,A", {"A", "A (2)", "A (3)"},
         {"Columns 1, 2 and 3 are all named \u201CA\u201D: they are called \u201CA\u201D, \u201CA (2)\u201D and "
          "\u201CA (3)\u201D here."}},
        {"a number already taken", "A,A (2),A", {"A", "A (2)", "A (3)"},
         {"Columns 1 and 3 are both named \u201CA\u201D: they are called \u201CA\u201D and \u201CA (3)\u201D here."}},
        {"a name given to an unnamed column", "x,,Column 2", {"x", "Column 2", "Column 2 (2)"},
         {"Columns 2 and 3 are both named \u201CColumn 2\u201D: they are called \u201CColumn 2\u201D and "
          "\u201CColumn 2 (2)\u201D here."}},
        {"two pairs", "T,T,sd,sd", {"T", "T (2)", "sd", "sd (2)"},
         {"Columns 1 and 2 are both named \u201CT\u201D: they are called \u201CT\u201D and \u201CT (2)\u201D here.",
          "Columns 3 and 4 are both named \u201Csd\u201D: they are called \u201Csd\u201D and \u201Csd (2)\u201D "
          "here."}},
        {"case tells apart", "time,Time", {"time", "Time"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The appended row "1" gives the header a data line beneath it; only names and warnings
        // are checked, with default options.
        const TTable t = SplitTable(QString::fromUtf8(c.header) + QStringLiteral("\n1\n"), {});
        EXPECT_EQ(t.columns, c.columns);
        EXPECT_EQ(t.warnings, c.warnings);
    }
}

TEST(MeasureTable, LineNumbersCountSkippedAndBlankLines)
{
    const TTable t = SplitTable(QStringLiteral("meta\nx,y\n\n1,2\n\n3,4\n"), {1, 0});
    EXPECT_EQ(t.lines, (QList<int>{4, 6}));
}

TEST(MeasureTable, RowsThatCannotBeReadAreListedNotZero)
{
    // Rows 2 and 10 are the only readable ones; every other row gives one rejection, in file
    // order, whose reason must contain the keyword checked below.
    const QString text = QStringLiteral("PAR,A,sd\n"
                                        "0,1,0.1\n"       // 2 ok
                                        "abc,2,0.1\n"     // 3 text in x
                                        "10,,0.1\n"       // 4 empty y
                                        "20,nan,0.1\n"    // 5 NaN
                                        "30,inf,0.1\n"    // 6 infinity
                                        "40,3,0\n"        // 7 sd 0
                                        "50,3,-1\n"       // 8 negative sd
                                        "60\n"            // 9 short row
                                        "+70,1e1,2.5e-1\n" // 10 ok
                                        "-3.4e38,1,1\n"     // 11 near the float limit
                                        "80,2e6,1\n"        // 12 beyond any measurement
                                        "6e5,1,1\n");       // 13 x within, but not once scaled
    const TTable t = SplitTable(text, {});
    // Columns x 0, y 1 and sd 2, with a factor 2.0 applied to x: row 10 gives x 70 * 2 = 140, y
    // 1e1 = 10 and sd 0.25, while row 13's x of 6e5 becomes 1.2e6 once scaled and is rejected as
    // beyond, though 6e5 alone is not.
    const TTablePoints p = ReadPoints(t, {0, 1, 2, 2.0});
    ASSERT_EQ(p.points.size(), 2u);
    EXPECT_EQ(p.points[0], (TMeasuredPoint{0, 1, 0.1}));
    EXPECT_EQ(p.points[1], (TMeasuredPoint{140, 10, 0.25}));
    ASSERT_EQ(p.rejected.size(), 10);
    const int lines[] = {3, 4, 5, 6, 7, 8, 9, 11, 12, 13};
    const char* words[] = {"not a number", "empty", "not a finite number", "not a finite number",
                           "above 0", "above 0", "no value", "beyond", "beyond", "beyond"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(p.rejected[i].line, lines[i]);
        EXPECT_TRUE(p.rejected[i].reason.contains(QLatin1String(words[i]))) << p.rejected[i].reason.toStdString();
    }
    // The reason for text in x names the column by its header inside curly quotes.
    EXPECT_TRUE(p.rejected[0].reason.contains(QStringLiteral("\u201CPAR\u201D")));
}

TEST(MeasureTable, ColumnChoicesThatCannotWork)
{
    const TTable t = SplitTable(QStringLiteral("x,y\n1,2\n"), {});
    // Choices that must give an error instead of rows: an x column of -1, a y column of 5 in a
    // two-column table, and a factor of 0; -1 for the sd column is accepted and means no SD.
    EXPECT_FALSE(ReadPoints(t, {-1, 1, -1, 1}).error.isEmpty());
    EXPECT_FALSE(ReadPoints(t, {0, 5, -1, 1}).error.isEmpty());
    EXPECT_FALSE(ReadPoints(t, {0, 1, -1, 0}).error.isEmpty());
    EXPECT_TRUE(ReadPoints(t, {0, 1, -1, 1}).error.isEmpty());
}

TEST(MeasureTable, TextColumnRejectsEveryRow)
{
    // The first line becomes the header, split on blanks; each of the two other rows starts with a
    // word in column 0, so both are rejected and no point is read.
    const TTable t = SplitTable(QStringLiteral("The quick brown fox\njumps over the lazy dog\nagain and again\n"), {});
    const TTablePoints p = ReadPoints(t, {0, 1, -1, 1});
    EXPECT_TRUE(p.points.empty());
    EXPECT_EQ(p.rejected.size(), 2);
}

TEST(MeasureTable, FilesThatAreNotTablesGetAClearMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes the given bytes to a file of that name in the temporary directory and returns its
    // path; the file is closed when f is destroyed on return, before any read.
    auto write = [&](const char* name, const QByteArray& b) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        return f.fileName();
    };
    QString text, error;
    // Empty and blank-only files both give "is empty", a file that starts with image bytes gives
    // "binary data", and a missing file gives some message.
    EXPECT_FALSE(ReadTableText(write("empty.csv", ""), text, &error));
    EXPECT_TRUE(error.contains(QLatin1String("is empty"))) << error.toStdString();
    EXPECT_FALSE(ReadTableText(write("blank.csv", "\n  \n"), text, &error));
    EXPECT_TRUE(error.contains(QLatin1String("is empty")));
    EXPECT_FALSE(ReadTableText(write("image.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)), text, &error));
    EXPECT_TRUE(error.contains(QLatin1String("binary data")));
    EXPECT_FALSE(ReadTableText(dir.filePath(QStringLiteral("missing.csv")), text, &error));
    EXPECT_FALSE(error.isEmpty());

    // A 50 MB file is refused from its size without being read.
    const QString big = dir.filePath(QStringLiteral("big.csv"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // resize extends the file to 50 * 1024 * 1024 bytes without writing them, and the inner
        // scope closes it before ReadTableText opens it; that size is reported as "50.0 MB".
        ASSERT_TRUE(f.resize(50LL * 1024 * 1024));
    }
    EXPECT_FALSE(ReadTableText(big, text, &error));
    EXPECT_TRUE(error.contains(QLatin1String("too large"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("50.0 MB")));

    // Latin-1 (an older export) and UTF-8 with a byte-order mark both read.
    ASSERT_TRUE(ReadTableText(write("latin1.csv", "T (\xb0" "C),A\n25,3\n"), text, &error));
    // The single Latin-1 byte, which is not valid UTF-8, is read as U+00B0, the degree sign, in
    // the header.
    EXPECT_EQ(SplitTable(text, {}).columns[0], QStringLiteral("T (\u00B0C)"));
    ASSERT_TRUE(ReadTableText(write("bom.csv", "\xEF\xBB\xBFx,y\n1,2\n"), text, &error));
    // The UTF-8 byte-order mark is dropped, so the first column is named "x" with nothing in front
    // of it.
    EXPECT_EQ(SplitTable(text, {}).columns[0], QStringLiteral("x"));
}

} // namespace
} // namespace cx

namespace cx {
namespace {

// An export as portable gas-exchange systems write it: a key / value block,
// a "[Data]" line, a row of group names, the names, a row of units, data
// with text cells and columns named alike.
const char* const kExport =
    "[Header]\n"
    "File opened\t2026-05-01 09:12:00\n"
    "Console s/n\tXX-0001\n"
    "Chamber area\t6\n"
    "[Data]\n"
    "SysObs\tSysObs\tSysObs\tSysObs\tGasEx\tGasEx\tMeas\tMeas\tMeas\tPlant\n"
    "obs\ttime\thhmmss\ttime\tA\tCi\tCO2_s\tQin\tTleaf\tplant\n"
    "\ts\t\ts\t\xC2\xB5mol m\xE2\x81\xBB\xC2\xB2 s\xE2\x81\xBB\xC2\xB9\t\xC2\xB5mol mol\xE2\x81\xBB\xC2\xB9"
    "\t\xC2\xB5mol mol\xE2\x81\xBB\xC2\xB9\t\xC2\xB5mol m\xE2\x81\xBB\xC2\xB2 s\xE2\x81\xBB\xC2\xB9\t\xC2\xB0" "C\t\n"
    "1\t100\t09:13:40\t12.5\t2.1\t380\t415\t100\t25.1\tA\n"
    "2\t160\t09:14:40\t72.5\t9.8\t300\t414\t500\t25.3\tA\n"
    "3\t220\t09:15:40\t132.5\t15.2\t260\t416\t1000\t24.8\tB\n";

// Each case must give the same table: tab separator, the names row below the group row, units from
// the row below the names, and the second "time" renamed "time (2)" with one warning.
TEST(MeasureTable, InstrumentExportsOpenAsTheyAre)
{
    // The field wanted passes column names the export should hold; the third case has a leading
    // comment and no "[Data]" line, so the header has to be found without the marker.
    const struct {
        const char* name;
        QString text;
        QStringList wanted;
    } cases[] = {
        {"after [Data]", QString::fromUtf8(kExport), {}},
        {"named columns found", QString::fromUtf8(kExport), {QStringLiteral("Qin"), QStringLiteral("A")}},
        // Without the marker the key / value lines are narrower than the data.
        {"no marker, comments", QStringLiteral("# exported\n") + QString::fromUtf8(kExport).remove(QStringLiteral("[Data]\n")), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TTable t = SplitExport(c.text, c.wanted);
        EXPECT_EQ(t.separator, QLatin1Char('\t'));
        EXPECT_EQ(t.columns, (QStringList{"obs", "time", "hhmmss", "time (2)", "A", "Ci", "CO2_s", "Qin", "Tleaf", "plant"}));
        ASSERT_EQ(t.units.size(), t.columns.size());
        EXPECT_EQ(t.units[7], QString::fromUtf8("\xC2\xB5mol m\xE2\x81\xBB\xC2\xB2 s\xE2\x81\xBB\xC2\xB9"));
        EXPECT_EQ(t.units[8], QString::fromUtf8("\xC2\xB0" "C"));
        // The units list has one entry per column, and "obs" has no unit, so its entry is an empty
        // string.
        EXPECT_EQ(t.units[0], QString());
        ASSERT_EQ(t.warnings.size(), 1);
        EXPECT_TRUE(t.warnings[0].contains(QStringLiteral("time (2)")));
        ASSERT_EQ(t.cells.size(), 3);
        // The plant column stays text in the cells: the third row holds "B".
        EXPECT_EQ(t.cells[2].value(9), QStringLiteral("B"));
        // The data rows start two lines below the header line because the units row sits between
        // them, wherever each case puts the header.
        EXPECT_EQ(t.lines, (QList<int>{t.headerLine + 2, t.headerLine + 3, t.headerLine + 4}));
        TColumns cols;
        cols.x = 7;
        cols.y = 4;
        // Qin (7) as x and A (4) as y read all three rows, so the units row and the text columns
        // cause no rejections.
        EXPECT_EQ(ReadPoints(t, cols).points.size(), 3u);
    }
}

// Rows chosen by rules and by line, each point's conditions from its row and
// its group from a text column.
TEST(MeasureTable, RowsChosenConditionsAndGroups)
{
    const TTable t = SplitExport(QString::fromUtf8(kExport));
    // Parses one rule and fails the test with the parser's reason if the rule is refused.
    auto rule = [&](const char* text) {
        TRowRule r;
        QString why;
        EXPECT_TRUE(ParseRowRule(t, QString::fromLatin1(text), r, &why)) << why.toStdString();
        return r;
    };
    // Each case gives rules and excluded lines, the x values expected, the rows the rules drop
    // (notChosen) and the rows left out by line, which are counted apart from those the rules
    // drop.
    const struct {
        const char* name;
        QList<TRowRule> where;
        std::vector<int> excluded;
        std::vector<double> xs;
        int notChosen, excludedCount;
    } cases[] = {
        {"all", {}, {}, {100, 500, 1000}, 0, 0},
        {"text compares as text", {rule("plant=A")}, {}, {100, 500}, 1, 0},
        {"a range, ends included", {rule("Tleaf=25.1..25.3")}, {}, {100, 500}, 1, 0},
        {"numbers compare as numbers", {rule("CO2_s=414.0")}, {}, {500}, 2, 0},
        {"all rules hold", {rule("plant=A"), rule("Qin=400..2000")}, {}, {500}, 2, 0},
        {"a line left out", {}, {t.lines[1]}, {100, 1000}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TColumns cols;
        cols.x = 7;
        cols.y = 4;
        cols.where = c.where;
        cols.excludedLines = c.excluded;
        // Column 8 (Tleaf) becomes each point's temperature and column 6 (CO2_s) its CO2, while
        // column 9 (plant) gives its group.
        cols.conditions = {{8, QStringLiteral("temperature")}, {6, QStringLiteral("co2")}};
        cols.group = 9;
        const TTablePoints p = ReadPoints(t, cols);
        ASSERT_TRUE(p.error.isEmpty());
        std::vector<double> xs;
        for (const TMeasuredPoint& pt : p.points)
            xs.push_back(pt.x);
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(p.notChosen, c.notChosen);
        EXPECT_EQ(p.excluded, c.excludedCount);
        // Each point at its own row's leaf temperature and CO2, in its plant.
        for (const TMeasuredPoint& pt : p.points) {
            // The expected conditions are chosen by x, since Qin differs in each row: 100 is the
            // first row, 500 the second, 1000 the third; the first and last fields stay at their
            // defaults.
            const TMeasuredConditions want = pt.x == 100   ? TMeasuredConditions{{}, 25.1, 415, {}}
                                             : pt.x == 500 ? TMeasuredConditions{{}, 25.3, 414, {}}
                                                           : TMeasuredConditions{{}, 24.8, 416, {}};
            EXPECT_EQ(pt.at, want) << pt.x;
        }
        QStringList plants;
        for (double x : c.xs)
            plants << (x == 1000 ? QStringLiteral("B") : QStringLiteral("A"));
        // groups runs parallel to points: 1000 comes from the only row of plant B.
        EXPECT_EQ(p.groups, plants);
    }
    TRowRule r;
    QString why;
    // Rules that must be refused: an unknown column, a range whose low end exceeds its high end,
    // range ends that are not numbers, and a rule with no "=".
    for (const char* bad : {"nosuch=1", "Tleaf=26..24", "Tleaf=a..b", "Tleaf"})
        EXPECT_FALSE(ParseRowRule(t, QString::fromLatin1(bad), r, &why)) << bad;
}

} // namespace
} // namespace cx
