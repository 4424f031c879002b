// Main window: simulation state, file commands and the per-user defaults.
#include "UChlorvex.h"

#include "ChlorvexApp.h"
#include "CXenergy.h"
#include "CXfolders.h"
#include "OptionsAndGraph.h"
#include "CXphys.h"
#include "CXstore.h"
#include "CXstream.h"
#include "CXversion.h"
#include "EnergyWorkspace.h"
#include "FormSetGuard.h"
#include "PhysWorkspace.h"
#include "Platform.h"
#include "SimFile.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include <exception>

namespace cx {

namespace {

QString ModelWord(int model)
{
    return model == 1 ? QStringLiteral("photosynthesis") : QStringLiteral("energy");
}

// The text of the exception being handled.
QString ExceptionText()
{
    return TChlorvexApp::CurrentExceptionText();
}

} // namespace

// ---------------------------------------------------------------- state

bool TFrmChlorvex::IsUntitled(int model) const
{
    const QString& f = m_fileName.at(std::size_t(model));
    return f == kUntitled || QFileInfo(f).fileName() == DefaultSimFileName(model);
}

void TFrmChlorvex::SetChanged(bool value)
{
    const int m = CurrentModel();
    m_dirty[std::size_t(m)] = value;
    UpdateCaption();
    if (m == 1 && value)
        m_phys->SetOptimizeStale(true);
}

void TFrmChlorvex::UpdateCaption()
{
    const int m = CurrentModel();
    QString caption = QStringLiteral("Chlorvex");
    if (!IsUntitled(m)) {
        const QFileInfo fi(m_fileName[std::size_t(m)]);
        if (fi.exists())
            caption += QStringLiteral(": ") + fi.fileName();
    }
    // Unsaved changes show, whether or not the simulation has a file yet.
    if (m_dirty[std::size_t(m)])
        caption += QLatin1Char('*');
    setWindowTitle(caption);
}

void TFrmChlorvex::NewPhysSimulation()
{
    TFormSetGuard guard(m_formSet, false);
    for (int i = 1; i <= 2; ++i) {
        m_pcDay[std::size_t(i)].reset();
        m_pcDay[std::size_t(i)] = std::make_unique<TPcDay>();
    }
    m_fileName[1] = kUntitled;
    m_disk[1] = {};
    m_phys->AfterNewSimulation();
    // The flag of this model, whichever model is current.
    m_dirty[1] = false;
    UpdateCaption();
}

void TFrmChlorvex::NewEnergySimulation()
{
    TFormSetGuard guard(m_formSet, false);
    for (int i = 1; i <= 2; ++i) {
        m_cxEnergy[std::size_t(i)].reset();
        m_cxEnergy[std::size_t(i)] = std::make_unique<TCX_Energy>(CXoptions->gmoles);
    }
    m_fileName[2] = kUntitled;
    m_disk[2] = {};
    m_energy->AfterNewSimulation();
    m_dirty[2] = false;
    UpdateCaption();
}

// ---------------------------------------------------------------- reading

namespace {

// The values a panel derives as soon as it shows a set must be computable:
// the daily environment's date must exist in the model's (common) year, so
// 29 February, which a file can hold but the month box cannot, is refused.
void CheckReadSet(TPcDay&) {}
void CheckReadSet(TCX_Energy& e)
{
    (void)e.fn_Ip_noon();
}

} // namespace

// Reads both sets of a file into copies of the live sets (the file may not
// hold every field) and checks them. On Ok, copy holds the sets to put in place.
template <typename TSet, typename TMake>
static TSimRead ReadIntoCopies(const QString& path, const std::array<std::unique_ptr<TSet>, 3>& live,
                               TMake make, std::array<std::unique_ptr<TSet>, 3>& copy, QString& reason)
{
    for (std::size_t i = 1; i <= 2; ++i) {
        copy[i] = make();
        copy[i]->Assign(live[i].get());
    }
    const TSimReadResult r = ReadSimSets(path, *copy[1], *copy[2]);
    if (r.status != TSimRead::Ok) {
        reason = r.reason;
        return r.status;
    }
    try {
        CheckReadSet(*copy[1]);
        CheckReadSet(*copy[2]);
    } catch (...) {
        reason = ExceptionText();
        return TSimRead::ReadError;
    }
    return TSimRead::Ok;
}

bool TFrmChlorvex::ReadSimFile(const QString& path, int model)
{
    // All or nothing: the file is read into copies, checked, and put in place
    // only then; if the panel cannot show the new sets, the old ones return.
    // Nothing of the simulation changes on any failure.
    std::array<std::unique_ptr<TPcDay>, 3> phys;
    std::array<std::unique_ptr<TCX_Energy>, 3> energy;
    const bool gmoles = CXoptions->gmoles;
    QString reason;
    const TSimRead status = model == 1
        ? ReadIntoCopies(path, m_pcDay, [] { return std::make_unique<TPcDay>(); }, phys, reason)
        : ReadIntoCopies(path, m_cxEnergy, [gmoles] { return std::make_unique<TCX_Energy>(gmoles); }, energy,
                         reason);
    auto swapSets = [&] {
        if (model == 1)
            std::swap(m_pcDay, phys);
        else
            std::swap(m_cxEnergy, energy);
    };
    bool ok = status == TSimRead::Ok;
    if (ok) {
        swapSets();
        try {
            Workspace(model)->AfterFileRead();
        } catch (...) {
            reason = ExceptionText();
            ok = false;
            swapSets();
            try {
                Workspace(model)->AfterFileRead();
            } catch (...) {
                // These sets were on show before the read; the message below says enough.
            }
        }
    }
    if (!ok && (status == TSimRead::ReadError || !reason.isEmpty())) {
        ShowError(QStringLiteral("Error opening file: ") + path, reason);
        return false;
    }
    if (!ok)
        return false;
    m_fileName[std::size_t(model)] = path;
    RememberDiskState(model);
    return true;
}

void TFrmChlorvex::LoadSimFile(const QString& path)
{
    int c = 0;
    QString reason;
    try {
        c = CheckSimFile(path, &reason);
    } catch (...) {
        // A file that cannot be opened or ends inside its header: the
        // system's reason, and which file.
        ShowError(ExceptionText(), path);
        return;
    }
    if (c == 1 || c == 2) {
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
            const QFileInfo opened(m_fileName[std::size_t(c)]);
            if (opened.fileName() != DefaultSimFileName(c)) {
                CXoptions->SetCurrentDir(opened.absolutePath(), c);
                CXoptions->UpdateMRU(opened.absoluteFilePath());
            }
            if (c == 1) {
                RedrawPhotosynthesisGraph();
                if (m_phys->SelectedParamsCode() == TPhysWorkspace::P_PcInst)
                    RedrawParameterGraph(1);
            } else {
                RedrawEnergyGraph();
                RedrawParameterGraph(2);
            }
            SwitchModel(c);
            SetChanged(false);
        }
        // A failed read changed nothing: the current model and its changed
        // flag stay, so unsaved edits are still asked about at close.
        UpdateReopenMenu();
        UpdateCaption();
        m_formSet = true;
        return;
    }

    QString text;
    switch (c) {
    case 0: text = QStringLiteral("Not a valid Chlorvex file"); break;
    case 100: text = QStringLiteral("Can't find file: ") + path; break;
    case 200: text = QStringLiteral("Unable to read this simulation version"); break;
    case -1:
        text = QStringLiteral("Unable to load default Photosynthesis simulation.  System defaults will be restored");
        break;
    case -2:
        text = QStringLiteral("Unable to load default Energy simulation.  System defaults will be restored");
        break;
    default: break; // a header with another model number: an empty message
    }
    // The main texts are fixed; the file they are about goes underneath,
    // with the reason when there is one (a FIFO, a folder, a size).
    QString about = c == 100 ? QString() : path;
    if (!about.isEmpty() && !reason.isEmpty())
        about += u'\n' + reason;
    ShowError(text, about);
    if (c == -2) {
        NewEnergySimulation();
        CXoptions->Model = 2;
        CXoptions->SetUserDefault(false, 2);
    } else if (c == -1) {
        NewPhysSimulation();
        CXoptions->Model = 1;
        CXoptions->SetUserDefault(false, 1);
    }
}

void TFrmChlorvex::LoadUserDefaults(int model)
{
    const QString f = GetDefaultFolder(false);
    if (f.isEmpty())
        return;
    const int c = CurrentModel();
    const QString remembered = m_fileName[std::size_t(c)];
    {
        TFormSetGuard reading(m_formSet, false);
        ReadSimFile(f + DefaultSimFileName(model), model);
    }
    CXoptions->Model = c;
    m_fileName[std::size_t(c)] = remembered;
}

// ---------------------------------------------------------------- commands

bool TFrmChlorvex::AskToSaveFirst(const QString& question)
{
    if (!m_dirty[std::size_t(CurrentModel())])
        return true;
    switch (m_platform.AskYesNoCancel(this, question)) {
    case TAnswer::Cancel:
        return false;
    case TAnswer::Yes:
        WriteSimFile(false, false);
        return m_goodSave;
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
    QString proposed = m_fileName[std::size_t(model)];
    for (;;) {
        TFileDialogRequest req;
        req.types = ParseFileFilter(CXoptions->GetModelFilter(model));
        req.typeIndex = 1;
        req.proposedName = proposed;
        req.initialFolder = CXoptions->GetCurrentDir(model);
        req.confirmOverwrite = true;
        const TFileDialogResult r = m_platform.SaveFileDialog(this, req);
        if (!r.accepted || r.path.isEmpty())
            return false;
        path = QFileInfo(WithDefaultExtension(r.path, req.types.value(0))).absoluteFilePath();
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
                               ExceptionText());
    }
}

TFrmChlorvex::TDiskState TFrmChlorvex::DiskStateOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return {};
    return {f.size(), h.result()};
}

void TFrmChlorvex::RememberDiskState(int model)
{
    m_disk[std::size_t(model)] = DiskStateOf(m_fileName[std::size_t(model)]);
}

bool TFrmChlorvex::ChangedOnDisk(int model) const
{
    const TDiskState& d = m_disk[std::size_t(model)];
    if (d.hash.isEmpty())
        return false;
    const QString& path = m_fileName[std::size_t(model)];
    const QFileInfo fi(path);
    // A file that is gone has nothing to lose: Save simply writes it again.
    if (!fi.exists())
        return false;
    if (fi.size() != d.size)
        return true;
    const TDiskState now = DiskStateOf(path);
    // A file that cannot be read: the write will say what is wrong.
    return !now.hash.isEmpty() && now.hash != d.hash;
}

void TFrmChlorvex::WriteSimFile(bool saveAs, bool asDefault)
{
    m_goodSave = false;
    // The file holds what the controls show.
    m_phys->SwopAll(false);
    m_energy->SwopAll(false);
    const int m = CurrentModel();
    const std::size_t mi = std::size_t(m);
    const QString previousName = m_fileName[mi];
    QString folder;
    bool nameChosen = false;

    if (asDefault) {
        folder = GetDefaultFolder(true);
        if (!folder.isEmpty())
            m_fileName[mi] = folder + DefaultSimFileName(m);
    } else if (saveAs || IsUntitled(m)) {
        QString path;
        if (!AskSaveName(m, path))
            return;
        m_fileName[mi] = path;
        CXoptions->SetCurrentDir(QFileInfo(path).absolutePath(), m);
        nameChosen = true;
    } else if (ChangedOnDisk(m)) {
        // Another program wrote the file after this one read or wrote it.
        const TAnswer a = m_platform.AskYesNoCancel(
            this,
            QStringLiteral("The file %1 has been changed by another program since it was opened or last saved. "
                           "Do you want to replace it with this simulation?")
                .arg(QFileInfo(m_fileName[mi]).fileName()),
            m_fileName[mi]
                + QStringLiteral("\n\nYes replaces the file, No saves the simulation under another name, "
                                 "Cancel saves nothing."));
        if (a == TAnswer::Cancel)
            return;
        if (a == TAnswer::No) {
            WriteSimFile(true, false);
            return;
        }
    }

    try {
        if (m == 1)
            WriteSimSets(m_fileName[mi], PcDay(1), PcDay(2));
        else
            WriteSimSets(m_fileName[mi], CX_Energy(1), CX_Energy(2));
    } catch (const std::exception& e) {
        // The old file is untouched; the simulation keeps its name and stays changed.
        const QString failed = m_fileName[mi];
        m_fileName[mi] = previousName;
        if (asDefault)
            ShowError(QStringLiteral("Unable to save default file in the ") + folder + QStringLiteral(" folder."));
        else
            ShowError(QStringLiteral("Error saving file: ") + failed + QStringLiteral(" (")
                      + QString::fromLocal8Bit(e.what()) + u')');
        UpdateCaption();
        return;
    }

    if (asDefault) {
        m_fileName[mi] = kUntitled;
        m_disk[mi] = {};
        CXoptions->SetUserDefault(true, m);
    } else {
        RememberDiskState(m);
        CXoptions->UpdateMRU(m_fileName[mi]);
        UpdateReopenMenu();
    }
    SetChanged(false);
    m_goodSave = true;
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
    const int m = CurrentModel();
    const QString previous = m_fileName[std::size_t(m)];
    m_fileName[std::size_t(m)] = DefaultSimFileName(m);
    WriteSimFile(false, true);
    // A default that could not be written leaves the simulation's own file as it was.
    if (!m_goodSave) {
        m_fileName[std::size_t(m)] = previous;
        UpdateCaption();
    }
}

void TFrmChlorvex::RestoreSystemDefaults()
{
    // The current simulation is about to be replaced: unsaved changes are
    // offered for saving first, as New does; Cancel keeps everything,
    // the user's default file included.
    if (!AskToSaveFirst(QStringLiteral("Do you want to save the current simulation to file?")))
        return;
    const int m = CurrentModel();
    const QString f = GetDefaultFolder(false);
    if (!f.isEmpty()) {
        const QString path = f + DefaultSimFileName(m);
        if (QFileInfo::exists(path))
            QFile::remove(path); // a file that will not go is simply not used again
    }
    QCoreApplication::processEvents();
    if (m == 1)
        NewPhysSimulation();
    else
        NewEnergySimulation();
    CXoptions->SetUserDefault(false, m);
}

} // namespace cx
