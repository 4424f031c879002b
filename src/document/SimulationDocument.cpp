#include "document/SimulationDocument.h"

#include "model/CXenergy.h"
#include "settings/CXfolders.h"
#include "model/CXphys.h"
#include "document/ExceptionText.h"
#include "settings/AtomicFile.h"
#include "settings/SimFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const QString& f = m_fileName[ModelFromNumber(model)];
    return f == kUntitled || QFileInfo(f).fileName() == DefaultSimFileName(model);
}

// ---------------------------------------------------------------- new

void TSimulationDocument::NewSimulation(int model, bool gmoles)
{
    const TModel m = ModelFromNumber(model);
    for (std::size_t i = 1; i <= 2; ++i) {
        if (m == TModel::Photosynthesis) {
            m_pcDay[i].reset();
            m_pcDay[i] = std::make_unique<TPcDay>();
        } else {
            m_cxEnergy[i].reset();
            m_cxEnergy[i] = std::make_unique<TCX_Energy>(gmoles);
        }
    }
    m_fileName[m] = kUntitled;
    m_disk[m] = {};
    m_companionDisk[m] = {};
    m_dirty[m] = false;
    m_companion[m] = {};
    m_legacy[m] = {};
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
    const TModel m = ModelFromNumber(model);
    std::array<std::unique_ptr<TPcDay>, 3> phys;
    std::array<std::unique_ptr<TCX_Energy>, 3> energy;
    QString reason;
    const TSimRead status = m == TModel::Photosynthesis
        ? ReadIntoCopies(path, m_pcDay, [] { return std::make_unique<TPcDay>(); }, phys, reason)
        : ReadIntoCopies(path, m_cxEnergy, [gmoles] { return std::make_unique<TCX_Energy>(gmoles); }, energy,
                         reason);
    TDocumentResult r;
    r.ok = status == TSimRead::Ok;
    // The companion comes with the sets; one that cannot be read is left
    // out and the simulation opens without it.
    TCompanion companion;
    TLegacyCompanion legacy;
    if (r.ok) {
        TCompanionRead cr = ReadCompanionFor(NativePath(path), m, &legacy);
        if (cr.ok) {
            companion = std::move(cr.companion);
        } else {
            r.warning = QStringLiteral("The set names and measurements kept beside the simulation could not be read; "
                                       "the simulation opens without them.");
            r.warningInformative = cr.PathText() + u'\n' + cr.error;
            if (cr.newer)
                r.warningInformative += QStringLiteral("\nThe file is kept: saving asks before replacing it.");
        }
    }
    auto swapSets = [&] {
        if (m == TModel::Photosynthesis)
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
    m_legacy[m] = std::move(legacy);
    RememberDiskState(m);
    return r;
}

TDocumentResult TSimulationDocument::ReadUserDefault(int model, int shownModel, bool gmoles,
                                                     const std::function<void()>& show)
{
    const QString folder = GetDefaultFolder(false);
    if (folder.isEmpty())
        return {};
    const TModel shown = ModelFromNumber(shownModel);
    const QString remembered = m_fileName[shown];
    TDocumentResult r = Read(folder + DefaultSimFileName(model), model, gmoles, show);
    m_fileName[shown] = remembered;
    return r;
}

// ---------------------------------------------------------------- writing

TSimulationDocument::TDiskState TSimulationDocument::DiskStateOf(const QString& path)
{
    return DiskStateOf(NativePath(path));
}

TSimulationDocument::TDiskState TSimulationDocument::DiskStateOf(const QByteArray& path)
{
    // Only a regular file is read, and without waiting: a FIFO put in its
    // place would wait for a writer.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st;
    QCryptographicHash h(QCryptographicHash::Sha256);
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    qint64 size = 0;
    QByteArray buf(64 * 1024, Qt::Uninitialized);
    while (ok) {
        const ssize_t n = ::read(fd, buf.data(), size_t(buf.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        h.addData(QByteArrayView(buf.constData(), n));
        size += n;
    }
    ::close(fd);
    if (!ok)
        return {};
    return {size, h.result()};
}

void TSimulationDocument::RememberDiskState(TModel m)
{
    m_disk[m] = DiskStateOf(m_fileName[m]);
    // The companion as it is now: its state, or that there is none.
    m_companionDisk[m] = DiskStateOf(CompanionPath(NativePath(m_fileName[m])));
    m_companionDisk[m].known = true;
}

QString TSimulationDocument::ChangedOnDiskPath(int model) const
{
    const TModel m = ModelFromNumber(model);
    const TDiskState& d = m_disk[m];
    if (d.hash.isEmpty())
        return {};
    const QString& path = m_fileName[m];
    const QFileInfo fi(path);
    // A file that is gone has nothing to lose: Save simply writes it again.
    if (!fi.exists())
        return {};
    if (fi.size() != d.size)
        return path;
    const TDiskState now = DiskStateOf(path);
    // A file that cannot be read: the write will say what is wrong.
    if (!now.hash.isEmpty() && now.hash != d.hash)
        return path;
    // The companion is replaced by the same save: names and points another
    // program put there would be lost as well.
    const TDiskState& c = m_companionDisk[m];
    if (!c.known)
        return {};
    const QString companion = CompanionPath(path);
    const TDiskState cNow = DiskStateOf(CompanionPath(NativePath(path)));
    if (c.hash.isEmpty())
        return cNow.hash.isEmpty() ? QString() : companion; // one appeared
    return !cNow.hash.isEmpty() && (cNow.size != c.size || cNow.hash != c.hash) ? companion : QString();
}

bool TSimulationDocument::ChangedOnDisk(int model) const
{
    return !ChangedOnDiskPath(model).isEmpty();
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

TDocumentResult TSimulationDocument::Write(int model, const QString& path, bool replaceUnreadableCompanion)
{
    TDocumentResult r;
    QString reason;
    if (!WriteSets(*this, model, path, reason)) {
        // The old file is untouched; the simulation keeps its name and stays changed.
        r.report = true;
        r.text = QStringLiteral("Error saving file: ") + path + QStringLiteral(" (") + reason + u')';
        return r;
    }
    const TModel m = ModelFromNumber(model);
    WriteCompanionBeside(m, path, replaceUnreadableCompanion, r);
    m_fileName[m] = path;
    m_dirty[m] = false;
    m_goodSave = true;
    r.ok = true;
    RememberDiskState(m);
    return r;
}

void TSimulationDocument::WriteCompanionBeside(TModel m, const QString& path, bool replaceUnreadable,
                                               TDocumentResult& r)
{
    const QByteArray sim = NativePath(path);
    QString reason;
    bool kept = false;
    // What was split from a shared companion of earlier versions belongs to
    // the file it was read beside.
    const TLegacyCompanion* legacy = m_fileName[m] == path ? &m_legacy[m] : nullptr;
    if (!WriteCompanionFor(sim, m, m_companion[m], replaceUnreadable, legacy, &reason, &kept)) {
        r.warning = kept ? QStringLiteral("The simulation is saved, but its set names and measurements are not: the "
                                          "file that holds them could not be read and is kept.")
                         : QStringLiteral("The simulation is saved, but its set names and measurements could not be saved.");
        r.warningInformative = PathText(CompanionPath(sim)) + u'\n' + reason;
    }
    m_legacy[m] = {};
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
    const TModel m = ModelFromNumber(model);
    m_fileName[m] = kUntitled;
    m_disk[m] = {};
    m_companionDisk[m] = {};
    m_dirty[m] = false;
    m_goodSave = true;
    r.ok = true;
    WriteCompanionBeside(m, path, false, r);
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
    // The default's own companion, and its part of a shared one of earlier
    // versions; the other model's default keeps its names and measurements.
    QString ignored;
    WriteCompanionFor(NativePath(path), ModelFromNumber(model), TCompanion{}, true, nullptr, &ignored);
}

} // namespace cx
