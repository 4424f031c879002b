#pragma once
// Importing measurements for a graph page: a table from a text file or the
// clipboard, previewed as it is split, with the header rows to skip, the
// row naming the columns, the x column (in the page's x quantity and units,
// with a factor for other units), the y column and the plotted variable it
// measures, an optional standard-deviation column (weights) and the set the
// points belong to. Rows that cannot be read are listed with their line
// numbers and left out; OK stays disabled, with the reason shown, while no
// point can be read, and while the x or the y column is not chosen or holds
// no number in the rows read. The dialog proposes an x column only when its
// name names the page's x quantity (PPF, PAR, Tleaf, ...) and a y column only
// when its name names one of the page's variables (taking that variable);
// otherwise the user chooses.

#include "document/Companion.h"
#include "figures/Figure.h"
#include "measure/MeasureTable.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <functional>

class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace cx {

// A plotted variable the y values may measure: the page's name for it, its
// caption and unit.
struct TMeasureImportVariable {
    QString name;
    QString caption;
    QString unit;
};

// What the dialog needs of the page.
struct TMeasureImportPage {
    QString pageId;
    QString caption;
    // The page's x options in the page state's text form ("x=ppf").
    QString xOptions;
    // The x quantity and its units as the page's axis names them.
    QString xQuantity;
    // The page's plotted variables the y values may measure.
    QList<TMeasureImportVariable> variables;
    int set = 1;
    // The page's sets and state, for how long a fit to the points would
    // take; without sets the dialog does not say.
    TFigureInputs inputs;
    TPageState state;
    // The sets as the user named them, for the choice of set.
    std::array<QString, 2> setLabels{QStringLiteral("Set 1"), QStringLiteral("Set 2")};
};

class TFrmMeasureImport : public QDialog {
    Q_OBJECT
public:
    // chooseFile: asks for a file's path (empty when the user cancelled).
    TFrmMeasureImport(const TMeasureImportPage& page, std::function<QString()> chooseFile,
                      QWidget* owner = nullptr);

    // Reads a file (a message in the dialog when it cannot be used) or takes
    // text from the clipboard.
    bool LoadFile(const QString& path);
    void PasteTable();
    // Takes a table's text; source names it ("clipboard" or the file's name).
    void SetText(const QString& text, const QString& source);

    // The series read with the current choices (valid when OK is enabled).
    const TMeasurementSeries& Series() const { return m_series; }
    // Why nothing can be imported; empty when OK is enabled.
    QString Reason() const { return m_reason; }
    // The note under the preview (empty when hidden).
    QString Note() const;
    const QList<TRejectedRow>& Rejected() const { return m_rejected; }

private:
    void Resplit();
    void Reread();

    TMeasureImportPage m_page;
    std::function<QString()> m_chooseFile;
    QString m_text, m_source;
    TTable m_table;
    TMeasurementSeries m_series;
    QList<TRejectedRow> m_rejected;
    QString m_reason;
    bool m_filling = false;
    // The lines before the header of an instrument's export, found when its
    // text was set; -1 for other tables.
    int m_exportSkip = -1;

    QPushButton* Btn_measure_file = nullptr;
    QPushButton* Btn_measure_paste = nullptr;
    QLabel* Lbl_measure_source = nullptr;
    QSpinBox* SE_measure_skip = nullptr;
    QSpinBox* SE_measure_header = nullptr;
    QTableWidget* Tbl_measure_preview = nullptr;
    // What the reader changed in the table (columns named apart) and how
    // long a fit to these points would take; hidden when there is nothing.
    QLabel* Lbl_measure_note = nullptr;
    QComboBox* CB_measure_x = nullptr;
    QDoubleSpinBox* SE_measure_xscale = nullptr;
    QComboBox* CB_measure_y = nullptr;
    QComboBox* CB_measure_variable = nullptr;
    QComboBox* CB_measure_sd = nullptr;
    QComboBox* CB_measure_set = nullptr;
    // For each of the page's inputs besides x, the column giving each
    // point's own value ("(the set's)": none), named CB_measure_cond_INPUT.
    QList<std::pair<QString, QComboBox*>> m_conditionBoxes;
    // Rules the rows read must meet: "plant=A; Tleaf=24..26".
    QLineEdit* Ed_measure_where = nullptr;
    QListWidget* Lst_measure_rejected = nullptr;
    QLabel* Lbl_measure_reason = nullptr;
    QDialogButtonBox* BB_measure = nullptr;
};

} // namespace cx
