#pragma once
// Where the documentation file is: asked when "Documentation" cannot find
// it. The dialog works on its own copy of the options and gives the edited
// path back only when it is closed with OK. Its texts differ between the
// first use and a file that was opened before and has since gone missing.

#include "ui/Platform.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace cx {

class TCXoptions;

class TFrm_docPath : public QDialog {
    Q_OBJECT
public:
    inline static const QString kFilter = QStringLiteral("Chlorvex.pdf|*.pdf");
    inline static const QString kFileName = QStringLiteral("Chlorvex.pdf");

    // Where an installation keeps the manual that the build prints from the
    // help topics.
    static QString InstalledDocFolder();
    // The manual that came with the program: Chlorvex.pdf beside the program
    // (a build tree), in the installed documentation folder, or in
    // share/doc/chlorvex next to the program's bin folder (a relocated
    // installation); empty when none of these exists.
    static QString InstalledManual(const QStringList& folders);
    static QStringList ManualFolders(const QString& programFolder);

    explicit TFrm_docPath(IPlatform& platform, QWidget* owner = nullptr);
    ~TFrm_docPath() override;

    // Shows the dialog modally on a copy of IOCXoptions; on OK the copy's
    // docPath becomes the text of EB_docPath and the copy goes back into
    // IOCXoptions. On Cancel nothing changes.
    void execute(TCXoptions& IOCXoptions);

    // The steps of execute around the modal run, for tests and callers that
    // show the dialog themselves.
    void Prepare(const TCXoptions& IOCXoptions);
    void Finish(bool accepted, TCXoptions& IOCXoptions);

    // First-use texts when the file was never opened (docPathSet false),
    // problem texts when it was opened before and has gone missing.
    void SetForm();
    // "Browse...": the chosen file goes into EB_docPath (stored only on OK).
    void Browse();

    bool ShowsProblemTexts() const;

private:
    void CentreOnOwner();

    IPlatform& m_platform;
    std::unique_ptr<TCXoptions> CXoptions; // the dialog's own copy while it runs

    QLabel* Lbl_11 = nullptr;
    QLabel* Lbl_12 = nullptr;
    QLabel* Lbl_21 = nullptr;
    QLabel* Lbl_22 = nullptr;
    QLabel* Lbl_23 = nullptr;
    QLabel* Lbl_contact = nullptr;
    QLabel* Lbl_prompt = nullptr;
    QLineEdit* EB_docPath = nullptr;
    QPushButton* Btn_browse = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};

} // namespace cx
