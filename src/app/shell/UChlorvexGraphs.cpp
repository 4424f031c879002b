// Main window: the conventions every graph page follows (redraw dispatch,
// graph options, the sets drawn, the popup menu and its copies).
#include "shell/UChlorvex.h"

#include "shell/AnalysisMenu.h"

#include "energy/EnergyWorkspace.h"
#include "graph/FigureOutput.h"
#include "workspace/OptionsAndGraph.h"
#include "phys/PhysWorkspace.h"
#include "graph/widget/GraphWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

#include <cmath>

namespace cx {

QList<TKVGraph2*> TFrmChlorvex::AllGraphs() const
{
    return m_phys->Graphs() + m_energy->Graphs();
}

void TFrmChlorvex::RedrawPhotosynthesisGraph()
{
    m_phys->RedrawModelGraph();
}

void TFrmChlorvex::RedrawEnergyGraph()
{
    // The energy workspace returns at once while the guard is down.
    m_energy->RedrawModelGraph();
}

void TFrmChlorvex::RedrawParameterGraph(int model)
{
    Workspace(model)->RedrawParameterGraph();
}

void TFrmChlorvex::RedrawModelAfterNewSets(int model)
{
    if (model == 1) {
        RedrawPhotosynthesisGraph();
        // Of the photosynthesis parameter pages only the instantaneous
        // canopy page draws from the sets.
        if (m_phys->SelectedParamsCode() == TPhysWorkspace::P_PcInst)
            RedrawParameterGraph(1);
    } else {
        RedrawEnergyGraph();
        RedrawParameterGraph(2);
    }
}

void TFrmChlorvex::ApplyGraphOptions()
{
    const TCXoptions& o = *CXoptions;
    for (TKVGraph2* g : AllGraphs())
        ::cx::ApplyGraphOptions(*g, o, 1);
}

void TFrmChlorvex::RedrawCurrentPages()
{
    if (CurrentModel() == 1) {
        RedrawPhotosynthesisGraph();
        RedrawParameterGraph(1);
    } else {
        RedrawEnergyGraph();
        RedrawParameterGraph(2);
    }
}

void TFrmChlorvex::GraphOptionsChanged()
{
    ApplyGraphOptions();
    RedrawCurrentPages();
}

TKVGraph2* TFrmChlorvex::CurrentGraph() const
{
    if (auto* focused = qobject_cast<TKVGraph2*>(QApplication::focusWidget()); focused && AllGraphs().contains(focused))
        return focused;
    if (m_currentActiveGraph && m_currentActiveGraph->isVisible())
        return m_currentActiveGraph;
    // The model page's graph first; a heading page of the model tree has
    // none, and then the parameter page's graph serves.
    const TWorkspace* w = Workspace(CurrentModel());
    for (const QStackedWidget* stack : {w->ModelPages(), w->ParamsPages()})
        if (QWidget* page = stack->currentWidget())
            for (TKVGraph2* g : page->findChildren<TKVGraph2*>())
                if (g->isVisible())
                    return g;
    return nullptr;
}

void TFrmChlorvex::CopyGraphPicture()
{
    if (!m_currentActiveGraph)
        return;
    const TCXoptions& o = *CXoptions;
    // A hidden copy drawn with the clipboard's fonts, size and line width;
    // the graph on the screen is not touched.
    TKVGraph2 copy(this);
    copy.setAttribute(Qt::WA_DontShowOnScreen);
    copy.hide();
    copy.Copy(*m_currentActiveGraph);
    ::cx::ApplyGraphOptions(copy, o, 2);
    copy.resize(GraphTargetSize(o, m_currentActiveGraph->size(), 2));
    copy.DrawGraph(1);
}

void TFrmChlorvex::CopyGraphData()
{
    if (!m_currentActiveGraph)
        return;
    // A graph without curves (cleared after a failed drawing, or with no set
    // ticked) has no results to give: the clipboard is emptied, so nothing
    // older is pasted as if it were this graph's data.
    if (m_currentActiveGraph->NoCurves <= 0) {
        QGuiApplication::clipboard()->clear();
        return;
    }
    // The uncertainty band's columns named for what they are.
    if (m_analysis)
        QGuiApplication::clipboard()->setText(
            m_analysis->NameBandColumns(*m_currentActiveGraph, m_currentActiveGraph->DataText()));
    else
        m_currentActiveGraph->CopyDataToClipboard();
}

// ---------------------------------------------------------------- set boxes

void TFrmChlorvex::ShowPlotLabels()
{
    const bool both = ChB_Set_1->isChecked() && ChB_Set_2->isChecked();
    Lbl_Plot1->setText(QStringLiteral("Line"));
    Lbl_Plot2->setText(QStringLiteral("Dashed"));
    Lbl_Plot1->setVisible(both);
    Lbl_Plot2->setVisible(both);
}

void TFrmChlorvex::SetPlotted(int set, bool on)
{
    // As the user ticks the box: the options, the labels and the graphs follow.
    QCheckBox* box = set == 2 ? ChB_Set_2 : ChB_Set_1;
    if (box->isChecked() != on)
        box->click();
}

void TFrmChlorvex::SetBoxClick()
{
    if (!m_formSet)
        return;
    CXoptions->Plot[1] = ChB_Set_1->isChecked();
    CXoptions->Plot[2] = ChB_Set_2->isChecked();
    ShowPlotLabels();
    RedrawCurrentPages();
}

void TFrmChlorvex::BuildGraphWindowCommands()
{
    QAction* open = m_graphMenu->addAction(QStringLiteral("Open in window"));
    open->setObjectName(QStringLiteral("mnu_graph_window"));
    connect(open, &QAction::triggered, this, [this] {
        TKVGraph2* g = CurrentActiveGraph();
        if (!g || !g->isVisible())
            g = CurrentGraph();
        if (g)
            OpenGraphWindow(g);
    });
    for (TKVGraph2* g : AllGraphs())
        connect(g, &TKVGraph2::DblClick, this, [this](TKVGraph2* sender) { OpenGraphWindow(sender); });
}

TGraphWindow* TFrmChlorvex::OpenGraphWindow(TKVGraph2* g)
{
    auto* w = new TGraphWindow(g, this);
    // What the window shows (its size, its zoom) to a file or the printer.
    auto add = [this, w](const QString& text, const char* name, void (TFrmChlorvex::*command)(TKVGraph2&)) {
        connect(w->AddButton(text, QString::fromLatin1(name)), &QPushButton::clicked, this,
                [this, w, command] { (this->*command)(*w->Graph()); });
    };
    add(QStringLiteral("Save graph as..."), "btn_window_save_graph", &TFrmChlorvex::SaveGraphAs);
    add(QStringLiteral("Save data as..."), "btn_window_save_data", &TFrmChlorvex::SaveGraphDataAs);
    add(QStringLiteral("Print..."), "btn_window_print", &TFrmChlorvex::PrintGraph);
    AddKeptCurveButton(w);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

} // namespace cx
