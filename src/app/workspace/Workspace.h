#pragma once
// A model panel: a tree of parameter pages over a tree of model (graph)
// pages, each tree beside its page area. Every tree node carries its page
// code and help context; every page is a widget in its tree's page area,
// found by page code. The page groups of a workspace fill the pages with
// their controls and register the drawing operation of each graph page; the
// main window reaches the panel only through this class.

#include "figures/Figure.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace cx {

class TSeasonPage;

class TKVGraph2;
class TSpinEditBase;
class TWorkspaceHost;

// The suffix of a set's controls: "_1" or "_2".
inline QString SetSuffix(int set)
{
    return QStringLiteral("_%1").arg(set);
}

// One node of a tree: page code, caption, help context and the code of its
// parent node (0 for a top-level node).
struct TPageNode {
    int code = 0;
    QString caption;
    int helpContext = 10;
    int parentCode = 0;
};

// Creation settings of a graph that differ from the control's defaults.
struct TGraphSpec {
    QString name;
    int width = 390;
    int height = 340;
    bool xZeroOrigin = true;
    bool yZeroOrigin = true;
    float xRangeMn = 0.1f;
    float yRangeMn = 0.1f;
    int noPts = 50;
    int noCurves = -1;          // -1: keep the default
    int showKey = -1;           // -1: keep the default, else 0 / 1
    int showTitle = -1;
    int dateGraph = -1;
    int showYear = -1;
    QString xLegend, yLegend;   // empty: keep the default
};

class TWorkspace : public QWidget {
    Q_OBJECT
public:
    // Item data roles of the tree nodes.
    static constexpr int RoleCode = Qt::UserRole;
    static constexpr int RoleHelp = Qt::UserRole + 1;

    // Designed geometry of a panel (logical pixels). Pages are built at
    // this size; FitToContent then widens the trees and enlarges the page
    // areas where the interface font needs more room, never less.
    static constexpr int PanelWidth = 978;
    static constexpr int PanelHeight = 636;
    static constexpr int TreeWidth = 186;
    static constexpr int ParamsAreaHeight = 250;
    static constexpr int ModelAreaHeight = 370;
    static constexpr int PageAreaWidth = PanelWidth - TreeWidth - 14;
    // Free space kept between a page's controls and a graph beside them,
    // and between the controls and the page's right edge.
    static constexpr int PageGap = 6;
    static constexpr int PageEdgeGap = 4;

    TWorkspace(int model, TWorkspaceHost& host, QWidget* parent);
    ~TWorkspace() override;

    int ModelNo() const { return m_model; }
    TWorkspaceHost& Host() const { return m_host; }

    QTreeWidget* ParamsTree() const { return m_paramsTree; }
    QTreeWidget* ModelTree() const { return m_modelTree; }
    QStackedWidget* ParamsPages() const { return m_paramsStack; }
    QStackedWidget* ModelPages() const { return m_modelStack; }
    // The pane under the model tree that receives the "Select graphs to draw" group.
    QWidget* ModelTreePane() const { return m_modelPane; }
    // Places the group at the foot of the model-tree pane.
    void AdoptSetGroup(QWidget* group);

    // Widths of the trees and the page areas and heights of the two areas
    // as laid out (at least the designed ones).
    int TreePaneWidth() const { return m_treeWidth; }
    int PageWidth() const { return m_pageWidth; }
    int ParamsHeight() const { return m_paramsHeight; }
    int ModelHeight() const { return m_modelHeight; }
    // Sizes the trees to their longest item drawn bold (the selected one)
    // and the page areas to the pages' controls as the font lays them out:
    // controls beside a graph end before it, all inside their page. Graphs
    // keep their size and their place at the right of their page. Each of
    // the arrangements (controls that move between pages) is applied in
    // turn and measured as well; the caller restores its arrangement after.
    void FitToContent(const QList<std::function<void()>>& arrangements = {});
    // Never shrinks: each measure becomes at least the one given.
    void GrowTo(int treeWidth, int pageWidth, int paramsHeight, int modelHeight);
    // Gives both panels the larger of their measures, so that switching the
    // model keeps the window's layout.
    static void MatchSizes(TWorkspace& a, TWorkspace& b);
    // The width a tree needs to show every item whole, drawn bold.
    static int TreeContentWidth(const QTreeWidget* tree);

    QWidget* ParamsPage(int code) const { return m_paramsPageOf.value(code); }
    QWidget* ModelPage(int code) const { return m_modelPageOf.value(code); }
    // The title label of a page (shown until the page has its controls).
    QLabel* PageTitle(QWidget* page) const;

    int SelectedParamsCode() const;
    int SelectedModelCode() const;
    // Selects the node with this code (shows its page); false when no node has it.
    bool SelectParamsCode(int code);
    bool SelectModelCode(int code);
    QTreeWidgetItem* FindNode(QTreeWidget* tree, int code) const;
    // Help context of the most recent selection (10 for a node without one).
    int HelpContext() const { return m_helpContext; }

    // Every graph of the panel, in creation order.
    const QList<TKVGraph2*>& Graphs() const { return m_graphs; }
    TKVGraph2* Graph(const QString& name) const;

    // Drawing operations of graph pages, keyed by page code. A code without
    // an operation draws nothing.
    void SetModelPageDraw(int code, std::function<void()> draw);
    void SetParamsPageDraw(int code, std::function<void()> draw);
    bool HasModelPageDraw(int code) const { return m_modelDraw.contains(code); }

    // The headline results of the selected model page, one short line for
    // the status bar; empty on a page without them.
    QString Headline() const { return m_headline; }

    // Names a spin edit by its row: the caption is the quantity, the unit
    // the row's unit. A row without a unit of its own may carry it at the
    // end of its caption ("Solar radiation, J / m2.s"): that tail is taken
    // as the unit.
    static void DescribeSpin(TSpinEditBase* spin, const QString& caption, const QString& unit);

    // The graph of the selected model-tree page (RedrawPhotosynthesisGraph /
    // RedrawEnergyGraph).
    virtual void RedrawModelGraph();
    // The graph of the selected parameter-tree page.
    virtual void RedrawParameterGraph();

    // Shows the values of both sets (true) or moves the controls into the
    // models (false): Swop_all_phys / Swop_all_energy.
    virtual void SwopAll(bool vals2Controls);
    // The steps of a new simulation after the model objects were replaced.
    virtual void AfterNewSimulation();
    // The steps after a simulation file of this model was read.
    virtual void AfterFileRead();
    // Start-up steps once the panel's trees are set (after the create steps).
    virtual void AfterCreate();

signals:
    // A mouse button went down on one of the panel's graphs.
    void GraphPressed(cx::TKVGraph2* graph);
    // The headline of the selected model page changed (after each drawing).
    void HeadlineChanged(const QString& text);

protected:
    void BuildTrees(const QList<TPageNode>& params, const QList<TPageNode>& model);
    // A page in a tree's page area, shown for every code in codes.
    QWidget* AddParamsPage(const QList<int>& codes, const QString& objectName, const QString& title);
    QWidget* AddModelPage(const QList<int>& codes, const QString& objectName, const QString& title);
    // A graph on a page at (x, y) with its creation settings.
    TKVGraph2* AddGraph(QWidget* page, int x, int y, const TGraphSpec& settings);
    // Graph at the right edge of a page, below its title.
    TKVGraph2* AddGraphRight(QWidget* page, const TGraphSpec& settings, int rightGap = 8);

    void ParamsSelectionChanged();
    void ModelSelectionChanged();
    // Clears the headline, runs the selected model page's drawing (which may
    // set one) and tells of the headline.
    void DispatchModelDraw();
    // The live model objects of both sets and the options, for ComputeFigure.
    TFigureInputs FigureInputs() const;
    // Draws a computed figure on a graph of the page and takes its headline.
    void ShowFigure(TKVGraph2& g, const TFigure& f);
    // Set by a drawing: the page's headline results.
    void SetHeadline(const QString& text) { m_headline = text; }
    void DispatchParamsDraw();

    // Failed drawings. A drawing that raises (a model fault, a parameter
    // the model cannot use) leaves no curve that is not the current result:
    // the graphs of its page are cleared, the error is shown and the trees
    // keep their current and bold nodes. True when the drawing succeeded.
    bool DrawPage(QWidget* page, const std::function<void()>& draw);
    // A graph without curves or data, showing its background and frame only.
    static void ClearGraph(TKVGraph2& g);
    // The season page's figure on its graph (every day scaled), or the
    // graph cleared while no weather file is chosen.
    void DrawSeason(TSeasonPage& season, TKVGraph2& g);

private:
    QWidget* AddPage(QStackedWidget* stack, QMap<int, QWidget*>& pageOf, const QList<int>& codes,
                     const QString& objectName, const QString& title);
    void FillTree(QTreeWidget* tree, const QList<TPageNode>& nodes);
    void ShowPage(QStackedWidget* stack, const QMap<int, QWidget*>& pageOf, QTreeWidget* tree);
    void ApplyGeometry();

    int m_treeWidth = TreeWidth;
    int m_pageWidth = PageAreaWidth;
    int m_paramsHeight = ParamsAreaHeight;
    int m_modelHeight = ModelAreaHeight;
    QFrame* m_paramsFrame = nullptr;
    QFrame* m_modelFrame = nullptr;
    QWidget* m_setGroup = nullptr;

    int m_model;
    TWorkspaceHost& m_host;
    QTreeWidget* m_paramsTree = nullptr;
    QTreeWidget* m_modelTree = nullptr;
    QStackedWidget* m_paramsStack = nullptr;
    QStackedWidget* m_modelStack = nullptr;
    QWidget* m_modelPane = nullptr;
    QMap<int, QWidget*> m_paramsPageOf, m_modelPageOf;
    QMap<int, std::function<void()>> m_modelDraw, m_paramsDraw;
    QList<TKVGraph2*> m_graphs;
    int m_helpContext = 10;
    QString m_headline;
};

} // namespace cx
