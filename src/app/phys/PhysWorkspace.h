#pragma once
// The photosynthesis panel: parameter pages (light interception, leaf,
// canopy) over the model pages with their graphs (light interception, leaf
// responses, canopy instantaneous and daily photosynthesis).
//
// The controls are the authority over the two parameter sets: every drawing
// first moves the controls it depends on into the model objects of both sets
// and then evaluates copies of them, so a sweep never leaves a swept value
// (or the leaf protein that the canopy sum sets layer by layer) behind in the
// objects that the pages show.
//
// The work is split by what it owns: PhysWorkspace.cpp (frame and window
// hooks), PhysPages.cpp (controls, transfers, environment, handlers),
// PhysLeafGraphs.cpp and PhysCanopyGraphs.cpp (the graph pages' option
// buttons and drawings; the figures themselves come from the figures layer).

#include "phys/PhysPageTables.h"
#include "workspace/Workspace.h"

#include <initializer_list>

#include <QHash>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace cx {

class TISpinEdit;
class TOptimalSweeper;
class TSeasonPage;
class TSSpinEdit;
class TSpinEditBase;

class TPhysWorkspace : public TWorkspace {
    Q_OBJECT
public:
    // Page codes of the two trees.
    enum : int {
        P_Params = 111, P_LI = 112, P_Leaf = 113, P_CO2 = 1131, P_Pmx = 1132, P_PE = 1133,
        P_PcInst = 114, P_PcDay = 115,
        M_Model = 121, M_LI = 122, M_Leaf = 123, M_CO2 = 1231, M_Pmx = 1232, M_PE = 1233,
        M_PcInst = 124, M_PcDay = 125, M_Optimal = 1251, M_Season = 1252
    };

    TPhysWorkspace(TWorkspaceHost& host, QWidget* parent);

    static QList<TPageNode> ParamsNodes();
    static QList<TPageNode> ModelNodes();

    // Swop_all_phys.
    void SwopAll(bool vals2Controls) override;
    // Reference labels, every page from the new sets, the model page and,
    // on the protein page, its graph.
    void AfterNewSimulation() override;
    // Every page from the sets just read.
    void AfterFileRead() override;

    // --- Transfers, both sets, Set 1 first. vals2Controls: model to controls.
    void Swop(TPhysSwop swop, bool vals2Controls);
    void Swop_irrad(bool v) { Swop(TPhysSwop::Irrad, v); }
    void Swop_lp_params(bool v) { Swop(TPhysSwop::LpParams, v); }
    void Swop_lp_model(bool v) { Swop(TPhysSwop::LpModel, v); }
    void Swop_pmx_model(bool v) { Swop(TPhysSwop::PmxModel, v); }
    void Swop_al_model(bool v) { Swop(TPhysSwop::AlModel, v); }
    void Swop_pcinst_params(bool v) { Swop(TPhysSwop::PcInstParams, v); }
    void Swop_pcinst_model(bool v) { Swop(TPhysSwop::PcInstModel, v); }
    void Swop_pcday_model(bool v) { Swop(TPhysSwop::PcDayModel, v); }
    void Swop_all_phys(bool v);
    // After an edit of a page's environment: every model page shows the
    // set's one environment (the document kept it one), or the canopy and
    // daily pages their shared leaf area index.
    void ShowEnvironment(TPhysEnvironment edited);

    // --- Handlers (each does nothing while the window's guard is down,
    // except the CO2-function constraints, which always hold).
    // A row's box left or stepped: its value goes into the set through the
    // document (once), then the pages show what changed and redraw.
    void EditRow(const TPhysRow& row, int set);
    void SpeciesHandler();
    void ProteinPageHandler();
    // The exponential profile switched for a set.
    void ExponentialHandler(int set);

    // --- Graph pages. Each drawing shows the page's figure for the sets as
    // the document holds them and the option state its controls give.
    void DrawLIGraph();
    void DrawPleafGraph();
    void DrawCO2Graph();
    void DrawPmxGraph();
    void DrawALGraph();
    void DrawPcInstGraph();
    void DrawPcDayGraph();
    // The optimal-profile page: starts the sweep of its option state (the
    // running one is cancelled) and draws it when it ends; a sweep that takes
    // longer than the sweep wait shows its progress and a "Cancel" button,
    // and the graph keeps its curves until the new ones arrive.
    void DrawOptimalGraph();
    // Stops the running sweep; the graph keeps the curves it shows.
    void CancelOptimalSweep();
    bool OptimalSweepRunning() const;
    // Waits at most ms for the running sweep and draws it; false when it
    // has not ended by then.
    bool WaitForOptimalSweep(int ms = 60000);
    // How long a drawing waits for its sweep before it lets the window go
    // on and shows the progress (200 ms).
    void SetOptimalSweepWait(int ms) { m_sweepWaitMs = ms; }
    // The season page: the daily balance day by day over the weather
    // table chosen on it; an empty graph until one is chosen.
    void DrawSeasonGraph();
    TSeasonPage* SeasonPage() const { return m_season; }
    // The protein profile graph, cleared when the model faults.
    void DrawFpGraph();
    void DrawFpGraphNow();
    // The option state of a graph page (light-interception, leaf, ...,
    // protein-profile) from the page's option buttons and the plotted sets.
    TPageState PageState(const QString& pageId) const;
    // Sets the option buttons of the state's page and redraws the selected
    // graphs once. The plotted sets stay those of the window's set group.
    void ApplyPageState(const TPageState& state);
    // The "Optimize" button: the protein profile of each ticked set.
    void Optimize();

    // The "Optimize" button: red caption when the optimised protein profile
    // no longer matches the parameters.
    void SetOptimizeStale(bool stale);

    // A control of the panel by objectName ("SSE_P_k_1", "RB_P_LI_I", ...).
    QWidget* Control(const QString& name) const { return m_ctl.value(name); }
    template <class T>
    T* Ctl(const QString& name) const
    {
        return qobject_cast<T*>(Control(name));
    }
    TSpinEditBase* Spin(const char* name, int set) const;

private:
    void BuildPages();
    // PhysPages.cpp
    void BuildParamControls();
    void BuildEnvControls();
    // Leaving or stepping a row's box edits the set's value: EditRow.
    void ConnectSpin(TSpinEditBase* spin, const TPhysRow& row, int set);
    void TransferRow(const TPhysRow& row, int set, TPhysSetVals& v, bool vals2Controls);
    void SetfCmxRange(int set, bool moveValue);
    void ShowReferenceLabels();
    // PhysLeafGraphs.cpp / PhysCanopyGraphs.cpp
    void BuildLeafOptions();
    void BuildCanopyOptions();
    // PhysOptimalGraphs.cpp
    void BuildOptimalOptions();
    void BuildSeasonPage();
    void OptimalSweepEnded();
    void ShowOptimalResult();
    void ShowOptimalProgress(bool running);
    void OptionClicked(QWidget* page, bool checked, bool isRadio);
    // A column of radio buttons or check boxes on a model page, each redrawing
    // the page when it changes; registered under panel when it has a name.
    // Each button stands for an option of the page's figure: a check box for
    // an on/off option, a radio button for one value of its option.
    struct TOptionButton {
        const char* name;
        const char* caption;
        bool checked;
        const char* option;
        const char* value = nullptr; // radio buttons: the option's value
    };
    QWidget* OptionButtons(QWidget* page, const QString& figurePage, int x, int y, const QString& panel,
                           std::initializer_list<TOptionButton> specs, bool radio);
    // Binds a button made elsewhere to its figure page's option.
    void BindOption(QAbstractButton* b, const QString& figurePage, const char* option, const char* value);

    template <class T>
    T* Reg(T* w, const QString& name)
    {
        w->setObjectName(name);
        m_ctl.insert(name, w);
        return w;
    }
    bool Checked(const char* name) const;
    // Computes the page's figure from the live model objects and the page's
    // state and shows it on the graph (the headline with it).
    void ShowPageFigure(const QString& graph, const QString& pageId);
    QList<int> PlottedSets() const;

    QHash<QString, QWidget*> m_ctl;
    // The option buttons of the graph pages with the figure option each
    // stands for: the page state is read from them and applied to them.
    struct TOptionBinding {
        QString page;
        const char* option;
        const char* value; // null: an on/off option
        QAbstractButton* button;
    };
    QList<TOptionBinding> m_options;
    QPushButton* m_optimize = nullptr;
    // The optimal-profile page's sweeps: the state being swept and the
    // headline of the curves shown.
    TOptimalSweeper* m_sweeper = nullptr;
    TPageState m_sweepState;
    QString m_optimalHeadline;
    QTimer* m_sweepTimer = nullptr;
    int m_sweepWaitMs = 200;
    TSeasonPage* m_season = nullptr;
};

} // namespace cx
