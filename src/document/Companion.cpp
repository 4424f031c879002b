#include "document/Companion.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>

namespace cx {

namespace {

const QString kFormat = QStringLiteral("chlorvex-companion");
constexpr int kVersion = 1;
// Far above any real table of measurements; a larger file is not ours.
constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;

QJsonArray PointToJson(const TMeasuredPoint& p)
{
    QJsonArray a{p.x, p.y};
    if (p.sd)
        a.append(*p.sd);
    return a;
}

bool FiniteNumber(const QJsonValue& v, double& out)
{
    if (!v.isDouble())
        return false;
    out = v.toDouble();
    return std::isfinite(out);
}

bool SeriesFromJson(const QJsonObject& o, TMeasurementSeries& s, QString& error)
{
    s.page = o.value(QStringLiteral("page")).toString();
    s.xOptions = o.value(QStringLiteral("xOptions")).toString();
    s.variable = o.value(QStringLiteral("variable")).toString();
    s.set = o.value(QStringLiteral("set")).toInt(0);
    s.source = o.value(QStringLiteral("source")).toString();
    s.xColumn = o.value(QStringLiteral("xColumn")).toString();
    s.yColumn = o.value(QStringLiteral("yColumn")).toString();
    s.sdColumn = o.value(QStringLiteral("sdColumn")).toString();
    s.xScale = o.value(QStringLiteral("xScale")).toDouble(1);
    if (s.page.isEmpty() || (s.set != 1 && s.set != 2)) {
        error = QStringLiteral("a measurement series without its page or set");
        return false;
    }
    if (!std::isfinite(s.xScale) || s.xScale == 0) {
        error = QStringLiteral("a measurement series with an unusable x scale");
        return false;
    }
    const QJsonArray pts = o.value(QStringLiteral("points")).toArray();
    s.points.reserve(static_cast<std::size_t>(pts.size()));
    for (const QJsonValue& v : pts) {
        const QJsonArray a = v.toArray();
        TMeasuredPoint p;
        double sd = 0;
        if ((a.size() != 2 && a.size() != 3) || !FiniteNumber(a.at(0), p.x) || !FiniteNumber(a.at(1), p.y)
            || (a.size() == 3 && (!FiniteNumber(a.at(2), sd) || sd <= 0))) {
            error = QStringLiteral("a measured point that is not two or three finite numbers");
            return false;
        }
        if (a.size() == 3)
            p.sd = sd;
        s.points.push_back(p);
    }
    return true;
}

} // namespace

bool TCompanion::Empty() const
{
    return setNames[0].isEmpty() && setNames[1].isEmpty() && measurements.empty();
}

QString TCompanion::SetLabel(int set) const
{
    const QString& name = setNames.at(set == 2 ? 1 : 0);
    return name.isEmpty() ? QStringLiteral("Set %1").arg(set == 2 ? 2 : 1) : name;
}

QString CompanionPath(const QString& simulationPath)
{
    const QString suffix = QFileInfo(simulationPath).suffix();
    if (suffix.isEmpty())
        return simulationPath + QStringLiteral(".cxm");
    return simulationPath.left(simulationPath.size() - suffix.size()) + QStringLiteral("cxm");
}

QByteArray CompanionToJson(const TCompanion& c)
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormat);
    root.insert(QStringLiteral("version"), kVersion);
    QJsonArray sets;
    for (int i = 0; i < 2; ++i)
        sets.append(QJsonObject{{QStringLiteral("set"), i + 1}, {QStringLiteral("name"), c.setNames[i]}});
    root.insert(QStringLiteral("sets"), sets);
    QJsonArray meas;
    for (const TMeasurementSeries& s : c.measurements) {
        QJsonObject o;
        o.insert(QStringLiteral("page"), s.page);
        o.insert(QStringLiteral("xOptions"), s.xOptions);
        o.insert(QStringLiteral("variable"), s.variable);
        o.insert(QStringLiteral("set"), s.set);
        o.insert(QStringLiteral("source"), s.source);
        o.insert(QStringLiteral("xColumn"), s.xColumn);
        o.insert(QStringLiteral("yColumn"), s.yColumn);
        o.insert(QStringLiteral("sdColumn"), s.sdColumn);
        o.insert(QStringLiteral("xScale"), s.xScale);
        QJsonArray pts;
        for (const TMeasuredPoint& p : s.points)
            pts.append(PointToJson(p));
        o.insert(QStringLiteral("points"), pts);
        meas.append(o);
    }
    root.insert(QStringLiteral("measurements"), meas);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool CompanionFromJson(const QByteArray& json, TCompanion& out, QString* error)
{
    QString why;
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError)
        return fail(QStringLiteral("not valid JSON (%1 at byte %2)").arg(pe.errorString()).arg(pe.offset));
    const QJsonObject root = doc.object();
    if (!doc.isObject() || root.value(QStringLiteral("format")).toString() != kFormat)
        return fail(QStringLiteral("not a Chlorvex companion file"));
    if (root.value(QStringLiteral("version")).toInt(0) > kVersion)
        return fail(QStringLiteral("written by a newer version of Chlorvex"));
    TCompanion c;
    for (const QJsonValue& v : root.value(QStringLiteral("sets")).toArray()) {
        const QJsonObject o = v.toObject();
        const int set = o.value(QStringLiteral("set")).toInt(0);
        if (set == 1 || set == 2)
            c.setNames[static_cast<std::size_t>(set - 1)] = o.value(QStringLiteral("name")).toString();
    }
    for (const QJsonValue& v : root.value(QStringLiteral("measurements")).toArray()) {
        TMeasurementSeries s;
        if (!SeriesFromJson(v.toObject(), s, why))
            return fail(why);
        c.measurements.push_back(std::move(s));
    }
    out = std::move(c);
    return true;
}

TCompanionRead ReadCompanion(const QString& path)
{
    TCompanionRead r;
    const QFileInfo fi(path);
    if (!fi.exists())
        return r;
    r.found = true;
    r.ok = false;
    if (!fi.isFile()) {
        r.error = QStringLiteral("not a regular file");
        return r;
    }
    if (fi.size() > kMaxBytes) {
        r.error = QStringLiteral("larger than any companion file (%1 bytes)").arg(fi.size());
        return r;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    const QByteArray bytes = f.readAll();
    r.ok = CompanionFromJson(bytes, r.companion, &r.error);
    return r;
}

bool WriteCompanion(const QString& path, const TCompanion& companion, QString* error)
{
    if (companion.Empty()) {
        // A file that is not a readable companion is not ours to remove
        // (the user was told it is damaged when the simulation opened).
        const TCompanionRead old = ReadCompanion(path);
        if (!old.found || !old.ok || QFile::remove(path))
            return true;
        if (error)
            *error = QStringLiteral("cannot remove the old file");
        return false;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(CompanionToJson(companion)) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace cx
