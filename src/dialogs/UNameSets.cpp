/*
 * Builds a modal form with one line edit per parameter set and returns the typed names only when
 * the user presses OK. The edits are kept in m_edit so that Names can read them after exec
 * returns. execute runs the dialog and, on OK, copies the trimmed texts into the caller's array;
 * Cancel or closing the window leaves that array as it was.
 */
#include "dialogs/UNameSets.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cx {

namespace {
// Long enough for "Sorghum, irrigated plot (2024)"; the headings elide longer ones.
constexpr int kMaxNameLength = 60;
} // namespace

TFrmNameSets::TFrmNameSets(const QString& modelWord, const std::array<QString, 2>& names, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmNameSets"));
    setWindowTitle(QStringLiteral("Name sets"));
    auto* v = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Names of the two %1 parameter sets (empty: \"Set 1\", \"Set 2\"):")
                                 .arg(modelWord),
                             this);
    intro->setWordWrap(true);
    v->addWidget(intro);
    auto* form = new QFormLayout;
    for (int k = 0; k < 2; ++k) {
        // Each edit starts with the set's current name, so pressing OK without typing returns that
        // name, trimmed.
        auto* e = new QLineEdit(names[std::size_t(k)], this);
        e->setObjectName(QStringLiteral("Edt_SetName_%1").arg(k + 1));
        e->setMaxLength(kMaxNameLength);
        // The placeholder appears only while an edit is empty, which is the case in which the set
        // keeps its default name.
        e->setPlaceholderText(QStringLiteral("Set %1").arg(k + 1));
        e->setMinimumWidth(260);
        m_edit[std::size_t(k)] = e;
        form->addRow(QStringLiteral("Set %1:").arg(k + 1), e);
    }
    v->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("Btn_OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Btn_Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    v->addWidget(buttons);
}

std::array<QString, 2> TFrmNameSets::Names() const
{
    // Trimming turns a name made only of spaces into an empty name, so that set keeps its default
    // name.
    return {m_edit[0]->text().trimmed(), m_edit[1]->text().trimmed()};
}

bool TFrmNameSets::execute(std::array<QString, 2>& names)
{
    // A rejected or closed dialog returns before names is touched.
    if (exec() != QDialog::Accepted)
        return false;
    names = Names();
    return true;
}

} // namespace cx
