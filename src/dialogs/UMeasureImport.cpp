/*
 * Reads a table of measurements from a file or the clipboard, previews it, and builds a
 * TMeasurementSeries for one figure page from the columns the user picks. SetText stores the text
 * and detects an instrument export to preset the skip and header boxes. Resplit splits the text
 * into m_table, fills the preview, refills every column box while keeping earlier choices by name,
 * and proposes x, y and standard-deviation columns from their names. Reread then collects the
 * choices and row rules, reads the points, chooses the first reason that blocks the import,
 * enables OK only without one, and writes the note. m_filling stops the boxes' change signals from
 * rereading while Resplit refills them.
 */
#include "dialogs/UMeasureImport.h"

#include "measure/MeasureFit.h"
#include "measure/MeasurePages.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace cx {

namespace {

// Rows shown in the preview; the whole table is read.
constexpr int kPreviewRows = 60;

// A fit expected to take at least this many seconds is announced under the
// preview.
constexpr double kFitNoteSeconds = 5;

// The box widens to its longest entry, which fits column names of any length.
QComboBox* Combo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

// The words of a name, in lower case: "CO2_S" is co2 and s, "Leaf gross
// photosynthesis" is leaf, gross and photosynthesis.
QStringList Words(const QString& text)
{
    // Any character that is not a letter or digit ends a word, and runs of such characters make no
    // empty words; an empty text gives an empty list.
    QStringList words;
    QString w;
    for (const QChar ch : text.toLower()) {
        if (ch.isLetterOrNumber()) {
            w += ch;
        } else if (!w.isEmpty()) {
            words << w;
            w.clear();
        }
    }
    if (!w.isEmpty())
        words << w;
    return words;
}

// The words a quantity goes by in the columns of instrument exports and
// spreadsheets, beside its own ("Tleaf" for a temperature, "PARi" for PPF).
QStringList WithShortNames(const QString& word)
{
    // The first group holding the word is returned whole, so "tleaf" gives the entire temperature
    // group. A word found in no group comes back alone.
    static const QList<QStringList> kSame = {
        {QStringLiteral("ppf"), QStringLiteral("ppfd"), QStringLiteral("par"), QStringLiteral("pari"),
         QStringLiteral("parin"), QStringLiteral("qin"), QStringLiteral("light")},
        {QStringLiteral("temperature"), QStringLiteral("temp"), QStringLiteral("t"), QStringLiteral("tair"),
         QStringLiteral("tleaf"), QStringLiteral("tcanopy")},
        {QStringLiteral("co2"), QStringLiteral("ca"), QStringLiteral("ci"), QStringLiteral("co2s"),
         QStringLiteral("co2r")},
        // Net assimilation as gas-exchange systems name it.
        {QStringLiteral("net"), QStringLiteral("a"), QStringLiteral("pn"), QStringLiteral("photo"),
         QStringLiteral("anet")},
    };
    for (const QStringList& same : kSame)
        if (same.contains(word))
            return same;
    return {word};
}

// Words too common to tell quantities apart.
bool Significant(const QString& w)
{
    // Only skipped words: "Leaf temperature" matches columns through "temperature" alone, never
    // through "leaf".
    static const QStringList kCommon = {QStringLiteral("of"), QStringLiteral("the"), QStringLiteral("and"),
                                        QStringLiteral("by"), QStringLiteral("at"), QStringLiteral("part"),
                                        QStringLiteral("leaf"), QStringLiteral("canopy"), QStringLiteral("day"),
                                        QStringLiteral("night"), QStringLiteral("daily")};
    return !w.isEmpty() && !kCommon.contains(w);
}

// A column's word for a quantity's word: the same, or the word after a
// symbol's letter or two ("Pnet", "Agross", "Pcgross").
bool WordFor(const QString& columnWord, const QString& word)
{
    if (columnWord == word)
        return true;
    // "pnet" against "net" has extra 1 and "pcgross" against "gross" has extra 2, so both match.
    // "o2" is under three letters, so only an exact "o2" matches it, and short names such as "ca"
    // need whole words.
    const qsizetype extra = columnWord.size() - word.size();
    return word.size() >= 3 && (extra == 1 || extra == 2) && columnWord.endsWith(word);
}

// Whether a column's name names something called by these words: one of its
// words is one of them or a short name of one.
bool ColumnNames(const QString& column, const QStringList& words)
{
    // Stops at the first match. For "Tleaf (C)" the words are "tleaf" and "c"; the quantity word
    // "temperature" brings the group that contains "tleaf", so the column matches.
    const QStringList cw = Words(column);
    for (const QString& w : words) {
        if (!Significant(w))
            continue;
        for (const QString& s : WithShortNames(w))
            for (const QString& c : cw)
                if (WordFor(c, s))
                    return true;
    }
    return false;
}

// Declared here because NamedColumn below calls it before its definition.
int NumbersIn(const TTable& t, int c);

// The first column named by the words that holds numbers, other than the
// one left out; -1 when none is (a proposal that is only a guess would
// import nonsense, and a column of text is never one).
int NamedColumn(const TTable& t, const QStringList& words, int leftOut = -1)
{
    // The first match in column order wins. leftOut lets the y search skip the column already
    // proposed for x.
    for (int k = 0; k < t.columns.size(); ++k)
        if (k != leftOut && ColumnNames(t.columns[k], words) && NumbersIn(t, k) > 0)
            return k;
    return -1;
}

// Whether the text is laid out as an instrument's export: a "[Data]" line,
// or a row of units under the column names.
bool ExportLayout(const QString& text, const TTable& found)
{
    // Any non-empty unit below the names is enough to treat the text as an export.
    for (const QString& u : found.units)
        if (!u.isEmpty())
            return true;
    // A "[Data]" line counts anywhere in the text, after trimming, in any letter case.
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(QLatin1String("[Data]"), Qt::CaseInsensitive))
            return true;
    return false;
}

bool TableHasNumbers(const TTable& t)
{
    double v;
    // Every cell of every data row is tried with the table's decimal-comma setting; one number
    // anywhere is enough.
    for (const QStringList& row : t.cells)
        for (const QString& cell : row)
            if (ParseTableNumber(cell, t.commaDecimal, v))
                return true;
    return false;
}

// How many data rows hold a number in column c.
int NumbersIn(const TTable& t, int c)
{
    int n = 0;
    double v;
    // A row too short to have column c counts as having no number, and a negative c counts
    // nothing, giving 0.
    for (const QStringList& row : t.cells)
        if (c >= 0 && c < row.size() && ParseTableNumber(row[c], t.commaDecimal, v))
            ++n;
    return n;
}

} // namespace

// chooseFile returns the path the user picked; an empty path means nothing was chosen.
TFrmMeasureImport::TFrmMeasureImport(const TMeasureImportPage& page, std::function<QString()> chooseFile,
                                     QWidget* owner)
    : QDialog(owner), m_page(page), m_chooseFile(std::move(chooseFile))
{
    setObjectName(QStringLiteral("FrmMeasureImport"));
    setWindowTitle(QStringLiteral("Import measurements"));

    auto* top = new QHBoxLayout;
    Btn_measure_file = new QPushButton(QStringLiteral("Open file..."), this);
    Btn_measure_file->setObjectName(QStringLiteral("Btn_measure_file"));
    Btn_measure_paste = new QPushButton(QStringLiteral("Paste table"), this);
    Btn_measure_paste->setObjectName(QStringLiteral("Btn_measure_paste"));
    Lbl_measure_source = new QLabel(QStringLiteral("No table yet: open a file or paste a table."), this);
    Lbl_measure_source->setObjectName(QStringLiteral("Lbl_measure_source"));
    top->addWidget(Btn_measure_file);
    top->addWidget(Btn_measure_paste);
    top->addWidget(Lbl_measure_source, 1);
    connect(Btn_measure_file, &QPushButton::clicked, this, [this] {
        // Without a chooser the file button does nothing.
        if (!m_chooseFile)
            return;
        const QString path = m_chooseFile();
        if (!path.isEmpty())
            LoadFile(path);
    });
    connect(Btn_measure_paste, &QPushButton::clicked, this, &TFrmMeasureImport::PasteTable);

    SE_measure_skip = new QSpinBox(this);
    SE_measure_skip->setObjectName(QStringLiteral("SE_measure_skip"));
    SE_measure_skip->setRange(0, 1000);
    SE_measure_header = new QSpinBox(this);
    SE_measure_header->setObjectName(QStringLiteral("SE_measure_header"));
    // 0: no row names the columns; n: the n-th row after the skipped ones.
    SE_measure_header->setRange(0, 100);
    SE_measure_header->setSpecialValueText(QStringLiteral("none"));
    // The default of 1 names the columns from the first row after the skipped ones.
    SE_measure_header->setValue(1);
    // Both boxes change how the text is split, so they call Resplit rather than Reread.
    connect(SE_measure_skip, &QSpinBox::valueChanged, this, &TFrmMeasureImport::Resplit);
    connect(SE_measure_header, &QSpinBox::valueChanged, this, &TFrmMeasureImport::Resplit);

    Tbl_measure_preview = new QTableWidget(this);
    Tbl_measure_preview->setObjectName(QStringLiteral("Tbl_measure_preview"));
    Tbl_measure_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tbl_measure_preview->setMinimumSize(460, 180);

    Lbl_measure_note = new QLabel(this);
    Lbl_measure_note->setObjectName(QStringLiteral("Lbl_measure_note"));
    Lbl_measure_note->setWordWrap(true);
    Lbl_measure_note->hide();

    CB_measure_x = Combo(this, "CB_measure_x");
    SE_measure_xscale = new QDoubleSpinBox(this);
    SE_measure_xscale->setObjectName(QStringLiteral("SE_measure_xscale"));
    SE_measure_xscale->setDecimals(6);
    // The range has no zero or negative factor, so scaling can never wipe out or flip the x
    // values.
    SE_measure_xscale->setRange(1e-6, 1e6);
    SE_measure_xscale->setValue(1);
    SE_measure_xscale->setToolTip(QStringLiteral("Multiplies the x column into the page's units"));
    CB_measure_y = Combo(this, "CB_measure_y");
    // Shown while no column is chosen (none proposed).
    CB_measure_x->setPlaceholderText(QStringLiteral("(choose a column)"));
    CB_measure_y->setPlaceholderText(QStringLiteral("(choose a column)"));
    CB_measure_variable = Combo(this, "CB_measure_variable");
    // Each entry carries the variable's name as item data; Reread stores it through currentData.
    for (const TMeasureImportVariable& v : m_page.variables)
        CB_measure_variable->addItem(v.unit.isEmpty() ? v.caption : v.caption + QStringLiteral(", ") + v.unit, v.name);
    CB_measure_sd = Combo(this, "CB_measure_sd");
    CB_measure_set = Combo(this, "CB_measure_set");
    // Index 0 is set 1 and index 1 is set 2; a page set other than 2 opens on the first label.
    // Reread maps the index back by adding 1.
    CB_measure_set->addItems({m_page.setLabels[0], m_page.setLabels[1]});
    CB_measure_set->setCurrentIndex(m_page.set == 2 ? 1 : 0);
    // Any change of column, variable or set rereads the points from the split table without
    // splitting it again.
    for (QComboBox* c : {CB_measure_x, CB_measure_y, CB_measure_variable, CB_measure_sd, CB_measure_set})
        connect(c, &QComboBox::currentIndexChanged, this, &TFrmMeasureImport::Reread);
    // The page's other inputs, each from a column or the set.
    TPageState st = m_page.state;
    // With no page state given, the state is parsed from the figure page's info text; if either
    // lookup fails, st stays empty and no condition boxes are made.
    if (st.page.isEmpty())
        if (const TFigurePage* fp = FindFigurePage(m_page.pageId))
            if (const auto parsed = PageStateFromText(fp->info, m_page.xOptions))
                st = *parsed;
    // One box per condition input, named after the input and added to the form in the same order.
    for (const QString& input : ConditionInputs(st)) {
        QComboBox* box = Combo(this, ("CB_measure_cond_" + input.toStdString()).c_str());
        connect(box, &QComboBox::currentIndexChanged, this, &TFrmMeasureImport::Reread);
        m_conditionBoxes.append({input, box});
    }
    Ed_measure_where = new QLineEdit(this);
    Ed_measure_where->setObjectName(QStringLiteral("Ed_measure_where"));
    Ed_measure_where->setPlaceholderText(QStringLiteral("all rows; or e.g. plant=A; Tleaf=24..26"));
    Ed_measure_where->setToolTip(QStringLiteral("Only rows meeting every rule are read: COLUMN=VALUE (numbers as "
                                                "numbers, text as text) or COLUMN=LOW..HIGH, separated by ;"));
    // Every edit of the rules rereads, so a rule being typed is reported as a fault until it
    // parses.
    connect(Ed_measure_where, &QLineEdit::textChanged, this, &TFrmMeasureImport::Reread);
    connect(SE_measure_xscale, &QDoubleSpinBox::valueChanged, this, &TFrmMeasureImport::Reread);

    auto* xRow = new QHBoxLayout;
    xRow->addWidget(CB_measure_x);
    xRow->addWidget(new QLabel(QStringLiteral("times"), this));
    xRow->addWidget(SE_measure_xscale);
    xRow->addStretch(1);
    auto* yRow = new QHBoxLayout;
    yRow->addWidget(CB_measure_y);
    yRow->addWidget(new QLabel(QStringLiteral("measures"), this));
    yRow->addWidget(CB_measure_variable);
    yRow->addStretch(1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Header rows to skip:"), SE_measure_skip);
    form->addRow(QStringLiteral("Row with the column names:"), SE_measure_header);
    // The x quantity's full text, unit included, shows in the label; only its name before the unit
    // is used to propose a column.
    auto* xLabel = new QLabel(QStringLiteral("x column (%1):").arg(m_page.xQuantity), this);
    xLabel->setObjectName(QStringLiteral("Lbl_measure_xquantity"));
    form->addRow(xLabel, xRow);
    form->addRow(QStringLiteral("y column:"), yRow);
    form->addRow(QStringLiteral("Standard deviation column:"), CB_measure_sd);
    for (const auto& [input, box] : m_conditionBoxes)
        form->addRow(QStringLiteral("%1 of each point (%2):").arg(ConditionCaption(input), ConditionUnit(input)), box);
    form->addRow(QStringLiteral("Rows read:"), Ed_measure_where);
    form->addRow(QStringLiteral("Measurements of:"), CB_measure_set);

    Lst_measure_rejected = new QListWidget(this);
    Lst_measure_rejected->setObjectName(QStringLiteral("Lst_measure_rejected"));
    Lst_measure_rejected->setMaximumHeight(90);
    Lbl_measure_reason = new QLabel(this);
    Lbl_measure_reason->setObjectName(QStringLiteral("Lbl_measure_reason"));
    Lbl_measure_reason->setWordWrap(true);

    BB_measure = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    BB_measure->setObjectName(QStringLiteral("BB_measure"));
    connect(BB_measure, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(BB_measure, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* v = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Measurements for the page \"%1\"").arg(m_page.caption), this);
    title->setObjectName(QStringLiteral("Lbl_measure_page"));
    v->addWidget(title);
    v->addLayout(top);
    v->addWidget(Tbl_measure_preview, 1);
    v->addWidget(Lbl_measure_note);
    v->addLayout(form);
    v->addWidget(new QLabel(QStringLiteral("Rows left out:"), this));
    v->addWidget(Lst_measure_rejected);
    v->addWidget(Lbl_measure_reason);
    v->addWidget(BB_measure);
    // Without text this sets the "Open a file..." reason and leaves OK disabled.
    Reread();
}

// Returns whether the file was read.
bool TFrmMeasureImport::LoadFile(const QString& path)
{
    QString text, error;
    if (ReadTableText(path, text, &error)) {
        SetText(text, QFileInfo(path).fileName());
        return true;
    }
    // Nothing of the file is taken: the preview empties and says why.
    SetText(QString(), QFileInfo(path).fileName());
    Lbl_measure_source->setText(error);
    m_reason = error;
    Lbl_measure_reason->setText(m_reason);
    BB_measure->button(QDialogButtonBox::Ok)->setEnabled(false);
    return false;
}

void TFrmMeasureImport::PasteTable()
{
    // "clipboard" becomes the source shown in the label and saved with the series.
    SetText(QApplication::clipboard()->text(), QStringLiteral("clipboard"));
}

void TFrmMeasureImport::SetText(const QString& text, const QString& source)
{
    m_text = text;
    m_source = source;
    // An instrument's export opens as it is: the rows before its header
    // skipped, its units read. The skip and header boxes show what was
    // found; changing them reads the table by their counts.
    m_exportSkip = -1;
    const TTable found = SplitExport(text);
    if (found.headerLine > 0 && ExportLayout(text, found)) {
        m_exportSkip = found.headerLine - 1;
        // Blocking the boxes stops each setValue from splitting with half-updated counts; Resplit
        // runs once below instead.
        const QSignalBlocker b1(SE_measure_skip), b2(SE_measure_header);
        SE_measure_skip->setValue(m_exportSkip);
        SE_measure_header->setValue(1);
    }
    Resplit();
}

void TFrmMeasureImport::Resplit()
{
    // Ignored while the boxes are being refilled.
    if (m_filling)
        return;
    TTableOptions o;
    o.skipRows = SE_measure_skip->value();
    // The header box's "none" (0) becomes -1, and 1 becomes row 0 after the skipped ones.
    o.headerRow = SE_measure_header->value() - 1;
    // The old column names let kept map earlier choices to their new positions.
    const QStringList before = m_table.columns;
    m_table = m_exportSkip >= 0 && o.skipRows == m_exportSkip && o.headerRow == 0 ? SplitExport(m_text)
                                                                                   : SplitTable(m_text, o);
    if (!m_source.isEmpty())
        Lbl_measure_source->setText(m_text.trimmed().isEmpty()
                                        ? QStringLiteral("%1: no table in it").arg(m_source)
                                        : QStringLiteral("%1, columns separated by %2").arg(m_source, SeparatorName(m_table)));

    const int cols = int(m_table.columns.size());
    // The preview stops at 60 rows; the points are read from every row of m_table.
    const int rows = std::min<int>(kPreviewRows, int(m_table.cells.size()));
    Tbl_measure_preview->clear();
    Tbl_measure_preview->setColumnCount(cols);
    Tbl_measure_preview->setRowCount(rows);
    // A unit goes on a second line of its column's heading.
    QStringList heads = m_table.columns;
    for (int c = 0; c < cols && c < m_table.units.size(); ++c)
        if (!m_table.units[c].isEmpty())
            heads[c] += QStringLiteral("\n") + m_table.units[c];
    Tbl_measure_preview->setHorizontalHeaderLabels(heads);
    QStringList lines;
    for (int r = 0; r < rows; ++r) {
        // Row headings show the source line of each row; lines.value gives 0 for a row without
        // one.
        lines << QString::number(m_table.lines.value(r));
        const QStringList& row = m_table.cells[r];
        for (int c = 0; c < cols && c < row.size(); ++c)
            Tbl_measure_preview->setItem(r, c, new QTableWidgetItem(row[c]));
    }
    Tbl_measure_preview->setVerticalHeaderLabels(lines);
    Tbl_measure_preview->resizeColumnsToContents();

    // Refill the column choices, keeping a choice whose column still exists
    // under its name.
    m_filling = true;
    // offset skips the leading "(none)" of the sd box. If "PARi" was at old index 2 and is now
    // column 0, x stays on it at 0; a name no longer present gives -1, which the sd box turns into
    // 0, "(none)".
    auto kept = [&](const QComboBox* box, int offset) {
        const int i = box->currentIndex() - offset;
        return i >= 0 && i < before.size() ? int(m_table.columns.indexOf(before[i])) + offset : -1;
    };
    const int x = kept(CB_measure_x, 0), y = kept(CB_measure_y, 0), sd = std::max(0, kept(CB_measure_sd, 1));
    for (QComboBox* c : {CB_measure_x, CB_measure_y, CB_measure_sd})
        c->clear();
    CB_measure_sd->addItem(QStringLiteral("(none)"));
    CB_measure_x->addItems(m_table.columns);
    CB_measure_y->addItems(m_table.columns);
    CB_measure_sd->addItems(m_table.columns);
    // Columns are proposed only where their names say what they hold: x by
    // the page's x quantity (its name, before the unit), y by one of the
    // page's variables, whose choice follows. Nothing is proposed otherwise.
    const qsizetype comma = m_page.xQuantity.lastIndexOf(QStringLiteral(", "));
    const QStringList xWords = Words(comma < 0 ? m_page.xQuantity : m_page.xQuantity.left(comma));
    // A kept choice wins over a proposal; -1 leaves the placeholder shown.
    const int xChoice = x >= 0 && x < cols ? x : NamedColumn(m_table, xWords);
    CB_measure_x->setCurrentIndex(xChoice);
    int yChoice = y >= 0 && y < cols ? y : -1;
    if (yChoice < 0) {
        // Variables are tried in order, and the first whose name matches a column other than x is
        // selected with it; the selection does not reread here because m_filling is set.
        for (int v = 0; v < m_page.variables.size() && yChoice < 0; ++v) {
            yChoice = NamedColumn(m_table, Words(m_page.variables[v].name), xChoice);
            if (yChoice >= 0)
                CB_measure_variable->setCurrentIndex(v);
        }
    }
    CB_measure_y->setCurrentIndex(yChoice);
    // A column named as a standard deviation is taken as one.
    int sdGuess = 0;
    for (int k = 0; k < cols && sdGuess == 0; ++k)
        for (const char* name : {"sd", "std", "stdev", "s.d."})
            if (m_table.columns[k].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                sdGuess = k + 1;
    CB_measure_sd->setCurrentIndex(sd > 0 && sd <= cols ? sd : sdGuess);
    for (const auto& [input, box] : m_conditionBoxes) {
        // Condition boxes keep their choice by column name. "(the set's)" or a vanished name gives
        // 0, so the value comes from the set.
        const int kept = std::max(0, int(m_table.columns.indexOf(box->currentIndex() > 0 ? box->currentText() : QString())) + 1);
        box->clear();
        box->addItem(QStringLiteral("(the set's)"));
        box->addItems(m_table.columns);
        box->setCurrentIndex(kept);
    }
    m_filling = false;
    // One reread after all boxes hold their final choices.
    Reread();
}

void TFrmMeasureImport::Reread()
{
    // Ignored while Resplit refills the boxes.
    if (m_filling)
        return;
    TColumns c;
    c.x = CB_measure_x->currentIndex();
    c.y = CB_measure_y->currentIndex();
    // Index 0 of the sd box is "(none)", so it becomes -1.
    c.sd = CB_measure_sd->currentIndex() - 1;
    c.xScale = SE_measure_xscale->value();
    QList<TConditionColumn> conditions;
    for (const auto& [input, box] : m_conditionBoxes)
        if (box->currentIndex() > 0) {
            // The "(the set's)" entry shifts column indices by one. The series keeps the column's
            // name, which Resplit also uses to restore the choice.
            c.conditions.append({box->currentIndex() - 1, input});
            conditions << TConditionColumn{box->currentText(), input};
        }
    QString whereFault;
    QStringList where;
    // Each ";"-separated rule is parsed on its own. The first failure's reason is kept, and any
    // failure stops the points from being read at all.
    for (const QString& text : Ed_measure_where->text().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (text.trimmed().isEmpty())
            continue;
        TRowRule rule;
        QString why;
        if (!ParseRowRule(m_table, text.trimmed(), rule, &why) && whereFault.isEmpty())
            whereFault = QStringLiteral("Rows read: %1.").arg(why);
        c.where << rule;
        where << text.trimmed();
    }
    // A table needs both column names and data rows before points are read.
    const bool haveTable = !m_table.columns.isEmpty() && !m_table.cells.isEmpty();
    TTablePoints read;
    if (haveTable && whereFault.isEmpty())
        read = ReadPoints(m_table, c);
    m_rejected = read.rejected;
    Lst_measure_rejected->clear();
    for (const TRejectedRow& r : m_rejected)
        Lst_measure_rejected->addItem(QStringLiteral("Line %1: %2").arg(r.line).arg(r.reason));

    // The series is rebuilt from scratch on every reread, so no field carries over from an earlier
    // choice.
    m_series = TMeasurementSeries{};
    m_series.page = m_page.pageId;
    m_series.xOptions = m_page.xOptions;
    m_series.variable = CB_measure_variable->currentData().toString();
    m_series.set = CB_measure_set->currentIndex() + 1;
    m_series.source = m_source;
    m_series.xColumn = CB_measure_x->currentText();
    m_series.yColumn = CB_measure_y->currentText();
    // The sd column's name is stored only when a column is chosen, not the "(none)" text.
    m_series.sdColumn = c.sd >= 0 ? CB_measure_sd->currentText() : QString();
    m_series.xScale = c.xScale;
    m_series.conditions = conditions;
    m_series.where = where;
    m_series.points = read.points;

    // The checks run in order and the first that applies is the reason shown, so the most basic
    // problem is reported before column or rule problems.
    if (m_text.trimmed().isEmpty())
        m_reason = QStringLiteral("Open a file or paste a table with an x and a y column.");
    else if (!haveTable)
        m_reason = QStringLiteral("The table has no rows of data after the skipped and header rows.");
    else if (!TableHasNumbers(m_table))
        m_reason = QStringLiteral("No row of the table has a number in both the x and the y column.");
    else if (c.x < 0)
        m_reason = QStringLiteral("Choose the column that holds %1: no column's name says so.")
                       .arg(m_page.xQuantity.isEmpty() ? QStringLiteral("x") : m_page.xQuantity);
    else if (c.y < 0)
        m_reason = QStringLiteral("Choose the column that holds the measured values: no column's name says so.");
    else if (NumbersIn(m_table, c.x) == 0)
        m_reason = QStringLiteral("The x column \"%1\" holds no numbers in the rows read; choose another column "
                                  "or change the rows to skip.")
                       .arg(CB_measure_x->currentText());
    else if (NumbersIn(m_table, c.y) == 0)
        m_reason = QStringLiteral("The y column \"%1\" holds no numbers in the rows read; choose another column "
                                  "or change the rows to skip.")
                       .arg(CB_measure_y->currentText());
    else if (!whereFault.isEmpty())
        m_reason = whereFault;
    else if (!read.error.isEmpty())
        m_reason = read.error;
    else if (c.x == c.y)
        m_reason = QStringLiteral("Choose different columns for x and y.");
    else if (m_page.variables.isEmpty())
        m_reason = QStringLiteral("This page has no variable that measurements can be compared with.");
    else if (read.points.empty())
        m_reason = QStringLiteral("No row of the table has a number in both the x and the y column.");
    else
        m_reason.clear();
    // Points are kept only when nothing blocks the import, so m_series holds points only when OK
    // can be pressed.
    if (!m_reason.isEmpty())
        m_series.points.clear();
    Lbl_measure_reason->setText(m_reason.isEmpty()
                                    ? QStringLiteral("%1 points will be imported for %2.")
                                          .arg(m_series.points.size())
                                          .arg(CB_measure_set->currentText())
                                    : m_reason);
    // OK follows the reason: enabled only when it is empty.
    BB_measure->button(QDialogButtonBox::Ok)->setEnabled(m_reason.isEmpty());

    // The note starts with the warnings from splitting the table.
    QStringList note = m_table.warnings;
    if (read.notChosen > 0)
        note << (read.notChosen == 1 ? QStringLiteral("1 row does not meet the rules of the rows read.")
                                     : QStringLiteral("%1 rows do not meet the rules of the rows read.").arg(read.notChosen));
    // A large table: how long a fit to it would take, before the user
    // starts one (the fit can be cancelled, but knowing helps choose).
    if (m_reason.isEmpty() && (m_page.inputs.phys[0] || m_page.inputs.energy[0])) {
        constexpr int kParameters = 2;
        const double seconds = EstimateFitSeconds(m_page.inputs, m_page.state, m_series.set, m_series.variable,
                                                  m_series.points, kParameters);
        // Only estimates of 5 seconds or more are added to the note.
        if (seconds >= kFitNoteSeconds)
            note << QStringLiteral("A fit of two parameters to these %1 points takes %2.")
                        .arg(m_series.points.size())
                        .arg(DurationText(seconds));
    }
    // All note sentences share one line, separated by spaces, and the label stays hidden while
    // there are none.
    Lbl_measure_note->setText(note.join(QLatin1Char(' ')));
    Lbl_measure_note->setVisible(!note.isEmpty());
}

QString TFrmMeasureImport::Note() const
{
    // Returns the note's text as last shown, empty when no note applies.
    return Lbl_measure_note->text();
}

} // namespace cx
