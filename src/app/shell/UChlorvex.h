#pragma once
// The main window: menu bar, tool bar and one of the two model panels. It
// owns what lives for the whole run: the options, the simulation document
// (the four model objects, two parameter sets of each model, with the file
// names, changed flags and outcome of the last save), the event guard and
// the graph that the popup menu acts on. The window drives the document's
// file operations and does the talking: questions, messages, caption, the
// recent files. The panels themselves are TPhysWorkspace and
// TEnergyWorkspace; the window reaches them through TWorkspace.

#include "document/SimulationDocument.h"
#include "model/CXmodelKind.h"
#include "workspace/WorkspaceHost.h"
#include "graph/FigureStyle.h"
#include "graph/GraphData.h"
#include "document/EditHistory.h"
#include "document/Overlays.h"
#include "figures/Figure.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <QHash>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolBar;

namespace cx {

class IPlatform;
class TCXstore;
class TCXoptions;
class TPcDay;
class TCX_Energy;
class TKVGraph2;
class TGraphWindow;
class TWorkspace;
class TPhysWorkspace;
class TEnergyWorkspace;
class TFrmSplash;
class TMeasurements;
class TAnalysisMenu;

class TFrmChlorvex : public QMainWindow, public TWorkspaceHost {
    Q_OBJECT
public:
    static constexpr int DesignedClientWidth = 978;
    static constexpr int SplashMinimumMs = 3000;

    // Runs the create steps. optionsStorePath: the options store's file
    // (empty: the current user's). skipSplashWait: tests only; the user
    // always sees the splash for its full time.
    explicit TFrmChlorvex(IPlatform& platform, const QString& optionsStorePath = {},
                          bool skipSplashWait = false, QWidget* parent = nullptr);
    ~TFrmChlorvex() override;

    // Program entry after creation: show (loading each command-line file
    // that exists, in order), splash, after-show.
    void Start(const QStringList& commandLineFiles = {});
    // Whether Start shows the splash window (the default) or starts without it.
    void SetShowSplash(bool show) { m_showSplash = show; }

    // --- TWorkspaceHost: the document's model objects
    TPcDay& PcDay(int set) override { return m_doc.PcDay(set); }
    TCX_Energy& CX_Energy(int set) override { return m_doc.CX_Energy(set); }
    TCXoptions& Options() override { return *CXoptions; }
    IPlatform& Platform() override { return m_platform; }
    bool FormSet() const override { return m_formSet; }
    bool& FormSetFlag() override { return m_formSet; }
    void SetChanged(bool value) override;
    void FigureShowing(TKVGraph2& g, TFigure& f) override;
    void FigureApplied(TKVGraph2& g, const TFigure& f) override;
    QString SetName(int model, int set) const override;
    void SetPlotted(int set, bool on) override;

    // --- Undo and redo of the parameter sets (UChlorvexUndo.cpp). Each
    // model has its own history; the Edit menu acts on the current model's.
    // The history is the document's.
    const TEditHistory& History(int model) const;
    // A change that change() makes to the model objects or the set names of
    // a model, as one step with this text: the controls then show the sets,
    // the graphs are redrawn and the step can be undone.
    void PushSetsChange(int model, const QString& text, const std::function<void()>& change);
    // What the controls of the model's panel show, as a step when it
    // differs from the state after the last one; trigger (the control that
    // was edited) gives the step its text unless text is given.
    void CommitEdit(int model, QObject* trigger = nullptr, const QString& text = {});
    // The model's state as a save would write it, with the set names and
    // the energy units shown.
    TSetsSnapshot Snapshot(int model);
    void UndoEdit();
    void RedoEdit();
    // --- Curves kept for comparison (KeptCurveCommands.cpp): the page's
    // shown curves kept under a name, drawn with the page's own; each change
    // is one step of the model's history.
    void KeepCurves(TKVGraph2* g);
    void RenameKeptCurves(TKVGraph2* g, int index);
    void RemoveKeptCurves(TKVGraph2* g, int index);
    // The names of the kept curves of g's page, in the order they were kept.
    QStringList KeptCurveNames(const TKVGraph2* g) const;
    // "Save all graphs...": every page of the current model into a folder.
    void SaveAllGraphs();
    // --- Named sets: the dialog, and the names it gives (empty: "Set N").
    void NameSets();
    void ApplySetNames(int model, const std::array<QString, 2>& names);
    // "Set 1"/"Set 2" or the set's name.
    QString SetLabel(int model, int set) const;
    // --- Show differences: the controls whose two sets differ, in bold.
    void SetShowDifferences(bool on);
    bool ShowDifferences() const { return m_showDifferences; }

    // --- Simulation state (the document's)
    TSimulationDocument& Document() override { return m_doc; }
    const TSimulationDocument& Document() const { return m_doc; }
    int CurrentModel() const;
    QString FileName(int model) const { return m_doc.FileName(model); }
    bool Dirty(int model) const { return m_doc.Dirty(model); }
    bool GoodSave() const { return m_doc.GoodSave(); }
    // "Untitled", or a name whose last component is the model's default file name.
    bool IsUntitled(int model) const { return m_doc.IsUntitled(model); }
    void NewPhysSimulation() { NewSimulation(1); }
    void NewEnergySimulation() { NewSimulation(2); }
    void UpdateCaption();

    // --- Model switch (Btn_PhysClick, Btn_EnergyClick)
    void SwitchModel(int model);

    // --- File commands
    void New();
    void Open();
    void Reopen(int index);
    void Save();
    void SaveAs();
    void LoadSimFile(const QString& path);
    void WriteSimFile(bool saveAs, bool asDefault);
    void UpdateReopenMenu();
    void SaveAsDefault();
    void RestoreSystemDefaults();
    void LoadUserDefaults(int model);
    // Options store: read at start-up, written at exit and after a save-dialog choice.
    void WriteRegStuff();

    // --- Graph conventions
    void RedrawPhotosynthesisGraph();
    void RedrawEnergyGraph();
    void RedrawParameterGraph(int model);
    // A model's graphs after its sets were replaced (a file read, an undo):
    // the model page's graph and the parameter page's where it has one.
    void RedrawModelAfterNewSets(int model);
    void ApplyGraphOptions();
    // The shown model's current model page and parameter page.
    void RedrawCurrentPages();
    // After the graph options dialog was confirmed: apply and redraw the current pages.
    void GraphOptionsChanged();
    TKVGraph2* CurrentActiveGraph() const { return m_currentActiveGraph; }
    void SetCurrentActiveGraph(TKVGraph2* g) { m_currentActiveGraph = g; }
    // The graph that the Edit menu copies: the graph with the keyboard focus,
    // else the graph last pressed while it is still shown, else the graph of
    // the model page in front (or of the parameter page when the model page
    // is a heading without one); null when no graph is shown.
    TKVGraph2* CurrentGraph() const;
    void CopyGraphPicture();
    void CopyGraphData();
    QMenu* GraphPopupMenu() const { return m_graphMenu; }
    // "Open in window" on the graph popup menu and a double-click on any
    // graph: the graph in a resizable window that follows its page.
    void BuildGraphWindowCommands();
    TGraphWindow* OpenGraphWindow(TKVGraph2* g);
    // "Save graph as..." (SVG, PDF or PNG) and "Save data as..." (CSV) of a
    // graph, drawn as its clipboard copy (GraphFiles.cpp).
    void SaveGraphAs(TKVGraph2& g);
    void SaveGraphDataAs(TKVGraph2& g);
    // "Print...": the graph on one page, landscape unless changed, scaled to
    // the page's printable area.
    void PrintGraph(TKVGraph2& g);
    // The file a print to a file writes unless the user names another: the
    // graph's page identifier and the simulation's name, ".pdf", in the
    // documents folder.
    QString PrintFileName(const TKVGraph2& g) const;
    // The page's graph a graph shows: itself, or the source of the graph
    // window it is in (null for another graph).
    const TKVGraph2* PageGraphOf(const TKVGraph2& g) const;
    // The graph's data as the files draw it: the clipboard options applied.
    TGraphData GraphForFiles(const TKVGraph2& g) const;
    // The logical size of the graph's files: its size on the page scaled by
    // the clipboard's size factors.
    QSize GraphFileSize(const TKVGraph2& g) const;
    // Every graph of both panels.
    QList<TKVGraph2*> AllGraphs() const;

    // --- Graph options, help, documentation and about (UChlorvexDialogs.cpp)
    void GraphOptions();        // "&Graphs...": on OK, set 1 goes to every graph
    void HelpContents();        // "&Chlorvex help": the help at its contents
    void HelpOnCurrentPage();   // F1: the help topic of the page being looked at
    int HelpContext() const;    // that topic's help context number
    void Documentation();       // "&Documentation": opens Chlorvex.pdf, asking where it is when needed
    // Where "Documentation" looks for the manual installed with the program
    // before it asks the user (tests point it elsewhere).
    void SetManualFolders(const QStringList& folders)
    {
        m_manualFolders = folders;
        m_manualFoldersSet = true;
    }
    void About();               // "&About Chlorvex..."
    void Units();               // "&Units...": on OK, the energy panel's unit controls follow (UChlorvexUnits.cpp)

    // --- Parts
    // The Measurements menu and the measured points on the pages (Measurements.cpp).
    TMeasurements* Measurements() const { return m_measure; }
    // The Analysis menu and the uncertainty bands on the pages (AnalysisMenu.cpp).
    TAnalysisMenu* Analysis() const { return m_analysis; }
    TPhysWorkspace* PhysWorkspace() const { return m_phys; }
    TEnergyWorkspace* EnergyWorkspace() const { return m_energy; }
    TWorkspace* Workspace(int model) const;
    TFrmSplash* SplashForm() const { return m_splash; }
    QString OptionsStorePath() const;
    // The window size that shows the whole panel without scrolling.
    QSize DesignedSize();
    // Where a window whose frame has the given size goes when its stored
    // top-left corner is (left, top): as close to it as the available area
    // of the screen (avail) allows, wholly inside it when it fits.
    static QPoint PlaceOnScreen(qint64 left, qint64 top, const QSize& frame, const QRect& avail);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ColourModelButtons();
    // The status bar: a note for a few seconds when leaving a spin edit
    // changed what was typed, else the headline results of the current
    // model's page.
    void BuildStatusBar();
    void ShowHeadline();
    QLabel* m_headline = nullptr;

    void BuildMenus();
    // UChlorvexUndo.cpp
    void BuildEditHistory(QMenu* edit);
    void ConnectEditTriggers();
    // Shows a state the document put back (undo, redo): units, controls, graphs.
    void ShowRestored(const TSetsSnapshot& s);
    // Commits a value typed in the box that has the focus (as leaving it would).
    void CommitTyping();
    // The energy panel's controls into its sets: its edits still go
    // through its pages' transfers.
    void TakeEnergyControls();
    // The energy model's display units, as a state records them.
    std::vector<bool> EnergyUnits() const;
    // A new or read simulation: the model's history starts again from here.
    void ResetUndo(int model);
    // The model's state was saved (or is the new, unchanged simulation).
    void MarkSaved(int model);
    void UpdateUndoActions();
    void UpdateSetLabels();
    void UpdateDifferences();
    QHash<QString, QString> ShownTexts(int model) const;
    QString DescribeEdit(int model, QObject* trigger, QString* prefix, QString* oldValue, QString* newValue,
                         QString* suffix) const;
    // The history is ready (after the window was built).
    bool m_historyReady = false;
    bool m_committingTyping = false;
    TPerModel<QHash<QString, QString>> m_shown;
    bool m_restoring = false;
    bool m_keepUndo = false;
    bool m_showDifferences = false;
    bool m_stepping = false;
    QString m_pendingText;
    QObject* m_pressControl = nullptr;
    int m_pressSerial = 0;
    QAction* mnu_undo = nullptr;
    QAction* mnu_redo = nullptr;
    QAction* mnu_show_differences = nullptr;
    // The file commands of a graph on the popup menu (popup: the graph it
    // was opened on) or the File menu (the current graph).
    void AddGraphFileCommands(QMenu* menu, bool popup);
    // Writes a graph's file whole or not at all; a failure is reported.
    bool WriteGraphFile(const QString& path, const QByteArray& bytes);
    int m_pngDpi = 300;
    // The figure style a vector picture was last saved in, offered first
    // the next time; nothing is "Screen".
    QString m_figureStyle;
    std::optional<TFigureStyle> ChooseFigureStyle(const QString& title);
    // The model (1, 2) of a graph and the option state of the page it shows.
    int GraphModel(const TKVGraph2& g) const;
    TPageState GraphPageState(const TKVGraph2& g) const;
    // The figure each graph shows, as computed (the curves a keep takes).
    QHash<const TKVGraph2*, TFigure> m_graphFigure;
    void AddKeptCurveCommands(QMenu* menu, bool popup);
    // The commands on menu, their names starting with prefix, acting on the
    // graph target gives (Keep only with keepItem).
    void AddKeptCurveCommands(QMenu* menu, const QString& prefix, const std::function<TKVGraph2*()>& target,
                              bool keepItem);
    void AddKeptCurveButton(TGraphWindow* w);
    bool ChangeKeptCurves(int model, const TOverlayChange& change, const QString& text);
    // The page identifier of the figure each graph shows.
    QHash<const TKVGraph2*, QString> m_graphPage;
    void ConnectDialogCommands();
    void BuildToolBar();
    void BuildSetGroup();
    void FormCreate();
    void FormShow(const QStringList& files);
    void FormAfterShow();
    bool FormCloseQuery();
    void FormDestroy();
    void SetBoxClick();
    void ShowPlotLabels();
    // Asks the model's question before Open and Reopen (or the general one
    // before New); false when the command must stop.
    bool AskToSaveFirst(const QString& question);
    // A new simulation of the model, shown in its workspace.
    void NewSimulation(int model);
    // Reads both sets of a model's file into the document; on success the
    // file becomes the model's file and the workspace shows the values.
    bool ReadSimFile(const QString& path, int model);
    // The document's failure, when the user must hear of it.
    void Report(const TDocumentResult& r);
    // Asks for the name of a Save as (or of a Save of an untitled
    // simulation); false when the user cancelled.
    bool AskSaveName(int model, QString& path);
    // After a save that chose a name: the new folder goes to the options
    // store; a store that cannot be written is a warning, the file is safe.
    void RecordOptionsAfterSave();
    void ShowError(const QString& text, const QString& informative = {});
    void FitToScreen();
    // Puts the window at the stored position, on the available screen area.
    void PlaceWindow();

    IPlatform& m_platform;
    QStringList m_manualFolders;
    bool m_manualFoldersSet = false;
    bool m_showSplash = true;
    QString m_storePath;
    bool m_skipSplashWait;
    std::unique_ptr<TCXstore> m_store;
    std::unique_ptr<TCXoptions> CXoptions;
    TSimulationDocument m_doc;
    bool m_formSet = false;
    bool m_destroyed = false;
    qint64 m_startupTime = 0;
    TFrmSplash* m_splash = nullptr;
    TKVGraph2* m_currentActiveGraph = nullptr; // one of the window's own graphs

    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    TAnalysisMenu* m_analysis = nullptr;
    TPhysWorkspace* m_phys = nullptr;
    TEnergyWorkspace* m_energy = nullptr;

    QGroupBox* m_setGroup = nullptr;
    QCheckBox* ChB_Set_1 = nullptr;
    QCheckBox* ChB_Set_2 = nullptr;
    QLabel* Lbl_Plot1 = nullptr;
    QLabel* Lbl_Plot2 = nullptr;

    QToolBar* m_toolBar = nullptr;
    QPushButton* Btn_Phys = nullptr;
    QPushButton* Btn_Energy = nullptr;
    QMenu* m_reopenMenu = nullptr;
    std::array<QAction*, 10> mnu_reopen{};
    QAction* mnu_phys = nullptr;
    QAction* mnu_energy = nullptr;
    QMenu* m_graphMenu = nullptr;
    TMeasurements* m_measure = nullptr;
};

} // namespace cx
