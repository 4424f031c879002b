#pragma once
// Everything the main window asks of the desktop that a test cannot do
// headlessly: message boxes and questions, the open and save dialogs, the
// shell (documents and web pages) and the clock used by the splash wait.
// The window receives an implementation; the program passes TQtPlatform,
// tests pass TScriptedPlatform, which records every request and answers as told.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class QPrinter;
class QWidget;
class QUrl;

namespace cx {

enum class TAnswer { Yes, No, Cancel };

// One file type of a dialog: "Chlorvex photosynthesis (*.cxp)" with the
// pattern "*.cxp".
struct TFileType {
    QString description;
    QString pattern;
};

struct TFileDialogRequest {
    QList<TFileType> types;
    int typeIndex = 1;        // selected type, 1-based
    QString initialFolder;    // folder the dialog starts in (may be empty)
    QString proposedName;     // name in the name box (a bare name or a full path)
    bool confirmOverwrite = false;
    // A line shown under the file list (what else the save writes); empty: none.
    QString note;
};

// "Chlorvex.pdf|*.pdf" as a dialog's file type: description "Chlorvex.pdf
// (*.pdf)" (the pattern is added to the description when it does not show
// it already) and pattern "*.pdf". Only the first pair is taken.
TFileType FileTypeFromFilter(const QString& filter);

struct TFileDialogResult {
    bool accepted = false;
    QString path;             // as chosen or typed
    int typeIndex = 1;        // type selected when the dialog closed, 1-based
};

class IPlatform {
public:
    virtual ~IPlatform() = default;

    // Message box with an error icon and an OK button. informative: a second,
    // smaller text under the main one (which file, and why); empty for none.
    virtual void ShowError(QWidget* parent, const QString& text, const QString& informative = {}) = 0;
    // Message box with a warning icon and an OK button: something went wrong
    // that did not stop the command (the file was saved, the options were not).
    virtual void ShowWarning(QWidget* parent, const QString& text, const QString& informative = {}) = 0;
    // Message box with an information icon and an OK button.
    virtual void ShowInformation(QWidget* parent, const QString& text) = 0;
    // Question with a confirmation icon and the buttons Yes, No and Cancel.
    virtual TAnswer AskYesNoCancel(QWidget* parent, const QString& text, const QString& informative = {}) = 0;
    // Question with the buttons Yes and No; true for Yes. The informative
    // text may be selected and copied (a path the user is to open).
    virtual bool AskYesNo(QWidget* parent, const QString& text, const QString& informative = {}) = 0;

    virtual TFileDialogResult OpenFileDialog(QWidget* parent, const TFileDialogRequest& request) = 0;
    virtual TFileDialogResult SaveFileDialog(QWidget* parent, const TFileDialogRequest& request) = 0;
    // A folder to write into, starting at initialFolder; empty when cancelled.
    virtual QString ChooseFolder(QWidget* parent, const QString& title, const QString& initialFolder) = 0;
    // A line of text (a name), the box showing text at first; nothing when
    // cancelled.
    virtual std::optional<QString> AskText(QWidget* parent, const QString& title, const QString& label,
                                           const QString& text = {}) = 0;
    // One of items, current chosen at first; its index, or nothing when
    // cancelled.
    virtual std::optional<int> ChooseItem(QWidget* parent, const QString& title, const QString& label,
                                          const QStringList& items, int current = 0) = 0;

    // The print dialog on printer; true when the user chose to print, and
    // the printer then holds the choices made (printer, pages, orientation).
    virtual bool PrintDialog(QWidget* parent, QPrinter& printer) = 0;

    // Opens a file with the program the desktop associates with it; false on failure.
    virtual bool OpenDocument(const QString& path) = 0;
    // Opens a web page or starts an e-mail message (mailto:); false on failure.
    virtual bool OpenUrl(const QUrl& url) = 0;

    // Milliseconds from an arbitrary fixed moment.
    virtual qint64 TickCount() = 0;
    // Waits ms milliseconds. Paint and timer events go on being delivered;
    // user input is held back until the wait ends.
    virtual void Wait(int ms) = 0;
};

// The desktop: QMessageBox, QFileDialog, QDesktopServices, a monotonic clock.
class TQtPlatform : public IPlatform {
public:
    TQtPlatform();
    void ShowError(QWidget* parent, const QString& text, const QString& informative = {}) override;
    void ShowWarning(QWidget* parent, const QString& text, const QString& informative = {}) override;
    void ShowInformation(QWidget* parent, const QString& text) override;
    TAnswer AskYesNoCancel(QWidget* parent, const QString& text, const QString& informative = {}) override;
    bool AskYesNo(QWidget* parent, const QString& text, const QString& informative = {}) override;
    TFileDialogResult OpenFileDialog(QWidget* parent, const TFileDialogRequest& request) override;
    TFileDialogResult SaveFileDialog(QWidget* parent, const TFileDialogRequest& request) override;
    QString ChooseFolder(QWidget* parent, const QString& title, const QString& initialFolder) override;
    std::optional<QString> AskText(QWidget* parent, const QString& title, const QString& label,
                                   const QString& text = {}) override;
    std::optional<int> ChooseItem(QWidget* parent, const QString& title, const QString& label,
                                  const QStringList& items, int current = 0) override;
    bool PrintDialog(QWidget* parent, QPrinter& printer) override;
    bool OpenDocument(const QString& path) override;
    bool OpenUrl(const QUrl& url) override;
    qint64 TickCount() override;
    void Wait(int ms) override;

private:
    qint64 m_epochMs = 0;
};

// "Chlorvex photosynthesis (*.cxp)|*.cxp|Chlorvex energy (*.cxe)|*.cxe" as a
// list of types; pairs of description and pattern separated by "|".
QList<TFileType> ParseFileFilter(const QString& filter);

// The extension of a type's first pattern with its dot ("*.cxp" gives
// ".cxp"); empty when the pattern has none.
QString PatternExtension(const TFileType& type);

// A name typed without an extension gets the pattern's extension ("*.cxp"
// gives ".cxp"); a name with any extension, or a pattern without one, is kept.
QString WithDefaultExtension(const QString& path, const TFileType& type);

} // namespace cx
