#pragma once
// The program's help: HTML pages compiled into the program, one topic per
// help context number that the main window and the pages of the two trees
// carry, shown in a browser window with Back, Forward and Contents. One help
// window serves the whole run; asking for a topic reuses it.

#include <QList>
#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace cx {

class TFrmHelp : public QWidget {
    Q_OBJECT
public:
    // The contents page, and the topic of the main window.
    static constexpr int ContentsContext = 10;

    // The help window of owner, created on first use (owned by owner; with
    // no owner, one window for the process), showing topic `context`.
    static TFrmHelp* Open(QWidget* owner, int context);
    // The existing help window of owner, if any.
    static TFrmHelp* Find(QWidget* owner);

    explicit TFrmHelp(QWidget* parent = nullptr);

    // Shows the page of a help context; an unknown number shows the contents.
    void ShowTopic(int context);
    void ShowContents() { ShowTopic(ContentsContext); }

    // Every help context number that has a topic, and the page of each.
    static QList<int> Contexts();
    static QUrl TopicUrl(int context);
    // The context whose page url shows (fragment ignored); 0 for none.
    static int ContextOfUrl(const QUrl& url);

    QTextBrowser* Browser() const { return TB_help; }
    int CurrentContext() const { return ContextOfUrl(CurrentUrl()); }
    QUrl CurrentUrl() const;

private:
    void UpdateButtons();

    QTextBrowser* TB_help = nullptr;
    QToolButton* Btn_back = nullptr;
    QToolButton* Btn_forward = nullptr;
    QToolButton* Btn_contents = nullptr;
};

} // namespace cx
