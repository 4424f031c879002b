/*
 * Builds and runs a season page. The constructor lays out a weather-file button, the file's name,
 * a latitude row, one radio button per plotted choice and a totals label down the left of the
 * page. RestoreStored reads the table and latitude kept in the options, once, on the first call of
 * ChooseWeather, UseWeather or Figure. UseWeather runs the seasons on a new table before taking
 * it. Figure runs one season per plotted set into m_seasons and m_sets and fills the totals;
 * MakeFigure turns those days into date curves, averaging runs of days when the record is longer
 * than a curve can hold.
 */
#include "workspace/SeasonPage.h"

#include "workspace/OptionsAndGraph.h"
#include "workspace/PageLayout.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceHost.h"
#include "controls/SSpinEdit.h"
#include "figures/FigureCurves.h"
#include "model/CXenergy.h"
#include "model/CXnumeric.h"
#include "settings/NumberText.h"
#include "ui/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace cx {

namespace {

// A day's value of the plotted variable, in the unit of its legend.
struct TSeries {
    // key and colour are passed to TFigureCurves::Add for the curve; value reads one day's figure,
    // already in the unit that LegendOf names.
    const char* key;
    int colour;
    double (*value)(const season::TSeasonDay&);
};

// Water: 18 g / mol, so mol / m2 x 0.018 is kg / m2, a depth in mm.
constexpr double kMmPerMol = 0.018;

// Every variable has one series except CanopyTemperature, which has two (day and night).
// MakeFigure therefore draws series.size() curves per set. Transpiration is converted to a depth:
// 100 mol / m2.d times 0.018 gives 1.8 mm / d.
QList<TSeries> SeriesOf(TSeasonPage::TPlot p)
{
    using D = season::TSeasonDay;
    switch (p) {
    case TSeasonPage::TPlot::Growth:
        return {{"dW", 1, [](const D& d) { return double(d.dW); }}};
    case TSeasonPage::TPlot::Gross:
        return {{"Pg", 3, [](const D& d) { return double(d.Pg); }}};
    case TSeasonPage::TPlot::Maintenance:
        return {{"Rm", 6, [](const D& d) { return double(d.Rm); }}};
    case TSeasonPage::TPlot::Transpiration:
        return {{"E", 1, [](const D& d) { return double(d.E) * kMmPerMol; }}};
    case TSeasonPage::TPlot::CanopyTemperature:
        return {{"Day", 1, [](const D& d) { return double(d.TcDay); }},
                {"Night", 2, [](const D& d) { return double(d.TcNight); }}};
    }
    // Reached only for a value outside the enumerators; an empty list adds no curves.
    return {};
}

QString LegendOf(TSeasonPage::TPlot p)
{
    switch (p) {
    case TSeasonPage::TPlot::Growth: return QStringLiteral("Shoot growth rate, mol / m2.d");
    case TSeasonPage::TPlot::Gross: return QStringLiteral("Gross photosynthesis, mol / m2.d");
    case TSeasonPage::TPlot::Maintenance: return QStringLiteral("Maintenance respiration, mol / m2.d");
    case TSeasonPage::TPlot::Transpiration: return QStringLiteral("Transpiration, mm / d");
    case TSeasonPage::TPlot::CanopyTemperature: return QStringLiteral("Canopy temperature, \u00b0C");
    }
    return {};
}

// A non-finite total shows as a dash. A finite one is formatted by FormatByMagnitude and stripped
// of surrounding spaces.
QString Number(double v)
{
    return std::isfinite(v) ? FormatByMagnitude(float(v), 1).trimmed() : QStringLiteral("-");
}

// The year is written plainly, and the month and day are padded to two digits: year 2021, month 3,
// day 7 gives 2021-03-07.
QString DateText(const season::TSeasonDay& d)
{
    return QStringLiteral("%1-%2-%3").arg(d.year).arg(d.month, 2, 10, QLatin1Char('0')).arg(d.day, 2, 10, QLatin1Char('0'));
}

// The most points a graph curve holds.
constexpr int kMaxPoints = 401;

} // namespace

// width is the room left of the graph: graphLeft less the page gap and the left margin x = 12.
// Controls are placed by hand from y = 40 downwards, and each row's y comes from the heights of
// the rows above it.
TSeasonPage::TSeasonPage(TWorkspace& ws, QWidget* page, int graphLeft, const QString& prefix,
                         const QList<TChoice>& choices)
    : QObject(&ws)
    , m_ws(ws)
    , m_page(page)
    , m_model(ws.ModelNo())
{
    const int x = 12;
    const int width = graphLeft - TWorkspace::PageGap - x;
    m_button = new QPushButton(QStringLiteral("Weather file..."), page);
    m_button->setObjectName(QStringLiteral("btn_season_weather"));
    m_button->adjustSize();
    m_button->move(x, 40);
    connect(m_button, &QPushButton::clicked, this, [this] { ChooseWeather(); });

    m_file = new QLabel(page);
    m_file->setObjectName(QStringLiteral("Lbl_%1_season_file").arg(prefix));
    // The file label fills the rest of the button's row after an 8 pixel gap, and is as tall as
    // the button.
    m_file->setGeometry(x + m_button->width() + 8, 40, width - m_button->width() - 8, m_button->height());
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);

    int y = 40 + m_button->height() + 8;
    m_latCaption = new QLabel(QStringLiteral("Latitude, \u00b0 (north positive)"), page);
    m_latCaption->setObjectName(QStringLiteral("Lbl_%1_season_lat_caption").arg(prefix));
    m_latCaption->adjustSize();
    m_lat = new TSSpinEdit(page);
    m_lat->setObjectName(QStringLiteral("SSE_%1_season_lat").arg(prefix));
    m_lat->SetMinValue(-90);
    m_lat->SetMaxValue(90);
    m_lat->SetIncrement(1);
    m_lat->Describe(QStringLiteral("Latitude"), QStringLiteral("\u00b0"));
    // A fresh energy set's site, as the page starts without a latitude typed.
    m_lat->SetDefaultValue(double(TCX_Energy().GetEnv_d().lat));
    // The row is as tall as the taller of caption and spin edit, and each is centred in it. For
    // example, with rowH 24 and a 16 pixel caption, the caption sits 4 pixels down.
    const int rowH = std::max(m_lat->sizeHint().height(), m_latCaption->height());
    m_latCaption->move(x, y + (rowH - m_latCaption->height()) / 2);
    m_lat->move(x + m_latCaption->width() + 8, y + (rowH - m_lat->sizeHint().height()) / 2);
    // As wide as its longest text needs, at least as the set columns' boxes.
    m_lat->resize(std::max(int(TSetGrid::CtlWidth), m_lat->sizeHint().width()), m_lat->sizeHint().height());
    // Takes the spin edit's place and spans to the usable right edge. ShowWeather shows at most
    // one of the two.
    m_latFromFile = new QLabel(page);
    m_latFromFile->setObjectName(QStringLiteral("Lbl_%1_season_lat").arg(prefix));
    m_latFromFile->setGeometry(m_lat->x(), m_latCaption->y(), width - (m_lat->x() - x), m_latCaption->height());
    // The latitude typed for a table without one: kept with the table.
    auto latitudeLeft = [this] {
        Host().Options().SetSeasonLatitude(m_model, double(m_lat->Value()));
        emit Changed();
    };
    // Typing alone stores nothing. Only leaving the box or an arrow click stores the value for
    // this model and asks for a redraw.
    connect(m_lat, &TSpinEditBase::OnExit, this, latitudeLeft);
    connect(m_lat, &TSpinEditBase::OnUpClick, this, latitudeLeft);
    connect(m_lat, &TSpinEditBase::OnDownClick, this, latitudeLeft);
    y += rowH + 10;

    QList<QWidget*> buttons;
    for (const TChoice& c : choices) {
        auto* b = new QRadioButton(QString::fromUtf8(c.caption));
        b->setObjectName(QString::fromLatin1(c.name));
        // The first button starts checked, so Plot has a choice before the user picks one.
        b->setChecked(buttons.isEmpty());
        // Only the button turning on emits Changed. Switching choices therefore asks for one
        // redraw, not two.
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                emit Changed();
        });
        m_choices << qMakePair(b, c.plot);
        buttons << b;
    }
    // ButtonColumn moves the buttons into one box, which makes them exclusive among themselves;
    // the totals start 10 pixels below it.
    QWidget* column = ButtonColumn(page, x, y, QStringLiteral("Pan_%1_season_plot").arg(prefix), buttons);
    y = column->y() + column->height() + 10;

    m_totals = new QLabel(page);
    m_totals->setObjectName(QStringLiteral("Lbl_%1_season_totals").arg(prefix));
    m_totals->setWordWrap(true);
    m_totals->setTextFormat(Qt::AutoText);
    m_totals->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The totals label reaches down to the model area's height, less the edge gap and 2 pixels.
    m_totals->setGeometry(x, y, width, TWorkspace::ModelAreaHeight - 2 - TWorkspace::PageEdgeGap - y);
    // Shows the empty state. No table is read here; reading waits for RestoreStored.
    ShowWeather();
}

QList<QWidget*> TSeasonPage::Controls() const
{
    // The fixed controls come first, then one radio button per choice in the order given.
    QList<QWidget*> all{m_button, m_file, m_latCaption, m_lat, m_latFromFile, m_totals};
    for (const auto& c : m_choices)
        all << c.first;
    return all;
}

TWorkspaceHost& TSeasonPage::Host() const
{
    return m_ws.Host();
}

// Returns the checked button's plot. If none is checked it falls back to the first choice, and to
// Growth when there are no choices at all.
TSeasonPage::TPlot TSeasonPage::Plot() const
{
    for (const auto& c : m_choices)
        if (c.first->isChecked())
            return c.second;
    return m_choices.isEmpty() ? TPlot::Growth : m_choices.first().second;
}

// A latitude in the table wins; the typed value is passed only when the table has none.
std::optional<double> TSeasonPage::Latitude(const season::TWeather& w) const
{
    if (w.latitude)
        return std::nullopt;
    return double(m_lat->Value());
}

// Runs one season per set, in the order of sets. Each season pairs the set's PcDay with the same
// set of the energy balance. A throw from RunSeason leaves this function without a result.
std::vector<season::TSeason> TSeasonPage::Run(const season::TWeather& w, const QList<int>& sets) const
{
    std::vector<season::TSeason> out;
    for (int set : sets) {
        season::TSeasonInputs in;
        in.phys = &Host().PcDay(set);
        in.energy = &Host().CX_Energy(set);
        in.latitude = Latitude(w);
        out.push_back(season::RunSeason(in, w));
    }
    return out;
}

void TSeasonPage::ChooseWeather()
{
    // Restoring first sets m_path from a stored table, so the dialog opens in that table's folder.
    // Without one, it opens in this model's current directory from the options.
    RestoreStored();
    TFileDialogRequest req;
    req.types = {{QStringLiteral("Daily weather (*.csv)"), QStringLiteral("*.csv")},
                 {QStringLiteral("All files (*)"), QStringLiteral("*")}};
    req.initialFolder = m_path.isEmpty() ? Host().Options().GetCurrentDir(m_model) : QFileInfo(m_path).absolutePath();
    const TFileDialogResult r = Host().Platform().OpenFileDialog(m_ws.window(), req);
    // A cancelled dialog or an empty path leaves the page as it was.
    if (!r.accepted || r.path.isEmpty())
        return;
    try {
        UseWeather(r.path);
    } catch (const std::exception& e) {
        // The reader names the file and the line; the page keeps its table
        // and its curves.
        Host().Platform().ShowError(m_ws.window(), QString::fromLocal8Bit(e.what()));
        return;
    }
    // Emitted only after a table was taken, so the redraw uses it.
    emit Changed();
}

void TSeasonPage::UseWeather(const QString& path)
{
    // Restoring before the new table is set means RestoreStored, which runs only once, cannot
    // later replace this table with the stored one.
    RestoreStored();
    season::TWeather w = season::ReadWeatherFile(QFile::encodeName(path).toStdString());
    // A table the models fail on is refused as a whole, before it replaces
    // the page's: the seasons are run on it once here.
    QList<int> sets;
    // These are the sets Figure will plot; with none plotted, set 1 is tried so the table is still
    // checked. The result is discarded, because only a throw matters. A throw leaves m_weather,
    // m_path and the options untouched.
    for (int set = 1; set <= 2; ++set)
        if (Host().Options().GetPlot(set))
            sets << set;
    (void)Run(w, sets.isEmpty() ? QList<int>{1} : sets);
    m_weather = std::move(w);
    m_path = path;
    Host().Options().SetSeasonWeather(m_model, path);
    // Updates the file name and latitude row only; the totals follow with the next Figure.
    ShowWeather();
}

void TSeasonPage::RestoreStored()
{
    // m_restored is set before anything that can fail, so an unreadable stored table is tried once
    // per page, not on every draw.
    if (m_restored)
        return;
    m_restored = true;
    const double lat = Host().Options().GetSeasonLatitude(m_model);
    // Without a latitude typed before, the energy set's site.
    m_lat->SetValue(float(std::isfinite(lat) ? lat : double(Host().CX_Energy(1).GetEnv_d().lat)));
    const QString path = Host().Options().GetSeasonWeather(m_model);
    if (path.isEmpty())
        return;
    try {
        m_weather = season::ReadWeatherFile(QFile::encodeName(path).toStdString());
        m_path = path;
    } catch (const std::exception& e) {
        // Not asked for now: said on the page, without a message box.
        m_file->setText(QStringLiteral("(the last weather file cannot be read)"));
        // The tooltip carries the reader's message.
        m_file->setToolTip(QString::fromLocal8Bit(e.what()));
        return;
    }
    ShowWeather();
}

void TSeasonPage::ShowWeather()
{
    // With a table, the latitude row shows the spin edit when the table lacks a latitude, and the
    // file's value otherwise. Without a table, the totals label shows instructions and the last
    // seasons and sets are dropped.
    const bool have = m_weather.has_value();
    m_file->setText(have ? QFileInfo(m_path).fileName() : QStringLiteral("(no weather file chosen)"));
    m_file->setToolTip(have ? QDir::toNativeSeparators(m_path) : QString());
    const bool fromFile = have && m_weather->latitude.has_value();
    m_latCaption->setVisible(have);
    m_lat->setVisible(have && !fromFile);
    m_latFromFile->setVisible(fromFile);
    if (fromFile)
        m_latFromFile->setText(QStringLiteral("%1 (from the file)").arg(*m_weather->latitude));
    if (!have) {
        m_totals->setText(QStringLiteral("Choose a daily weather table (CSV: date, radiation_MJ, tmax and tmin, "
                                         "vapour_pressure_kPa or rh_percent, wind_m_s) to run a season of daily "
                                         "balances for the plotted sets."));
        m_seasons.clear();
        m_sets.clear();
    }
}

void TSeasonPage::ShowTotals()
{
    // Empty when no set is plotted or after ShowWeather dropped the seasons.
    if (m_seasons.empty()) {
        m_totals->clear();
        return;
    }
    // A small table: one row a total, one column a plotted set.
    const season::TSeason& first = m_seasons.front();
    const std::array<QString, 2> names{Host().SetName(m_model, 1), Host().SetName(m_model, 2)};
    // The date range and day count come from the first season's first and last day.
    QString html = QStringLiteral("%1 to %2, %3 days<table cellspacing=\"0\" cellpadding=\"1\"><tr><td></td>")
                       .arg(DateText(first.days.front()), DateText(first.days.back()))
                       .arg(first.totals.days);
    for (int set : m_sets)
        html += QStringLiteral("<td align=\"right\">&nbsp;&nbsp;<b>%1</b></td>").arg(SetLabelOf(names, set).toHtmlEscaped());
    html += QStringLiteral("</tr>");
    // Each row pairs a caption with a pointer to a TSeasonTotals member, so one loop fills every
    // row. The columns follow m_seasons, which Run produced in the order of m_sets, so they match
    // the header cells.
    const struct {
        const char* caption;
        double season::TSeasonTotals::*field;
    } rows[] = {{"Growth, mol C / m2", &season::TSeasonTotals::dW},
                {"Gross photosynthesis, mol C / m2", &season::TSeasonTotals::Pg},
                {"Transpiration, mm", &season::TSeasonTotals::EMm},
                {"Water-use efficiency, mmol C / mol H2O", &season::TSeasonTotals::wue},
                {"Mean canopy temperature by day, \u00b0C", &season::TSeasonTotals::meanTcDay},
                {"Mean canopy temperature by night, \u00b0C", &season::TSeasonTotals::meanTcNight}};
    for (const auto& r : rows) {
        html += QStringLiteral("<tr><td>%1</td>").arg(QString::fromUtf8(r.caption));
        for (const season::TSeason& s : m_seasons)
            html += QStringLiteral("<td align=\"right\">%1</td>").arg(Number(s.totals.*(r.field)));
        html += QStringLiteral("</tr>");
    }
    m_totals->setText(html + QStringLiteral("</table>"));
}

std::optional<TFigure> TSeasonPage::Figure()
{
    // Restoring here makes a table stored in the options draw the first time the page is shown.
    RestoreStored();
    if (!m_weather) {
        ShowWeather();
        return std::nullopt;
    }
    m_sets.clear();
    for (int set = 1; set <= 2; ++set)
        if (Host().Options().GetPlot(set))
            m_sets << set;
    // Cleared before the run, so a throw leaves no seasons from an earlier table or set choice.
    m_seasons.clear();
    try {
        m_seasons = Run(*m_weather, m_sets);
    } catch (...) {
        m_totals->clear();
        // The totals are emptied and the exception goes on to the caller.
        throw;
    }
    ShowTotals();
    return MakeFigure();
}

TFigure TSeasonPage::MakeFigure() const
{
    TFigure f;
    f.title = QStringLiteral("Season, ") + QFileInfo(m_path).completeBaseName();
    f.showTitle = false;
    // The date reads as the season does, across a new year too; the year
    // shows when the table spans more than one.
    f.dateGraph = true;
    f.xZeroOrigin = false;
    // Only temperatures may lie below zero, so only that plot drops the zero origin.
    f.yZeroOrigin = Plot() != TPlot::CanopyTemperature;
    f.xLegend = QStringLiteral("Date");
    const TPlot plot = Plot();
    f.yLegend = LegendOf(plot);
    const int days = m_weather ? int(m_weather->days.size()) : 0;
    f.showYear = days > 0 && m_weather->days.front().year != m_weather->days.back().year;
    // A record longer than a graph's curve is drawn as means of runs of
    // days, each at its first day.
    const int run = std::max(1, (days + kMaxPoints - 1) / kMaxPoints);
    const int points = (days + run - 1) / run;
    f.noPts = std::max(0, points - 1);

    TFigureCurves curves(f, Host().Options());
    const QList<TSeries> series = SeriesOf(plot);
    // Curves are added set by set, so set k's series j is curve k * series.size() + j + 1, which
    // the loop below uses. Only the first set's curves get true as the third argument.
    for (int k = 0; k < m_sets.size(); ++k)
        for (const TSeries& s : series)
            curves.Add(s.colour, QString::fromLatin1(s.key), k == 0, m_sets[k]);
    for (int k = 0; k < m_sets.size(); ++k) {
        const std::vector<season::TSeasonDay>& d = m_seasons[std::size_t(k)].days;
        for (int j = 0; j < series.size(); ++j) {
            TFigureCurve& c = curves.Curve(k * int(series.size()) + j + 1);
            for (int p = 0; p < points; ++p) {
                const int from = p * run;
                const int to = std::min(days, from + run);
                double sum = 0;
                for (int i = from; i < to; ++i)
                    sum += series[j].value(d[std::size_t(i)]);
                // Each point sits at its run's first day. to - from is at least 1 because from is
                // always below days.
                const season::TSeasonDay& day = d[std::size_t(from)];
                c.x[std::size_t(p)] = float(EncodeDate(day.year, day.month, day.day));
                c.y[std::size_t(p)] = float(sum / double(to - from));
            }
        }
    }
    // Passes true only when there are two series per set, that is for the canopy temperatures.
    curves.Finish(series.size() > 1);
    // Set again after Finish, so the figure leaves with its title hidden.
    f.showTitle = false;

    QStringList texts;
    // One text per season, which JoinSetTexts joins with the set names. When it returns nothing,
    // the headline is only the day count.
    for (const season::TSeason& s : m_seasons)
        texts << QStringLiteral("growth %1 mol C / m2, E %2 mm, WUE %3 mmol C / mol H2O")
                     .arg(Number(s.totals.dW), Number(s.totals.EMm), Number(s.totals.wue));
    std::array<QString, 2> names{Host().SetName(m_model, 1), Host().SetName(m_model, 2)};
    f.setNames = names;
    const QString sets = JoinSetTexts(m_sets, texts, names);
    f.headline = QStringLiteral("Season of %1 days").arg(days) + (sets.isEmpty() ? QString() : QStringLiteral("  |  ") + sets);
    return f;
}

} // namespace cx
