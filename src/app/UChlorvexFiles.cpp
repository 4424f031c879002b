// Main window: simulation state, file commands and the per-user defaults.
#include "UChlorvex.h"

#include "CXenergy.h"
#include "CXfolders.h"
#include "OptionsAndGraph.h"
#include "CXphys.h"
#include "CXstore.h"
#include "CXstream.h"
#include "EnergyWorkspace.h"
#include "FormSetGuard.h"
#include "PhysWorkspace.h"
#include "Platform.h"
#include "SimFile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace cx {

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
        if (m_dirty[std::size_t(m)])
            caption += QLatin1Char('*');
    }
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
    m_energy->AfterNewSimulation();
    m_dirty[2] = false;
    UpdateCaption();
}

// ---------------------------------------------------------------- reading

bool TFrmChlorvex::ReadSimFile(const QString& path, int model)
{
    // Both sets are read into copies and put in place only when the whole
    // file was read, so a failed read leaves the simulation as it was.
    TSimReadResult r;
    if (model == 1)
        r = ReadSimSets(path, PcDay(1), PcDay(2));
    else
        r = ReadSimSets(path, CX_Energy(1), CX_Energy(2));
    if (r.status == TSimRead::ReadError) {
        ShowError(QStringLiteral("Error opening file: ") + path);
        return false;
    }
    if (r.status != TSimRead::Ok)
        return false;
    m_fileName[std::size_t(model)] = path;
    Workspace(model)->AfterFileRead();
    return true;
}

void TFrmChlorvex::LoadSimFile(const QString& path)
{
    // A check that cannot read the file throws; the caller's handler reports it.
    const int c = CheckSimFile(path);
    if (c == 1 || c == 2) {
        bool ok = false;
        {
            TFormSetGuard reading(m_formSet, false);
            ok = ReadSimFile(path, c);
        }
        if (ok) {
            m_formSet = true;
            CXoptions->Model = c;
            if (QFileInfo(m_fileName[std::size_t(c)]).fileName() != DefaultSimFileName(c))
                CXoptions->SetCurrentDir(QFileInfo(m_fileName[std::size_t(c)]).absolutePath(), c);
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
    ShowError(text);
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
    TFileDialogRequest req;
    req.types = ParseFileFilter(CXoptions->GetModelFilter(1) + QLatin1Char('|') + CXoptions->GetModelFilter(2));
    req.typeIndex = m;
    req.initialFolder = CXoptions->GetCurrentDir(m);
    req.proposedName = m_fileName[std::size_t(m)];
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

    if (asDefault) {
        folder = GetDefaultFolder(true);
        if (!folder.isEmpty())
            m_fileName[mi] = folder + DefaultSimFileName(m);
    } else if (saveAs || IsUntitled(m)) {
        TFileDialogRequest req;
        req.types = ParseFileFilter(CXoptions->GetModelFilter(1) + QLatin1Char('|') + CXoptions->GetModelFilter(2));
        req.typeIndex = m;
        req.proposedName = m_fileName[mi];
        req.initialFolder = CXoptions->GetCurrentDir(m);
        req.confirmOverwrite = true;
        const TFileDialogResult r = m_platform.SaveFileDialog(this, req);
        if (!r.accepted || r.path.isEmpty())
            return;
        QString path = r.path;
        if (r.typeIndex >= 1 && r.typeIndex <= req.types.size())
            path = WithDefaultExtension(path, req.types[r.typeIndex - 1]);
        path = QFileInfo(path).absoluteFilePath();
        m_fileName[mi] = path;
        CXoptions->SetCurrentDir(QFileInfo(path).absolutePath(), m);
        WriteRegStuff();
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
        CXoptions->SetUserDefault(true, m);
    } else {
        CXoptions->UpdateMRU(m_fileName[mi]);
        UpdateReopenMenu();
    }
    SetChanged(false);
    m_goodSave = true;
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
