#include "measure/MeasureTable.h"

#include "settings/AtomicFile.h"

#include <QFileInfo>
#include <QStringDecoder>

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

// Splits one line at sep ('\t', ',' or ';'), or at runs of blanks when sep
// is ' '. Double quotes enclose a cell that may hold the separator; a doubled
// quote inside them is one quote.
QStringList SplitLine(const QString& line, QChar sep)
{
    QStringList cells;
    QString cell;
    bool quoted = false;
    bool any = false;
    const bool blanks = sep == QLatin1Char(' ');
    auto isSep = [&](QChar c) { return blanks ? (c == QLatin1Char(' ') || c == QLatin1Char('\t')) : c == sep; };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && cell.trimmed().isEmpty()) {
            quoted = true;
            cell.clear();
            any = true;
            continue;
        }
        if (isSep(c)) {
            if (blanks) {
                if (any || !cell.isEmpty())
                    cells << cell.trimmed();
                cell.clear();
                any = false;
                continue;
            }
            cells << cell.trimmed();
            cell.clear();
            any = false;
            continue;
        }
        cell += c;
        any = true;
    }
    if (!blanks || any || !cell.isEmpty())
        cells << cell.trimmed();
    return cells;
}

QChar DetectSeparator(const QList<QString>& lines)
{
    // The first separator found on most of the lines wins, in the order tab,
    // semicolon, comma; blanks otherwise.
    const QChar candidates[] = {QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(',')};
    const qsizetype n = std::min<qsizetype>(lines.size(), 200);
    if (n == 0)
        return QLatin1Char(',');
    for (QChar sep : candidates) {
        qsizetype with = 0;
        for (qsizetype i = 0; i < n; ++i)
            if (lines[i].contains(sep))
                ++with;
        if (with > 0 && 2 * with >= n)
            return sep;
    }
    return QLatin1Char(' ');
}

QString Quoted(const QString& s)
{
    return QStringLiteral("\u201C%1\u201D").arg(s);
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

TTable SplitTable(const QString& text, const TTableOptions& options)
{
    TTable t;
    // Lines ended by LF, CR LF or CR.
    QString norm = text;
    norm.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    norm.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (norm.startsWith(QChar(0xFEFF)))
        norm.remove(0, 1);
    const QStringList all = norm.split(QLatin1Char('\n'));

    // Rows: the non-blank lines after the skipped ones, with their line numbers.
    QList<QString> rows;
    QList<int> rowLines;
    for (qsizetype i = std::max(0, options.skipRows); i < all.size(); ++i) {
        if (IsBlankLine(all[i]))
            continue;
        rows << all[i];
        rowLines << int(i + 1);
    }
    const int header = options.headerRow;
    const qsizetype firstData = header >= 0 ? header + 1 : 0;
    QList<QString> sample;
    for (qsizetype i = std::max<qsizetype>(0, header); i < rows.size(); ++i)
        sample << rows[i];
    t.separator = DetectSeparator(sample);
    t.commaDecimal = t.separator == QLatin1Char(';');

    qsizetype width = 0;
    for (qsizetype i = firstData; i < rows.size(); ++i) {
        QStringList cells = SplitLine(rows[i], t.separator);
        width = std::max(width, cells.size());
        t.cells << cells;
        t.lines << rowLines[i];
    }
    if (header >= 0 && header < rows.size()) {
        t.columns = SplitLine(rows[header], t.separator);
        width = std::max(width, t.columns.size());
    }
    for (qsizetype c = 0; c < width; ++c) {
        if (c >= t.columns.size())
            t.columns << QString();
        if (t.columns[c].isEmpty())
            t.columns[c] = QStringLiteral("Column %1").arg(c + 1);
    }
    return t;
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
    auto fail = [&](const QString& m) {
        if (error)
            *error = m;
        return false;
    };
    const QString name = Quoted(QFileInfo(path).fileName());
    const QFileInfo info(path);
    if (info.exists() && info.isFile() && info.size() > kMaxTableBytes)
        return fail(QStringLiteral("%1 is too large for a table of measurements (%2 MB; at most %3 MB).")
                        .arg(name)
                        .arg(double(info.size()) / (1024.0 * 1024.0), 0, 'f', 1)
                        .arg(kMaxTableBytes / (1024 * 1024)));
    QByteArray data;
    QString why;
    switch (ReadRegularFile(NativePath(path), kMaxTableBytes, &data, &why)) {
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
    for (qsizetype i = 0; i < table.cells.size(); ++i) {
        const QStringList& row = table.cells[i];
        const int line = i < table.lines.size() ? table.lines[i] : int(i + 1);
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
        r.points.push_back(p);
    }
    return r;
}

} // namespace cx
