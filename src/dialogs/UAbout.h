#pragma once
// The about box: the program's name, what it does, its version and a picture.

#include <QDialog>

class QLabel;
class QPushButton;

namespace cx {

class TFrm_About : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_About(QWidget* owner = nullptr);

    // Shows the box modally; always true.
    bool execute();

    // "Version major.minor.release" of the running program (the build
    // number is not shown).
    static QString VersionText();

private:
    QLabel* Im_about = nullptr;
    QLabel* Lbl_CX_1 = nullptr;
    QLabel* Lbl_CX_2 = nullptr;
    QLabel* Lbl_CX_web = nullptr;
    QLabel* Lbl_version = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Btn_OK = nullptr;
};

// The dialogs' resources (help pages and pictures) live in a static library
// and must be registered once before use.
void InitDialogResources();

} // namespace cx
