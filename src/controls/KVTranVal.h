#pragma once
// Moving one value between a model record field and a control. The control
// shows s x field, where s is the display scale (100 for a percentage of a
// fraction, 1000 for mmol of mol, 24 for hours of a day). The direction flag
// vals2Controls is true from the record to the control and false back; on
// the way back the value is clamped to the control's limits, because the
// text may still be outside them while the user types. A control whose
// limits are equal (both 0 by default) is not clamped.
//
// Also here: formatting a derived value for a label, and bold marking of the
// selected page of a page tree. The program version and the documents
// folder come from CXversion.h.

#include "settings/CXversion.h"
#include "settings/NumberText.h"
#include "controls/ISpinEdit.h"
#include "controls/SSpinEdit.h"

#include <QString>

class QCheckBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace cx {

// Integer field, integer spin edit: shown = round(s x field); back,
// field = round(clamped / s). Rounding is to nearest, halves to even. A
// scale of 0 leaves the field unchanged on the way back.
void TransferIntField(int& field, TISpinEdit& spin, bool vals2Controls, float s);

// Float field, integer spin edit: shown = round(float(s x field)); back,
// field = float(clamped / s).
void TransferSingleFieldInt(float& field, TISpinEdit& spin, bool vals2Controls, float s);

// Float field, real spin edit: shown = float(s x field), which the spin edit
// clamps and formats; back, field = float(clamped / s).
void TransferSingleField(float& field, TSSpinEdit& spin, bool vals2Controls, float s);

// Whether the box shows what a transfer of field to it writes (the value
// clamped and rounded as the box shows it): the user has not changed it
// since. A field that the box shows rounded then keeps its own value.
bool ShowsField(const TSSpinEdit& spin, float field, float s);
bool ShowsField(const TISpinEdit& spin, float field, float s);

// Boolean field, check box: checked = field, or back field = checked.
void TransferFlag(bool& field, QCheckBox& box, bool vals2Controls);

// label text = FormatByMagnitude(field, s).
void ShowValueInLabel(float field, QLabel& label, float s);

// Sets or clears the bold state of a tree node; nothing for a null node.
void SetNodeBold(QTreeWidgetItem* node, bool bold);

// Every node of the tree becomes bold when it is the current (selected)
// node and normal otherwise.
void BoldSelectedNode(QTreeWidget& tree);

} // namespace cx
