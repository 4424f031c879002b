#include "document/Companion.h"


#include "settings/AtomicFile.h"
#include "settings/SetLabel.h"
#include "settings/SimFile.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace cx {

namespace {

QString NewerVersionText() { return QStringLiteral("written by a newer version of Chlorvex"); }

bool fail2(QString* error, const QByteArray& path)
{
    if (error)
        *error = QStringLiteral("cannot remove %1 (%2)").arg(PathText(path), QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

} // namespace

bool TCompanion::Empty() const
{
    return setNames[0].isEmpty() && setNames[1].isEmpty() && measurements.empty() && overlays.empty();
}

QString TCompanion::SetLabel(int set) const
{
    return SetLabelOf(setNames, set);
}

QString CompanionPath(const QString& simulationPath)
{
    return PathText(CompanionPath(NativePath(simulationPath)));
}

QByteArray CompanionPath(const QByteArray& nativeSimulationPath)
{
    return nativeSimulationPath + QByteArrayLiteral(".cxm");
}

QByteArray LegacyCompanionPath(const QByteArray& sim)
{
    const qsizetype slash = sim.lastIndexOf('/');
    const qsizetype dot = sim.lastIndexOf('.');
    // No extension (or only a leading dot of a hidden name): the old name
    // was the new one.
    if (dot <= slash + 1)
        return {};
    // A simulation that is itself named .cxm (refused now, but such files
    // exist) is no one's companion.
    if (sim.mid(dot).compare(QByteArrayLiteral(".cxm"), Qt::CaseInsensitive) == 0)
        return {};
    return sim.left(dot) + QByteArrayLiteral(".cxm");
}

bool IsCompanionName(const QString& path)
{
    return QFileInfo(path).suffix().compare(QStringLiteral("cxm"), Qt::CaseInsensitive) == 0;
}

TModel MeasurementModel(const QString& page)
{
    // The photosynthesis model's graph pages (the figures' physpage
    // identifiers); every other page is the energy model's.
    static const QStringList phys{
        QStringLiteral("light-interception"), QStringLiteral("leaf"),           QStringLiteral("leaf-co2-function"),
        QStringLiteral("leaf-pm"),            QStringLiteral("leaf-pe"),        QStringLiteral("canopy"),
        QStringLiteral("daily-carbon"),       QStringLiteral("protein-profile"), QStringLiteral("optimal-profile")};
    return phys.contains(page) ? TModel::Photosynthesis : TModel::Energy;
}

QString TCompanionRead::PathText() const
{
    return cx::PathText(path);
}

TCompanionRead ReadCompanion(const QString& path)
{
    return ReadCompanion(NativePath(path));
}

TCompanionRead ReadCompanion(const QByteArray& nativePath)
{
    TCompanionRead r;
    r.path = nativePath;
    QByteArray bytes;
    QString why;
    switch (ReadRegularFile(nativePath, kMaxCompanionBytes, &bytes, &why)) {
    case TFileRead::Missing:
        return r;
    case TFileRead::Ok:
        break;
    case TFileRead::TooLarge:
        why = QStringLiteral("larger than any companion file (more than %1 bytes)").arg(kMaxCompanionBytes);
        [[fallthrough]];
    default:
        r.found = true;
        r.ok = false;
        r.error = why;
        return r;
    }
    r.found = true;
    r.ok = CompanionFromJson(bytes, r.companion, &r.error);
    r.newer = !r.ok && r.error == NewerVersionText();
    return r;
}

namespace {

// The last modification time of a regular file in nanoseconds; -1 when there is none.
qint64 ModifiedNs(const QByteArray& path)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Which model's simulation the set names of a shared companion came with,
// when its measurements do not tell: the simulation of that name saved last
// before the companion was (a save writes the simulation, then its
// companion; a simulation written later was saved without touching it).
TModel NamesModel(const QByteArray& legacy, const QByteArray& sim, TModel model)
{
    const TModel other = OtherModel(model);
    const QByteArray otherSim =
        legacy.left(legacy.size() - 4) + '.' + NativePath(SimFileExtension(ModelNumber(other)));
    const qint64 own = ModifiedNs(sim), theirs = ModifiedNs(otherSim), written = ModifiedNs(legacy);
    if (theirs < 0)
        return model;
    if (own < 0)
        return other;
    // A save writes the simulation first, so even coarse time stamps never
    // put the companion before it; a simulation saved after the companion
    // (by this version, which no longer writes the shared file) is not its.
    const bool ownBefore = own <= written, theirsBefore = theirs <= written;
    if (ownBefore != theirsBefore)
        return ownBefore ? model : other;
    if (ownBefore)
        return own >= theirs ? model : other;
    return own <= theirs ? model : other;
}

} // namespace

TLegacyCompanion ReadLegacyCompanion(const QByteArray& sim, TModel model)
{
    TLegacyCompanion l;
    l.path = LegacyCompanionPath(sim);
    if (l.path.isEmpty())
        return l;
    QByteArray bytes;
    QString why;
    const TFileRead fr = ReadRegularFile(l.path, kMaxCompanionBytes, &bytes, &why);
    if (fr == TFileRead::Missing)
        return l;
    l.found = true;
    TCompanion c;
    if (fr != TFileRead::Ok || !CompanionFromJson(bytes, c, &why)) {
        l.ok = false;
        l.error = why;
        return l;
    }
    l.hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    TPerModel<bool> seen;
    for (TMeasurementSeries& s : c.measurements) {
        const TModel m = MeasurementModel(s.page);
        seen[m] = true;
        l.parts[m].measurements.push_back(std::move(s));
    }
    const bool phys = seen[TModel::Photosynthesis], energy = seen[TModel::Energy];
    const TModel namesModel = phys != energy ? (phys ? TModel::Photosynthesis : TModel::Energy)
                                             : NamesModel(l.path, sim, model);
    l.parts[namesModel].setNames = c.setNames;
    return l;
}

TCompanionRead ReadCompanionFor(const QByteArray& sim, TModel model, TLegacyCompanion* legacy)
{
    if (legacy)
        *legacy = {};
    TCompanionRead own = ReadCompanion(CompanionPath(sim));
    if (own.found)
        return own;
    TLegacyCompanion l = ReadLegacyCompanion(sim, model);
    if (!l.found)
        return own;
    TCompanionRead r;
    r.path = l.path;
    r.found = true;
    if (!l.ok) {
        // Which model it described cannot be told; it is left as it is.
        r.ok = false;
        r.error = l.error;
        r.newer = l.error == NewerVersionText();
        return r;
    }
    r.companion = l.parts[model];
    r.found = !r.companion.Empty();
    if (legacy)
        *legacy = std::move(l);
    return r;
}

QString UnreadableCompanion(const QByteArray& sim, bool* newer)
{
    const QByteArray path = CompanionPath(sim);
    struct stat st;
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {}; // nothing there, or what the writer refuses anyway
    const TCompanionRead r = ReadCompanion(path);
    if (newer)
        *newer = r.newer;
    return r.ok ? QString() : r.error;
}

bool WriteCompanion(const QString& path, const TCompanion& companion, QString* error, bool replaceUnreadable)
{
    return WriteCompanion(NativePath(path), companion, error, replaceUnreadable);
}

bool WriteCompanion(const QByteArray& path, const TCompanion& companion, QString* error, bool replaceUnreadable)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const TCompanionRead old = ReadCompanion(path);
    struct stat st;
    const bool regular = ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
    if (companion.Empty()) {
        // Only a companion (or, when the user agreed, a regular file that
        // could not be read) is removed; a link goes, never what it names.
        if (!old.found || !regular || (!old.ok && !replaceUnreadable))
            return true;
        if (::unlink(path.constData()) != 0)
            return fail(QStringLiteral("cannot remove the old file (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return true;
    }
    if (old.found && !old.ok && regular && !replaceUnreadable)
        return fail(QStringLiteral("%1 could not be read (%2) and is kept").arg(PathText(path), old.error));
    return WriteFileAtomically(path, CompanionToJson(companion), error);
}

bool WriteCompanionFor(const QByteArray& sim, TModel model, const TCompanion& companion, bool replaceUnreadable,
                       const TLegacyCompanion* remembered, QString* error, bool* kept)
{
    if (kept)
        *kept = false;
    const QByteArray own = CompanionPath(sim);
    if (!replaceUnreadable && !UnreadableCompanion(sim).isEmpty()) {
        // Kept as it is; with names or measurements to save, that is a failure.
        if (kept)
            *kept = !companion.Empty();
        return WriteCompanion(own, companion, error, false);
    }
    if (!WriteCompanion(own, companion, error, replaceUnreadable))
        return false;
    // This model's part of an earlier version's shared companion now lives
    // in its own file (or is gone); the other model's part stays.
    const TLegacyCompanion now = ReadLegacyCompanion(sim, model);
    if (!now.found || !now.ok)
        return true; // a damaged shared file cannot be split: it stays as it is
    const TLegacyCompanion& l =
        remembered && remembered->path == now.path && remembered->hash == now.hash ? *remembered : now;
    const TCompanion& mine = l.parts[model];
    const TCompanion& theirs = l.parts[OtherModel(model)];
    if (mine.Empty())
        return true;
    if (theirs.Empty()) {
        if (::unlink(now.path.constData()) != 0 && errno != ENOENT)
            return fail2(error, now.path);
        return true;
    }
    return WriteFileAtomically(now.path, CompanionToJson(theirs), error);
}

} // namespace cx
