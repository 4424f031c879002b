#pragma once
// A platform for whole-window tests: every message, question and file dialog
// is recorded, and answered from queues the test fills. An unscripted question
// answers Cancel and an unscripted dialog is cancelled, so a test that forgets
// an answer stops the command instead of hanging.

#include "ui/Platform.h"

#include <QList>
#include <QUrl>

#include <deque>
#include <functional>

namespace cx {

struct TPrompt {
    enum Kind { Error, Warning, Information, Question, OpenDialog, SaveDialog, Print, Document, Url, Folder, Text, Choice };
    Kind kind = Error;
    QString text;                 // message or question text, document path or URL;
                                  // for Print, the file proposed to print to
    QString informative;          // the box's second text (messages and questions)
    TFileDialogRequest request;   // dialogs only
    bool windowActive = false;    // whether the main window was the active window
};

class TScriptedPlatform : public IPlatform {
public:
    void ShowError(QWidget* parent, const QString& text, const QString& informative = {}) override;
    void ShowWarning(QWidget* parent, const QString& text, const QString& informative = {}) override;
    void ShowInformation(QWidget* parent, const QString& text) override;
    TAnswer AskYesNoCancel(QWidget* parent, const QString& text, const QString& informative = {}) override;
    // Takes the next answer: Yes is true; none, No or Cancel is false.
    bool AskYesNo(QWidget* parent, const QString& text, const QString& informative = {}) override;
    TFileDialogResult OpenFileDialog(QWidget* parent, const TFileDialogRequest& request) override;
    TFileDialogResult SaveFileDialog(QWidget* parent, const TFileDialogRequest& request) override;
    // The next queued folder, text or item (by its text); cancelled when none
    // is queued. The prompt records the title (text) and label
    // (informative); a choice also its items in choices.
    QString ChooseFolder(QWidget* parent, const QString& title, const QString& initialFolder) override;
    std::optional<QString> AskText(QWidget* parent, const QString& title, const QString& label,
                                   const QString& text = {}) override;
    std::optional<int> ChooseItem(QWidget* parent, const QString& title, const QString& label,
                                  const QStringList& items, int current = 0) override;
    // Prints to the next queued PDF file (a PDF printer); an empty one
    // keeps the file the printer proposes. Cancels when none is queued.
    bool PrintDialog(QWidget* parent, QPrinter& printer) override;
    bool OpenDocument(const QString& path) override;
    bool OpenUrl(const QUrl& url) override;
    qint64 TickCount() override;
    void Wait(int ms) override;

    // Answers, taken in order.
    std::deque<TAnswer> answers;
    std::deque<TFileDialogResult> openResults;
    std::deque<TFileDialogResult> saveResults;
    bool shellResult = true;

    // Convenience: queue an accepted dialog with this path and type.
    void QueueOpen(const QString& path, int typeIndex = 1) { openResults.push_back({true, path, typeIndex}); }
    void QueueSave(const QString& path, int typeIndex = 1) { saveResults.push_back({true, path, typeIndex}); }
    void QueueSaveCancel() { saveResults.push_back({}); }
    std::deque<QString> printFiles;
    std::deque<QString> folders;
    std::deque<QString> texts;
    std::deque<QString> choices;
    QStringList lastChoices;      // the items of the last choice asked
    void QueuePrintToPdf(const QString& path) { printFiles.push_back(path); }

    // Clock: fake by default (starts at 1000 ms, Wait advances it without
    // sleeping); with realClock the Qt clock and a real, event-pumping wait.
    bool realClock = false;
    qint64 fakeNow = 1000;
    QList<int> waits;             // every Wait request, in ms
    std::function<void()> onWait; // runs inside Wait (sees the splash up)
    std::function<void(const TPrompt&)> onPrompt; // runs as each request is recorded

    QList<TPrompt> prompts;
    QList<TPrompt> OfKind(TPrompt::Kind k) const;
    QStringList Texts(TPrompt::Kind k) const;
    QStringList Informatives(TPrompt::Kind k) const;
    void Clear() { prompts.clear(); }

private:
    void Record(TPrompt::Kind k, const QString& text, const TFileDialogRequest& req = {},
                const QString& informative = {});
    TQtPlatform m_qt;
};

} // namespace cx
