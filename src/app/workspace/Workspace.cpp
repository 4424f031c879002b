/*
 * Holds one model's workspace: two trees on the left select pages in two stacked widgets on the
 * right, with the parameter pages above the model pages. Four sizes (tree width, page width,
 * parameter and model heights) drive ApplyGeometry, which places every child. GrowTo and
 * MatchSizes only enlarge these sizes. Pages are registered under tree codes, and a draw callback
 * stored under the selected code runs on each selection. DrawPage catches a failing draw, clears
 * the page's graphs and reports the message. Graphs made by AddGraph are tracked, so they move
 * right when the pages widen and can be found by name.
 */
#include "workspace/Workspace.h"

#include "workspace/SeasonPage.h"

#include "workspace/OptionsAndGraph.h"
#include "graph/FigureGraph.h"
#include "controls/KVTranVal.h"
#include "ui/Platform.h"
#include "controls/SpinEditBase.h"
#include "workspace/WorkspaceHost.h"

#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <exception>

namespace cx {

namespace {

QFrame* MakeFrame(QWidget* parent)
{
    auto* f = new QFrame(parent);
    // A sunken panel. ApplyGeometry insets each stack 1 pixel inside its frame.
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

TWorkspace::TWorkspace(int model, TWorkspaceHost& host, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_host(host)
{
    // Model 1 prefixes object names with "Phys", any other model with "E". Lookups by name depend
    // on these.
    const QString p = model == 1 ? QStringLiteral("Phys") : QStringLiteral("E");

    m_paramsTree = new QTreeWidget(this);
    m_paramsTree->setObjectName(QStringLiteral("TV_%1_params").arg(p));

    m_modelPane = new QWidget(this);
    m_modelPane->setObjectName(QStringLiteral("Pan_%1_model_tree").arg(p));
    m_modelTree = new QTreeWidget(m_modelPane);
    m_modelTree->setObjectName(QStringLiteral("TV_%1_model").arg(p));

    for (QTreeWidget* t : {m_paramsTree, m_modelTree}) {
        t->setHeaderHidden(true);
        t->setColumnCount(1);
        t->setRootIsDecorated(true);
        t->setExpandsOnDoubleClick(true);
    }

    m_paramsFrame = MakeFrame(this);
    m_paramsStack = new QStackedWidget(m_paramsFrame);
    m_paramsStack->setObjectName(QStringLiteral("PC_%1_params").arg(p));

    m_modelFrame = MakeFrame(this);
    m_modelStack = new QStackedWidget(m_modelFrame);
    m_modelStack->setObjectName(QStringLiteral("PC_%1_model").arg(p));
    // Called before any page exists, so the widget has its fixed size from the start.
    ApplyGeometry();

    // Any change of the current node shows the node's page and redraws that area's graph.
    connect(m_paramsTree, &QTreeWidget::currentItemChanged, this, [this] { ParamsSelectionChanged(); });
    connect(m_modelTree, &QTreeWidget::currentItemChanged, this, [this] { ModelSelectionChanged(); });
}

TWorkspace::~TWorkspace() = default;

void TWorkspace::AdoptSetGroup(QWidget* group)
{
    // The set group shares the model tree's pane; ApplyGeometry then puts it at the pane's bottom.
    group->setParent(m_modelPane);
    m_setGroup = group;
    ApplyGeometry();
    group->show();
}

void TWorkspace::ApplyGeometry()
{
    // Trees on the left, the parameter pages over the model pages on the right.
    const int areaX = 4 + m_treeWidth + 6;
    const int modelY = 4 + m_paramsHeight + 6;
    setFixedSize(areaX + m_pageWidth + 4, modelY + m_modelHeight + 6);
    m_paramsTree->setGeometry(4, 4, m_treeWidth, m_paramsHeight);
    m_modelPane->setGeometry(4, modelY, m_treeWidth, m_modelHeight);
    // Without a set group, the model tree leaves 128 pixels free under it. With one, the group
    // spans the tree width at the pane's bottom, and the tree stops 6 pixels above it.
    int treeH = m_modelHeight - 128;
    if (m_setGroup && m_setGroup->parentWidget() == m_modelPane) {
        m_setGroup->setFixedWidth(m_treeWidth);
        const int h = m_setGroup->height();
        m_setGroup->setGeometry(0, m_modelHeight - h, m_treeWidth, h);
        treeH = m_modelHeight - h - 6;
    }
    m_modelTree->setGeometry(0, 0, m_treeWidth, treeH);
    m_paramsFrame->setGeometry(areaX, 4, m_pageWidth, m_paramsHeight);
    m_paramsStack->setGeometry(1, 1, m_pageWidth - 2, m_paramsHeight - 2);
    m_modelFrame->setGeometry(areaX, modelY, m_pageWidth, m_modelHeight);
    m_modelStack->setGeometry(1, 1, m_pageWidth - 2, m_modelHeight - 2);
}

int TWorkspace::TreeContentWidth(const QTreeWidget* tree)
{
    // The selected item is drawn bold: measure every item so.
    QFont bold = tree->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    int w = 0;
    QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree));
    for (; *it; ++it) {
        // Counts one level for the root decoration plus one per ancestor. A child of a top node in
        // a decorated tree is at depth 2 and is indented by 2 * indentation.
        int depth = tree->rootIsDecorated() ? 1 : 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        // Indentation of the level, the item's own margins on both sides
        // (the style's focus frame) and the text.
        const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
        w = std::max(w, depth * tree->indentation() + 2 * margin + fm.horizontalAdvance((*it)->text(0)));
    }
    // The frame around the items, and a little air after the longest.
    return w + 2 * tree->frameWidth() + 4;
}

void TWorkspace::FitToContent(const QList<std::function<void()>>& arrangements)
{
    // The tree width is the largest of the designed width, both trees' contents and the set
    // group's minimum width; it is assigned here, not only enlarged.
    m_treeWidth = std::max({int(TreeWidth), TreeContentWidth(m_paramsTree), TreeContentWidth(m_modelTree)});
    if (m_setGroup)
        m_treeWidth = std::max(m_treeWidth, m_setGroup->minimumSizeHint().width());

    // What each page needs beyond the designed page size: its controls
    // inside the page and clear of a graph beside them.
    int moreW = 0, moreParamsH = 0, moreModelH = 0;
    // For each direct child of a page other than a graph, the right limit is the page's right edge
    // less the edge gap. If the control starts left of a graph and overlaps it vertically, the
    // limit is instead the graph's left edge less PageGap. moreW and moreH keep the largest
    // overrun found.
    auto measure = [&moreW](QWidget* page, int height, int& moreH) {
        const int width = PageAreaWidth - 2;
        QList<QRect> graphs;
        for (auto* g : page->findChildren<TKVGraph2*>(Qt::FindDirectChildrenOnly))
            graphs << g->geometry();
        for (auto* c : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<TKVGraph2*>(c))
                continue;
            const QRect r = c->geometry();
            int right = width - PageEdgeGap;
            for (const QRect& g : graphs)
                if (r.left() < g.left() && r.top() <= g.bottom() && r.bottom() >= g.top())
                    right = std::min(right, g.left() - PageGap);
            // right() + 1 is one past the last pixel. A control at x 300 and 100 wide ends at 400;
            // with a limit of 380, moreW becomes 20.
            moreW = std::max(moreW, r.right() + 1 - right);
            moreH = std::max(moreH, r.bottom() + 1 - height);
        }
    };
    auto measureAll = [&] {
        for (int i = 0; i < m_paramsStack->count(); ++i)
            measure(m_paramsStack->widget(i), ParamsAreaHeight - 2, moreParamsH);
        for (int i = 0; i < m_modelStack->count(); ++i)
            measure(m_modelStack->widget(i), ModelAreaHeight - 2, moreModelH);
    };
    measureAll();
    // Each arrangement is applied in turn and the pages are measured again. The result therefore
    // covers the largest need among the starting layout and every arrangement.
    for (const auto& arrange : arrangements) {
        arrange();
        measureAll();
    }

    GrowTo(m_treeWidth, PageAreaWidth + moreW, ParamsAreaHeight + moreParamsH, ModelAreaHeight + moreModelH);
}

void TWorkspace::GrowTo(int treeWidth, int pageWidth, int paramsHeight, int modelHeight)
{
    // Sizes never shrink. Only the page width's increase, if any, is applied, so the graphs move
    // by exactly that amount.
    const int moreW = std::max(0, pageWidth - m_pageWidth);
    m_treeWidth = std::max(m_treeWidth, treeWidth);
    m_pageWidth += moreW;
    m_paramsHeight = std::max(m_paramsHeight, paramsHeight);
    m_modelHeight = std::max(m_modelHeight, modelHeight);
    // The graphs keep their place at the right of the wider pages.
    if (moreW > 0)
        for (TKVGraph2* g : m_graphs)
            g->move(g->pos() + QPoint(moreW, 0));
    ApplyGeometry();
}

void TWorkspace::MatchSizes(TWorkspace& a, TWorkspace& b)
{
    // Both workspaces grow to the larger value of each size, so the two end up the same size.
    for (TWorkspace* w : {&a, &b})
        w->GrowTo(std::max(a.m_treeWidth, b.m_treeWidth), std::max(a.m_pageWidth, b.m_pageWidth),
                  std::max(a.m_paramsHeight, b.m_paramsHeight), std::max(a.m_modelHeight, b.m_modelHeight));
}

void TWorkspace::FillTree(QTreeWidget* tree, const QList<TPageNode>& nodes)
{
    tree->clear();
    QMap<int, QTreeWidgetItem*> byCode;
    for (const TPageNode& n : nodes) {
        // A parent must come before its children. A zero or unseen parentCode makes a top-level
        // item, and with duplicate codes later children attach to the last item with that code.
        QTreeWidgetItem* parent = n.parentCode ? byCode.value(n.parentCode) : nullptr;
        auto* it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        it->setText(0, n.caption);
        it->setData(0, RoleCode, n.code);
        it->setData(0, RoleHelp, n.helpContext);
        byCode.insert(n.code, it);
    }
    tree->expandAll();
}

void TWorkspace::BuildTrees(const QList<TPageNode>& params, const QList<TPageNode>& model)
{
    // Blocked so that clearing and refilling do not trigger page switches and redraws on
    // half-built trees.
    const QSignalBlocker b1(m_paramsTree), b2(m_modelTree);
    FillTree(m_paramsTree, params);
    FillTree(m_modelTree, model);
}

QWidget* TWorkspace::AddPage(QStackedWidget* stack, QMap<int, QWidget*>& pageOf, const QList<int>& codes,
                             const QString& objectName, const QString& title)
{
    auto* page = new QWidget;
    page->setObjectName(objectName);
    // The page keeps its first code (0 when codes is empty). Every code maps to the page, so
    // several nodes can show the same page.
    page->setProperty("PageCode", codes.value(0));
    auto* lbl = new QLabel(title, page);
    // PageTitle finds the title by this name.
    lbl->setObjectName(objectName + QStringLiteral("_title"));
    QFont f = lbl->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    lbl->setFont(f);
    lbl->move(10, 8);
    lbl->adjustSize();
    stack->addWidget(page);
    for (int c : codes)
        pageOf.insert(c, page);
    return page;
}

QWidget* TWorkspace::AddParamsPage(const QList<int>& codes, const QString& objectName, const QString& title)
{
    return AddPage(m_paramsStack, m_paramsPageOf, codes, objectName, title);
}

QWidget* TWorkspace::AddModelPage(const QList<int>& codes, const QString& objectName, const QString& title)
{
    return AddPage(m_modelStack, m_modelPageOf, codes, objectName, title);
}

QLabel* TWorkspace::PageTitle(QWidget* page) const
{
    return page ? page->findChild<QLabel*>(page->objectName() + QStringLiteral("_title"),
                                           Qt::FindDirectChildrenOnly)
                : nullptr;
}

TKVGraph2* TWorkspace::AddGraph(QWidget* page, int x, int y, const TGraphSpec& s)
{
    auto* g = new TKVGraph2(page);
    g->setObjectName(s.name);
    g->setGeometry(x, y, s.width, s.height);
    g->SetXZeroOrigin(s.xZeroOrigin);
    g->SetYZeroOrigin(s.yZeroOrigin);
    g->SetXRangeMn(s.xRangeMn);
    g->SetYRangeMn(s.yRangeMn);
    g->SetNoPts(s.noPts);
    // Spec values below zero, and empty legends, leave the graph's own setting.
    if (s.noCurves >= 0)
        g->SetNoCurves(s.noCurves);
    if (s.showKey >= 0)
        g->SetShowKey(s.showKey != 0);
    if (s.showTitle >= 0)
        g->SetShowTitle(s.showTitle != 0);
    if (s.dateGraph >= 0)
        g->SetDateGraph(s.dateGraph != 0);
    if (s.showYear >= 0)
        g->SetShowYear(s.showYear != 0);
    if (!s.xLegend.isEmpty())
        g->SetXLegend(s.xLegend);
    if (!s.yLegend.isEmpty())
        g->SetYLegend(s.yLegend);

    // A press with any button makes the graph the target of the popup menu.
    connect(g, &TKVGraph2::MouseDown, this, [this](TKVGraph2* sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        emit GraphPressed(sender);
    });
    // So does the popup menu opened from the keyboard (menu key, Shift+F10).
    connect(g, &TKVGraph2::PopupRequested, this, [this](TKVGraph2* sender, const QPoint&) { emit GraphPressed(sender); });
    m_graphs.append(g);
    return g;
}

TKVGraph2* TWorkspace::AddGraphRight(QWidget* page, const TGraphSpec& settings, int rightGap)
{
    // The page is 2 pixels narrower than its frame. With a page width of 700, a graph 400 wide and
    // a gap of 8, the graph sits at x 290.
    return AddGraph(page, m_pageWidth - 2 - settings.width - rightGap, 8, settings);
}

TKVGraph2* TWorkspace::Graph(const QString& name) const
{
    for (TKVGraph2* g : m_graphs)
        if (g->objectName() == name)
            return g;
    return nullptr;
}

QTreeWidgetItem* TWorkspace::FindNode(QTreeWidget* tree, int code) const
{
    QTreeWidgetItemIterator it(tree);
    while (*it) {
        if ((*it)->data(0, RoleCode).toInt() == code)
            return *it;
        ++it;
    }
    return nullptr;
}

int TWorkspace::SelectedParamsCode() const
{
    QTreeWidgetItem* it = m_paramsTree->currentItem();
    return it ? it->data(0, RoleCode).toInt() : 0;
}

int TWorkspace::SelectedModelCode() const
{
    QTreeWidgetItem* it = m_modelTree->currentItem();
    return it ? it->data(0, RoleCode).toInt() : 0;
}

bool TWorkspace::SelectParamsCode(int code)
{
    QTreeWidgetItem* it = FindNode(m_paramsTree, code);
    if (!it)
        return false;
    // setCurrentItem on the node that is already current changes nothing, so the handler is called
    // directly to still show the page and redraw. An unknown code returns false with the selection
    // unchanged.
    if (m_paramsTree->currentItem() == it)
        ParamsSelectionChanged();
    else
        m_paramsTree->setCurrentItem(it);
    return true;
}

bool TWorkspace::SelectModelCode(int code)
{
    QTreeWidgetItem* it = FindNode(m_modelTree, code);
    if (!it)
        return false;
    if (m_modelTree->currentItem() == it)
        ModelSelectionChanged();
    else
        m_modelTree->setCurrentItem(it);
    return true;
}

void TWorkspace::ShowPage(QStackedWidget* stack, const QMap<int, QWidget*>& pageOf, QTreeWidget* tree)
{
    BoldSelectedNode(*tree);
    QTreeWidgetItem* it = tree->currentItem();
    const int code = it ? it->data(0, RoleCode).toInt() : 0;
    // A code with no page leaves the stack on its current page.
    if (QWidget* page = pageOf.value(code))
        stack->setCurrentWidget(page);
    // The help context falls back to 10 when nothing is selected.
    m_helpContext = it ? it->data(0, RoleHelp).toInt() : 10;
}

void TWorkspace::ParamsSelectionChanged()
{
    ShowPage(m_paramsStack, m_paramsPageOf, m_paramsTree);
    RedrawParameterGraph();
}

void TWorkspace::ModelSelectionChanged()
{
    ShowPage(m_modelStack, m_modelPageOf, m_modelTree);
    RedrawModelGraph();
}

void TWorkspace::SetModelPageDraw(int code, std::function<void()> draw)
{
    m_modelDraw.insert(code, std::move(draw));
}

void TWorkspace::SetParamsPageDraw(int code, std::function<void()> draw)
{
    m_paramsDraw.insert(code, std::move(draw));
}

void TWorkspace::DispatchModelDraw()
{
    // Cleared before the draw; if the draw fails it is cleared again, so a failed draw emits an
    // empty headline. HeadlineChanged is emitted even when no draw is registered.
    m_headline.clear();
    const int code = SelectedModelCode();
    const auto it = m_modelDraw.constFind(code);
    if (it != m_modelDraw.constEnd() && *it && !DrawPage(ModelPage(code), *it))
        m_headline.clear();
    emit HeadlineChanged(m_headline);
}

TFigureInputs TWorkspace::FigureInputs() const
{
    TFigureInputs in;
    for (int set = 1; set <= 2; ++set) {
        // The pointers refer to the host's objects for both sets; nothing is copied here.
        in.phys[set - 1] = &m_host.PcDay(set);
        in.energy[set - 1] = &m_host.CX_Energy(set);
    }
    in.options = &m_host.Options();
    for (int set = 1; set <= 2; ++set)
        in.setNames[std::size_t(set - 1)] = m_host.SetName(m_model, set);
    return in;
}

void TWorkspace::ShowFigure(TKVGraph2& g, const TFigure& f)
{
    // The host may adjust the copy before it is applied, and sees the result afterwards; then the
    // graph draws and the headline follows.
    TFigure shown = f;
    m_host.FigureShowing(g, shown);
    ApplyFigure(g, shown);
    m_host.FigureApplied(g, shown);
    g.DrawGraph(0);
    SetHeadline(shown.headline);
}

void TWorkspace::DescribeSpin(TSpinEditBase* spin, const QString& caption, const QString& unit)
{
    // A null spin edit is ignored.
    if (!spin)
        return;
    QString quantity = caption.simplified();
    QString u = unit;
    if (u.isEmpty()) {
        // "Solar radiation, J / m2.s", "Basal boundary layer conductance, mm/s":
        // a tail with a "/" is a unit; "Extinction coefficient, k" keeps its symbol.
        const int comma = quantity.lastIndexOf(QStringLiteral(", "));
        // Only the last ", " counts, and a comma at the start is ignored. A unit passed in skips
        // the split entirely.
        if (comma > 0 && quantity.indexOf(QLatin1Char('/'), comma) > comma) {
            u = quantity.mid(comma + 2);
            quantity.truncate(comma);
        }
    }
    spin->Describe(quantity, u);
}

void TWorkspace::DispatchParamsDraw()
{
    const int code = SelectedParamsCode();
    const auto it = m_paramsDraw.constFind(code);
    // Unlike the model side, no headline is set or emitted here.
    if (it != m_paramsDraw.constEnd() && *it)
        DrawPage(ParamsPage(code), *it);
}

// ------------------------------------------------------------ failed drawings

void TWorkspace::ClearGraph(TKVGraph2& g)
{
    g.SetNoCurves(0);
    g.SetShowKey(false);
    g.Clear();
}

bool TWorkspace::DrawPage(QWidget* page, const std::function<void()>& draw)
{
    // Only std::exception is caught. On failure, every graph on the page is cleared, including
    // nested ones, and the message is shown.
    try {
        draw();
        return true;
    } catch (const std::exception& e) {
        if (page)
            for (TKVGraph2* g : page->findChildren<TKVGraph2*>())
                ClearGraph(*g);
        m_host.Platform().ShowError(window(), QString::fromLocal8Bit(e.what()));
        return false;
    }
}

void TWorkspace::RedrawModelGraph()
{
    DispatchModelDraw();
}

void TWorkspace::RedrawParameterGraph()
{
    DispatchParamsDraw();
}

void TWorkspace::SwopAll(bool) {}

void TWorkspace::DrawSeason(TSeasonPage& season, TKVGraph2& g)
{
    // Every day of the season is scaled.
    g.LimitPoints = false;
    if (const std::optional<TFigure> f = season.Figure())
        ShowFigure(g, *f);
    else
        ClearGraph(g);
}
void TWorkspace::AfterNewSimulation() {}
void TWorkspace::AfterFileRead() {}
void TWorkspace::AfterCreate() {}

} // namespace cx
