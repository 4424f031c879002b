#pragma once
// A figure's data as comma-separated text for a spreadsheet or a script:
// UTF-8, one header row naming each column with its unit, then one row per
// point index.
//
// The header takes its names and units from the figure's own texts: an axis
// legend "PPF, µmol / m2.s" names the column "PPF (µmol/m2.s)", and a curve's
// column is "Set 1 Pgross (µmol/m2.s)" (its set's name, its key text, or the y
// legend's name when the curve has no key, and the y legend's unit). A
// legend without a unit gets the one its quantity implies: "(%)" for a
// percentage, "(m2/m2)" for a leaf area index, "(-)" for a pure number. When
// every curve has the same x values the x column comes once, first;
// otherwise each curve has its own x column before its y column.
//
// Curves kept for comparison (kept) come after the curves' columns, each headed by
// its heading with the y legend's unit ("Wheat at 550 ppm (µmol/m2.s)"): a
// column each where they lie on the shared x values, otherwise an x column
// ("Wheat at 550 ppm: PPF (µmol/m2.s)") before each. Without kept curves
// the text has the curves' columns only.
//
// The measured points of the figure follow the curves' rows: for each series
// an empty line, a line with the series' name ("Measured gross (Set 1)"),
// the header "x,y,SD,set" and one row per point (SD empty where none was
// measured). A figure without measured points has the curves' rows only.
//
// Values are written in the shortest text that reads back to the same 32-bit
// float. On a date axis the x values are day numbers (day 0 is 30 December
// 1899) and are written as ISO dates, 2001-01-01.

#include "figures/Figure.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <string>
#include <vector>

namespace cx {

// A curve kept for comparison on the page, as the data carry it: the
// heading of its column (the kept curves' name) and its points in the
// page's units.
struct TFigureKept {
    QString heading;
    std::vector<float> x, y;
    bool operator==(const TFigureKept&) const = default;
};

// The shortest decimal text that reads back (strtof) to exactly v.
std::string ShortestFloatText(float v);

// "Name, unit" as "Name (unit)", with the spaces around "/" in the unit
// dropped; a legend without a unit with the unit its quantity implies.
QString LegendColumnName(const QString& legend);

// The figure's columns' header texts, in column order.
QStringList FigureCsvHeader(const TFigure& f, const QList<TFigureKept>& kept = {});

// The whole CSV text: header row and rows, each ended by "\n". A field
// holding a comma, a quote or a line break is quoted, its quotes doubled.
QByteArray FigureCsv(const TFigure& f, const QList<TFigureKept>& kept = {});

} // namespace cx
