/*
 * Moves values between model record fields and spin edits or check boxes at a display scale, and
 * bolds the selected node of a page tree. Each transfer writes s x field through SetValue when
 * vals2Controls is true. Otherwise it reads Value, clamps only when the lower limit is below the
 * upper, and divides by s. ShowsField repeats the forward path and compares texts, so it must
 * change together with the transfers.
 */
#include "controls/KVTranVal.h"

#include "model/CXnumeric.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <climits>
#include <cmath>

namespace cx {

namespace {

// Nearest integer, halves to even, held within the int range (a NaN gives 0).
int RoundToInt(double v)
{
    if (std::isnan(v))
        return 0;
    // Under the default rounding mode nearbyint sends halves to even: 2.5 gives 2, 3.5 gives 4.
    const double r = std::nearbyint(v);
    // The limits are tested on the double before the cast, because casting an out-of-range value
    // to int is undefined; 3e9 gives INT_MAX.
    if (r <= double(INT_MIN))
        return INT_MIN;
    if (r >= double(INT_MAX))
        return INT_MAX;
    return static_cast<int>(r);
}

} // namespace

void TransferIntField(int& field, TISpinEdit& spin, bool vals2Controls, float s)
{
    if (vals2Controls) {
        spin.SetValue(RoundToInt(double(s) * field));
        return;
    }
    int v = spin.Value();
    if (spin.MinValue() < spin.MaxValue())
        v = MaxI(MinI(v, spin.MaxValue()), spin.MinValue());
    // Example with s = 100: a box showing 250 gives 2.5, which rounds to the field value 2.
    if (s != 0.0f)
        field = RoundToInt(double(v) / s);
}

void TransferSingleFieldInt(float& field, TISpinEdit& spin, bool vals2Controls, float s)
{
    if (vals2Controls) {
        // The product is a stored float before it is rounded.
        const float shown = static_cast<float>(double(s) * field);
        spin.SetValue(RoundToInt(shown));
        return;
    }
    float v = static_cast<float>(spin.Value());
    // Inverted limits (min above max) skip clamping here, as equal limits do.
    if (spin.MinValue() < spin.MaxValue())
        v = MaxS(static_cast<float>(spin.MinValue()), MinS(static_cast<float>(spin.MaxValue()), v));
    if (s != 0.0f)
        field = static_cast<float>(double(v) / s);
}

void TransferSingleField(float& field, TSSpinEdit& spin, bool vals2Controls, float s)
{
    if (vals2Controls) {
        spin.SetValue(static_cast<float>(double(s) * field));
        return;
    }
    float v = spin.Value();
    if (spin.MaxValue() > spin.MinValue())
        v = MaxS(spin.MinValue(), MinS(spin.MaxValue(), v));
    if (s != 0.0f)
        field = static_cast<float>(double(v) / s);
}

bool ShowsField(const TSSpinEdit& spin, float field, float s)
{
    return spin.text() == spin.FormatValue(spin.CheckValue(static_cast<float>(double(s) * field)));
}

bool ShowsField(const TISpinEdit& spin, float field, float s)
{
    // The same float product and rounding as TransferSingleFieldInt, so an untouched box compares
    // equal.
    const float shown = static_cast<float>(double(s) * field);
    return spin.text() == QString::number(spin.CheckValue(RoundToInt(shown)));
}

void TransferFlag(bool& field, QCheckBox& box, bool vals2Controls)
{
    if (vals2Controls)
        box.setChecked(field);
    else
        field = box.isChecked();
}

void ShowValueInLabel(float field, QLabel& label, float s)
{
    label.setText(FormatByMagnitude(field, s));
}

void SetNodeBold(QTreeWidgetItem* node, bool bold)
{
    if (!node)
        return;
    // A node that reports no columns still gets column 0 set.
    const int columns = std::max(1, node->columnCount());
    for (int c = 0; c < columns; ++c) {
        // Start from the tree's font so that only the weight changes.
        QFont f = node->data(c, Qt::FontRole).isValid()
                      ? node->font(c)
                      : (node->treeWidget() ? node->treeWidget()->font() : QFont());
        // A column with no font of its own is always written, so it takes the tree's font with the
        // wanted weight.
        if (f.bold() == bold && node->data(c, Qt::FontRole).isValid())
            continue;
        f.setBold(bold);
        node->setFont(c, f);
    }
}

void BoldSelectedNode(QTreeWidget& tree)
{
    const QTreeWidgetItem* selected = tree.currentItem();
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        SetNodeBold(*it, *it == selected);
}

} // namespace cx
