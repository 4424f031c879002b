// Main window: the history of the parameter sets (undo and redo), the set
// names and the marking of the values that differ between the two sets.
//
// A step is taken when an edit is committed: a spin edit left or stepped, a
// button or box of a page clicked, a list chosen from, a command that
// changes the sets. The step compares what the controls show (taken into
// the model objects, as a save would) with the state after the previous
// step; only a change of the sets, their names, the curves kept for
// comparison or the energy units makes one. Window-only state (the page shown, a graph's sweep) is never part of
// a step.
#include "shell/UChlorvex.h"

#include "shell/AnalysisMenu.h"

#include "controls/SpinEditBase.h"
#include "dialogs/UNameSets.h"
#include "energy/EnergyPageTables.h"
#include "energy/EnergyWorkspace.h"
#include "model/CXenergy.h"
#include "model/CXphys.h"
#include "phys/PhysPageTables.h"
#include "phys/PhysWorkspace.h"
#include "settings/SimFile.h"
#include "workspace/FormSetGuard.h"
#include "workspace/OptionsAndGraph.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace cx {

namespace {

QByteArray ToBytes(const std::vector<std::uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// The set a control belongs to by its name's suffix, 0 for none.
int SetOfName(const QString& name)
{
    if (name.endsWith(QLatin1String("_1")))
        return 1;
    if (name.endsWith(QLatin1String("_2")))
        return 2;
    return 0;
}

QString TwinName(const QString& name)
{
    const int set = SetOfName(name);
    return set == 0 ? QString() : name.left(name.size() - 1) + QString::number(3 - set);
}

// The caption of the grid row that holds w (or the box around it), without
// a trailing colon; empty when w is not in a grid.
QString RowCaption(const QWidget* w)
{
    for (int up = 0; w && up < 3; ++up, w = w->parentWidget()) {
        const QWidget* p = w->parentWidget();
        auto* grid = p ? qobject_cast<QGridLayout*>(p->layout()) : nullptr;
        if (!grid)
            continue;
        const int i = grid->indexOf(w);
        if (i < 0)
            continue;
        int row = 0, col = 0, rs = 0, cs = 0;
        grid->getItemPosition(i, &row, &col, &rs, &cs);
        if (QLayoutItem* it = grid->itemAtPosition(row, 0))
            if (auto* l = qobject_cast<QLabel*>(it->widget())) {
                QString t = l->text().trimmed();
                if (t.endsWith(QLatin1Char(':')))
                    t.chop(1);
                if (!t.isEmpty())
                    return t;
            }
    }
    return {};
}

// The value a control shows, as the history and the difference marks compare it.
QString ShownValue(const QWidget* w)
{
    if (auto* s = qobject_cast<const TSpinEditBase*>(w))
        return s->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isCheckable() ? (b->isChecked() ? QStringLiteral("on") : QStringLiteral("off")) : QString();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return {};
}

bool IsSetControl(const QWidget* w)
{
    if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("ChB_Set_")))
        return false;
    if (qobject_cast<const TSpinEditBase*>(w) || qobject_cast<const QComboBox*>(w))
        return true;
    auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && b->isCheckable();
}

// Text shown in a narrow place: elided to width pixels, whole in the tooltip.
void ShowLabel(QWidget* w, const QString& text, int width)
{
    const QString shown = w->fontMetrics().elidedText(text, Qt::ElideRight, width);
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(shown);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(shown);
    w->setToolTip(shown == text ? QString() : text);
}

constexpr char kHeading[] = "cxSetHeading";     // the set (1, 2) a heading names
constexpr char kHeadingColon[] = "cxSetColon";  // "Set 1:" rather than "Set 1"
constexpr char kPlainTip[] = "cxPlainToolTip";  // a control's tooltip without the mark
constexpr char kMarked[] = "cxDiffers";

// Presses of a spin edit's arrows (mouse or key) and double-clicks on the
// set headings, for the window.
class TEditWatch : public QObject {
public:
    // press(control) at the start of a press of an arrow, press(nullptr) at its end.
    TEditWatch(QObject* parent, std::function<void(QObject*)> press, std::function<void()> name)
        : QObject(parent)
        , m_press(std::move(press))
        , m_name(std::move(name))
    {
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress && qobject_cast<QToolButton*>(o)) {
            // The button's spin edit: the button's parent is the spin button.
            if (QObject* spin = o->parent() ? o->parent()->parent() : nullptr)
                m_press(spin);
        } else if (e->type() == QEvent::MouseButtonRelease && qobject_cast<QToolButton*>(o)) {
            m_press(nullptr);
        } else if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
                   && qobject_cast<TSpinEditBase*>(o)) {
            auto* k = static_cast<QKeyEvent*>(e);
            const bool arrow = k->key() == Qt::Key_Up || k->key() == Qt::Key_Down;
            if (arrow && !k->isAutoRepeat())
                m_press(e->type() == QEvent::KeyPress ? o : nullptr);
        } else if (e->type() == QEvent::MouseButtonDblClick && o->property(kHeading).isValid()) {
            m_name();
            return true;
        }
        return false;
    }

private:
    std::function<void(QObject*)> m_press;
    std::function<void()> m_name;
};

} // namespace

// ---------------------------------------------------------------- menu and triggers

void TFrmChlorvex::BuildEditHistory(QMenu* edit)
{
    m_historyReady = true;
    QAction* first = edit->actions().value(0);
    mnu_undo = new QAction(QStringLiteral("Undo"), this);
    mnu_undo->setObjectName(QStringLiteral("mnu_undo"));
    mnu_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnu_redo = new QAction(QStringLiteral("Redo"), this);
    mnu_redo->setObjectName(QStringLiteral("mnu_redo"));
    mnu_redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(mnu_undo, &QAction::triggered, this, &TFrmChlorvex::UndoEdit);
    connect(mnu_redo, &QAction::triggered, this, &TFrmChlorvex::RedoEdit);
    edit->insertAction(first, mnu_undo);
    edit->insertAction(first, mnu_redo);
    edit->insertSeparator(first);

    edit->addSeparator();
    QAction* names = edit->addAction(QStringLiteral("Name sets..."));
    names->setObjectName(QStringLiteral("mnu_name_sets"));
    connect(names, &QAction::triggered, this, &TFrmChlorvex::NameSets);
    mnu_show_differences = edit->addAction(QStringLiteral("Show differences"));
    mnu_show_differences->setObjectName(QStringLiteral("mnu_show_differences"));
    mnu_show_differences->setCheckable(true);
    connect(mnu_show_differences, &QAction::toggled, this, &TFrmChlorvex::SetShowDifferences);
    UpdateUndoActions();
}

void TFrmChlorvex::ConnectEditTriggers()
{
    auto* watch = new TEditWatch(
        this,
        [this](QObject* spin) {
            m_pressControl = spin;
            if (spin)
                ++m_pressSerial;
        },
        [this] { NameSets(); });
    QSet<QString> unitNames{QStringLiteral("ChB_E_gmoles")};
    for (const auto* buttons : {&EnergyInstUnitButtons(), &EnergyDailyUnitButtons()})
        for (const TEnergyUnitButton& b : *buttons)
            unitNames.insert(QString::fromLatin1(b.name));

    for (int m = 1; m <= 2; ++m) {
        TWorkspace* w = Workspace(m);
        for (TSpinEditBase* s : w->findChildren<TSpinEditBase*>()) {
            // After the workspace's own handlers, which were connected first.
            connect(s, &TSpinEditBase::OnExit, this, [this, m, s] { CommitEdit(m, s); });
            auto step = [this, m, s] {
                m_stepping = true;
                CommitEdit(m, s);
                m_stepping = false;
            };
            connect(s, &TSpinEditBase::OnUpClick, this, step);
            connect(s, &TSpinEditBase::OnDownClick, this, step);
            connect(s, &TSpinEditBase::OnResetToDefault, this, [this, m](TSpinEditBase* sp) {
                const QString set = SetOfName(sp->objectName()) ? SetLabel(m, SetOfName(sp->objectName())) : QString();
                m_pendingText = QStringLiteral("Reset %1 to default").arg(sp->Quantity().isEmpty() ? RowCaption(sp) : sp->Quantity())
                                + (set.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(set));
            });
            s->installEventFilter(watch);
            s->Button()->UpButton()->installEventFilter(watch);
            s->Button()->DownButton()->installEventFilter(watch);
        }
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (qobject_cast<QToolButton*>(b) || b->objectName().startsWith(QLatin1String("ChB_Set_")))
                continue;
            const bool unit = unitNames.contains(b->objectName());
            connect(b, &QAbstractButton::clicked, this, [this, m, b, unit] {
                CommitEdit(m, b, unit ? QStringLiteral("Units") : QString());
            });
        }
        for (QComboBox* c : w->findChildren<QComboBox*>())
            connect(c, &QComboBox::activated, this, [this, m, c] { CommitEdit(m, c); });

        // The headings that name the sets ("Set 1", "Set 2:") show their names.
        for (QWidget* h : w->findChildren<QWidget*>()) {
            if (h->objectName().startsWith(QLatin1String("ChB_Set_")))
                continue;
            QString t;
            if (auto* l = qobject_cast<QLabel*>(h))
                t = l->text();
            else if (auto* c = qobject_cast<QCheckBox*>(h))
                t = c->text();
            else
                continue;
            const bool colon = t.endsWith(QLatin1Char(':'));
            if (colon)
                t.chop(1);
            if (t != QLatin1String("Set 1") && t != QLatin1String("Set 2"))
                continue;
            h->setProperty(kHeading, t.right(1).toInt());
            h->setProperty(kHeadingColon, colon);
            if (qobject_cast<QLabel*>(h)) {
                h->installEventFilter(watch);
                h->setToolTip(QStringLiteral("Double-click to name the sets"));
            }
        }
    }
    for (QCheckBox* b : {ChB_Set_1, ChB_Set_2}) {
        b->setProperty(kHeading, b == ChB_Set_1 ? 1 : 2);
        b->installEventFilter(watch);
    }
}

// ---------------------------------------------------------------- state

const TEditHistory& TFrmChlorvex::History(int model) const
{
    return m_doc.History(model);
}

QString TFrmChlorvex::SetName(int model, int set) const
{
    return m_doc.Companion(model).setNames.at(set == 2 ? 1 : 0);
}

QString TFrmChlorvex::SetLabel(int model, int set) const
{
    return m_doc.Companion(model).SetLabel(set);
}

std::vector<bool> TFrmChlorvex::EnergyUnits() const
{
    std::vector<bool> units{CXoptions->gmoles};
    for (const auto* buttons : {&EnergyInstUnitButtons(), &EnergyDailyUnitButtons()})
        for (const TEnergyUnitButton& b : *buttons)
            units.push_back((*CXoptions).*b.option);
    return units;
}

void TFrmChlorvex::CommitTyping()
{
    // Committing runs the box's handlers, which commit a step of their own.
    if (m_committingTyping)
        return;
    if (auto* s = qobject_cast<TSpinEditBase*>(QApplication::focusWidget())) {
        m_committingTyping = true;
        s->CommitTyped();
        m_committingTyping = false;
    }
}

void TFrmChlorvex::TakeEnergyControls()
{
    m_energy->SwopAll(false);
}

TSetsSnapshot TFrmChlorvex::Snapshot(int number)
{
    if (ModelFromNumber(number) == TModel::Energy)
        TakeEnergyControls();
    return m_doc.Snapshot(number, ModelFromNumber(number) == TModel::Energy ? EnergyUnits() : std::vector<bool>{});
}

QHash<QString, QString> TFrmChlorvex::ShownTexts(int model) const
{
    QHash<QString, QString> texts;
    for (QWidget* w : Workspace(model)->findChildren<QWidget*>())
        if (IsSetControl(w))
            texts.insert(w->objectName(), ShownValue(w));
    return texts;
}

void TFrmChlorvex::ResetUndo(int model)
{
    if (m_keepUndo || !m_historyReady)
        return;
    const TModel m = ModelFromNumber(model);
    if (m == TModel::Energy)
        TakeEnergyControls();
    m_doc.ResetHistory(model, m == TModel::Energy ? EnergyUnits() : std::vector<bool>{});
    m_shown[m] = ShownTexts(model);
    // A new or read simulation: no band computed before belongs to it.
    if (m_analysis)
        m_analysis->RemoveModelBands(model);
    UpdateSetLabels();
    UpdateDifferences();
    UpdateUndoActions();
}

void TFrmChlorvex::MarkSaved(int model)
{
    // The file holds what the controls show now; a value typed and not yet
    // committed is part of it.
    CommitEdit(model);
    m_doc.MarkSaved(model);
    UpdateUndoActions();
}

void TFrmChlorvex::UpdateUndoActions()
{
    if (!mnu_undo || !CXoptions)
        return;
    const TEditHistory& s = History(CurrentModel());
    mnu_undo->setEnabled(s.CanUndo());
    mnu_redo->setEnabled(s.CanRedo());
    mnu_undo->setText(s.CanUndo() ? QStringLiteral("Undo ") + s.UndoText() : QStringLiteral("Undo"));
    mnu_redo->setText(s.CanRedo() ? QStringLiteral("Redo ") + s.RedoText() : QStringLiteral("Redo"));
}

// ---------------------------------------------------------------- steps

QString TFrmChlorvex::DescribeEdit(int model, QObject* trigger, QString* prefix, QString* oldValue,
                                   QString* newValue, QString* suffix) const
{
    auto* w = qobject_cast<QWidget*>(trigger);
    if (!w)
        return QStringLiteral("Edit");
    const QString name = w->objectName();
    const int set = SetOfName(name);
    const QString where = set ? QStringLiteral(" (%1)").arg(SetLabel(model, set)) : QString();
    const QString before = m_shown[ModelFromNumber(model)].value(name);
    if (auto* s = qobject_cast<TSpinEditBase*>(w)) {
        const QString q = s->Quantity().isEmpty() ? RowCaption(s) : s->Quantity();
        *prefix = q + QLatin1Char(' ');
        *oldValue = before;
        *newValue = s->text();
        *suffix = where;
        return *prefix + before + QStringLiteral(" \u2192 ") + s->text() + where;
    }
    if (auto* r = qobject_cast<QRadioButton*>(w)) {
        // The button that was on before, among the radio's own group.
        QString was;
        if (QWidget* p = r->parentWidget())
            for (QRadioButton* o : p->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                if (o != r && m_shown[ModelFromNumber(model)].value(o->objectName()) == QLatin1String("on"))
                    was = o->text();
        const QString row = RowCaption(r);
        const QString head = row.isEmpty() ? QString() : row + QLatin1Char(' ');
        return was.isEmpty() ? head + r->text() + where
                             : head + was + QStringLiteral(" \u2192 ") + r->text() + where;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        QString caption = b->text().remove(QLatin1Char('&'));
        if (!b->isCheckable())
            return caption;
        if (caption.isEmpty() || caption.startsWith(QLatin1String("Set ")))
            caption = RowCaption(b);
        if (caption.isEmpty())
            caption = b->toolTip();
        if (caption.isEmpty())
            caption = name;
        return caption + (b->isChecked() ? QStringLiteral(" on") : QStringLiteral(" off")) + where;
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QString row = RowCaption(c);
        return (row.isEmpty() ? QString() : row + QLatin1Char(' ')) + before + QStringLiteral(" \u2192 ")
               + c->currentText() + where;
    }
    return QStringLiteral("Edit");
}

void TFrmChlorvex::CommitEdit(int model, QObject* trigger, const QString& text)
{
    const TModel m = ModelFromNumber(model);
    // A value still being typed is an edit of its own first.
    if (!m_restoring && m_formSet && !m_committingTyping && m_historyReady) {
        const QString pending = m_pendingText;
        CommitTyping();
        m_pendingText = pending;
    }
    if (m_restoring || !m_formSet || !m_historyReady || !m_doc.Current(model).Valid()) {
        m_pendingText.clear();
        return;
    }
    QString prefix, oldValue, newValue, suffix;
    QString description = !text.isEmpty() ? text : !m_pendingText.isEmpty() ? m_pendingText : QString();
    const QString generated = DescribeEdit(model, trigger, &prefix, &oldValue, &newValue, &suffix);
    if (description.isEmpty())
        description = generated;
    m_pendingText.clear();

    // Steps of one press of an arrow button (or key) are one step.
    const int serial = m_stepping && trigger && trigger == m_pressControl && !prefix.isEmpty() ? m_pressSerial : 0;
    TEditStep step{.text = description,
                   .control = trigger ? trigger->objectName() : QString(),
                   .press = serial,
                   .oldValue = oldValue,
                   .newValue = newValue,
                   .caption = prefix + QChar(0x1F) + suffix};
    if (m == TModel::Energy)
        TakeEnergyControls();
    // Nothing the user edits changed: the document takes the results the
    // drawings left in the objects, so that a step back restores them as now.
    const bool stepped = m_doc.Commit(model, std::move(step), m == TModel::Energy ? EnergyUnits() : std::vector<bool>{});
    m_shown[m] = ShownTexts(model);
    if (stepped) {
        UpdateCaption();
        UpdateSetLabels();
        UpdateUndoActions();
    }
    UpdateDifferences();
}

void TFrmChlorvex::PushSetsChange(int model, const QString& text, const std::function<void()>& change)
{
    // A value typed and not yet committed is a step of its own first.
    CommitEdit(model);
    {
        TFormSetGuard quiet(m_formSet, false);
        change();
        Workspace(model)->AfterFileRead();
    }
    if (ModelFromNumber(model) == TModel::Photosynthesis)
        RedrawPhotosynthesisGraph();
    else
        RedrawEnergyGraph();
    RedrawParameterGraph(model);
    CommitEdit(model, nullptr, text);
}

void TFrmChlorvex::ShowRestored(const TSetsSnapshot& s)
{
    const int model = s.model;
    const TModel m = ModelFromNumber(model);
    m_restoring = true;
    {
        TFormSetGuard quiet(m_formSet, false);
        if (m == TModel::Energy && !s.units.empty()) {
            // The units first: the controls then show the restored sets in them.
            std::size_t k = 0;
            CXoptions->Setgmoles(s.units[k++]);
            for (const auto* buttons : {&EnergyInstUnitButtons(), &EnergyDailyUnitButtons()})
                for (const TEnergyUnitButton& b : *buttons)
                    if (k < s.units.size())
                        (*CXoptions).*b.option = s.units[k++];
            m_energy->ShowUnits(*CXoptions);
            // Showing the units passes the shown conductances through the
            // set: the state goes back in place after it.
            m_doc.Restore(s);
        }
        Workspace(model)->AfterFileRead();
    }
    // Redrawn as after an edit.
    RedrawModelAfterNewSets(model);
    {
        // The objects exactly as they were, with the results the drawings
        // had left in them then (the controls already show their values).
        TFormSetGuard quiet(m_formSet, false);
        m_doc.Restore(s);
    }
    m_shown[m] = ShownTexts(model);
    m_restoring = false;
    // Whether the profile shown is the optimum is not known for a state put back.
    if (m == TModel::Photosynthesis)
        m_phys->SetOptimizeStale(true);
    UpdateCaption();
    UpdateSetLabels();
    UpdateDifferences();
    UpdateUndoActions();
}

void TFrmChlorvex::UndoEdit()
{
    const int m = CurrentModel();
    // A value typed in a box that still has the focus is taken first, so
    // that undo takes back the last value the user sees.
    CommitEdit(m, QApplication::focusWidget());
    if (const TSetsSnapshot* s = m_doc.Undo(m))
        ShowRestored(*s);
}

void TFrmChlorvex::RedoEdit()
{
    const int m = CurrentModel();
    if (const TSetsSnapshot* s = m_doc.Redo(m))
        ShowRestored(*s);
}

// ---------------------------------------------------------------- names

void TFrmChlorvex::NameSets()
{
    const int m = CurrentModel();
    std::array<QString, 2> names = m_doc.Companion(m).setNames;
    TFrmNameSets dlg(m == 1 ? QStringLiteral("photosynthesis") : QStringLiteral("energy"), names, this);
    if (!dlg.execute(names))
        return;
    ApplySetNames(m, names);
}

void TFrmChlorvex::ApplySetNames(int model, const std::array<QString, 2>& names)
{
    if (names == m_doc.Companion(model).setNames)
        return;
    PushSetsChange(model, QStringLiteral("Name sets"), [this, model, names] { m_doc.Companion(model).setNames = names; });
}

void TFrmChlorvex::UpdateSetLabels()
{
    if (!ChB_Set_1 || !CXoptions)
        return;
    for (int m = 1; m <= 2; ++m)
        for (QWidget* h : Workspace(m)->findChildren<QWidget*>()) {
            const QVariant set = h->property(kHeading);
            if (!set.isValid() || h == ChB_Set_1 || h == ChB_Set_2)
                continue;
            QString t = SetLabel(m, set.toInt());
            if (h->property(kHeadingColon).toBool())
                t += QLatin1Char(':');
            // A heading over a column of boxes: elided to a little more than the boxes.
            ShowLabel(h, t, qobject_cast<QAbstractButton*>(h) ? 110 : 120);
            if (h->toolTip().isEmpty() && qobject_cast<QLabel*>(h))
                h->setToolTip(QStringLiteral("Double-click to name the sets"));
        }
    const int m = CurrentModel();
    ShowLabel(ChB_Set_1, SetLabel(m, 1), 60);
    ShowLabel(ChB_Set_2, SetLabel(m, 2), 60);
}

// ---------------------------------------------------------------- differences

void TFrmChlorvex::SetShowDifferences(bool on)
{
    m_showDifferences = on;
    if (mnu_show_differences && mnu_show_differences->isChecked() != on)
        mnu_show_differences->setChecked(on);
    UpdateDifferences();
}

void TFrmChlorvex::UpdateDifferences()
{
    if (!m_phys || !m_energy || !CXoptions)
        return;
    for (int m = 1; m <= 2; ++m) {
        QHash<QString, QWidget*> byName;
        for (QWidget* w : Workspace(m)->findChildren<QWidget*>())
            if (IsSetControl(w) && SetOfName(w->objectName()))
                byName.insert(w->objectName(), w);
        for (QWidget* w : std::as_const(byName)) {
            QWidget* twin = byName.value(TwinName(w->objectName()));
            const bool differs = m_showDifferences && twin && ShownValue(w) != ShownValue(twin);
            const bool marked = w->property(kMarked).toBool();
            if (!differs && !marked)
                continue;
            QFont f = w->font();
            f.setBold(differs);
            w->setFont(f);
            if (!marked)
                w->setProperty(kPlainTip, w->toolTip());
            const QString plain = w->property(kPlainTip).toString();
            if (differs) {
                const int other = 3 - SetOfName(w->objectName());
                const QString line = QStringLiteral("%1: %2").arg(SetLabel(m, other), ShownValue(twin));
                w->setToolTip(plain.isEmpty() ? line : plain + QLatin1Char('\n') + line);
            } else {
                w->setToolTip(plain);
            }
            w->setProperty(kMarked, differs);
        }
    }
}

} // namespace cx
