#pragma once
// Reading a table of measurements from text: a file exported by a
// gas-exchange system or a spreadsheet, or a table pasted from the
// clipboard. Columns are separated by tabs, commas, semicolons (then the
// decimal mark is a comma, as such files are written where the comma is the
// decimal mark) or runs of blanks. Instrument exports start with lines of
// metadata: they are skipped by count, and one row may name the columns; or
// the reader finds the row of names by itself (see TTableOptions::findHeader)
// and reads a row of units under it.
// Cells in double quotes are read as RFC 4180 reads comma-separated values:
// the separator and line ends inside them belong to the cell (a note over
// several lines stays one cell of one row), and "" inside is one quote.
//
// A cell that is not a number, not finite, or a standard deviation that is
// not positive leaves its row out with the line number and the reason; no
// cell is ever read as 0.

#include "document/Companion.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace cx {

// A text table larger than this is refused before it is read.
inline constexpr qint64 kMaxTableBytes = 20 * 1024 * 1024;

struct TTableOptions {
    // Lines at the top of the text left out before anything is read.
    int skipRows = 0;
    // Row index after the skipped lines (blank lines not counted) holding
    // the column names; -1: no header, the columns are "Column 1", ...
    // Rows between the skipped lines and the header are left out too.
    int headerRow = 0;
};

struct TTable {
    QStringList columns;
    // The data rows' cells, trimmed (a row may have fewer or more cells than
    // there are columns).
    QList<QStringList> cells;
    // The 1-based line of the text each data row starts on.
    QList<int> lines;
    // '\t', ',', ';' or ' ' (runs of blanks).
    QChar separator = QLatin1Char(',');
    // Numbers written with a decimal comma (tables separated by ';').
    bool commaDecimal = false;
    // What the reader changed that the user should know, one sentence each:
    // columns named alike are numbered apart ("time", "time (2)"), so that
    // each can be chosen by its name.
    QStringList warnings;
    // Each column's unit when a row of units stands under the names (empty
    // strings otherwise), and the 1-based line of the row of names (0 when
    // the columns have no names).
    QStringList units;
    int headerLine = 0;
};

// Splits text into a table, detecting the separator from the rows after the
// skipped lines, outside quoted cells.
TTable SplitTable(const QString& text, const TTableOptions& options);

// Splits an instrument's export, finding the row of column names by itself
// instead of by count: leading lines that start with '#' are left out
// (after skipRows lines), and so is everything up to a line "[Data]" when
// there is one (a "[Header]" block of key / value lines before it). The
// header is then the first row that holds every name in `wanted`, or, when
// none does (or nothing is wanted), the row above the data that names the
// most columns apart: a row of group names over several columns, or of key
// / value pairs narrower than the data, is not it. A row under the header
// that is not data is read as the columns' units.
TTable SplitExport(const QString& text, const QStringList& wanted = {}, int skipRows = 0);

// The separator's name for a preview: "tab", "comma", "semicolon (decimal
// comma)", "blanks".
QString SeparatorName(const TTable& table);

// Reads a text file for SplitTable. Refuses, with a message in plain words, a
// missing or unreadable file, an empty one, one larger than kMaxTableBytes
// (decided from its size, without reading it) and one holding binary data.
// Text that is not UTF-8 is read as Latin-1.
bool ReadTableText(const QString& path, QString& text, QString* error);
// The same for a path as the file system's bytes (a command-line argument as
// given), so that a name that is not UTF-8 is read under its own name.
bool ReadTableText(const QByteArray& nativePath, QString& text, QString* error);

// A rule a row must meet to be read: a column's cell equal to a value (as
// numbers when both are numbers, as text otherwise) or a number within
// low..high (both ends included).
struct TRowRule {
    int column = -1;
    bool range = false;
    QString value;
    double low = 0, high = 0;
    // "COLUMN=VALUE" or "COLUMN=LOW..HIGH", as it was given.
    QString text;
};

// Reads "COLUMN=VALUE" or "COLUMN=LOW..HIGH" for the table (a column by
// name or 1-based number); false with the reason in plain words.
bool ParseRowRule(const TTable& table, const QString& text, TRowRule& rule, QString* why);

// Whether the row's cells meet the rule.
bool RowMeets(const TTable& table, const QStringList& row, const TRowRule& rule);

struct TColumns {
    int x = -1, y = -1, sd = -1;
    // Multiplies x into the page's units.
    double xScale = 1;
    // Columns giving each point's own conditions: the column and the input
    // it gives (one of kConditionInputs), in the model's units.
    QList<std::pair<int, QString>> conditions = {};
    // Only rows meeting every rule are read; the rows on these lines of the
    // text are left out.
    QList<TRowRule> where = {};
    std::vector<int> excludedLines = {};
    // A column whose text names each row's group (a plant, a leaf, a date);
    // -1: one group.
    int group = -1;
};

struct TRejectedRow {
    int line = 0;
    QString reason;
};

struct TTablePoints {
    std::vector<TMeasuredPoint> points;
    QList<TRejectedRow> rejected;
    // Set when no row could be read at all because the columns themselves
    // are wrong (x or y not chosen, a scale that is not a positive number).
    QString error;
    // For each point: the line of the text it came from and, with a group
    // column, its group's text.
    std::vector<int> lines;
    QStringList groups;
    // Rows that did not meet the rules, and rows left out by their line.
    int notChosen = 0;
    int excluded = 0;
    // Lines to leave out that hold no data row; with a group column, the
    // group of each row left out by its line.
    std::vector<int> unknownExcluded;
    QStringList excludedGroups;
};

// The points of the table's rows in the chosen columns, x multiplied by
// xScale; rows that cannot be read are listed in rejected.
TTablePoints ReadPoints(const TTable& table, const TColumns& columns);

// Reads one number as the table writes it (a decimal comma when
// commaDecimal); false for text, an empty cell, NaN or an infinity, with
// the reason in *why.
bool ParseTableNumber(const QString& cell, bool commaDecimal, double& value, QString* why = nullptr);

} // namespace cx
