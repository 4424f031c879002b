#pragma once
// The energy panel: parameter pages (units, physics, canopy) over the model
// pages of the instantaneous and the daily energy balance with their graphs.
//
// The controls are the user's view of the two parameter sets: every drawing
// first moves the controls it depends on into the sets' model objects, and
// the models are shown in the controls after a file is read, after a new
// simulation, after a unit change and for the derived humidity values.
//
// The work is split by what it owns: EnergyWorkspace.cpp (frame and window
// hooks), EnergyPages.cpp (controls from the page tables, transfers,
// coupling of the two environments, handlers), EnergyParamGraphs.cpp (the
// parameter-page graphs), EnergyInstGraphs.cpp and EnergyDailyGraphs.cpp
// (the instantaneous and daily balance graphs). The graphs' figures are
// computed in the figures layer from the page states read off the controls.

#include "energy/EnergyPageTables.h"
#include "model/CXenvironment.h"
#include "workspace/Workspace.h"

#include <QHash>

#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace cx {

class TKVGraph2;
class TSeasonPage;
class TSetGrid;
class TSpinEditBase;

class TEnergyWorkspace : public TWorkspace {
    Q_OBJECT
public:
    enum : int {
        P_Params = 211, P_Physics = 212, P_Vapour = 2121, P_Solar = 2122,
        P_Canopy = 213, P_Structure = 2131, P_StCond = 2132, P_BLCond = 2133,
        M_Model = 221, M_Inst = 222, M_InstTransp = 2221, M_InstTemp = 2222, M_InstEnergy = 2223,
        M_Daily = 223, M_DailyTransp = 2231, M_DailyTemp = 2232, M_DailyEnergy = 2233, M_DailySeason = 2234
    };
    // Environment tags of the spin edits: instantaneous, daily (and leaf
    // area index), transmissivity and latitude.
    enum : int { TagInst = 23, TagDaily = 25, TagSolar = 5 };

    TEnergyWorkspace(TWorkspaceHost& host, QWidget* parent);

    static QList<TPageNode> ParamsNodes();
    static QList<TPageNode> ModelNodes();
    // Caption of the leaf (0), basal (1) or reference (2) conductance in the unit chosen.
    static QString ConductanceCaption(int which, bool gmoles);

    // RedrawEnergyGraph: nothing while the window's guard is down; otherwise
    // brings the inputs of the swept variable up to date and draws the page.
    void RedrawModelGraph() override;

    // Swop_all_energy.
    void SwopAll(bool vals2Controls) override;
    // Shows the new sets and redraws the model page, the parameter page graph
    // when it has one, and the derived values of the instantaneous environment.
    void AfterNewSimulation() override;
    void AfterFileRead() override;
    // Month boxes, humidity prescription, vapour page and unit controls.
    void AfterCreate() override;

    // UpdateSweptInputs: the enabled state of the environment inputs.
    void UpdateInstControls();
    // Derived values of the instantaneous environment and their graphs, as
    // after an edit of the air temperature.
    void RefreshInstEnvironment();

    // --- Transfers (both sets; vals2Controls: model to controls). From the
    // controls, a set's record is stored through the document only when
    // its controls show a change: one edit is one write. share: the
    // environment rule stored with it (the edited environment's shared
    // inputs go to the other one).
    void Swop_E_env_s(bool vals2Controls, std::optional<TEnergyEnvironment> share = {});
    void Swop_E_env_d(bool vals2Controls, std::optional<TEnergyEnvironment> share = {});
    void Swop_E_params(bool vals2Controls);
    void Swop_all_energy(bool vals2Controls);
    void SyncEnergyEnv(int tag);
    // A control was left or stepped: what it shows goes into its set (with
    // the environment rule when it is an environment input) before anything
    // is drawn.
    void TakeEdit(QObject* sender);

    // --- Handlers, named after the controls they were first bound to.
    void ISE_E_s_Tair_1Change();
    void ChB_E_energy_JLaClick(QObject* sender);
    void ISE_E_s_Tair_1DownClick(QObject* sender);
    void ISE_E_alpha_1DownClick();
    void ChB_gl_JS_implement_1Click();
    void ISE_E_d_lat_1DownClick(QObject* sender);
    void CB_E_mn_Change(int set);
    void ChB_Prescribe_Click(bool vpClicked);
    void ChB_E_gmolesClick();
    void RB_E_params_Es_molesClick();
    // Shows the unit options o in the unit controls, quietly, then takes
    // them over and redraws once, as a click on a unit button does.
    void ShowUnits(const TCXoptions& o);
    void ChB_E_TdiffClick();
    void RB_E_params_plot_IpClick();
    void RB_E_params_plot_JSaClick();
    void RB_E_model_total_1Click();
    void TV_E_modelChange();

    // --- Parameter-page graphs.
    void DrawVapourPage();
    // The transfers and the two saturation labels of the Water vapour page.
    void ShowVapourLabels();
    void DrawSolarPage();
    void DrawStructurePage();
    void DrawConductancePage();
    void DrawBLConductancePage();
    // --- Model-page graphs: the instantaneous (daily false) or daily balance
    // page with its headline, transpiration and canopy temperature of each
    // plotted set at its environment as shown.
    void DrawBalancePage(bool daily);
    // The season page: the daily balance day by day over the weather table
    // chosen on it; an empty graph until one is chosen.
    void DrawSeasonPage();
    TSeasonPage* SeasonPage() const { return m_season; }

    // --- Figures. The state of a graph page ("energy-inst", "energy-solar",
    // ...) as the controls give it.
    TPageState PageState(const QString& page) const;
    // Sets the controls from a state as a user would (the set boxes, the
    // page's tree node, its option buttons); the page draws as after each
    // change.
    void ApplyPageState(const TPageState& state);

    // The swept variable of the model pages.
    enum class TSweep { Js, Ta, u, vp, rh, c };
    TSweep Sweep() const;
    // Its value of the balance pages' "x" option.
    static QString SweepValue(TSweep s);

    // A control of the panel by objectName ("SSE_E_s_Js_1", "RB_E_model_u", ...).
    QWidget* Control(const QString& name) const { return m_ctl.value(name); }
    template <class T>
    T* Ctl(const QString& name) const
    {
        return qobject_cast<T*>(Control(name));
    }
    TSpinEditBase* Spin(const char* name, int set) const;
    bool Checked(const char* name) const;

private:
    void BuildPages();
    // EnergyPages.cpp
    void BuildParamControls();
    void BuildEnvControls();
    void BuildUnitControls(QWidget* page);
    void ConnectSpin(TSpinEditBase* s, int tag, TEnergyHandler h);
    QWidget* MakeRowControl(const TEnergyRow& r, int set);
    int AddRow(TSetGrid& g, const char* name);
    void TransferRow(const TEnergyRow& row, int set, TEnergySetVals& v, bool vals2Controls);
    void WriteHumidity(int set, bool daily, float ev_a, float RH);
    void ShowConductanceUnits(bool gmoles);
    // EnergyHandlers.cpp
    void ShowSolarLabels();
    void PlaceEnvOptions(bool daily);
    void RedrawParamPageIf(std::initializer_list<int> codes);
    void ShowPrescription();
    // EnergyParamGraphs.cpp
    void BuildParamGraphOptions();
    // EnergyModelPages.cpp
    void BuildModelOptions();
    // EnergyInstGraphs.cpp / EnergyDailyGraphs.cpp / EnergyParamGraphs.cpp
    TPageState BalancePageState(bool daily) const;
    TPageState ParamPageState(const QString& page) const;
    void ApplyParamPageState(const TPageState& state);
    void ApplySets(const QList<int>& sets);
    // Clicks a button when its state differs (a radio button only to check it).
    void Press(const QString& name, bool on);
    // Part of the day of set 1 or 2 on the daily page: "day", "night" or "total".
    QString DailyPart(int set) const;
    void SetDailyPart(int set, const QString& part);
    void ShowParamFigure(const QString& graph, const QString& page);
    QList<int> PlottedSets() const;

    template <class T>
    T* Reg(T* w, const QString& name)
    {
        w->setObjectName(name);
        m_ctl.insert(name, w);
        return w;
    }

    QHash<QString, QWidget*> m_ctl;
    int m_preparedCode = 0; // model page whose panel layout is set
    // The conductance unit of the texts of the conductance controls (mole
    // units as built, then that of the last transfer into the controls).
    bool m_shownGmoles = true;
    TSeasonPage* m_season = nullptr;
};

} // namespace cx
