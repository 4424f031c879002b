// Main window: curves kept for comparison and every page's graph to a folder.
//
// "Keep for comparison..." freezes the curves a graph page shows as a named
// overlay of the simulation's companion: plain points in the page's units,
// drawn with the page's own curves whatever the sets become. Keeping,
// renaming and removing are steps of the Edit menu's history, like a change
// of the sets, and an unsaved overlay marks the simulation changed.
//
// "Save all graphs..." writes every page of the current model into a folder
// in one figure style, each page at the options the window shows for it,
// through the command line's own writer: the state the
// window holds is written as a simulation and its companion to a scratch
// folder, and the pages are drawn from there exactly as the command line
// draws them from a saved file.
#include "shell/UChlorvex.h"

#include "cli/FigureCommands.h"
#include "shell/AnalysisMenu.h"
#include "document/Overlays.h"
#include "energy/EnergyWorkspace.h"
#include "graph/FigureGraph.h"
#include "graph/FigureStyle.h"
#include "graph/KeptCurves.h"
#include "graph/widget/GraphWindow.h"
#include "graph/widget/KVGraph2.h"
#include "measure/FigureOverlays.h"
#include "phys/PhysWorkspace.h"
#include "settings/CXoptions.h"
#include "settings/CXversion.h"
#include "ui/Platform.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <sstream>

namespace cx {

namespace {

QList<TKeptOverlay> KeptOverlays(const std::vector<TOverlay>& overlays, const std::array<QString, 2>& setNames)
{
    QList<TKeptOverlay> kept;
    for (const TOverlay& o : overlays) {
        TKeptOverlay k;
        k.name = o.name;
        // The graph's points are 32-bit, as the page's own curves.
        for (std::size_t i = 0; i < o.curves.size(); ++i) {
            const TKeptCurvePoints& c = o.curves[i];
            k.curves.push_back({std::vector<float>(c.x.begin(), c.x.end()), std::vector<float>(c.y.begin(), c.y.end()),
                                KeptCurveHeading(o, i, setNames)});
        }
        kept << k;
    }
    return kept;
}

} // namespace

int TFrmChlorvex::GraphModel(const TKVGraph2& g) const
{
    return m_energy && m_energy->Graphs().contains(const_cast<TKVGraph2*>(&g)) ? 2 : 1;
}

TPageState TFrmChlorvex::GraphPageState(const TKVGraph2& g) const
{
    const QString page = m_graphPage.value(&g);
    if (page.isEmpty())
        return {};
    return GraphModel(g) == 2 ? m_energy->PageState(page) : m_phys->PageState(page);
}

void TFrmChlorvex::FigureApplied(TKVGraph2& g, const TFigure& f)
{
    const TPageState state = GraphPageState(g);
    if (state.page.isEmpty())
        return;
    const std::vector<TOverlay> overlays = OverlaysForState(m_doc.Companion(GraphModel(g)), state);
    if (!overlays.empty())
        AddKeptCurves(g, KeptOverlays(overlays, f.setNames));
    // The uncertainty bands put on the page, after the kept curves.
    if (m_analysis)
        m_analysis->AddBands(g, state, GraphModel(g), f);
}

QStringList TFrmChlorvex::KeptCurveNames(const TKVGraph2* g) const
{
    QStringList names;
    if (!g)
        return names;
    const TPageState state = GraphPageState(*g);
    if (state.page.isEmpty())
        return names;
    for (const TOverlay* o : PageOverlays(m_doc.Companion(GraphModel(*g)), state.page))
        names << o->name;
    return names;
}

bool TFrmChlorvex::ChangeKeptCurves(int model, const TOverlayChange& change, const QString& text)
{
    // Tried on a copy first: a change the page cannot take is said, and
    // makes no step.
    TCompanion trial = m_doc.Companion(model);
    QString why;
    if (!ChangeOverlays(trial, change, &why)) {
        m_platform.ShowInformation(this, why + QLatin1Char('.'));
        return false;
    }
    PushSetsChange(model, text, [this, model, change] { ChangeOverlays(m_doc.Companion(model), change); });
    UpdateUndoActions();
    return true;
}

void TFrmChlorvex::KeepCurves(TKVGraph2* g)
{
    if (!g)
        return;
    const auto figure = m_graphFigure.constFind(g);
    const TPageState state = GraphPageState(*g);
    if (figure == m_graphFigure.constEnd() || state.page.isEmpty()) {
        m_platform.ShowInformation(this, QStringLiteral("This graph has no curves to keep."));
        return;
    }
    const int model = GraphModel(*g);
    const int count = int(PageOverlays(m_doc.Companion(model), state.page).size());
    if (count >= kMaxOverlaysPerPage) {
        m_platform.ShowInformation(
            this, QStringLiteral("A page keeps at most %1 sets of curves; remove one first.").arg(kMaxOverlaysPerPage));
        return;
    }
    const std::optional<QString> name =
        m_platform.AskText(this, QStringLiteral("Keep for comparison"),
                           QStringLiteral("Name of the curves kept (shown in the key):"),
                           QStringLiteral("Kept %1").arg(count + 1));
    if (!name)
        return;
    TOverlayChange c;
    c.kind = TOverlayChange::Kind::Insert;
    c.page = state.page;
    c.index = count;
    c.overlay = OverlayOfFigure(*figure, state, name->trimmed());
    ChangeKeptCurves(model, c, QStringLiteral("Keep curves \"%1\"").arg(name->trimmed()));
}

void TFrmChlorvex::RenameKeptCurves(TKVGraph2* g, int index)
{
    const QStringList names = KeptCurveNames(g);
    if (index < 0 || index >= names.size())
        return;
    const std::optional<QString> name = m_platform.AskText(this, QStringLiteral("Rename kept curves"),
                                                           QStringLiteral("Name of the curves kept:"), names[index]);
    if (!name || name->trimmed() == names[index])
        return;
    TOverlayChange c;
    c.kind = TOverlayChange::Kind::Rename;
    c.page = GraphPageState(*g).page;
    c.index = index;
    c.name = name->trimmed();
    ChangeKeptCurves(GraphModel(*g), c,
                     QStringLiteral("Rename kept curves \"%1\" \u2192 \"%2\"").arg(names[index], c.name));
}

void TFrmChlorvex::RemoveKeptCurves(TKVGraph2* g, int index)
{
    const QStringList names = KeptCurveNames(g);
    if (index < 0 || index >= names.size())
        return;
    TOverlayChange c;
    c.kind = TOverlayChange::Kind::Remove;
    c.page = GraphPageState(*g).page;
    c.index = index;
    ChangeKeptCurves(GraphModel(*g), c, QStringLiteral("Remove kept curves \"%1\"").arg(names[index]));
}

void TFrmChlorvex::AddKeptCurveCommands(QMenu* menu, bool popup)
{
    // The popup menu acts on the graph it was opened on; the Edit menu on
    // the graph of the page in front.
    AddKeptCurveCommands(menu, popup ? QStringLiteral("mnu_graph_") : QStringLiteral("mnu_edit_"),
                         [this, popup]() -> TKVGraph2* {
                             if (!popup)
                                 m_currentActiveGraph = CurrentGraph();
                             return m_currentActiveGraph;
                         },
                         true);
}

void TFrmChlorvex::AddKeptCurveCommands(QMenu* menu, const QString& prefix, const std::function<TKVGraph2*()>& target,
                                        bool keepItem)
{
    if (keepItem) {
        QAction* keep = menu->addAction(QStringLiteral("Keep for comparison..."));
        keep->setObjectName(prefix + QStringLiteral("keep"));
        connect(keep, &QAction::triggered, this, [this, target] { KeepCurves(target()); });
    }
    // One item per kept set of curves of the page, listed as the menu opens.
    auto submenu = [&](const QString& text, const QString& name, bool rename) {
        QMenu* sub = menu->addMenu(text);
        sub->setObjectName(prefix + name);
        connect(sub, &QMenu::aboutToShow, this, [this, sub, target, rename, name, prefix] {
            sub->clear();
            TKVGraph2* g = target();
            const QStringList names = KeptCurveNames(g);
            for (int i = 0; i < names.size(); ++i) {
                QAction* a = sub->addAction(rename ? names[i] + QStringLiteral("...") : names[i]);
                a->setObjectName(prefix + name + QString::number(i));
                connect(a, &QAction::triggered, this, [this, g, i, rename] {
                    if (rename)
                        RenameKeptCurves(g, i);
                    else
                        RemoveKeptCurves(g, i);
                });
            }
        });
        return sub;
    };
    QMenu* rename = submenu(QStringLiteral("Rename kept curves"), QStringLiteral("rename_kept"), true);
    QMenu* remove = submenu(QStringLiteral("Remove kept curves"), QStringLiteral("remove_kept"), false);
    connect(menu, &QMenu::aboutToShow, this, [this, target, rename, remove] {
        const bool any = !KeptCurveNames(target()).isEmpty();
        rename->setEnabled(any);
        remove->setEnabled(any);
    });
}

void TFrmChlorvex::AddKeptCurveButton(TGraphWindow* w)
{
    // The window shows a copy of a page's graph: what is kept is the page's.
    connect(w->AddButton(QStringLiteral("Keep for comparison..."), QStringLiteral("btn_window_keep")),
            &QPushButton::clicked, this, [this, w] {
                if (TKVGraph2* source = w->Source())
                    KeepCurves(source);
            });
    // Renaming and removing from a menu on a button of its own.
    QPushButton* kept = w->AddButton(QStringLiteral("Kept curves"), QStringLiteral("btn_window_kept"));
    auto* menu = new QMenu(kept);
    menu->setObjectName(QStringLiteral("mnu_window_kept"));
    kept->setMenu(menu);
    AddKeptCurveCommands(menu, QStringLiteral("mnu_window_"), [w]() -> TKVGraph2* { return w->Source(); }, false);
}

// ---------------------------------------------------------------- every page

void TFrmChlorvex::SaveAllGraphs()
{
    const int model = CurrentModel();
    QString start = GetDocumentsFolder();
    if (!IsUntitled(model))
        start = QFileInfo(FileName(model)).absolutePath();
    const QString folder = m_platform.ChooseFolder(this, QStringLiteral("Save all graphs to folder"), start);
    if (folder.isEmpty())
        return;
    QStringList styles;
    for (const TFigureStyle& s : FigureStylePresets())
        styles << s.name;
    const QString userStyles = Options().GetGrFigureStyles();
    for (const TFigureStyle& s : UserFigureStyles(userStyles))
        styles << s.name;
    const std::optional<int> style =
        m_platform.ChooseItem(this, QStringLiteral("Save all graphs"), QStringLiteral("Figure style:"), styles);
    if (!style)
        return;
    const QStringList formats{QStringLiteral("PNG picture"), QStringLiteral("SVG picture"),
                              QStringLiteral("PDF document")};
    const std::optional<int> format =
        m_platform.ChooseItem(this, QStringLiteral("Save all graphs"), QStringLiteral("Pictures as:"), formats);
    if (!format)
        return;

    // The sets as the window holds them, written as a save would, with the
    // companion (names, measurements, kept curves) beside them.
    CommitEdit(model);
    QTemporaryDir scratch;
    const QString simulation =
        scratch.filePath(IsUntitled(model) ? QStringLiteral("Untitled") + (model == 1 ? QStringLiteral(".cxp")
                                                                                         : QStringLiteral(".cxe"))
                                           : QFileInfo(FileName(model)).fileName());
    QFile out(simulation);
    QString why;
    const QByteArray bytes = Snapshot(model).bytes;
    if (!scratch.isValid() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        ShowError(QStringLiteral("Error saving graphs: the simulation could not be prepared in ") + scratch.path());
        return;
    }
    out.close();
    if (!m_doc.Companion(model).Empty() && !WriteCompanion(CompanionPath(simulation), m_doc.Companion(model), &why)) {
        ShowError(QStringLiteral("Error saving graphs: ") + why);
        return;
    }

    cli::FigureRequest r;
    r.file = simulation.toStdString();
    r.all = true;
    r.output = folder.toStdString();
    r.pictureFormat = *format == 1 ? "svg" : *format == 2 ? "pdf" : "png";
    r.style = styles[*style].toStdString();
    r.userStyles = userStyles.toStdString();
    // Each page as the window shows it: its options and the sets plotted.
    for (const TFigurePage& p : FigurePages()) {
        if (p.info.model != model)
            continue;
        const TPageState state = model == 2 ? m_energy->PageState(p.info.id) : m_phys->PageState(p.info.id);
        std::vector<std::string> pairs;
        QStringList sets;
        for (int s : state.sets)
            sets << QString::number(s);
        if (!sets.isEmpty())
            pairs.push_back((QStringLiteral("sets=") + sets.join(QLatin1Char(','))).toStdString());
        for (auto it = state.values.cbegin(); it != state.values.cend(); ++it)
            pairs.push_back((it.key() + QLatin1Char('=') + it.value()).toStdString());
        r.pageOptions[p.info.id.toStdString()] = pairs;
    }
    std::ostringstream said, errors;
    const int code = cli::PlotFigure(r, said, errors);
    const QString problems = QString::fromStdString(errors.str()).trimmed();
    if (code != 0 || !problems.isEmpty())
        m_platform.ShowWarning(this, QStringLiteral("Not every graph could be saved to ") + folder, problems);
    else
        m_platform.ShowInformation(this, QString::fromStdString(said.str()).trimmed() + QLatin1Char('.'));
}

} // namespace cx
