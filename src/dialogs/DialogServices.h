#pragma once
// What the dialogs ask of the desktop that a test cannot do headlessly. The
// dialogs sit below the main window, so they do not see its platform layer;
// the window fills these callbacks from it, and tests fill them with scripts.

#include <QString>

#include <functional>

class QWidget;

namespace cx {

// An open-file dialog: one file type, the folder it starts in and the name
// proposed in its name box.
struct TOpenFileRequest {
    QString description; // as the dialog lists it: "Chlorvex.pdf (*.pdf)"
    QString pattern;     // "*.pdf"
    QString initialFolder;
    QString proposedName;
};

struct TDialogServices {
    // The chosen path, or an empty text when the user cancelled.
    std::function<QString(QWidget* parent, const TOpenFileRequest& request)> OpenFile;
};

// "Chlorvex.pdf|*.pdf" as a dialog's file type: description "Chlorvex.pdf
// (*.pdf)" (the pattern is added to the description when it does not show
// it already) and pattern "*.pdf". Only the first pair is taken.
TOpenFileRequest FileTypeFromFilter(const QString& filter);

} // namespace cx
