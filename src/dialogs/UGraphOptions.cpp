/*
 * Builds and runs the graph options dialog: a left pane of spin edits and check boxes for one of
 * two settings sets, and a scrolling test graph redrawn from them. The dialog keeps both sets in
 * its own arrays, indexed 1 for the screen and 2 for the clipboard. Transfer moves one set between
 * those arrays and the spin edits, so every switch, redraw and store first reads the controls into
 * the current set. execute runs LoadSets, then the modal loop, then StoreSets only on OK. The two
 * check boxes hold one value each, shared by both sets.
 */
#include "dialogs/UGraphOptions.h"

#include "settings/CXoptions.h"
#include "controls/ISpinEdit.h"
#include "graph/widget/KVGraph2.h"
#include "controls/KVTranVal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>

#include <cmath>

namespace cx {

namespace {

// Returns a copy of the graph's font with only its size replaced, so the face and style are kept
// while the set's size applies.
TGraphFont Sized(TGraphFont f, int size)
{
    f.Size = size;
    return f;
}

// Left-pane layout in pixels: captions start at x 24 and spin edits at x 200, 64 wide. Row r sits
// at y 168 + 34·r, so row 6 (the vertical scale factor) is at y 372.
constexpr int kCaptionX = 24;
constexpr int kSpinX = 200;
constexpr int kSpinWidth = 64;
constexpr int kFirstRowY = 168;
constexpr int kRowStep = 34;

} // namespace

TFrmGraphOptions::TFrmGraphOptions(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmGraphOptions"));
    setWindowTitle(QStringLiteral("Graph options"));
    setFixedSize(DesignedWidth, DesignedHeight);
    BuildControls();
    CentreOnOwner();
}

TFrmGraphOptions::~TFrmGraphOptions() = default;

TISpinEdit* TFrmGraphOptions::AddSpin(const char* name, const QString& caption, int min, int max, int value,
                                      int row)
{
    const int y = kFirstRowY + row * kRowStep;
    auto* label = new QLabel(caption, m_leftPane);
    // The label's name is the spin's name with its first four characters replaced by "Lbl_".
    // "ISE_Gr_hsf" gives "Lbl_Gr_hsf", the name BuildControls later looks up.
    label->setObjectName(QStringLiteral("Lbl_") + QString::fromLatin1(name).mid(4));
    label->setGeometry(kCaptionX, y, kSpinX - kCaptionX - 8, 24);
    auto* spin = new TISpinEdit(m_leftPane);
    spin->setObjectName(QString::fromLatin1(name));
    spin->SetMinValue(min);
    spin->SetMaxValue(max);
    spin->SetValue(value);
    spin->setGeometry(kSpinX, y, kSpinWidth, 24);
    label->setBuddy(spin);
    // The test graph follows every step and every edit that is left.
    auto redraw = [this] { UpdateTestGraph(Gr_Option); };
    connect(spin, &TSpinEditBase::OnExit, this, redraw);
    connect(spin, &TSpinEditBase::OnUpClick, this, redraw);
    connect(spin, &TSpinEditBase::OnDownClick, this, redraw);
    return spin;
}

void TFrmGraphOptions::BuildControls()
{
    m_leftPane = new QWidget(this);
    m_leftPane->setObjectName(QStringLiteral("Pan_options"));
    // 330 wide, leaving a gap before the scroll area, which starts at x 336.
    m_leftPane->setGeometry(0, 0, 330, DesignedHeight);

    Lbl_info = new QLabel(QStringLiteral("The basic attributes for the graphs can be adjusted here either for "
                                         "the screen or copying to the clipboard."),
                          m_leftPane);
    Lbl_info->setObjectName(QStringLiteral("Lbl_info"));
    Lbl_info->setWordWrap(true);
    Lbl_info->setGeometry(16, 12, 300, 48);

    auto* group = new QGroupBox(QStringLiteral("Settings for"), m_leftPane);
    group->setObjectName(QStringLiteral("GB_target"));
    group->setGeometry(16, 72, 290, 76);
    RB_screen = new QRadioButton(QStringLiteral("Screen"), group);
    RB_screen->setObjectName(QStringLiteral("RB_screen"));
    RB_screen->setGeometry(16, 24, 120, 22);
    // Checked by default to match Gr_Option's starting value of 1. LoadSets reads this button to
    // choose the set shown.
    RB_screen->setChecked(true);
    RB_Clipboard = new QRadioButton(QStringLiteral("Clipboard"), group);
    RB_Clipboard->setObjectName(QStringLiteral("RB_Clipboard"));
    RB_Clipboard->setGeometry(16, 48, 120, 22);
    // clicked is emitted only by the user, not by setChecked, so setting the buttons in code never
    // calls SwitchSet.
    connect(RB_screen, &QRadioButton::clicked, this, &TFrmGraphOptions::SwitchSet);
    connect(RB_Clipboard, &QRadioButton::clicked, this, &TFrmGraphOptions::SwitchSet);

    // The values given here are replaced when LoadSets transfers a set in. The ranges bound what
    // can be entered: line width 1–10, font sizes 6–20, and scale factors 10–500 %, that is 0.1 to
    // 5 times.
    ISE_Gr_lw = AddSpin("ISE_Gr_lw", QStringLiteral("Line width"), 1, 10, 1, 0);
    ISE_Gr_fs_title = AddSpin("ISE_Gr_fs_title", QStringLiteral("Title font"), 6, 20, 8, 1);
    ISE_Gr_fs_legend = AddSpin("ISE_Gr_fs_legend", QStringLiteral("Axes font"), 6, 20, 8, 2);
    ISE_Gr_fs_number = AddSpin("ISE_Gr_fs_number", QStringLiteral("Number font"), 6, 20, 8, 3);
    ISE_Gr_fs_key = AddSpin("ISE_Gr_fs_key", QStringLiteral("Key font"), 6, 20, 8, 4);
    ISE_Gr_hsf = AddSpin("ISE_Gr_hsf", QStringLiteral("Horizontal scale factor (%)"), 10, 500, 100, 5);
    ISE_Gr_vsf = AddSpin("ISE_Gr_vsf", QStringLiteral("Vertical scale factor (%)"), 10, 500, 100, 6);
    // The labels AddSpin created are found by their derived names, so SwitchSet can hide them
    // together with their spin edits.
    Lbl_hsf = m_leftPane->findChild<QLabel*>(QStringLiteral("Lbl_Gr_hsf"));
    Lbl_vsf = m_leftPane->findChild<QLabel*>(QStringLiteral("Lbl_Gr_vsf"));

    Btn_copy = new QPushButton(QStringLiteral("Copy graph"), m_leftPane);
    Btn_copy->setObjectName(QStringLiteral("Btn_copy"));
    Btn_copy->setGeometry(kCaptionX, kFirstRowY + 7 * kRowStep + 6, 110, 28);
    Btn_copy->setAutoDefault(false);
    connect(Btn_copy, &QPushButton::clicked, this, &TFrmGraphOptions::CopyGraph);

    ChB_Gr_AxesAtEdges = new QCheckBox(QStringLiteral("Axes at the edges of the plot"), m_leftPane);
    ChB_Gr_AxesAtEdges->setObjectName(QStringLiteral("ChB_Gr_AxesAtEdges"));
    ChB_Gr_AxesAtEdges->setGeometry(kCaptionX, kFirstRowY + 8 * kRowStep + 12, 300 - kCaptionX, 24);
    // Only the axes box redraws, because UpdateTestGraph does not read the legend box.
    connect(ChB_Gr_AxesAtEdges, &QCheckBox::toggled, this, [this] { UpdateTestGraph(Gr_Option); });

    ChB_Gr_SetLegend = new QCheckBox(QStringLiteral("Set legend in saved and printed graphs"), m_leftPane);
    ChB_Gr_SetLegend->setObjectName(QStringLiteral("ChB_Gr_SetLegend"));
    ChB_Gr_SetLegend->setToolTip(QStringLiteral("Under the key, a line sample for each plotted set: "
                                                "the first set solid, the second dashed"));
    ChB_Gr_SetLegend->setGeometry(kCaptionX, kFirstRowY + 8 * kRowStep + 40, 300 - kCaptionX, 24);

    // The test graph grows with the clipboard's scale factors (up to five
    // times its size), so it sits in a scrolling area.
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("SB_test"));
    // The area fills the right side and leaves 56 pixels at the bottom for OK and Cancel, which
    // start 44 pixels above the bottom edge.
    area->setGeometry(336, 12, DesignedWidth - 336 - 12, DesignedHeight - 12 - 56);
    // Not resizable, so the graph keeps the size UpdateTestGraph gives it and the area scrolls
    // instead of squeezing it.
    area->setWidgetResizable(false);
    area->setAlignment(Qt::AlignCenter);
    // Created without a parent; setWidget makes the scroll area its owner.
    Gr_test = new TKVGraph2;
    Gr_test->setObjectName(QStringLiteral("Gr_test"));
    Gr_test->resize(TestGraphWidth, TestGraphHeight);
    Gr_test->SetTitle(QStringLiteral("Chlorvex test graph"));
    Gr_test->SetXZeroOrigin(true);
    Gr_test->SetYZeroOrigin(true);
    area->setWidget(Gr_test);
    PM_test = new QMenu(this);
    PM_test->setObjectName(QStringLiteral("PM_test"));
    QAction* copy = PM_test->addAction(QStringLiteral("Copy graph"));
    copy->setObjectName(QStringLiteral("mnu_test_copy"));
    connect(copy, &QAction::triggered, this, &TFrmGraphOptions::CopyGraph);
    // The popup menu offers the same copy as the button, and it remains available when the screen
    // set hides the button.
    Gr_test->SetPopupMenu(PM_test);

    Btn_OK = new QPushButton(QStringLiteral("OK"), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    // Two 88-wide buttons with an 8-pixel gap: OK at x 598 and Cancel at x 694, 12 pixels from the
    // right edge.
    Btn_OK->setGeometry(DesignedWidth - 12 - 2 * 88 - 8, DesignedHeight - 44, 88, 30);
    Btn_OK->setDefault(true);
    Btn_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(DesignedWidth - 12 - 88, DesignedHeight - 44, 88, 30);
    Btn_Cancel->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmGraphOptions::CentreOnOwner()
{
    if (QWidget* owner = parentWidget()) {
        const QRect r = owner->frameGeometry();
        // Centres the fixed-size dialog on the owner's frame. Without an owner, Qt's own placement
        // stands.
        move(r.center() - QPoint(DesignedWidth / 2, DesignedHeight / 2));
    }
}

void TFrmGraphOptions::Transfer(int set, bool toControls)
{
    // The set number 1 or 2 indexes the arrays directly; slot 0 stays unused.
    const auto i = std::size_t(set);
    TransferIntField(lw[i], *ISE_Gr_lw, toControls, 1);
    TransferIntField(tfs[i], *ISE_Gr_fs_title, toControls, 1);
    TransferIntField(lfs[i], *ISE_Gr_fs_legend, toControls, 1);
    TransferIntField(nfs[i], *ISE_Gr_fs_number, toControls, 1);
    TransferIntField(kfs[i], *ISE_Gr_fs_key, toControls, 1);
    // Scale factors are fractions shown as percentages: a stored 1 shows as 100.
    TransferSingleFieldInt(wsf[i], *ISE_Gr_hsf, toControls, 100);
    TransferSingleFieldInt(hsf[i], *ISE_Gr_vsf, toControls, 100);
}

void TFrmGraphOptions::UpdateTestGraph(int set)
{
    // Reads the controls into the set first, so a value typed but not yet left still shows.
    Transfer(set, false);
    const auto i = std::size_t(set);
    TKVGraph2& g = *Gr_test;
    g.SetLineWidth(lw[i]);
    g.SetTitleFont(Sized(g.TitleFont, tfs[i]));
    g.SetXLegendFont(Sized(g.XLegendFont, lfs[i]));
    g.SetYLegendFont(Sized(g.YLegendFont, lfs[i]));
    g.SetNumberFont(Sized(g.NumberFont, nfs[i]));
    g.SetKeyFont(Sized(g.KeyFont, kfs[i]));
    g.AxesAtEdges = ChB_Gr_AxesAtEdges->isChecked();
    // The base size wd × ht is scaled by the set's fractions. For example, 390 × 340 at 1.5 and
    // 1.0 gives 585 × 340, and the scroll area then scrolls.
    g.resize(int(std::nearbyint(double(wd) * double(wsf[i]))), int(std::nearbyint(double(ht) * double(hsf[i]))));

    // Six sine waves a sixth of a half-period apart, between 0 and 502.
    g.SetNoCurves(6);
    // Each curve fills points 0 to NoPts, so x runs from 0 to 10 in NoPts equal steps.
    const int n = g.NoPts;
    QStringList keys;
    for (int cn = 1; cn <= 6; ++cn) {
        for (int j = 0; j <= n; ++j) {
            const double f = double(j) / n;
            g.x[cn][j] = float(10.0 * f);
            // For example, curve 1 at f = 0 gives sin 0 → 251, and at f = 0.5 gives about
            // sin(1.571) ≈ 1 → about 502. Curve 4 starts at that peak.
            g.y[cn][j] = float((std::sin((f + double(cn - 1) / 6.0) * 3.142) + 1.0) * 251.0);
        }
        keys << QStringLiteral("Line %1").arg(cn);
    }
    g.SetKeyText(keys);
    g.DrawGraph(0);
}

void TFrmGraphOptions::SwitchSet()
{
    // A box left by this switch (the scale factors hide) must be read into
    // the set it was edited in, so the focus moves to the chosen button first.
    (RB_screen->isChecked() ? RB_screen : RB_Clipboard)->setFocus(Qt::OtherFocusReason);
    // Stores the old set before Gr_Option changes; otherwise edits made in it would be lost on the
    // next transfer into the controls.
    Transfer(Gr_Option, false);
    Gr_Option = RB_screen->isChecked() ? 1 : 2;
    // The screen set's scale factors are never edited: the screen graphs
    // keep the size of their pages.
    const bool clipboard = Gr_Option == 2;
    for (QWidget* w : {static_cast<QWidget*>(Lbl_hsf), static_cast<QWidget*>(Lbl_vsf),
                       static_cast<QWidget*>(ISE_Gr_hsf), static_cast<QWidget*>(ISE_Gr_vsf),
                       static_cast<QWidget*>(Btn_copy)})
        w->setVisible(clipboard);
    // Only now are the new set's values put into the spin edits, after the old set has been saved.
    Transfer(Gr_Option, true);
    UpdateTestGraph(Gr_Option);
}

void TFrmGraphOptions::CopyGraph()
{
    Gr_test->DrawGraph(1);
}

void TFrmGraphOptions::LoadSets(const TCXoptions& o)
{
    // Follows the radio button, which keeps its state between runs of the same dialog.
    Gr_Option = RB_screen->isChecked() ? 1 : 2;
    for (int i = 1; i <= 2; ++i) {
        const auto k = std::size_t(i);
        lw[k] = o.GrLineWd[i];
        tfs[k] = o.GrTitleFontSize[i];
        lfs[k] = o.GrLegendFontSize[i];
        nfs[k] = o.GrNumberFontSize[i];
        kfs[k] = o.GrKeyFontSize[i];
        wsf[k] = o.GrWidthSf[i];
        hsf[k] = o.GrHeightSf[i];
    }
    {
        // Blocked so the toggled slot does not redraw yet: that redraw would read the spin edits,
        // still holding stale values, into the freshly loaded set.
        const QSignalBlocker block(ChB_Gr_AxesAtEdges);
        ChB_Gr_AxesAtEdges->setChecked(o.GrAxesAtEdges);
    }
    ChB_Gr_SetLegend->setChecked(o.GrSetLegend);
    // The base size for the scale factors is the test graph's size at the moment the sets are
    // loaded.
    wd = Gr_test->width();
    ht = Gr_test->height();
    // Puts the loaded set into the controls before SwitchSet, whose first Transfer reads the
    // controls back. Without this step, SwitchSet would overwrite the loaded set with the spin
    // edits' previous values.
    Transfer(Gr_Option, true);
    SwitchSet();
    UpdateTestGraph(Gr_Option);
}

void TFrmGraphOptions::StoreSets(TCXoptions& o)
{
    // Reads edits to the set being shown. The other set was already saved to the arrays when the
    // view last switched away from it.
    Transfer(Gr_Option, false);
    for (int i = 1; i <= 2; ++i) {
        const auto k = std::size_t(i);
        o.SetGrLineWd(i, lw[k]);
        o.SetGrTitleFontSize(i, tfs[k]);
        o.SetGrLegendFontSize(i, lfs[k]);
        o.SetGrNumberFontSize(i, nfs[k]);
        o.SetGrKeyFontSize(i, kfs[k]);
        o.SetGrWidthSf(i, wsf[k]);
        o.SetGrheightSf(i, hsf[k]);
    }
    o.SetGrAxesAtEdges(ChB_Gr_AxesAtEdges->isChecked());
    o.SetGrSetLegend(ChB_Gr_SetLegend->isChecked());
}

bool TFrmGraphOptions::execute(TCXoptions& options)
{
    LoadSets(options);
    // On Cancel or when the window is closed, options stay untouched, because all edits live only
    // in the dialog's arrays.
    if (exec() != QDialog::Accepted)
        return false;
    StoreSets(options);
    return true;
}

} // namespace cx
