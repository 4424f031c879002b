/*
 * Turns a Report into text: JSON with one object per set and a "units" map, or a table with a row
 * per group and key and a column per set. FormatNumber and JsonString are shared helpers.
 * JsonNumber writes null for non-finite values, and SetNumber picks each set's label. Groups, keys
 * and units are taken from the first set, and later sets are matched to them by position.
 */
#include "cli/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace cli {

std::string FormatNumber(double v)
{
    char buf[40];
    // Nine digits give back any float exactly; e.g. 0.1f widened prints 0.100000001 rather than
    // 0.1.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

std::string JsonString(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char b[8];
                std::snprintf(b, sizeof b, "\\u%04x", c);
                out += b;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

namespace {

std::string JsonNumber(double v)
{
    // JSON has no NaN or infinity; the models never return them, but a
    // printer must not emit invalid JSON if one ever slipped through.
    if (!std::isfinite(v))
        return "null";
    return FormatNumber(v);
}
int SetNumber(const Report& r, std::size_t i)
{
    // A stored number of 0 falls back to the position plus one; e.g. the second set with number 0
    // is labelled 2.
    return r.sets[i].number > 0 ? r.sets[i].number : int(i) + 1;
}
} // namespace

void PrintReport(std::ostream& out, const Report& r, bool json)
{
    if (json) {
        out << "{\n  \"model\": " << JsonString(r.model) << ",\n";
        if (!r.file.empty())
            out << "  \"file\": " << JsonString(r.file) << ",\n";
        out << "  \"sets\": [\n";
        for (std::size_t i = 0; i < r.sets.size(); ++i) {
            out << "    {\n      \"set\": " << SetNumber(r, i) << ",\n";
            // An unnamed set gets no "name" key at all rather than an empty string.
            if (!r.sets[i].name.empty())
                out << "      \"name\": " << JsonString(r.sets[i].name) << ",\n";
            const auto& groups = r.sets[i].groups;
            for (std::size_t g = 0; g < groups.size(); ++g) {
                out << "      " << JsonString(groups[g].name) << ": {";
                const auto& vals = groups[g].values;
                for (std::size_t k = 0; k < vals.size(); ++k)
                    out << (k ? ", " : "") << JsonString(vals[k].key) << ": " << JsonNumber(vals[k].value);
                // Each group is a key of the set's object, beside "set" and "name". The comma is
                // left off after the last group so the JSON stays valid.
                out << "}" << (g + 1 < groups.size() ? "," : "") << "\n";
            }
            out << "    }" << (i + 1 < r.sets.size() ? "," : "") << "\n";
        }
        out << "  ]";
        // Each value's unit, by group and key as in the sets ("-": a pure
        // number); the same for every set.
        if (!r.sets.empty()) {
            out << ",\n  \"units\": {";
            // Units are read from the first set only.
            const auto& groups = r.sets.front().groups;
            for (std::size_t g = 0; g < groups.size(); ++g) {
                out << (g ? ",\n    " : "\n    ") << JsonString(groups[g].name) << ": {";
                const auto& vals = groups[g].values;
                for (std::size_t k = 0; k < vals.size(); ++k)
                    out << (k ? ", " : "") << JsonString(vals[k].key) << ": "
                        << JsonString(vals[k].unit.empty() ? "-" : vals[k].unit);
                out << "}";
            }
            out << "\n  }";
        }
        out << "\n}\n";
        return;
    }

    out << "Chlorvex " << r.model << " model";
    if (!r.file.empty())
        out << ", " << r.file;
    out << "\n";
    // Each named set is listed here with its full name, because a table column shows a name only
    // when it fits.
    for (std::size_t s = 0; s < r.sets.size(); ++s)
        if (!r.sets[s].name.empty())
            out << "Set " << SetNumber(r, s) << ": " << r.sets[s].name << "\n";
    if (r.sets.empty())
        return;
    // Rows: group/key; columns: Set 1, Set 2, unit.
    std::size_t keyw = 4;
    // The key column is at least 4 wide and widens to the longest key in any set, so every key
    // lines up.
    for (const auto& set : r.sets)
        for (const auto& g : set.groups)
            for (const auto& v : g.values)
                keyw = std::max(keyw, v.key.size());
    const auto& first = r.sets.front();
    for (std::size_t g = 0; g < first.groups.size(); ++g) {
        out << "\n[" << first.groups[g].name << "]\n";
        out << "  " << std::string(keyw, ' ');
        for (std::size_t s = 0; s < r.sets.size(); ++s) {
            // A name that fits the column heads it (the lines above give it whole).
            const std::string& name = r.sets[s].name;
            // A name over 16 bytes or one holding a line break falls back to "Set N" as the column
            // head.
            std::string h = !name.empty() && name.size() <= 16 && name.find('\n') == std::string::npos
                ? name : "Set " + std::to_string(SetNumber(r, s));
            // Heads and cells are right-aligned in 16 columns. A longer text is written whole with
            // no padding and pushes the later columns right.
            out << "  " << std::string(16 - std::min<std::size_t>(16, h.size()), ' ') << h;
        }
        out << "\n";
        for (std::size_t k = 0; k < first.groups[g].values.size(); ++k) {
            const auto& v0 = first.groups[g].values[k];
            out << "  " << v0.key << std::string(keyw - v0.key.size(), ' ');
            for (const auto& set : r.sets) {
                // A set that lacks this group or key at the same position gets a blank cell.
                std::string n = (g < set.groups.size() && k < set.groups[g].values.size())
                    ? FormatNumber(set.groups[g].values[k].value) : "";
                out << "  " << std::string(16 - std::min<std::size_t>(16, n.size()), ' ') << n;
            }
            // The unit shown is the first set's.
            if (!v0.unit.empty())
                out << "  " << v0.unit;
            out << "\n";
        }
    }
}

} // namespace cli
