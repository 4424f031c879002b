#pragma once
// The graph options dialog: the two sets of graph settings of the options,
// set 1 for the graphs on the screen and set 2 for graphs copied to the
// clipboard. Each set has a curve line width, four font sizes and, for the
// clipboard only, a horizontal and a vertical scale factor. A test graph
// shows the set being edited at once; OK stores both sets, Cancel nothing.

#include <QDialog>

#include <array>

class QLabel;
class QCheckBox;
class QMenu;
class QPushButton;
class QRadioButton;

namespace cx {

class TCXoptions;
class TISpinEdit;
class TKVGraph2;

class TFrmGraphOptions : public QDialog {
    Q_OBJECT
public:
    static constexpr int DesignedWidth = 794;
    static constexpr int DesignedHeight = 535;
    static constexpr int TestGraphWidth = 390;
    static constexpr int TestGraphHeight = 340;

    explicit TFrmGraphOptions(QWidget* owner = nullptr);
    ~TFrmGraphOptions() override;

    // Shows the dialog modally on a copy of both sets; true when it was
    // closed with OK and both sets were stored into options.
    bool execute(TCXoptions& options);

    // The steps of execute around the modal run, for callers that show the
    // dialog themselves: copy both sets in and show set 1 or 2 (whichever
    // radio button is checked), and store both sets back.
    void LoadSets(const TCXoptions& options);
    void StoreSets(TCXoptions& options);

    // Moves set `set` between the dialog state and the spin edits.
    void Transfer(int set, bool toControls);
    // Takes the spin edits into set `set` and redraws the test graph with it.
    void UpdateTestGraph(int set);
    // After a click on "Screen" or "Clipboard".
    void SwitchSet();
    // "Copy graph": the test graph as it stands onto the clipboard.
    void CopyGraph();

    int GrOption() const { return Gr_Option; }
    TKVGraph2* TestGraph() const { return Gr_test; }

private:
    void BuildControls();
    TISpinEdit* AddSpin(const char* name, const QString& caption, int min, int max, int value, int row);
    void CentreOnOwner();

    int Gr_Option = 1;
    std::array<int, 3> lw{}, tfs{}, lfs{}, nfs{}, kfs{}; // [1] screen, [2] clipboard
    std::array<float, 3> wsf{}, hsf{};
    int wd = TestGraphWidth;
    int ht = TestGraphHeight;

    QLabel* Lbl_info = nullptr;
    QRadioButton* RB_screen = nullptr;
    QRadioButton* RB_Clipboard = nullptr;
    TISpinEdit* ISE_Gr_lw = nullptr;
    TISpinEdit* ISE_Gr_fs_title = nullptr;
    TISpinEdit* ISE_Gr_fs_legend = nullptr;
    TISpinEdit* ISE_Gr_fs_number = nullptr;
    TISpinEdit* ISE_Gr_fs_key = nullptr;
    TISpinEdit* ISE_Gr_hsf = nullptr;
    TISpinEdit* ISE_Gr_vsf = nullptr;
    QLabel* Lbl_hsf = nullptr;
    QLabel* Lbl_vsf = nullptr;
    QPushButton* Btn_copy = nullptr;
    QCheckBox* ChB_Gr_AxesAtEdges = nullptr; // one choice for the screen and copies
    QCheckBox* ChB_Gr_SetLegend = nullptr;   // the sets' line styles in saved and printed graphs
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    TKVGraph2* Gr_test = nullptr;
    QMenu* PM_test = nullptr;
    QWidget* m_leftPane = nullptr;
};

} // namespace cx
