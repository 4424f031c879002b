/*
 * Lists the models' catalogue entries, filtered by model name, either as one JSON object whose
 * "parameters" array holds an object per entry in catalogue order, or as a table grouped by model
 * and then by parameters before environment inputs. Json and Row each render one entry: Json field
 * by field, Row as two indented lines. Both format every number through Shown.
 */
#include "cli/ParamsCommand.h"

#include "cli/Report.h"
#include "model/CXcatalog.h"

#include <cstdio>
#include <ostream>

namespace cli {

namespace {

// A value in shown units, which come from 32-bit stored values times a
// scale: 7 significant digits write them as the user types them (45.5, not
// 45.5000004).
std::string Shown(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.7g", v);
    return b;
}

// Any kind other than Parameter is written as "environment".
const char* KindName(cx::TEntryKind k)
{
    return k == cx::TEntryKind::Parameter ? "parameter" : "environment";
}

// Real, and any value not listed, falls through to "real".
const char* TypeName(cx::TValueType t)
{
    switch (t) {
    case cx::TValueType::Integer: return "integer";
    case cx::TValueType::Flag: return "flag";
    case cx::TValueType::Real: break;
    }
    return "real";
}

void Json(std::ostream& out, const cx::TCatalogEntry& e)
{
    out << "{\"id\": " << JsonString(e.id) << ", \"model\": " << JsonString(cx::ModelName(e.model))
        << ", \"kind\": " << JsonString(KindName(e.kind)) << ", \"type\": " << JsonString(TypeName(e.type))
        << ", \"caption\": " << JsonString(e.caption) << ", \"symbol\": " << JsonString(e.symbol)
        << ", \"unit\": " << JsonString(e.unit) << ", \"scale\": " << Shown(e.scale)
        << ", \"decimals\": " << e.Decimals() << ", \"min\": " << Shown(e.lo)
        << ", \"max\": " << Shown(e.hi) << ", \"step\": " << Shown(e.step);
    // A species-dependent entry carries two defaults, index 0 for C3 and index 1 for C4, so its
    // "default" is an object rather than a number.
    if (e.species)
        out << ", \"default\": {\"C3\": " << Shown(cx::DefaultShown(e, 0))
            << ", \"C4\": " << Shown(cx::DefaultShown(e, 1)) << "}";
    else
        out << ", \"default\": " << Shown(cx::DefaultShown(e));
    out << "}";
}


void Row(std::ostream& out, const cx::TCatalogEntry& e)
{
    std::string def = e.species ? Shown(cx::DefaultShown(e, 0)) + " (C3), " + Shown(cx::DefaultShown(e, 1)) + " (C4)"
                                : Shown(cx::DefaultShown(e));
    // Flags show "on or off" in place of a numeric range and step.
    std::string range = e.type == cx::TValueType::Flag ? std::string("on or off")
                                                       : Shown(e.lo) + " to " + Shown(e.hi) + ", step "
                                                             + Shown(e.step);
    out << "  " << e.id << "  " << e.caption;
    // The unit is a C string; an empty one adds nothing after the caption.
    if (*e.unit)
        out << ", " << e.unit;
    out << "\n      " << range << "; default " << def;
    if (e.type == cx::TValueType::Flag)
        out << " (1 on)";
    // Only scaled entries get the note; e.g. scale 1000 prints "stored as the value / 1000".
    if (e.scale != 1)
        out << "; stored as the value / " << Shown(e.scale);
    out << "\n";
}

} // namespace

int ListParams(const std::optional<std::string>& model, bool json, std::ostream& out, std::ostream& err)
{
    // An unknown name fails with exit 2 before anything reaches out.
    if (model && *model != "photosynthesis" && *model != "energy") {
        err << "Unknown model '" << *model << "' (photosynthesis or energy)\n";
        return 2;
    }
    const auto wanted = [&](const cx::TCatalogEntry& e) { return !model || *model == cx::ModelName(e.model); };
    if (json) {
        out << "{\n  \"parameters\": [";
        bool first = true;
        for (const cx::TCatalogEntry& e : cx::Catalogue()) {
            if (!wanted(e))
                continue;
            // The comma goes before every entry that passes the filter except the first, so
            // skipped entries leave no stray separator.
            out << (first ? "" : ",") << "\n    ";
            Json(out, e);
            first = false;
        }
        out << "\n  ]\n}\n";
        return 0;
    }
    for (cx::TModel m : {cx::TModel::Photosynthesis, cx::TModel::Energy}) {
        if (model && *model != cx::ModelName(m))
            continue;
        for (cx::TEntryKind k : {cx::TEntryKind::Parameter, cx::TEntryKind::Environment}) {
            // Every selected model prints both headings, each followed by a blank line, even when
            // Entries yields nothing for one of them.
            out << cx::ModelName(m) << (k == cx::TEntryKind::Parameter ? " parameters" : " environment inputs")
                << ":\n";
            for (const cx::TCatalogEntry* e : cx::Entries(m, k))
                Row(out, *e);
            out << "\n";
        }
    }
    return 0;
}

} // namespace cli
