#pragma once
// The "Name sets" dialog: a name for each of the two parameter sets of one
// model, shown wherever the sets are told apart (column headings, the set
// boxes, graph keys, exported figures and data). An empty name leaves the
// set as "Set 1" / "Set 2".

#include <QDialog>

#include <array>

class QLineEdit;

namespace cx {

class TFrmNameSets : public QDialog {
    Q_OBJECT
public:
    // modelWord: "photosynthesis" or "energy", for the caption.
    TFrmNameSets(const QString& modelWord, const std::array<QString, 2>& names, QWidget* parent = nullptr);

    // Runs modally; on OK the names typed (trimmed) go to names and true
    // returns. Any other close changes nothing.
    bool execute(std::array<QString, 2>& names);

    std::array<QString, 2> Names() const;

private:
    std::array<QLineEdit*, 2> m_edit{};
};

} // namespace cx
