#pragma once
// What the analysis windows share: a horizontal bar chart (drawn on the
// screen, into SVG, PDF and PNG files and on the printer), a worker run
// behind a progress dialog whose Cancel stops it, the table of parameters
// with their ranges, and the last accepted fit whose covariance the
// uncertainty band can propagate.

#include "analysis/Sensitivity.h"
#include "ui/Platform.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QPainter;
class QPushButton;
class QProgressDialog;
class QTableWidget;
class QTableWidgetItem;
class QThread;
class QTimer;

namespace cx {

struct TFitResult;

// The help topic of both windows.
inline constexpr int kAnalysisHelpContext = 301;

// The buttons along the foot of an analysis window: "Save graph as...",
// "Save data as...", "Print...", "Close" and "Help" (F1 as well, which opens
// the analysis topic), named Btn_<prefix>_save_graph and so on.
struct TAnalysisButtons {
    QPushButton* saveGraph = nullptr;
    QPushButton* saveData = nullptr;
    QPushButton* print = nullptr;
    QPushButton* close = nullptr;
    QPushButton* help = nullptr;
};
TAnalysisButtons MakeAnalysisButtons(QWidget* window, const char* prefix);

// A caption for a control, its buddy for the keyboard, named name.
QLabel* BuddyLabel(QWidget* parent, const QString& text, QWidget* buddy, const char* name);

// The estimates and covariance of the last fit accepted (the Measurements
// menu's), for the uncertainty band; none before.
void SetLastAcceptedFit(const TFitResult& fit);
const TFitResult* LastAcceptedFit();

// ------------------------------------------------------------ the bar chart

struct TBarSeries {
    QString name;
    QColor colour;
    std::vector<double> value;
    // 95 % intervals drawn as whiskers (empty: none).
    std::vector<double> lo, hi;
};

// Horizontal bars, one row per label (top first), the series side by side
// in each row; values may be negative (a tornado about 0).
struct TBarChartData {
    QString title;
    QString axis;
    QStringList labels;
    std::vector<TBarSeries> series;
};

class TBarChart : public QWidget {
    Q_OBJECT
public:
    explicit TBarChart(QWidget* parent = nullptr);
    void SetData(const TBarChartData& d);
    const TBarChartData& Data() const { return m_data; }
    // The size the chart wants: wide enough for its labels, a row per label.
    QSize ChartSize() const;
    // Draws the chart into area (logical pixels).
    static void Paint(const TBarChartData& d, QPainter& p, const QRectF& area, const QFont& font);
    QSize sizeHint() const override { return ChartSize(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TBarChartData m_data;
};

// ------------------------------------------------------------ a worker run

// One analysis on a worker thread with a progress dialog; the dialog's
// Cancel stops it. done(true) when it ran to its end.
class TAnalysisRunner : public QObject {
    Q_OBJECT
public:
    using TWork = std::function<void(const TRunControl&)>;
    TAnalysisRunner(QWidget* owner, const QString& what);
    ~TAnalysisRunner() override;
    void Start(int threads, TWork work);
    bool Running() const { return m_thread != nullptr; }
    void Cancel();
    QProgressDialog* Progress() const { return m_progress; }

signals:
    void Done(bool completed);

private:
    void Finished();
    QWidget* m_owner;
    QString m_what;
    QThread* m_thread = nullptr;
    QTimer* m_poll = nullptr;
    QProgressDialog* m_progress = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::shared_ptr<std::atomic<std::size_t>> m_done, m_total;
};


// Pieces both analysis windows use.
namespace analysisui {

// A count with its thousands apart: 49,152.
QString Count(qulonglong n);
// A result to 4 significant digits, "-" for none.
QString Num(double v);
// Set 1 blue, set 2 orange; a second measure (ST, sigma) dark.
extern const QColor kSet1, kSet2, kSecond;
extern const QList<TFileType> kPictureTypes, kDataTypes;

// A user's choice of file from the platform's dialog, with the ending of
// the type chosen when none is typed; empty when cancelled.
QString AskSavePath(IPlatform& platform, QWidget* parent, const QList<TFileType>& types, const QString& name,
                    int* typeIndex = nullptr);
// Writes the file whole or says why not.
void WriteOrSay(IPlatform& platform, QWidget* parent, const QString& path, const QByteArray& bytes);
// The chart as the format of the path's ending (the type chosen without one).
QByteArray ChartBytes(const TBarChartData& d, QSize size, const QString& path, int typeIndex, const QFont& font);
void PrintChart(IPlatform& platform, QWidget* parent, const TBarChartData& d, QSize size, const QFont& font);

// A table's cells as CSV, numbers at full precision where the cell keeps them.
QString TableCsv(const QTableWidget* t);
// Rows as high as a line of text.
void Compact(QTableWidget* t);
QTableWidgetItem* Cell(const QString& text);
QTableWidgetItem* NumberCell(double v);

// The parameter table: tick, symbol, caption, unit, the set's value, low
// and high (the low and high cells editable).
enum PCol { PUse, PName, PCaption, PUnit, PValue, PLow, PHigh, PCount };
QTableWidget* ParameterTable(QWidget* parent, const QString& name);
// Every parameter of the model's kind with its default range; the ids in
// ticked (all when empty) ticked.
void FillParameterTable(QTableWidget* t, const TAnalysisModel& m, const QStringList& ticked);
// The ticked rows' ranges; empty with the reason in error when a range
// cannot be used.
std::vector<TParameterRange> TableRanges(const QTableWidget* t, QString* error);
QStringList TickedIds(const QTableWidget* t);

} // namespace analysisui

} // namespace cx
