// Main window: the simulation document's caption, the file commands, the
// per-user defaults and the close question.
#include "shell/UChlorvex.h"

#include "settings/CXfolders.h"
#include "settings/CXversion.h"
#include "energy/EnergyWorkspace.h"
#include "document/ExceptionText.h"
#include "workspace/FormSetGuard.h"
#include "workspace/OptionsAndGraph.h"
#include "phys/PhysWorkspace.h"
#include "ui/Platform.h"
#include "settings/AtomicFile.h"
#include "settings/SimFile.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace cx {

namespace {

QString ModelWord(int model)
{
    return model == 1 ? QStringLiteral("photosynthesis") : QStringLiteral("energy");
}

} // namespace

// ---------------------------------------------------------------- state

void TFrmChlorvex::SetChanged(bool value)
{
    const int m = CurrentModel();
    m_doc.SetDirty(m, value);
    UpdateCaption();
    if (m == 1 && value)
        m_phys->SetOptimizeStale(true);
}

void TFrmChlorvex::UpdateCaption()
{
    const int m = CurrentModel();
    QString caption = QStringLiteral("Chlorvex");
    if (!m_doc.IsUntitled(m)) {
        const QFileInfo fi(m_doc.FileName(m));
        if (fi.exists())
            caption += QStringLiteral(": ") + fi.fileName();
    }
    // Unsaved changes show, whether or not the simulation has a file yet.
    if (m_doc.Dirty(m))
        caption += QLatin1Char('*');
    setWindowTitle(caption);
}

void TFrmChlorvex::NewSimulation(int model)
{
    TFormSetGuard guard(m_formSet, false);
    m_doc.NewSimulation(model, CXoptions->gmoles);
    Workspace(model)->AfterNewSimulation();
    // The flag of this model, whichever model is current.
    m_doc.SetDirty(model, false);
    UpdateCaption();
    ResetUndo(model);
}

// ---------------------------------------------------------------- reading

void TFrmChlorvex::Report(const TDocumentResult& r)
{
    if (r.report)
        ShowError(r.text, r.informative);
    if (!r.warning.isEmpty())
        m_platform.ShowWarning(this, r.warning, r.warningInformative);
}

bool TFrmChlorvex::ReadSimFile(const QString& path, int model)
{
    // All or nothing: if the panel cannot show the new sets, the old ones return.
    const TDocumentResult r =
        m_doc.Read(path, model, CXoptions->gmoles, [this, model] { Workspace(model)->AfterFileRead(); });
    Report(r);
    return r.ok;
}

void TFrmChlorvex::LoadSimFile(const QString& path)
{
    const TDocumentFileCheck check = m_doc.CheckFile(path);
    if (const int c = check.Model()) {
        bool ok = false;
        {
            TFormSetGuard reading(m_formSet, false);
            ok = ReadSimFile(path, c);
        }
        if (ok) {
            m_formSet = true;
            CXoptions->Model = c;
            // A simulation the user opened joins the recent files; the
            // per-user default read by New does not.
            const QFileInfo opened(m_doc.FileName(c));
            if (opened.fileName() != DefaultSimFileName(c)) {
                CXoptions->SetCurrentDir(opened.absolutePath(), c);
                CXoptions->UpdateMRU(opened.absoluteFilePath());
            }
            RedrawModelAfterNewSets(c);
            SwitchModel(c);
            SetChanged(false);
            ResetUndo(c);
        }
        // A failed read changed nothing: the current model and its changed
        // flag stay, so unsaved edits are still asked about at close.
        UpdateReopenMenu();
        UpdateCaption();
        m_formSet = true;
        return;
    }

    ShowError(check.text, check.informative);
    if (check.code == -2) {
        NewEnergySimulation();
        CXoptions->Model = 2;
        CXoptions->SetUserDefault(false, 2);
    } else if (check.code == -1) {
        NewPhysSimulation();
        CXoptions->Model = 1;
        CXoptions->SetUserDefault(false, 1);
    }
}

void TFrmChlorvex::LoadUserDefaults(int model)
{
    const int c = CurrentModel();
    {
        TFormSetGuard reading(m_formSet, false);
        Report(m_doc.ReadUserDefault(model, c, CXoptions->gmoles,
                                     [this, model] { Workspace(model)->AfterFileRead(); }));
    }
    CXoptions->Model = c;
    ResetUndo(model);
}

// ---------------------------------------------------------------- commands

bool TFrmChlorvex::AskToSaveFirst(const QString& question)
{
    if (!m_doc.Dirty(CurrentModel()))
        return true;
    switch (m_platform.AskYesNoCancel(this, question)) {
    case TAnswer::Cancel:
        return false;
    case TAnswer::Yes:
        WriteSimFile(false, false);
        return m_doc.GoodSave();
    case TAnswer::No:
        return true;
    }
    return false;
}

static QString ModelQuestion(int m)
{
    return m == 1 ? QStringLiteral("Do you want to save the current photosynthesis simulation to file?")
                  : QStringLiteral("Do you want to save the current energy simulation to file?");
}

void TFrmChlorvex::New()
{
    if (!AskToSaveFirst(QStringLiteral("Do you want to save the current simulation to file?")))
        return;
    const int m = CurrentModel();
    if (CXoptions->UserDefault[m]) {
        const QString f = GetDefaultFolder(false);
        const QString path = f + DefaultSimFileName(m);
        if (!f.isEmpty() && QFileInfo::exists(path)) {
            try {
                LoadSimFile(path);
            } catch (...) {
                // A default file that cannot even be checked: the command just ends.
            }
            return;
        }
    }
    if (m == 1)
        NewPhysSimulation();
    else
        NewEnergySimulation();
}

void TFrmChlorvex::Open()
{
    const int m = CurrentModel();
    if (!AskToSaveFirst(ModelQuestion(m)))
        return;
    // Either model's files can be opened from either panel: the first type
    // shows both, then each model's own. The dialog starts where this
    // model's last simulation was opened or saved, else in the documents
    // folder (never wherever the program happened to be started), with
    // the name box empty.
    TFileDialogRequest req;
    req.types = {{QStringLiteral("All Chlorvex simulations (*.cxp *.cxe)"), QStringLiteral("*.cxp;*.cxe")}};
    req.types += ParseFileFilter(CXoptions->GetModelFilter(1) + QLatin1Char('|') + CXoptions->GetModelFilter(2));
    req.typeIndex = 1;
    const QString last = CXoptions->GetCurrentDir(m);
    req.initialFolder = !last.isEmpty() && QDir(last).exists() ? last : GetDocumentsFolder();
    const TFileDialogResult r = m_platform.OpenFileDialog(this, req);
    if (r.accepted)
        LoadSimFile(r.path);
}

void TFrmChlorvex::Reopen(int index)
{
    if (index < 0 || index >= CXoptions->mru_FileList.size())
        return;
    if (!AskToSaveFirst(ModelQuestion(CurrentModel())))
        return;
    LoadSimFile(CXoptions->mru_FileList[index]);
}

void TFrmChlorvex::Save()
{
    WriteSimFile(false, false);
}

void TFrmChlorvex::SaveAs()
{
    WriteSimFile(true, false);
}

bool TFrmChlorvex::AskSaveName(int model, QString& path)
{
    // Only the model's own type is offered, and a name with the other
    // model's extension is refused: the file manager and the Open command
    // would take the file for the other model's.
    const int other = 3 - model;
    QString proposed = m_doc.FileName(model);
    for (;;) {
        TFileDialogRequest req;
        req.types = ParseFileFilter(CXoptions->GetModelFilter(model));
        req.typeIndex = 1;
        req.proposedName = proposed;
        req.initialFolder = CXoptions->GetCurrentDir(model);
        req.confirmOverwrite = true;
        if (!m_doc.Companion(model).Empty())
            req.note = QStringLiteral("The set names and measurements are saved beside the simulation, in a file "
                                      "of the same name with .cxm added. Copy both files together: the "
                                      "simulation file alone does not carry them.");
        const TFileDialogResult r = m_platform.SaveFileDialog(this, req);
        if (!r.accepted || r.path.isEmpty())
            return false;
        path = QFileInfo(WithDefaultExtension(r.path, req.types.value(0))).absoluteFilePath();
        if (IsCompanionName(path)) {
            // The set names and measurements would be written over the simulation.
            ShowError(QStringLiteral("A simulation cannot be saved with the extension .cxm"),
                      QStringLiteral("%1 ends in .cxm, the extension of the file that keeps a simulation's set "
                                     "names and measurements. Choose a name ending in .%2.")
                          .arg(path, SimFileExtension(model)));
            proposed = path;
            continue;
        }
        if (QFileInfo(path).suffix().compare(SimFileExtension(other), Qt::CaseInsensitive) != 0)
            return true;
        const QString own = QLatin1Char('.') + SimFileExtension(model);
        ShowError(model == 1 ? QStringLiteral("A photosynthesis simulation cannot be saved as an energy file")
                             : QStringLiteral("An energy simulation cannot be saved as a photosynthesis file"),
                  QStringLiteral("%1 ends in .%2, the extension of %3 simulations. Choose a name ending in %4.")
                      .arg(path, SimFileExtension(other), ModelWord(other), own));
        proposed = path;
    }
}

void TFrmChlorvex::RecordOptionsAfterSave()
{
    try {
        WriteRegStuff();
    } catch (...) {
        m_platform.ShowWarning(this,
                               QStringLiteral("The simulation was saved, but the options could not be recorded: "
                                              "the folder and the recent files will not be remembered."),
                               CurrentExceptionText());
    }
}

void TFrmChlorvex::WriteSimFile(bool saveAs, bool asDefault)
{
    m_doc.BeginSave();
    // The file holds what the controls show: a value being typed too.
    CommitTyping();
    TakeEnergyControls();
    const int m = CurrentModel();
    QString path = m_doc.FileName(m);
    bool nameChosen = false;

    if (asDefault) {
        const TDocumentResult r = m_doc.WriteUserDefault(m);
        if (!r.ok) {
            Report(r);
            UpdateCaption();
            return;
        }
        Report(r);
        CXoptions->SetUserDefault(true, m);
        MarkSaved(m);
        SetChanged(false);
        return;
    }
    if (saveAs || m_doc.IsUntitled(m)) {
        if (!AskSaveName(m, path))
            return;
        CXoptions->SetCurrentDir(QFileInfo(path).absolutePath(), m);
        nameChosen = true;
    } else if (const QString changed = m_doc.ChangedOnDiskPath(m); !changed.isEmpty()) {
        // Another program wrote the file, or the companion beside it with the
        // set names and measurements, after this one read or wrote it.
        const TAnswer a = m_platform.AskYesNoCancel(
            this,
            QStringLiteral("The file %1 has been changed by another program since it was opened or last saved. "
                           "Do you want to replace it with this simulation?")
                .arg(QFileInfo(changed).fileName()),
            changed
                + (changed != path ? QStringLiteral("\nIt keeps the set names and measurements of %1.")
                                         .arg(QFileInfo(path).fileName())
                                   : QString())
                + QStringLiteral("\n\nYes replaces the file, No saves the simulation under another name, "
                                 "Cancel saves nothing."));
        if (a == TAnswer::Cancel)
            return;
        if (a == TAnswer::No) {
            WriteSimFile(true, false);
            return;
        }
    }

    // A companion beside the file that could not be read (damaged, or from a
    // newer version) is replaced only when the user agrees.
    bool replaceCompanion = false;
    bool newer = false;
    if (const QString why = UnreadableCompanion(NativePath(path), &newer); !why.isEmpty()) {
        const QString companion = CompanionPath(path);
        const TAnswer a = m_platform.AskYesNoCancel(
            this,
            newer ? QStringLiteral("The set names and measurements beside %1 were written by a newer version of "
                                   "Chlorvex. Do you want to replace them with this simulation's?")
                        .arg(QFileInfo(path).fileName())
                  : QStringLiteral("The set names and measurements beside %1 could not be read. Do you want to "
                                   "replace them with this simulation's?")
                        .arg(QFileInfo(path).fileName()),
            companion + u'\n' + why
                + QStringLiteral("\n\nYes replaces that file, No saves the simulation and keeps that file "
                                 "(this simulation's set names and measurements are not saved), Cancel saves "
                                 "nothing."));
        if (a == TAnswer::Cancel)
            return;
        replaceCompanion = a == TAnswer::Yes;
    }

    const TDocumentResult r = m_doc.Write(m, path, replaceCompanion);
    if (!r.ok) {
        // The old file is untouched; the simulation keeps its name and stays changed.
        Report(r);
        UpdateCaption();
        return;
    }
    Report(r); // a companion that could not be written
    CXoptions->UpdateMRU(path);
    UpdateReopenMenu();
    MarkSaved(m);
    SetChanged(false);
    // The file is safe; only now the folder chosen goes to the options store.
    if (nameChosen)
        RecordOptionsAfterSave();
}

void TFrmChlorvex::UpdateReopenMenu()
{
    for (int i = 0; i < 10; ++i) {
        QAction* a = mnu_reopen[std::size_t(i)];
        const QString path = CXoptions->mru_FileList.value(i);
        if (path.isEmpty()) {
            a->setVisible(false);
            continue;
        }
        m_reopenMenu->setEnabled(true);
        // "&" in a path must not become an access key.
        QString caption = CXoptions->mru_FileNameList.value(i);
        a->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
        a->setToolTip(path);
        a->setStatusTip(path);
        a->setVisible(true);
    }
}

void TFrmChlorvex::SaveAsDefault()
{
    // A default that cannot be written leaves the simulation's own file as it was.
    WriteSimFile(false, true);
}

void TFrmChlorvex::RestoreSystemDefaults()
{
    // The current simulation is about to be replaced: unsaved changes are
    // offered for saving first, as New does; Cancel keeps everything,
    // the user's default file included.
    if (!AskToSaveFirst(QStringLiteral("Do you want to save the current simulation to file?")))
        return;
    const int m = CurrentModel();
    m_doc.RemoveUserDefault(m);
    QCoreApplication::processEvents();
    // One step back to the values before: the new simulation keeps the
    // model's history (the removed default file does not come back).
    PushSetsChange(m, QStringLiteral("Restore system defaults"), [this, m] {
        m_keepUndo = true;
        if (m == 1)
            NewPhysSimulation();
        else
            NewEnergySimulation();
        m_keepUndo = false;
    });
    // Untitled and unchanged, as a new simulation is.
    MarkSaved(m);
    m_doc.SetDirty(m, false);
    UpdateCaption();
    CXoptions->SetUserDefault(false, m);
}

// ---------------------------------------------------------------- close question

bool TFrmChlorvex::FormCloseQuery()
{
    // The last save attempt did not complete (a cancelled Save as): this
    // close stops, once, so the user sees that nothing was written.
    if (!m_doc.GoodSave()) {
        m_doc.ForgetFailedSave();
        return false;
    }
    const struct {
        int model;
        const char* question;
    } asks[] = {{1, "Do you want to save the current photosynthesis simulation to file?"},
                {2, "Do you want to save the current energy simulation to file?"}};
    for (const auto& a : asks) {
        if (!m_doc.Dirty(a.model))
            continue;
        SwitchModel(a.model);
        const TAnswer ans = m_platform.AskYesNoCancel(this, QString::fromLatin1(a.question));
        if (ans == TAnswer::Cancel)
            return false;
        if (ans == TAnswer::Yes) {
            WriteSimFile(false, false);
            if (!m_doc.GoodSave())
                return false;
        }
    }
    return true;
}

} // namespace cx
