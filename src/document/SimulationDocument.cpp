#include "document/SimulationDocument.h"

#include "model/CXenergy.h"
#include "settings/CXfolders.h"
#include "model/CXphys.h"
#include "document/ExceptionText.h"
#include "settings/SimFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace cx {

namespace {

// The values a panel derives as soon as it shows a set must be computable:
// the daily environment's date must exist in the model's (common) year, so
// 29 February, which a file can hold but the month box cannot, is refused.
void CheckReadSet(TPcDay&) {}
void CheckReadSet(TCX_Energy& e)
{
    (void)e.fn_Ip_noon();
}

// Reads both sets of a file into copies of the live sets (the file may not
// hold every field) and checks them. On Ok, copy holds the sets to put in place.
template <typename TSet, typename TMake>
TSimRead ReadIntoCopies(const QString& path, const std::array<std::unique_ptr<TSet>, 3>& live, TMake make,
                        std::array<std::unique_ptr<TSet>, 3>& copy, QString& reason)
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
        reason = CurrentExceptionText();
        return TSimRead::ReadError;
    }
    return TSimRead::Ok;
}

} // namespace

TSimulationDocument::TSimulationDocument()
{
    NewSimulation(1, true);
    NewSimulation(2, true);
}

TSimulationDocument::~TSimulationDocument() = default;

TPcDay& TSimulationDocument::PcDay(int set)
{
    return *m_pcDay.at(set == 2 ? 2 : 1);
}

TCX_Energy& TSimulationDocument::CX_Energy(int set)
{
    return *m_cxEnergy.at(set == 2 ? 2 : 1);
}

bool TSimulationDocument::IsUntitled(int model) const
{
    const QString& f = m_fileName.at(Index(model));
    return f == kUntitled || QFileInfo(f).fileName() == DefaultSimFileName(model);
}

// ---------------------------------------------------------------- new

void TSimulationDocument::NewSimulation(int model, bool gmoles)
{
    const std::size_t m = Index(model);
    for (std::size_t i = 1; i <= 2; ++i) {
        if (m == 1) {
            m_pcDay[i].reset();
            m_pcDay[i] = std::make_unique<TPcDay>();
        } else {
            m_cxEnergy[i].reset();
            m_cxEnergy[i] = std::make_unique<TCX_Energy>(gmoles);
        }
    }
    m_fileName[m] = kUntitled;
    m_disk[m] = {};
    m_dirty[m] = false;
    m_companion[m] = {};
}

// ---------------------------------------------------------------- reading

TDocumentFileCheck TSimulationDocument::CheckFile(const QString& path) const
{
    TDocumentFileCheck r;
    QString reason;
    try {
        r.code = CheckSimFile(path, &reason);
    } catch (...) {
        // A file that cannot be opened or ends inside its header: the
        // system's reason, and which file.
        r.code = 0;
        r.text = CurrentExceptionText();
        r.informative = path;
        return r;
    }
    if (r.Model())
        return r;
    switch (r.code) {
    case 0: r.text = QStringLiteral("Not a valid Chlorvex file"); break;
    case 100: r.text = QStringLiteral("Can't find file: ") + path; break;
    case 200: r.text = QStringLiteral("Unable to read this simulation version"); break;
    case -1:
        r.text = QStringLiteral("Unable to load default Photosynthesis simulation.  System defaults will be restored");
        break;
    case -2:
        r.text = QStringLiteral("Unable to load default Energy simulation.  System defaults will be restored");
        break;
    default: break; // a header with another model number: an empty message
    }
    // The main texts are fixed; the file they are about goes underneath,
    // with the reason when there is one (a FIFO, a folder, a size).
    r.informative = r.code == 100 ? QString() : path;
    if (!r.informative.isEmpty() && !reason.isEmpty())
        r.informative += u'\n' + reason;
    return r;
}

TDocumentResult TSimulationDocument::Read(const QString& path, int model, bool gmoles,
                                          const std::function<void()>& show)
{
    const std::size_t m = Index(model);
    std::array<std::unique_ptr<TPcDay>, 3> phys;
    std::array<std::unique_ptr<TCX_Energy>, 3> energy;
    QString reason;
    const TSimRead status = m == 1
        ? ReadIntoCopies(path, m_pcDay, [] { return std::make_unique<TPcDay>(); }, phys, reason)
        : ReadIntoCopies(path, m_cxEnergy, [gmoles] { return std::make_unique<TCX_Energy>(gmoles); }, energy,
                         reason);
    TDocumentResult r;
    r.ok = status == TSimRead::Ok;
    // The companion comes with the sets; one that cannot be read is left
    // out and the simulation opens without it.
    TCompanion companion;
    if (r.ok) {
        const QString companionPath = CompanionPath(path);
        TCompanionRead cr = ReadCompanion(companionPath);
        if (cr.ok) {
            companion = std::move(cr.companion);
        } else {
            r.warning = QStringLiteral("The set names and measurements kept beside the simulation could not be read; "
                                       "the simulation opens without them.");
            r.warningInformative = companionPath + u'\n' + cr.error;
        }
    }
    auto swapSets = [&] {
        if (m == 1)
            std::swap(m_pcDay, phys);
        else
            std::swap(m_cxEnergy, energy);
        std::swap(m_companion[m], companion);
    };
    if (r.ok) {
        swapSets();
        try {
            if (show)
                show();
        } catch (...) {
            reason = CurrentExceptionText();
            r.ok = false;
            swapSets();
            try {
                show();
            } catch (...) {
                // These sets were on show before the read; the message says enough.
            }
        }
    }
    if (!r.ok) {
        // A missing file is no error here: the caller checked for it.
        r.report = status == TSimRead::ReadError || !reason.isEmpty();
        if (r.report) {
            r.text = QStringLiteral("Error opening file: ") + path;
            r.informative = reason;
        }
        r.warning.clear();
        r.warningInformative.clear();
        return r;
    }
    m_fileName[m] = path;
    RememberDiskState(model);
    return r;
}

TDocumentResult TSimulationDocument::ReadUserDefault(int model, int shownModel, bool gmoles,
                                                     const std::function<void()>& show)
{
    const QString folder = GetDefaultFolder(false);
    if (folder.isEmpty())
        return {};
    const std::size_t shown = Index(shownModel);
    const QString remembered = m_fileName[shown];
    TDocumentResult r = Read(folder + DefaultSimFileName(model), model, gmoles, show);
    m_fileName[shown] = remembered;
    return r;
}

// ---------------------------------------------------------------- writing

TSimulationDocument::TDiskState TSimulationDocument::DiskStateOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return {};
    return {f.size(), h.result()};
}

void TSimulationDocument::RememberDiskState(int model)
{
    m_disk[Index(model)] = DiskStateOf(m_fileName[Index(model)]);
}

bool TSimulationDocument::ChangedOnDisk(int model) const
{
    const TDiskState& d = m_disk[Index(model)];
    if (d.hash.isEmpty())
        return false;
    const QString& path = m_fileName[Index(model)];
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

namespace {

// Writes the model's two sets; the system's reason on failure (any old file
// of that name untouched).
bool WriteSets(TSimulationDocument& doc, int model, const QString& path, QString& reason)
{
    try {
        if (model == 1)
            WriteSimSets(path, doc.PcDay(1), doc.PcDay(2));
        else
            WriteSimSets(path, doc.CX_Energy(1), doc.CX_Energy(2));
    } catch (const std::exception& e) {
        reason = QString::fromLocal8Bit(e.what());
        return false;
    }
    return true;
}

} // namespace

TDocumentResult TSimulationDocument::Write(int model, const QString& path)
{
    TDocumentResult r;
    QString reason;
    if (!WriteSets(*this, model, path, reason)) {
        // The old file is untouched; the simulation keeps its name and stays changed.
        r.report = true;
        r.text = QStringLiteral("Error saving file: ") + path + QStringLiteral(" (") + reason + u')';
        return r;
    }
    const std::size_t m = Index(model);
    m_fileName[m] = path;
    RememberDiskState(model);
    m_dirty[m] = false;
    m_goodSave = true;
    r.ok = true;
    WriteCompanionBeside(model, path, r);
    return r;
}

void TSimulationDocument::WriteCompanionBeside(int model, const QString& path, TDocumentResult& r) const
{
    const QString companionPath = CompanionPath(path);
    QString reason;
    if (!WriteCompanion(companionPath, Companion(model), &reason)) {
        r.warning = QStringLiteral("The simulation is saved, but its set names and measurements could not be saved.");
        r.warningInformative = companionPath + u'\n' + reason;
    }
}

TDocumentResult TSimulationDocument::WriteUserDefault(int model)
{
    TDocumentResult r;
    const QString folder = GetDefaultFolder(true);
    // Without a per-user folder the name alone is used, as the file was named.
    const QString path = folder.isEmpty() ? DefaultSimFileName(model) : folder + DefaultSimFileName(model);
    QString reason;
    if (!WriteSets(*this, model, path, reason)) {
        r.report = true;
        r.text = QStringLiteral("Unable to save default file in the ") + folder + QStringLiteral(" folder.");
        return r;
    }
    // The default is not the simulation's own file: it stays untitled.
    const std::size_t m = Index(model);
    m_fileName[m] = kUntitled;
    m_disk[m] = {};
    m_dirty[m] = false;
    m_goodSave = true;
    r.ok = true;
    WriteCompanionBeside(model, path, r);
    return r;
}

void TSimulationDocument::RemoveUserDefault(int model)
{
    const QString folder = GetDefaultFolder(false);
    if (folder.isEmpty())
        return;
    const QString path = folder + DefaultSimFileName(model);
    if (QFileInfo::exists(path))
        QFile::remove(path); // a file that will not go is simply not used again
    QFile::remove(CompanionPath(path));
}

} // namespace cx
