#include "measure/MeasureTable.h"

#include "settings/AtomicFile.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace cx {
namespace {

bool IsBlankLine(const QString& line)
{
    for (QChar c : line)
        if (!c.isSpace())
            return false;
    return true;
}

// Where the quoted cells of a text end. In a quoted cell a doubled quote is
// one quote and a single quote closes the cell, so a run of k quotes inside
// one leaves it open when k is even and closes it when k is odd. A cell
// opened at p therefore closes if the run right after p is odd or any whole
// run after it is: the last odd run of the text decides, found once, so
// that an opening quote with no closing one (a stray inch mark) is taken as
// a character without reading the rest of the text again for each.
class TQuoteRuns {
public:
    explicit TQuoteRuns(const QString& text)
        : m_text(text)
    {
        for (qsizetype i = 0; i < text.size();) {
            if (text[i] != QLatin1Char('"')) {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < text.size() && text[j] == QLatin1Char('"'))
                ++j;
            if ((j - i) % 2 == 1)
                m_lastOddRun = i;
            i = j;
        }
    }

    // Whether a cell opened by the quote at p is closed somewhere after it.
    bool Closes(qsizetype p) const
    {
        qsizetype e = p + 1;
        while (e < m_text.size() && m_text[e] == QLatin1Char('"'))
            ++e;
        return (e - p - 1) % 2 == 1 || m_lastOddRun >= e;
    }

private:
    const QString& m_text;
    qsizetype m_lastOddRun = -1;
};

struct TRecord {
    QStringList cells;
    int line = 0; // 1-based line of the text the record starts on
};

// Splits text into records and cells as RFC 4180 reads comma-separated
// values, with sep ('\t', ',' or ';') in place of the comma, or runs of
// blanks when sep is ' '. A double quote opening a cell (after blanks at
// most) encloses text that may hold the separator and line ends; a doubled
// quote inside is one quote. Records of blanks only are left out. Line ends
// are "\n" (the caller turns CR LF and CR into it); firstLine is the line
// number of text's first line.
QList<TRecord> SplitRecords(const QString& text, int firstLine, QChar sep)
{
    const TQuoteRuns runs(text);
    const bool blanks = sep == QLatin1Char(' ');
    auto isSep = [&](QChar c) { return blanks ? (c == QLatin1Char(' ') || c == QLatin1Char('\t')) : c == sep; };
    QList<TRecord> out;
    TRecord rec;
    rec.line = firstLine;
    QString cell;
    bool quoted = false; // inside a quoted cell
    bool any = false;    // the cell has begun (blank-separated cells only begin with text)
    bool content = false; // the record holds more than blanks
    int line = firstLine;
    auto endCell = [&] {
        if (!blanks || any || !cell.isEmpty())
            rec.cells << cell.trimmed();
        cell.clear();
        any = false;
    };
    auto endRecord = [&] {
        if (content) {
            endCell();
            out << rec;
        }
        rec = TRecord();
        cell.clear();
        any = false;
        content = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                cell += c;
            }
            continue;
        }
        if (c == QLatin1Char('\n')) {
            endRecord();
            rec.line = ++line;
            continue;
        }
        if (c == QLatin1Char('"') && cell.trimmed().isEmpty() && runs.Closes(i)) {
            quoted = true;
            cell.clear();
            any = true;
            content = true;
            continue;
        }
        if (isSep(c)) {
            endCell();
            content = content || !c.isSpace();
            continue;
        }
        cell += c;
        any = true;
        content = content || !c.isSpace();
    }
    endRecord();
    return out;
}

// The separator of the records from the header on, the first in the order
// tab, semicolon, comma that stands outside quotes in at least half of
// them; blanks when none does. Which quote opens a cell depends on the
// separator, so here any quote at the start of a line or after a blank, a
// tab, a semicolon or a comma opens one: a note such as "a, b; c" in a
// comma-separated table does not make it look separated by semicolons.
QChar DetectSeparator(const QString& text, int headerRow)
{
    const TQuoteRuns runs(text);
    const qsizetype first = std::max(0, headerRow);
    const qsizetype limit = first + 200;
    enum : unsigned { kTab = 1, kSemicolon = 2, kComma = 4 };
    qsizetype records = 0;
    qsizetype with[3] = {0, 0, 0};
    unsigned seen = 0;
    bool quoted = false, content = false;
    QChar prev; // the last character outside quotes on this record, 0 at its start
    auto endRecord = [&] {
        if (content) {
            if (records >= first)
                for (int k = 0; k < 3; ++k)
                    if (seen & (1u << k))
                        ++with[k];
            ++records;
        }
        seen = 0;
        content = false;
        prev = QChar();
    };
    for (qsizetype i = 0; i < text.size() && records < limit; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    ++i;
                } else {
                    quoted = false;
                    prev = c;
                }
            }
            continue;
        }
        if (c == QLatin1Char('\n')) {
            endRecord();
            continue;
        }
        if (c == QLatin1Char('"')
            && (prev.isNull() || prev == QLatin1Char(' ') || prev == QLatin1Char('\t') || prev == QLatin1Char(';')
                || prev == QLatin1Char(','))
            && runs.Closes(i)) {
            quoted = true;
            content = true;
            continue;
        }
        if (c == QLatin1Char('\t'))
            seen |= kTab;
        else if (c == QLatin1Char(';'))
            seen |= kSemicolon;
        else if (c == QLatin1Char(','))
            seen |= kComma;
        content = content || !c.isSpace();
        prev = c;
    }
    if (records < limit)
        endRecord();
    const qsizetype n = records - std::min(records, first);
    if (n == 0)
        return QLatin1Char(',');
    const QChar candidates[] = {QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(',')};
    for (int k = 0; k < 3; ++k)
        if (with[k] > 0 && 2 * with[k] >= n)
            return candidates[k];
    return QLatin1Char(' ');
}

QString Quoted(const QString& s)
{
    return QStringLiteral("\u201C%1\u201D").arg(s);
}

// "a", "a and b", "a, b and c".
QString Listed(const QStringList& items)
{
    if (items.size() < 2)
        return items.value(0);
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ")
        + items.last();
}

// Columns named alike keep the first name once; the others get " (2)",
// " (3)", ... (a number no other column's name has), with a warning for
// each name so numbered.
void NameColumnsApart(QStringList& columns, QStringList& warnings)
{
    QSet<QString> taken(columns.begin(), columns.end());
    QHash<QString, QList<int>> byName;
    QStringList order;
    for (int c = 0; c < columns.size(); ++c) {
        if (!byName.contains(columns[c]))
            order << columns[c];
        byName[columns[c]] << c;
    }
    for (const QString& name : order) {
        const QList<int>& same = byName[name];
        if (same.size() < 2)
            continue;
        QStringList numbers, names{Quoted(name)};
        numbers << QString::number(same[0] + 1);
        int k = 2;
        for (qsizetype i = 1; i < same.size(); ++i) {
            QString renamed;
            do
                renamed = QStringLiteral("%1 (%2)").arg(name).arg(k++);
            while (taken.contains(renamed));
            taken.insert(renamed);
            columns[same[i]] = renamed;
            numbers << QString::number(same[i] + 1);
            names << Quoted(renamed);
        }
        warnings << QStringLiteral("Columns %1 are %2 named %3: they are called %4 here.")
                        .arg(Listed(numbers), same.size() == 2 ? QStringLiteral("both") : QStringLiteral("all"),
                             Quoted(name), Listed(names));
    }
}

} // namespace

bool ParseTableNumber(const QString& cellIn, bool commaDecimal, double& value, QString* why)
{
    QString cell = cellIn.trimmed();
    if (cell.isEmpty()) {
        if (why)
            *why = QStringLiteral("the cell is empty");
        return false;
    }
    QString s = cell;
    if (commaDecimal)
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    if (s.startsWith(QLatin1Char('+')))
        s.remove(0, 1);
    const std::string b = s.toStdString();
    double v = 0;
    const char* first = b.data();
    const char* last = b.data() + b.size();
    const auto r = std::from_chars(first, last, v, std::chars_format::general);
    if (b.empty() || r.ec != std::errc() || r.ptr != last) {
        if (why)
            *why = QStringLiteral("%1 is not a number").arg(Quoted(cell));
        return false;
    }
    if (!std::isfinite(v)) {
        if (why)
            *why = QStringLiteral("%1 is not a finite number").arg(Quoted(cell));
        return false;
    }
    value = v;
    return true;
}

namespace {

// A row read as data: two cells or more, at least half of those not empty
// being numbers.
bool IsDataRow(const QStringList& cells, bool commaDecimal)
{
    if (cells.size() < 2)
        return false;
    int filled = 0, numbers = 0;
    for (const QString& c : cells) {
        if (c.isEmpty())
            continue;
        ++filled;
        double v;
        if (ParseTableNumber(c, commaDecimal, v))
            ++numbers;
    }
    return numbers > 0 && 2 * numbers >= filled;
}

// How many different names a row gives that are not numbers.
int DistinctNames(const QStringList& cells, bool commaDecimal)
{
    QSet<QString> names;
    for (const QString& c : cells) {
        double v;
        if (!c.isEmpty() && !ParseTableNumber(c, commaDecimal, v))
            names.insert(c);
    }
    return int(names.size());
}

// Where the rows of names, units and data are among the records.
struct TLayout {
    qsizetype header = -1, units = -1, firstData = 0;
};

TLayout FindLayout(const QList<TRecord>& rows, bool commaDecimal, const QStringList& wanted)
{
    TLayout l;
    // The first row of the data proper: rows of data as wide as half the
    // widest at least (a key / value line reads as a narrow row of data).
    qsizetype widest = 0;
    for (const TRecord& r : rows)
        if (IsDataRow(r.cells, commaDecimal))
            widest = std::max(widest, r.cells.size());
    qsizetype data = rows.size();
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (2 * rows[i].cells.size() >= widest && IsDataRow(rows[i].cells, commaDecimal)) {
            data = i;
            break;
        }
    if (!wanted.isEmpty())
        for (qsizetype i = 0; i < rows.size() && l.header < 0; ++i) {
            bool all = true;
            for (const QString& w : wanted)
                all = all && rows[i].cells.contains(w);
            if (all)
                l.header = i;
        }
    if (l.header < 0) {
        if (data == rows.size()) {
            // No data at all: the first row names the columns, as it would
            // by default.
            l.header = rows.isEmpty() ? -1 : 0;
        } else {
            int best = 0;
            for (qsizetype i = 0; i < data; ++i) {
                if (2 * rows[i].cells.size() < widest)
                    continue;
                const int names = DistinctNames(rows[i].cells, commaDecimal);
                if (names > best) {
                    best = names;
                    l.header = i;
                }
            }
        }
    }
    l.firstData = l.header + 1;
    // A row of units under the names: not data, above the data.
    if (l.header >= 0 && l.header + 1 < rows.size() && !IsDataRow(rows[l.header + 1].cells, commaDecimal)) {
        qsizetype next = l.header + 1;
        while (next < rows.size() && !IsDataRow(rows[next].cells, commaDecimal))
            ++next;
        if (next < rows.size()) {
            l.units = l.header + 1;
            l.firstData = l.header + 2;
        }
    }
    if (l.header < 0)
        l.firstData = data == rows.size() ? 0 : data;
    return l;
}

// Whether a line is the marker "[Data]" (blanks and separators around it
// allowed).
bool IsDataMarker(const QString& line)
{
    QString s = line.trimmed();
    while (s.endsWith(QLatin1Char(',')) || s.endsWith(QLatin1Char(';')) || s.endsWith(QLatin1Char('\t')))
        s.chop(1);
    return s.trimmed().compare(QLatin1String("[Data]"), Qt::CaseInsensitive) == 0;
}

// Both readers: by the options' counts, or (findHeader) finding the header.
TTable Split(const QString& text, const TTableOptions& options, bool findHeader, const QStringList& wanted)
{
    TTable t;
    // Lines ended by LF, CR LF or CR.
    QString norm = text;
    norm.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    norm.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (norm.startsWith(QChar(0xFEFF)))
        norm.remove(0, 1);

    // The skipped lines are metadata, read as lines: a quote in them opens
    // nothing.
    qsizetype from = 0;
    int skipped = 0;
    for (; skipped < options.skipRows && from < norm.size(); ++skipped) {
        const qsizetype nl = norm.indexOf(QLatin1Char('\n'), from);
        from = nl < 0 ? norm.size() : nl + 1;
    }
    if (findHeader) {
        // Comment lines at the top, then everything up to a "[Data]" line.
        for (;;) {
            const qsizetype nl = norm.indexOf(QLatin1Char('\n'), from);
            const QString line = norm.mid(from, nl < 0 ? -1 : nl - from);
            if (!line.trimmed().startsWith(QLatin1Char('#')) || from >= norm.size())
                break;
            from = nl < 0 ? norm.size() : nl + 1;
            ++skipped;
        }
        qsizetype at = from;
        int line = skipped;
        while (at < norm.size()) {
            const qsizetype nl = norm.indexOf(QLatin1Char('\n'), at);
            const qsizetype end = nl < 0 ? norm.size() : nl;
            ++line;
            if (IsDataMarker(norm.mid(at, end - at))) {
                from = end + 1;
                skipped = line;
                break;
            }
            at = end + 1;
        }
    }
    const QString body = norm.mid(std::min(from, norm.size()));
    int header = options.headerRow;
    t.separator = DetectSeparator(body, findHeader ? 0 : header);
    t.commaDecimal = t.separator == QLatin1Char(';');
    const QList<TRecord> rows = SplitRecords(body, skipped + 1, t.separator);

    qsizetype firstData = header >= 0 ? header + 1 : 0;
    qsizetype unitsRow = -1;
    if (findHeader) {
        const TLayout l = FindLayout(rows, t.commaDecimal, wanted);
        header = int(l.header);
        unitsRow = l.units;
        firstData = l.firstData;
    }
    qsizetype width = 0;
    for (qsizetype i = firstData; i < rows.size(); ++i) {
        width = std::max(width, rows[i].cells.size());
        t.cells << rows[i].cells;
        t.lines << rows[i].line;
    }
    if (header >= 0 && header < rows.size()) {
        t.columns = rows[header].cells;
        t.headerLine = rows[header].line;
        width = std::max(width, t.columns.size());
    }
    for (qsizetype c = 0; c < width; ++c) {
        if (c >= t.columns.size())
            t.columns << QString();
        if (t.columns[c].isEmpty())
            t.columns[c] = QStringLiteral("Column %1").arg(c + 1);
        t.units << (unitsRow >= 0 ? rows[unitsRow].cells.value(c) : QString());
    }
    NameColumnsApart(t.columns, t.warnings);
    return t;
}

} // namespace

TTable SplitTable(const QString& text, const TTableOptions& options)
{
    return Split(text, options, false, {});
}

TTable SplitExport(const QString& text, const QStringList& wanted, int skipRows)
{
    TTableOptions o;
    o.skipRows = skipRows;
    return Split(text, o, true, wanted);
}

QString SeparatorName(const TTable& table)
{
    switch (table.separator.unicode()) {
    case '\t':
        return QStringLiteral("tab");
    case ';':
        return QStringLiteral("semicolon (decimal comma)");
    case ',':
        return QStringLiteral("comma");
    default:
        return QStringLiteral("blanks");
    }
}

bool ReadTableText(const QString& path, QString& text, QString* error)
{
    return ReadTableText(NativePath(path), text, error);
}

bool ReadTableText(const QByteArray& path, QString& text, QString* error)
{
    auto fail = [&](const QString& m) {
        if (error)
            *error = m;
        return false;
    };
    const QString shown = PathText(path);
    const QString name = Quoted(shown.mid(shown.lastIndexOf(QLatin1Char('/')) + 1));
    struct stat st;
    if (::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kMaxTableBytes)
        return fail(QStringLiteral("%1 is too large for a table of measurements (%2 MB; at most %3 MB).")
                        .arg(name)
                        .arg(double(st.st_size) / (1024.0 * 1024.0), 0, 'f', 1)
                        .arg(kMaxTableBytes / (1024 * 1024)));
    QByteArray data;
    QString why;
    switch (ReadRegularFile(path, kMaxTableBytes, &data, &why)) {
    case TFileRead::Ok:
        break;
    case TFileRead::TooLarge:
        return fail(QStringLiteral("%1 is too large for a table of measurements (at most %2 MB).")
                        .arg(name)
                        .arg(kMaxTableBytes / (1024 * 1024)));
    case TFileRead::Missing:
        return fail(QStringLiteral("%1 does not exist.").arg(name));
    case TFileRead::NotRegular:
        return fail(QStringLiteral("%1 is not a file.").arg(name));
    default:
        return fail(QStringLiteral("%1 could not be read%2.")
                        .arg(name, why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)));
    }
    // A byte-order mark names UTF-16 or UTF-32; otherwise UTF-8, or Latin-1
    // for older instrument exports that are not UTF-8.
    const auto bom = QStringConverter::encodingForData(data);
    QString decoded;
    if (bom && *bom != QStringConverter::Utf8) {
        QStringDecoder dec(*bom);
        decoded = dec(data);
        if (dec.hasError())
            return fail(QStringLiteral("%1 is not a text table: it holds binary data.").arg(name));
    } else {
        // Text has no NUL bytes and few control characters besides tab, line
        // and page ends.
        qsizetype control = 0;
        for (char ch : data) {
            const unsigned char u = static_cast<unsigned char>(ch);
            if (u == 0)
                return fail(QStringLiteral("%1 is not a text table: it holds binary data.").arg(name));
            if (u < 32 && u != '\t' && u != '\n' && u != '\r' && u != '\f')
                ++control;
        }
        if (control * 100 > data.size())
            return fail(QStringLiteral("%1 is not a text table: it holds binary data.").arg(name));
        QStringDecoder utf8(QStringConverter::Utf8);
        decoded = utf8(data);
        if (utf8.hasError())
            decoded = QString::fromLatin1(data);
    }
    if (decoded.startsWith(QChar(0xFEFF)))
        decoded.remove(0, 1);
    if (IsBlankLine(decoded))
        return fail(QStringLiteral("%1 is empty.").arg(name));
    text = decoded;
    return true;
}

TTablePoints ReadPoints(const TTable& table, const TColumns& columns)
{
    TTablePoints r;
    const int width = int(table.columns.size());
    if (columns.x < 0 || columns.x >= width || columns.y < 0 || columns.y >= width) {
        r.error = QStringLiteral("Choose the columns that hold x and y.");
        return r;
    }
    if (columns.sd >= width) {
        r.error = QStringLiteral("The standard-deviation column is not in the table.");
        return r;
    }
    if (!std::isfinite(columns.xScale) || columns.xScale <= 0) {
        r.error = QStringLiteral("The scale factor for x must be a positive number.");
        return r;
    }
    for (const auto& [column, input] : columns.conditions) {
        TMeasuredConditions probe;
        if (column < 0 || column >= width || !ConditionOf(probe, input)) {
            r.error = QStringLiteral("A column of conditions is not in the table, or its input is not one of %1.")
                          .arg(QStringLiteral("ppf, temperature, co2, protein"));
            return r;
        }
    }
    if (columns.group >= width) {
        r.error = QStringLiteral("The group column is not in the table.");
        return r;
    }
    std::vector<int> toExclude = columns.excludedLines;
    std::sort(toExclude.begin(), toExclude.end());
    toExclude.erase(std::unique(toExclude.begin(), toExclude.end()), toExclude.end());
    std::vector<bool> excludeFound(toExclude.size(), false);
    for (qsizetype i = 0; i < table.cells.size(); ++i) {
        const QStringList& row = table.cells[i];
        const int line = i < table.lines.size() ? table.lines[i] : int(i + 1);
        const auto ex = std::lower_bound(toExclude.begin(), toExclude.end(), line);
        if (ex != toExclude.end() && *ex == line) {
            excludeFound[std::size_t(ex - toExclude.begin())] = true;
            ++r.excluded;
            if (columns.group >= 0)
                r.excludedGroups << row.value(columns.group);
            continue;
        }
        bool chosen = true;
        for (const TRowRule& rule : columns.where)
            chosen = chosen && RowMeets(table, row, rule);
        if (!chosen) {
            ++r.notChosen;
            continue;
        }
        auto cell = [&](int c, double& v, QString& why) {
            const QString colName = Quoted(table.columns.value(c));
            if (c >= row.size()) {
                why = QStringLiteral("no value in column %1").arg(colName);
                return false;
            }
            QString w;
            if (!ParseTableNumber(row[c], table.commaDecimal, v, &w)) {
                why = QStringLiteral("column %1: %2").arg(colName, w);
                return false;
            }
            return true;
        };
        double x = 0, y = 0, sd = 0;
        QString why;
        if (!cell(columns.x, x, why) || !cell(columns.y, y, why)
            || (columns.sd >= 0 && !cell(columns.sd, sd, why))) {
            r.rejected << TRejectedRow{line, why};
            continue;
        }
        TMeasuredConditions at;
        bool conditionsRead = true;
        for (const auto& [column, input] : columns.conditions) {
            double v = 0;
            if (!cell(column, v, why) || std::fabs(v) > kMaxMeasuredMagnitude) {
                if (why.isEmpty())
                    why = QStringLiteral("a value beyond \u00b11e6, which no plant measurement has");
                conditionsRead = false;
                break;
            }
            *ConditionOf(at, input) = v;
        }
        if (!conditionsRead) {
            r.rejected << TRejectedRow{line, why};
            continue;
        }
        if (columns.sd >= 0 && !(sd > 0)) {
            r.rejected << TRejectedRow{line, QStringLiteral("column %1: a standard deviation must be above 0")
                                                 .arg(Quoted(table.columns.value(columns.sd)))};
            continue;
        }
        TMeasuredPoint p;
        p.x = x * columns.xScale;
        p.y = y;
        if (columns.sd >= 0)
            p.sd = sd;
        if (!std::isfinite(p.x)) {
            r.rejected << TRejectedRow{line, QStringLiteral("x times the scale factor is too large")};
            continue;
        }
        // No plant measurement comes near these magnitudes; beyond them a
        // value is a fault of the file (a float's limit, a unit slip).
        if (std::fabs(p.x) > kMaxMeasuredMagnitude || std::fabs(p.y) > kMaxMeasuredMagnitude
            || (p.sd && *p.sd > kMaxMeasuredMagnitude)) {
            r.rejected << TRejectedRow{line, QStringLiteral("a value beyond \u00b11e6, which no plant measurement has")};
            continue;
        }
        p.at = at;
        r.points.push_back(p);
        r.lines.push_back(line);
        if (columns.group >= 0)
            r.groups << row.value(columns.group);
    }
    for (std::size_t k = 0; k < toExclude.size(); ++k)
        if (!excludeFound[k])
            r.unknownExcluded.push_back(toExclude[k]);
    return r;
}

bool ParseRowRule(const TTable& table, const QString& text, TRowRule& rule, QString* why)
{
    auto fail = [&](const QString& m) {
        if (why)
            *why = m;
        return false;
    };
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return fail(QStringLiteral("%1 is not COLUMN=VALUE or COLUMN=LOW..HIGH").arg(Quoted(text)));
    const QString name = text.left(eq).trimmed();
    const QString value = text.mid(eq + 1).trimmed();
    TRowRule r;
    r.text = text;
    r.column = int(table.columns.indexOf(name));
    if (r.column < 0) {
        bool ok = false;
        const int n = name.toInt(&ok);
        if (ok && n >= 1 && n <= table.columns.size())
            r.column = n - 1;
    }
    if (r.column < 0)
        return fail(QStringLiteral("the table has no column %1").arg(Quoted(name)));
    const qsizetype dots = value.indexOf(QStringLiteral(".."));
    if (dots >= 0) {
        QString w;
        if (!ParseTableNumber(value.left(dots), false, r.low, &w) || !ParseTableNumber(value.mid(dots + 2), false, r.high, &w))
            return fail(QStringLiteral("%1: a range is LOW..HIGH, two numbers (%2)").arg(Quoted(text), w));
        if (r.low > r.high)
            return fail(QStringLiteral("%1: the range's low end is above its high end").arg(Quoted(text)));
        r.range = true;
    } else {
        r.value = value;
    }
    rule = r;
    return true;
}

bool RowMeets(const TTable& table, const QStringList& row, const TRowRule& rule)
{
    if (rule.column < 0 || rule.column >= row.size())
        return false;
    const QString& cell = row[rule.column];
    double v = 0;
    const bool number = ParseTableNumber(cell, table.commaDecimal, v);
    if (rule.range)
        return number && v >= rule.low && v <= rule.high;
    double want = 0;
    if (number && ParseTableNumber(rule.value, table.commaDecimal, want))
        return v == want;
    return cell == rule.value;
}

} // namespace cx
