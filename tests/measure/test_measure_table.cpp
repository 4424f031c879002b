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

struct SplitCase {
    const char* name;
    const char* text;
    TTableOptions options;
    char separator;
    bool commaDecimal;
    QStringList columns;
    std::vector<double> xs; // column 0 of the rows, read as numbers
};

TEST(MeasureTable, SeparatorsHeadersAndSkippedLines)
{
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
        ASSERT_EQ(t.cells.size(), qsizetype(c.xs.size()));
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            double v = 0;
            ASSERT_TRUE(ParseTableNumber(t.cells[qsizetype(i)][0], t.commaDecimal, v));
            EXPECT_EQ(v, c.xs[i]);
        }
    }
}

TEST(MeasureTable, LineNumbersCountSkippedAndBlankLines)
{
    const TTable t = SplitTable(QStringLiteral("meta\nx,y\n\n1,2\n\n3,4\n"), {1, 0});
    EXPECT_EQ(t.lines, (QList<int>{4, 6}));
}

TEST(MeasureTable, RowsThatCannotBeReadAreListedNotZero)
{
    const QString text = QStringLiteral("PAR,A,sd\n"
                                        "0,1,0.1\n"       // 2 ok
                                        "abc,2,0.1\n"     // 3 text in x
                                        "10,,0.1\n"       // 4 empty y
                                        "20,nan,0.1\n"    // 5 NaN
                                        "30,inf,0.1\n"    // 6 infinity
                                        "40,3,0\n"        // 7 sd 0
                                        "50,3,-1\n"       // 8 negative sd
                                        "60\n"            // 9 short row
                                        "+70,1e1,2.5e-1\n"); // 10 ok
    const TTable t = SplitTable(text, {});
    const TTablePoints p = ReadPoints(t, {0, 1, 2, 2.0});
    ASSERT_EQ(p.points.size(), 2u);
    EXPECT_EQ(p.points[0], (TMeasuredPoint{0, 1, 0.1}));
    EXPECT_EQ(p.points[1], (TMeasuredPoint{140, 10, 0.25}));
    ASSERT_EQ(p.rejected.size(), 7);
    const int lines[] = {3, 4, 5, 6, 7, 8, 9};
    const char* words[] = {"not a number", "empty", "not a finite number", "not a finite number",
                           "above 0", "above 0", "no value"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(p.rejected[i].line, lines[i]);
        EXPECT_TRUE(p.rejected[i].reason.contains(QLatin1String(words[i]))) << p.rejected[i].reason.toStdString();
    }
    EXPECT_TRUE(p.rejected[0].reason.contains(QStringLiteral("\u201CPAR\u201D")));
}

TEST(MeasureTable, ColumnChoicesThatCannotWork)
{
    const TTable t = SplitTable(QStringLiteral("x,y\n1,2\n"), {});
    EXPECT_FALSE(ReadPoints(t, {-1, 1, -1, 1}).error.isEmpty());
    EXPECT_FALSE(ReadPoints(t, {0, 5, -1, 1}).error.isEmpty());
    EXPECT_FALSE(ReadPoints(t, {0, 1, -1, 0}).error.isEmpty());
    EXPECT_TRUE(ReadPoints(t, {0, 1, -1, 1}).error.isEmpty());
}

TEST(MeasureTable, TextColumnRejectsEveryRow)
{
    const TTable t = SplitTable(QStringLiteral("The quick brown fox\njumps over the lazy dog\nagain and again\n"), {});
    const TTablePoints p = ReadPoints(t, {0, 1, -1, 1});
    EXPECT_TRUE(p.points.empty());
    EXPECT_EQ(p.rejected.size(), 2);
}

TEST(MeasureTable, FilesThatAreNotTablesGetAClearMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const char* name, const QByteArray& b) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        return f.fileName();
    };
    QString text, error;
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
        ASSERT_TRUE(f.resize(50LL * 1024 * 1024));
    }
    EXPECT_FALSE(ReadTableText(big, text, &error));
    EXPECT_TRUE(error.contains(QLatin1String("too large"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("50.0 MB")));

    // Latin-1 (an older export) and UTF-8 with a byte-order mark both read.
    ASSERT_TRUE(ReadTableText(write("latin1.csv", "T (\xb0" "C),A\n25,3\n"), text, &error));
    EXPECT_EQ(SplitTable(text, {}).columns[0], QStringLiteral("T (\u00B0C)"));
    ASSERT_TRUE(ReadTableText(write("bom.csv", "\xEF\xBB\xBFx,y\n1,2\n"), text, &error));
    EXPECT_EQ(SplitTable(text, {}).columns[0], QStringLiteral("x"));
}

} // namespace
} // namespace cx
