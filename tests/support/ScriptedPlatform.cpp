/*
 * Implements the scripted test platform. Each prompt or dialog call first goes through Record,
 * which appends a TPrompt to prompts and then runs onPrompt. The call then pops the next answer
 * from its own queue, and an empty queue gives a cancelled or empty result. TickCount and Wait
 * either defer to the real TQtPlatform or use the fake fakeNow counter. OfKind, Texts and
 * Informatives filter the recorded prompts so tests can assert on them afterwards.
 */
#include "ScriptedPlatform.h"

#include <QApplication>
#include <QPrinter>
#include <QWidget>

namespace cx {

void TScriptedPlatform::Record(TPrompt::Kind k, const QString& text, const TFileDialogRequest& req,
                               const QString& informative)
{
    TPrompt p;
    p.kind = k;
    p.text = text;
    p.informative = informative;
    p.request = req;
    QWidget* active = QApplication::activeWindow();
    // True only when some window is active and it inherits cx::TFrmChlorvex. No active window, or
    // a dialog on top, gives false.
    p.windowActive = active && active->inherits("cx::TFrmChlorvex");
    prompts.append(p);
    // Runs after the append, so the callback already finds this prompt in prompts.
    if (onPrompt)
        onPrompt(p);
}

void TScriptedPlatform::ShowError(QWidget*, const QString& text, const QString& informative)
{
    Record(TPrompt::Error, text, {}, informative);
}

void TScriptedPlatform::ShowWarning(QWidget*, const QString& text, const QString& informative)
{
    Record(TPrompt::Warning, text, {}, informative);
}

void TScriptedPlatform::ShowInformation(QWidget*, const QString& text)
{
    Record(TPrompt::Information, text);
}

TAnswer TScriptedPlatform::AskYesNoCancel(QWidget*, const QString& text, const QString& informative)
{
    Record(TPrompt::Question, text, {}, informative);
    // With no queued answer the result is Cancel, which AskYesNo turns into false.
    if (answers.empty())
        return TAnswer::Cancel;
    const TAnswer a = answers.front();
    answers.pop_front();
    return a;
}

bool TScriptedPlatform::AskYesNo(QWidget* parent, const QString& text, const QString& informative)
{
    return AskYesNoCancel(parent, text, informative) == TAnswer::Yes;
}

TFileDialogResult TScriptedPlatform::OpenFileDialog(QWidget*, const TFileDialogRequest& request)
{
    Record(TPrompt::OpenDialog, QString(), request);
    // The empty result {} is the cancelled dialog, the same value QueueSaveCancel pushes.
    if (openResults.empty())
        return {};
    const TFileDialogResult r = openResults.front();
    openResults.pop_front();
    return r;
}

TFileDialogResult TScriptedPlatform::SaveFileDialog(QWidget*, const TFileDialogRequest& request)
{
    Record(TPrompt::SaveDialog, QString(), request);
    if (saveResults.empty())
        return {};
    const TFileDialogResult r = saveResults.front();
    saveResults.pop_front();
    return r;
}

QString TScriptedPlatform::ChooseFolder(QWidget*, const QString& title, const QString& initialFolder)
{
    Record(TPrompt::Folder, title, {}, initialFolder);
    if (folders.empty())
        return {};
    const QString f = folders.front();
    folders.pop_front();
    return f;
}

std::optional<QString> TScriptedPlatform::AskText(QWidget*, const QString& title, const QString& label,
                                                  const QString&)
{
    Record(TPrompt::Text, title, {}, label);
    if (texts.empty())
        return std::nullopt;
    const QString t = texts.front();
    texts.pop_front();
    return t;
}

std::optional<int> TScriptedPlatform::ChooseItem(QWidget*, const QString& title, const QString& label,
                                                 const QStringList& items, int)
{
    // Set before Record so that an onPrompt callback can already read the offered items.
    lastChoices = items;
    Record(TPrompt::Choice, title, {}, label);
    if (choices.empty())
        return std::nullopt;
    const QString c = choices.front();
    choices.pop_front();
    // A queued text that is not among the items still uses up its queue entry and yields nullopt,
    // the same as a cancel.
    const int i = int(items.indexOf(c));
    if (i < 0)
        return std::nullopt;
    return i;
}

bool TScriptedPlatform::PrintDialog(QWidget*, QPrinter& printer)
{
    const QString proposed = printer.outputFileName();
    Record(TPrompt::Print, proposed);
    if (printFiles.empty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // An empty queued entry keeps the printer's proposed file. For example, with "" queued and
    // "a.pdf" proposed, the output goes to a.pdf as a PDF.
    printer.setOutputFileName(printFiles.front().isEmpty() ? proposed : printFiles.front());
    printFiles.pop_front();
    return true;
}

bool TScriptedPlatform::OpenDocument(const QString& path)
{
    Record(TPrompt::Document, path);
    return shellResult;
}

bool TScriptedPlatform::OpenUrl(const QUrl& url)
{
    Record(TPrompt::Url, url.toString());
    return shellResult;
}

qint64 TScriptedPlatform::TickCount()
{
    // The fake clock starts at 1000 and only moves when Wait is called.
    return realClock ? m_qt.TickCount() : fakeNow;
}

void TScriptedPlatform::Wait(int ms)
{
    // Every request is logged, even ms <= 0. onWait runs before the clock advances, so it sees the
    // earlier fakeNow.
    waits.append(ms);
    if (onWait)
        onWait();
    if (realClock)
        m_qt.Wait(ms);
    else if (ms > 0)
        fakeNow += ms;
}

QList<TPrompt> TScriptedPlatform::OfKind(TPrompt::Kind k) const
{
    // Keeps the order in which the prompts were recorded.
    QList<TPrompt> r;
    for (const TPrompt& p : prompts)
        if (p.kind == k)
            r.append(p);
    return r;
}

QStringList TScriptedPlatform::Texts(TPrompt::Kind k) const
{
    QStringList r;
    for (const TPrompt& p : OfKind(k))
        r.append(p.text);
    return r;
}

QStringList TScriptedPlatform::Informatives(TPrompt::Kind k) const
{
    QStringList r;
    for (const TPrompt& p : OfKind(k))
        r.append(p.informative);
    return r;
}

} // namespace cx
