// Photosynthesis workspace: the controls of every page built from the page
// tables, the transfers between controls and model objects, the one
// environment that each set shares across the model pages, and the handlers
// of the spin edits, the species switch and the protein page.
#include "phys/PhysWorkspace.h"
#include "model/CXenvironment.h"
#include "document/SimulationDocument.h"
#include "model/CXcatalog.h"

#include "workspace/FormSetGuard.h"
#include "controls/KVTranVal.h"
#include "workspace/OptionsAndGraph.h"
#include "workspace/PageLayout.h"
#include "workspace/WorkspaceHost.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

namespace cx {

namespace {

// Limits what the user types into a box to n characters; values the
// program writes are not cut.
class TTypedLength : public QObject {
public:
    // The filter object takes the box as its QObject parent, so it is deleted with the box. No
    // other code needs to keep or free it.
    TTypedLength(QLineEdit* box, int n)
        : QObject(box)
        , m_n(n)
    {
        box->installEventFilter(this);
    }
    // Returning true swallows the key press. Returning false lets the box handle it as usual.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        auto* box = static_cast<QLineEdit*>(o);
        const QString t = k->text();
        // Keys that produce no text, keys whose first character is not printable, and any key with
        // Ctrl held are passed through. Deleting, moving the cursor and shortcuts therefore still
        // work at the limit.
        if (t.isEmpty() || !t.at(0).isPrint() || (k->modifiers() & Qt::ControlModifier))
            return false;
        // A typed character replaces the selection, so only the unselected length counts. For
        // example, with n = 4 and "1234" in the box, the key is swallowed if nothing is selected
        // (4 >= 4). With "23" selected it passes (4 - 2 = 2).
        return box->text().length() - box->selectedText().length() >= m_n;
    }

private:
    int m_n;
};

} // namespace

// ------------------------------------------------------------------ building

TSpinEditBase* TPhysWorkspace::Spin(const char* name, int set) const
{
    // Spin edits are registered under the row name plus the set's suffix. The result is null when
    // no control has that name or when it is not a TSpinEditBase.
    return qobject_cast<TSpinEditBase*>(Control(QString::fromLatin1(name) + SetSuffix(set)));
}

bool TPhysWorkspace::Checked(const char* name) const
{
    // False both when no control has that name and when the control is not a button.
    auto* b = qobject_cast<QAbstractButton*>(Control(QString::fromLatin1(name)));
    return b && b->isChecked();
}

// Holds set 1 before set 2, and only the sets whose plot option is on. It is empty when neither is
// plotted.
QList<int> TPhysWorkspace::PlottedSets() const
{
    QList<int> sets;
    const TCXoptions& o = Host().Options();
    for (int k = 1; k <= 2; ++k)
        if (o.GetPlot(k))
            sets << k;
    return sets;
}

void TPhysWorkspace::ConnectSpin(TSpinEditBase* spin, const TPhysRow& row, int set)
{
    // The row is captured by reference, so the TPhysRow must stay alive as long as the spin edit's
    // connections do.
    auto handler = [this, &row, set](TSpinEditBase*) { EditRow(row, set); };
    // Leaving the box, clicking up and clicking down all end in the same EditRow call for this row
    // and set.
    connect(spin, &TSpinEditBase::OnExit, this, handler);
    connect(spin, &TSpinEditBase::OnUpClick, this, handler);
    connect(spin, &TSpinEditBase::OnDownClick, this, handler);
}

namespace {

// The spin edit of a table row for one set, with its range and step.
TSpinEditBase* MakeSpin(const TPhysRow& r, QWidget* parent)
{
    TSpinEditBase* s = nullptr;
    // Integer rows take their limits and step through int(), which truncates fractions. For
    // example, mn = 0.5 becomes 0. Every other kind gets a floating-point spin edit with the
    // values unchanged.
    if (r.kind == TPhysCtl::Int) {
        auto* i = new TISpinEdit(parent);
        i->SetMinValue(int(r.mn));
        i->SetMaxValue(int(r.mx));
        i->SetIncrement(int(r.step));
        s = i;
    } else {
        auto* f = new TSSpinEdit(parent);
        f->SetMinValue(r.mn);
        f->SetMaxValue(r.mx);
        f->SetIncrement(r.step);
        s = f;
    }
    // The box's width follows its range (every allowed value shows whole).
    return s;
}

} // namespace

// The rows of one page block with the controls of both sets; returns the
// grid row of each control name.
static QHash<QString, int> AddTableRows(TSetGrid& grid, int page, int block,
                                        const std::function<void(const TPhysRow&, TSpinEditBase*, int)>& made)
{
    // Scans every page table in order and takes only the rows of this page and block. The map is
    // keyed by row name without a set suffix. If two rows share a name, the later grid row wins.
    QHash<QString, int> rowOf;
    for (const TPhysPageTable& t : PhysPageTables())
        for (const TPhysRow& r : t.rows) {
            if (r.page != page || r.block != block)
                continue;
            TSpinEditBase* s1 = MakeSpin(r, grid.Box());
            TSpinEditBase* s2 = MakeSpin(r, grid.Box());
            for (TSpinEditBase* s : {s1, s2})
                TWorkspace::DescribeSpin(s, QString::fromUtf8(r.label), QString::fromUtf8(r.unit));
            // The callback runs for set 1 and then set 2 before the row is added to the grid.
            // Registration and connections therefore exist once the row is visible.
            made(r, s1, 1);
            made(r, s2, 2);
            rowOf.insert(QString::fromLatin1(r.name),
                         grid.AddRow(QString::fromUtf8(r.label), s1, s2, QString::fromUtf8(r.unit)));
        }
    return rowOf;
}

void TPhysWorkspace::BuildParamControls()
{
    // Parameter rows with a positive typedLength also get the key filter that caps typed input.
    // The environment pages' callback has no such step.
    auto made = [this](const TPhysRow& r, TSpinEditBase* s, int set) {
        Reg(s, QString::fromLatin1(r.name) + SetSuffix(set));
        ConnectSpin(s, r, set);
        if (r.typedLength > 0)
            new TTypedLength(s, r.typedLength);
    };
    // The y at which the grids start on most parameter pages; the protein page uses 30 instead.
    const int top = 38;

    QWidget* p111 = ParamsPage(P_Params);
    auto* hint = new QLabel(QStringLiteral("Select a parameter set to edit from the left-hand pane"), p111);
    hint->setObjectName(QStringLiteral("Lbl_P_params_hint"));
    hint->move(12, top);
    hint->adjustSize();

    // Pages whose rows need nothing else.
    for (int code : {int(P_LI), int(P_CO2), int(P_Pmx), int(P_PE)}) {
        // These pages show only block 0 of their table rows in a single two-set grid.
        TSetGrid g(ParamsPage(code), 12, top);
        AddTableRows(g, code, 0, made);
        g.Finish();
    }

    // Leaf: species, light response and respiration, reference values.
    QWidget* leaf = ParamsPage(P_Leaf);
    TSetGrid g0(leaf, 12, top);
    // Indexed by set number 1 and 2; element 0 stays unused. The same holds for ex, mean and opt
    // below.
    QWidget* sp[3] = {};
    for (int set = 1; set <= 2; ++set) {
        sp[set] = new QWidget(g0.Box());
        auto* h = new QHBoxLayout(sp[set]);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        // Each set's C3 and C4 buttons share their own parent widget. Because Qt radio buttons are
        // exclusive among siblings, choosing a species in one set does not affect the other set.
        auto* c3 = Reg(new QRadioButton(QStringLiteral("C3"), sp[set]),
                       QStringLiteral("RB_P_SPtype_C3") + SetSuffix(set));
        auto* c4 = Reg(new QRadioButton(QStringLiteral("C4"), sp[set]),
                       QStringLiteral("RB_P_SPtype_C4") + SetSuffix(set));
        h->addWidget(c3);
        h->addWidget(c4);
        // C3 is checked before the toggled signal is connected, so building the page calls no
        // SpeciesHandler.
        c3->setChecked(true);
        for (QRadioButton* b : {c3, c4})
            connect(b, &QRadioButton::toggled, this, [this](bool on) {
                // Switching species toggles two buttons. Only the one turning on calls the
                // handler, so each switch gives one call.
                if (on)
                    SpeciesHandler();
            });
    }
    g0.AddRow(QStringLiteral("Species type"), sp[1], sp[2], {});
    AddTableRows(g0, P_Leaf, 0, made);
    g0.Finish();
    // The CO2 label and the reference-value panel are placed 36 px right of the leaf grid's right
    // edge.
    const int rightX = g0.Right() + 36;

    auto* camb = Reg(new QLabel(leaf), QStringLiteral("Lbl_Camb"));
    camb->setText(QStringLiteral("Ambient and reference CO2:  ") + QString::number(380) + QStringLiteral("ppm"));
    camb->move(rightX, top + 18);
    camb->adjustSize();

    // Reference protein content and temperature of the two species.
    auto* ref = new QWidget(leaf);
    ref->setObjectName(QStringLiteral("Pan_P_ref"));
    auto* rg = new QGridLayout(ref);
    rg->setContentsMargins(0, 0, 0, 0);
    rg->setHorizontalSpacing(10);
    rg->setVerticalSpacing(3);
    auto* rh = new QLabel(QStringLiteral("Reference values"), ref);
    QFont bf = rh->font();
    bf.setBold(true);
    rh->setFont(bf);
    rg->addWidget(rh, 0, 0);
    for (int c = 0; c < 2; ++c) {
        auto* l = new QLabel(c == 0 ? QStringLiteral("C3") : QStringLiteral("C4"), ref);
        l->setFont(bf);
        rg->addWidget(l, 0, 1 + c, Qt::AlignRight);
    }
    rg->addWidget(new QLabel(QStringLiteral("Protein content"), ref), 1, 0);
    rg->addWidget(new QLabel(QStringLiteral("Temperature"), ref), 2, 0);
    rg->addWidget(Reg(new QLabel(ref), QStringLiteral("Lbl_P_fp_ref_C3")), 1, 1, Qt::AlignRight);
    rg->addWidget(Reg(new QLabel(ref), QStringLiteral("Lbl_P_fp_ref_C4")), 1, 2, Qt::AlignRight);
    rg->addWidget(Reg(new QLabel(ref), QStringLiteral("Lbl_P_T_ref_C3")), 2, 1, Qt::AlignRight);
    rg->addWidget(Reg(new QLabel(ref), QStringLiteral("Lbl_P_T_ref_C4")), 2, 2, Qt::AlignRight);
    rg->addWidget(new QLabel(QStringLiteral("%"), ref), 1, 3);
    rg->addWidget(new QLabel(QStringLiteral("\u00b0C"), ref), 2, 3);
    // These labels stay empty until ShowReferenceLabels fills them. The minimum width keeps the C3
    // and C4 columns from collapsing meanwhile.
    for (const char* n : {"Lbl_P_fp_ref_C3", "Lbl_P_fp_ref_C4", "Lbl_P_T_ref_C3", "Lbl_P_T_ref_C4"})
        Control(QString::fromLatin1(n))->setMinimumWidth(24);
    ref->move(rightX, camb->y() + camb->height() + 16);
    // The layout is activated first so that adjustSize sizes the panel from the laid-out grid.
    rg->activate();
    ref->adjustSize();

    // Protein profile: its rows, the exponential switch, the mean protein
    // and the optimisation.
    QWidget* pc = ParamsPage(P_PcInst);
    TSetGrid gp(pc, 12, 30);
    // The grid rows are kept so the "1" labels below can be laid over the right rows.
    const QHash<QString, int> rowOf = AddTableRows(gp, P_PcInst, 0, made);
    // Every row flagged fixedWhenExponential gets, in each set column, a "1" label under its spin
    // edit. Swop hides that spin edit when the set's profile is exponential, which uncovers the
    // label.
    for (const TPhysRow& r : PhysPageTable(TPhysSwop::PcInstParams).rows) {
        if (!r.fixedWhenExponential)
            continue;
        for (int set = 1; set <= 2; ++set) {
            // The value of an exponential profile is fixed at 1; this label
            // shows through when the set's control is hidden.
            auto* one = Reg(new QLabel(QStringLiteral("1"), gp.Box()), QStringLiteral("Lbl_P_exp") + SetSuffix(set));
            gp.Overlay(rowOf.value(QString::fromLatin1(r.name)), set, one);
            // Lowering puts the label beneath the spin edit, so it stays covered while the spin
            // edit is visible.
            one->lower();
        }
    }
    QCheckBox* ex[3] = {};
    QLabel* mean[3] = {};
    QCheckBox* opt[3] = {};
    for (int set = 1; set <= 2; ++set) {
        ex[set] = Reg(new QCheckBox(gp.Box()), QStringLiteral("ChB_P_fp_exp") + SetSuffix(set));
        ex[set]->setToolTip(QStringLiteral("Exponential distribution"));
        // Connected to both directions of the toggle: ticking and unticking each store the new
        // flag through ExponentialHandler.
        connect(ex[set], &QCheckBox::toggled, this, [this, set] { ExponentialHandler(set); });
        mean[set] = Reg(new QLabel(gp.Box()), QStringLiteral("Lbl_P_fp_mean") + SetSuffix(set));
        mean[set]->setMinimumWidth(TSetGrid::CtlWidth);
        mean[set]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        opt[set] = Reg(new QCheckBox(QStringLiteral("Set %1").arg(set), gp.Box()),
                       QStringLiteral("ChB_P_DoOpt%1").arg(set));
        // Both sets start ticked for optimisation.
        opt[set]->setChecked(true);
    }
    gp.AddRow(QStringLiteral("Exponential distribution"), ex[1], ex[2], {});
    gp.AddRow(QStringLiteral("Mean canopy protein"), mean[1], mean[2], QStringLiteral("%"));
    // The sets to optimise sit in their columns, the button after them.
    const int optRow = gp.AddRow(QStringLiteral("Optimize the profile of"), opt[1], opt[2], {});
    m_optimize = Reg(new QPushButton(QStringLiteral("Optimize"), gp.Box()), QStringLiteral("Btn_P_Optimize"));
    // The button goes in column 3 of the same grid row as the two tick boxes.
    gp.Grid()->addWidget(m_optimize, optRow, 3, Qt::AlignLeft | Qt::AlignVCenter);
    gp.Finish();
    connect(m_optimize, &QPushButton::clicked, this, [this] { Optimize(); });

    // 329 is the width given to the protein graph Gr_fp in BuildPages. The text column is the page
    // area minus that graph and the gaps around it.
    const int textW = PageAreaWidth - 2 - 329 - 8 - 12 - 14;
    auto* t1 = Reg(new QLabel(pc), QStringLiteral("Lbl_P_opt_text1"));
    t1->setText(QStringLiteral("The enzyme distribution can be optimized to maximise daily shoot growth rate for "
                               "the prescribed environmental conditions. "));
    auto* t2 = Reg(new QLabel(pc), QStringLiteral("Lbl_P_opt_text2"));
    t2->setText(QStringLiteral("If the 'Optimize' button is red, optimisation has not been done for this parameter set."));
    int y = gp.Bottom() + 4;
    for (QLabel* t : {t1, t2}) {
        QFont f = t->font();
        // The explanatory text is 90% of the label's normal font size.
        f.setPointSizeF(f.pointSizeF() * 0.9);
        t->setFont(f);
        t->setWordWrap(true);
        t->setFixedWidth(textW);
        // The height is fixed from heightForWidth at the fixed width so the wrapped label keeps
        // all its lines. The next label starts 1 px below it.
        t->setFixedHeight(t->heightForWidth(textW));
        t->move(12, y);
        y += t->height() + 1;
    }

    // Daily canopy: structure and partitioning, growth and maintenance.
    QWidget* day = ParamsPage(P_PcDay);
    TSetGrid d0(day, 12, top);
    AddTableRows(d0, P_PcDay, 0, made);
    d0.Finish();
    // Block 1 of the daily page gets its own grid, 20 px right of block 0's grid.
    TSetGrid d1(day, d0.Right() + 20, top);
    AddTableRows(d1, P_PcDay, 1, made);
    d1.Finish();
}

void TPhysWorkspace::BuildEnvControls()
{
    // Environment rows are registered and routed to EditRow like parameter rows, but with no
    // typed-length limit.
    auto made = [this](const TPhysRow& r, TSpinEditBase* s, int set) {
        Reg(s, QString::fromLatin1(r.name) + SetSuffix(set));
        ConnectSpin(s, r, set);
    };
    // Each of these model pages gets a grid of its block-0 rows at y = 32. M_CO2 gets no grid.
    for (int code : {int(M_LI), int(M_Leaf), int(M_Pmx), int(M_PE), int(M_PcInst), int(M_PcDay)}) {
        QWidget* page = ModelPage(code);
        TSetGrid g(page, 12, 32);
        AddTableRows(g, code, 0, made);
        if (code == M_LI) {
            auto* lmx = Reg(new TISpinEdit(g.Box()), QStringLiteral("ISE_P_LI_Lmx"));
            lmx->SetMinValue(1);
            lmx->SetMaxValue(50);
            DescribeSpin(lmx, QStringLiteral("Maximum LAI for graphs"), {});
            // The default value is the one a freshly constructed options object holds.
            lmx->SetDefaultValue(TCXoptions().GetMaxLAI());
            // A graph option, not a value of the sets.
            auto limit = [this, lmx](TSpinEditBase*) {
                // While the window's guard is down, stepping or leaving the box changes nothing.
                // Otherwise the value goes straight into the host options, not through the
                // document, and the model graph is redrawn.
                if (!Host().FormSet())
                    return;
                Host().Options().SetMaxLAI(lmx->CheckValue(lmx->Value()));
                RedrawModelGraph();
            };
            connect(lmx, &TSpinEditBase::OnExit, this, limit);
            connect(lmx, &TSpinEditBase::OnUpClick, this, limit);
            connect(lmx, &TSpinEditBase::OnDownClick, this, limit);
            // A single control with no set-2 column.
            g.AddRow(QStringLiteral("Maximum LAI for graphs:"), lmx, nullptr, {});
        }
        if (code == M_PE) {
            QLabel* l[3] = {};
            for (int set = 1; set <= 2; ++set) {
                // The threshold temperature labels are read-only columns, one per set.
                l[set] = Reg(new QLabel(g.Box()), QStringLiteral("Lbl_P_Topt_al") + SetSuffix(set));
                l[set]->setMinimumWidth(TSetGrid::CtlWidth);
                l[set]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            g.AddRow(QStringLiteral("PE threshold temperature"), l[1], l[2], QStringLiteral("\u00b0C"));
        }
        g.Finish();
        // Records on the page, under the property optionsTop, the y 10 px below its grid.
        page->setProperty("optionsTop", g.Bottom() + 10);
    }
    // The CO2 page has no grid, so its value is fixed at 40.
    ModelPage(M_CO2)->setProperty("optionsTop", 40);
}

// ------------------------------------------------------------------ transfers

void TPhysWorkspace::TransferRow(const TPhysRow& row, int set, TPhysSetVals& v, bool vals2Controls)
{
    TSpinEditBase* s = Spin(row.name, set);
    // The row's field is a reference into v. Writing to controls reads it; reading from controls
    // overwrites it.
    float& f = row.field(v);
    if (vals2Controls) {
        // The default is what a freshly created set shows, for the species
        // the set has now.
        static const TPhysSetVals fresh = ReadPhysSetVals(TPcDay());
        TPhysSetVals d = fresh;
        d.leaf.sp_type = v.leaf.sp_type;
        // The default is shown in the box's units: the default field value times the row's scale,
        // rounded to float precision. For example, a field of 0.25 with scale 100 gives a default
        // of 25.
        s->SetDefaultValue(double(float(double(row.field(d)) * double(row.scale))));
    }
    if (row.kind == TPhysCtl::Int)
        TransferSingleFieldInt(f, *static_cast<TISpinEdit*>(s), vals2Controls, row.scale);
    else
        TransferSingleField(f, *static_cast<TSSpinEdit*>(s), vals2Controls, row.scale);
}

void TPhysWorkspace::SetfCmxRange(int set, bool moveValue)
{
    auto* ca = static_cast<TSSpinEdit*>(Spin("SSE_P_fC_2Ca", set));
    auto* mx = static_cast<TSSpinEdit*>(Spin("SSE_P_fC_mx", set));
    // The fC_2Ca value as CheckValue gives it decides fC_mx's limits.
    const float d = ca->CheckValue(ca->Value());
    // With moveValue, that checked value is written back so the box shows it.
    if (moveValue)
        ca->SetValue(d);
    mx->SetMinValue(fCmxLow(d));
    mx->SetMaxValue(fCmxHigh(d));
    // The fC_mx value is re-applied under its new limits.
    if (moveValue)
        mx->SetValue(mx->Value());
}

void TPhysWorkspace::Swop(TPhysSwop swop, bool vals2Controls)
{
    // Values the program writes into controls are not edits.
    std::optional<TFormSetGuard> quiet;
    // Only the model-to-controls direction lowers the guard. Reading controls into the sets
    // changes no controls, so it needs none.
    if (vals2Controls)
        quiet.emplace(Host().FormSetFlag(), false);

    const TPhysPageTable& t = PhysPageTable(swop);
    for (int set = 1; set <= 2; ++set) {
        TPcDay& pc = Host().PcDay(set);
        // The set's current values are read first. Fields not on this page keep their values when
        // store writes v back.
        TPhysSetVals v = ReadPhysSetVals(pc);
        if (swop == TPhysSwop::LpParams) {
            auto* c3 = Ctl<QRadioButton>(QStringLiteral("RB_P_SPtype_C3") + SetSuffix(set));
            auto* c4 = Ctl<QRadioButton>(QStringLiteral("RB_P_SPtype_C4") + SetSuffix(set));
            if (vals2Controls)
                (v.leaf.sp_type == 1 ? c4 : c3)->setChecked(true);
            else
                v.leaf.sp_type = c3->isChecked() ? 0 : 1;
        }
        for (const TPhysRow& r : t.rows) {
            TransferRow(r, set, v, vals2Controls);
            // The range of fC_mx follows the fC_2Ca shown, so that a stored
            // value valid for the species is shown as it is.
            if (vals2Controls && r.fCmxRangeFollows)
                SetfCmxRange(set, false);
        }
        if (swop == TPhysSwop::PcInstParams) {
            auto* exponential = Ctl<QCheckBox>(QStringLiteral("ChB_P_fp_exp") + SetSuffix(set));
            TransferFlag(v.inst.fp_exp, *exponential, vals2Controls);
            for (const TPhysRow& r : t.rows)
                if (r.fixedWhenExponential)
                    Spin(r.name, set)->setVisible(!v.inst.fp_exp);
        }
        if (!vals2Controls)
            t.store(pc, v);
    }
    // The maximum LAI for graphs is an option, not a set value, so it is transferred once after
    // both sets.
    if (swop == TPhysSwop::Irrad) {
        TCXoptions& o = Host().Options();
        int m = o.GetMaxLAI();
        TransferIntField(m, *Ctl<TISpinEdit>(QStringLiteral("ISE_P_LI_Lmx")), vals2Controls, 1);
        if (!vals2Controls)
            o.SetMaxLAI(m);
    }
}

void TPhysWorkspace::Swop_all_phys(bool vals2Controls)
{
    // Runs every transfer in the order kAllPhysSwops lists them.
    for (TPhysSwop s : kAllPhysSwops)
        Swop(s, vals2Controls);
}

void TPhysWorkspace::ShowEnvironment(TPhysEnvironment edited)
{
    // The guard stays down for the whole refresh, so the values written here trigger no edits.
    TFormSetGuard quiet(Host().FormSetFlag(), false);
    // An LAI edit refreshes only the daily and instantaneous canopy pages and the protein graph,
    // then returns. The other model pages are not refreshed.
    if (edited == TPhysEnvironment::CanopyLAI || edited == TPhysEnvironment::DayLAI) {
        Swop_pcday_model(true);
        Swop_pcinst_model(true);
        DrawFpGraph();
        return;
    }
    if (edited == TPhysEnvironment::None)
        return;
    // Any other environment edit refreshes all six model-page transfers for both sets. Irrad also
    // re-shows the maximum LAI option.
    for (TPhysSwop s : {TPhysSwop::Irrad, TPhysSwop::LpModel, TPhysSwop::PmxModel, TPhysSwop::AlModel,
                        TPhysSwop::PcInstModel, TPhysSwop::PcDayModel})
        Swop(s, true);
}

void TPhysWorkspace::ShowReferenceLabels()
{
    // The values come only from set 1's leaf parameters; index 0 is C3 and index 1 is C4.
    const TPleaf_Params p = Host().PcDay(1).PcInst.Pleaf.GetParams();
    auto whole = [](float v) { return QString::number(int(v)); };
    // Fractions are shown as whole percent, truncated by int(). For example, 0.157 gives 15.7 and
    // then "15". Temperatures are truncated the same way.
    Ctl<QLabel>(QStringLiteral("Lbl_P_fp_ref_C3"))->setText(whole(float(100.0 * double(p.fp_ref[0]))));
    Ctl<QLabel>(QStringLiteral("Lbl_P_fp_ref_C4"))->setText(whole(float(100.0 * double(p.fp_ref[1]))));
    Ctl<QLabel>(QStringLiteral("Lbl_P_T_ref_C3"))->setText(whole(p.T_ref[0]));
    Ctl<QLabel>(QStringLiteral("Lbl_P_T_ref_C4"))->setText(whole(p.T_ref[1]));
}

// ------------------------------------------------------------------ handlers

void TPhysWorkspace::EditRow(const TPhysRow& row, int set)
{
    // The constraints of the CO2 function hold even while the guard is
    // down: the range of fC_mx follows fC_2Ca, and fC_mx moves into it.
    if (row.handler == TPhysHandler::CO2Function)
        SetfCmxRange(set, true);
    // The CO2 range step above runs even while the guard is down. Everything after it needs the
    // guard up.
    if (!Host().FormSet())
        return;
    TSimulationDocument& doc = Host().Document();
    // Each edit reads the set's current values, overwrites only the row's field with the box's
    // value, and hands the document one Apply. That Apply carries the stored value and the row's
    // environment tag.
    auto edit = [&](const TPhysRow& r) {
        // The value as the box holds it, in the model's units.
        TPhysSetVals v = ReadPhysSetVals(Host().PcDay(set));
        TransferRow(r, set, v, false);
        doc.Apply({.model = TModel::Photosynthesis, .set = set, .entry = FindEntry(r.entry),
                   .stored = double(r.field(v)), .physEnvironment = r.tag});
    };
    edit(row);
    if (row.handler == TPhysHandler::CO2Function) {
        // fC_mx moved into its new range: that is an edit of it too.
        for (const TPhysRow& r : PhysPageTable(TPhysSwop::LpParams).rows) {
            if (std::string_view(r.entry) != "fC_mx")
                continue;
            TPhysSetVals now = ReadPhysSetVals(Host().PcDay(set));
            TPhysSetVals shown = now;
            TransferRow(r, set, shown, false);
            if (r.field(shown) != r.field(now))
                edit(r);
        }
    }
    // Protein rows redraw the protein graph and the model graph. Edit and CO2Function rows redraw
    // the model graph and refresh the environment pages. Any other handler value redraws nothing,
    // though the window is still marked changed.
    switch (row.handler) {
    case TPhysHandler::Protein:
        DrawFpGraph();
        RedrawModelGraph();
        break;
    case TPhysHandler::CO2Function:
    case TPhysHandler::Edit:
        RedrawModelGraph();
        ShowEnvironment(row.tag);
        break;
    }
    Host().SetChanged(true);
}

void TPhysWorkspace::SpeciesHandler()
{
    if (!Host().FormSet())
        return;
    // Each set's radio buttons are compared with its stored species. Only a set whose species
    // differs is stored through the document, so the unchanged set gets no store.
    for (int set = 1; set <= 2; ++set) {
        const int sp = Ctl<QRadioButton>(QStringLiteral("RB_P_SPtype_C3") + SetSuffix(set))->isChecked() ? 0 : 1;
        if (Host().PcDay(set).PcInst.Pleaf.GetParams().sp_type == sp)
            continue;
        Host().Document().Store(1, set, [sp](TPcDay& pc) {
            TPleaf_Params p = pc.PcInst.Pleaf.GetParams();
            p.sp_type = sp;
            pc.PcInst.Pleaf.SetParams(p);
        });
    }
    // Both sets' leaf pages are shown again, so the defaults and the fC_mx range follow the new
    // species.
    Swop_lp_params(true);
    RedrawModelGraph();
    Host().SetChanged(true);
}

void TPhysWorkspace::ExponentialHandler(int set)
{
    if (!Host().FormSet())
        return;
    const bool on = Ctl<QCheckBox>(QStringLiteral("ChB_P_fp_exp") + SetSuffix(set))->isChecked();
    // The flag is stored for this set only.
    Host().Document().Store(1, set, [on](TPcDay& pc) {
        TPcInst_Params p = pc.PcInst.GetParams();
        p.fp_exp = on;
        pc.PcInst.SetParams(p);
    });
    // An exponential profile fixes the curvature at 1: the page shows it.
    Swop_pcinst_params(true);
    // Swop has restored the guard by now, so ProteinPageHandler's own guard check passes and it
    // redraws and marks the window changed.
    ProteinPageHandler();
}

void TPhysWorkspace::ProteinPageHandler()
{
    if (!Host().FormSet())
        return;
    DrawFpGraph();
    RedrawModelGraph();
    Host().SetChanged(true);
}

void TPhysWorkspace::OptionClicked(QWidget*, bool checked, bool isRadio)
{
    // A radio switch unchecks one button and checks another. Ignoring the unchecking gives one
    // redraw per switch.
    if (isRadio && !checked)
        return;
    if (Host().FormSet())
        RedrawModelGraph();
}

} // namespace cx
