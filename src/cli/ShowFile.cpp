/*
 * Reads a simulation file whole into memory and prints what it stores, field by field, as a table
 * or as JSON. After the heading identifier strings, one skipped integer and four version numbers,
 * the file holds two sets laid out alike: PhysBlocks or EnergyBlocks gives the block order and
 * each block's fields for the file's model. ReadBlock takes each block's stored length, refuses
 * one longer than its layout, and decodes only the fields that fit wholly within that length.
 * Bytes left after the second set fail the read, and the companion file beside the simulation is
 * then read only to be reported.
 */
#include "cli/ShowFile.h"

#include "settings/AtomicFile.h"
#include "model/CXstream.h"
#include "cli/FileCommands.h"
#include "cli/Report.h"
#include "document/Companion.h"
#include "settings/SimFile.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

namespace cli {

namespace {

// Field kinds of the stored records: 32-bit float, 32-bit integer, one-byte
// Boolean, 64-bit float (a date), 16-bit unsigned, padding bytes.
enum class K { F32, I32, B8, F64, U16, Pad };

// One stored field in layout order. Its offset is never stored; it follows from the sizes of the
// fields before it in the block.
struct Field {
    std::string name;
    // Decides both the field's byte size (KindSize) and how its bytes are turned into text
    // (FieldText).
    K kind;
    // Ignored by every kind but Pad, so a numeric field is always one value of its kind.
    int count = 1; // padding: number of bytes
};

// A stored record's layout. The fields lie back to back in this order, so the sum of their
// KindSize values is the most bytes the record may hold.
struct Block {
    const char* name;
    // Padding entries take up bytes here but are never shown.
    std::vector<Field> fields;
};

// Builds a run of 32-bit float fields in the order given, the commonest case in both layouts.
std::vector<Field> Floats(std::initializer_list<const char*> names)
{
    std::vector<Field> f;
    for (const char* n : names)
        f.push_back({n, K::F32});
    return f;
}

// The environment record of the photosynthesis model, shared by its four environment blocks: 7
// floats, 28 bytes.
const std::vector<Field> kPhysEnv = Floats({"PPF", "fs", "T", "Tnight", "C", "f_day", "PPF_day"});

// The leaf parameter record: the integer sp_type, three floats, then 13 parameters stored as C3/C4
// pairs, 4 + 12 + 104 = 120 bytes in all.
std::vector<Field> PleafParams()
{
    std::vector<Field> f{{"sp_type", K::I32}, {"lam_al", K::F32}, {"gam_al", K::F32}, {"th", K::F32}};
    for (const char* n : {"fp_ref", "T_ref", "al_amb_15", "Pm_ref", "T_Pm_mn", "T_Pm_opt_amb", "q_Pm",
                          "gam_Pm", "fp_Pm_mx", "fC_mx", "fC_2Ca", "Rd_ref", "Q10_Rd"}) {
        // Each pair holds the C3 value first and the C4 value second.
        f.push_back({std::string(n) + "[C3]", K::F32});
        // Named with a [C3] or [C4] suffix so that both halves of a pair appear as separate rows.
        f.push_back({std::string(n) + "[C4]", K::F32});
    }
    return f;
}

// The photosynthesis layout: 16 blocks, in the order each set stores them. ShowSimFile reads this
// whole list once for set 1 and again for set 2.
std::vector<Block> PhysBlocks()
{
    // TPcInst.FParams ends in one Boolean and 3 padding bytes, so it takes 4 x 4 + 1 + 3 = 20
    // bytes.
    return {
        {"TPcDay.FEnv", kPhysEnv},
        {"TPcDay.FEnv_growth", kPhysEnv},
        {"TPcDay.FParams", Floats({"Yw", "Yp", "mu_ref", "Q10_m", "sigma_ref", "rho_ref", "eta_ref"})},
        {"TPcDay.FVars", Floats({"W", "Pg_day", "Pn_day", "dW", "Rm", "Rg", "Rd", "Y", "CUE", "CQY", "m_coeff"})},
        {"TPcDay.FLAI", Floats({"FLAI"})},
        {"TPcDay.Pleaf_top", Floats({"Pleaf_top"})},
        {"TPcDay.FNoLayers", {{"FNoLayers", K::I32}}},
        {"TPcInst.FEnv", kPhysEnv},
        {"TPcInst.FParams",
         {{"fsugar", K::F32}, {"fp_0", K::F32}, {"fp_b", K::F32}, {"fp_n", K::F32}, {"fp_exp", K::B8},
          {"", K::Pad, 3}}},
        {"TPcInst.NoLayers", {{"NoLayers", K::I32}}},
        {"TPcInst.FLAI", Floats({"FLAI"})},
        {"TPleaf.FEnv", kPhysEnv},
        {"TPleaf.FParams", PleafParams()},
        {"TPleaf.Ffp", Floats({"Ffp"})},
        {"TLightInterception.FEnv", kPhysEnv},
        {"TLightInterception.Fk", Floats({"Fk"})},
    };
}

// The energy balance layout: six blocks per set, the environment and variables each in an
// instantaneous (_s) and a daily (_d) form.
std::vector<Block> EnergyBlocks()
{
    // Twelve floats, 48 bytes, before the date that follows.
    std::vector<Field> envd = Floats({"RS", "Tday", "Tnight", "Cconc", "u", "ev_a", "ev_sat_day", "ev_sat_night",
                                      "RH_day", "RH_night", "tau", "P_a"});
    // A zero-byte padding entry. Its place is kept, and ReadBlock sets the date's offset to 48
    // itself.
    envd.push_back({"", K::Pad, 0});
    // The date, followed by day, month and latitude; 48 + 8 + 2 + 2 + 4 gives the 64 bytes
    // ReadBlock allows for FEnv_d.
    envd.push_back({"dt", K::F64});
    envd.push_back({"dy", K::U16});
    envd.push_back({"mn", K::U16});
    envd.push_back({"lat", K::I32});
    // Twelve floats (48 bytes), then full_cover and 3 padding bytes, so the next float starts at
    // 52.
    std::vector<Field> params = Floats({"L", "k", "alpha", "fLlive", "hmx", "Lh", "glv", "z_u", "eps_LW", "rho",
                                        "ga0", "ga_ref"});
    params.push_back({"full_cover", K::B8});
    params.push_back({"", K::Pad, 3});
    // Seven more floats, 52 + 28 = 80 bytes.
    for (auto& f : Floats({"JS_ref", "KJ", "RH_ref", "RH_ymn", "RH_al", "C_ymn", "Cmin"}))
        params.push_back(f);
    // Three one-byte switches and one byte of padding close the record at 84 bytes.
    params.push_back({"gl_JS_implement", K::B8});
    params.push_back({"gl_RH_implement", K::B8});
    params.push_back({"gl_C_implement", K::B8});
    params.push_back({"", K::Pad, 1});
    // The block order of one energy set.
    return {
        {"FEnv_s", Floats({"JS", "Ta", "Cconc", "c_cover", "u", "ev_a", "ev_sat", "RH", "P_a"})},
        {"FEnv_d", envd},
        {"FParams", params},
        {"FVars_s", Floats({"E", "Tc", "SHloss", "LHloss", "JLe", "JLn", "JSa", "JLn_isoth", "JLa", "Jn"})},
        {"FVars_d",
         Floats({"E", "Tc_day", "Tc_night", "SHloss_day", "SHloss_night", "SHloss", "LHloss", "RLe_day",
                 "RLe_night", "RLe", "RLn_day", "RLn_night", "RLn", "RSa", "RLn_isoth_day", "RLn_isoth_night",
                 "RLn_isoth", "RLa_day", "RLa_night", "RLa", "Rn_day", "Rn_night", "Rn", "fDay"})},
        {"FPrescribe_RH", {{"FPrescribe_RH", K::B8}}},
    };
}

// Bytes a field takes: 4 for F32 and I32, 1 for B8, 8 for F64, 2 for U16, count for Pad (so a
// zero-byte pad adds nothing). 0 is returned for a value outside the enum.
int KindSize(const Field& f)
{
    switch (f.kind) {
    case K::F32: case K::I32: return 4;
    case K::B8: return 1;
    case K::F64: return 8;
    case K::U16: return 2;
    case K::Pad: return f.count;
    }
    return 0;
}

// Turns the field's bytes at p into text. Each value is copied out with memcpy, because p may sit
// at any offset in the record and need not be aligned for its type.
std::string FieldText(const Field& f, const std::uint8_t* p)
{
    switch (f.kind) {
    case K::F32: { float v; std::memcpy(&v, p, 4); return FormatNumber(v); }
    case K::I32: { std::int32_t v; std::memcpy(&v, p, 4); return std::to_string(v); }
    case K::B8: return p[0] ? "true" : "false";
    // The date is printed with 17 significant digits, enough for the text to read back as the same
    // double.
    case K::F64: { double v; std::memcpy(&v, p, 8); char b[40]; std::snprintf(b, sizeof b, "%.17g", v); return b; }
    case K::U16: { std::uint16_t v; std::memcpy(&v, p, 2); return std::to_string(v); }
    // Padding has no text; ReadBlock never asks for it.
    case K::Pad: return "";
    }
    return "";
}

// Only the two floating kinds can hold NaN or an infinity; integers and Booleans are always
// counted finite.
bool IsFinite(const Field& f, const std::uint8_t* p)
{
    if (f.kind == K::F32) {
        float v;
        std::memcpy(&v, p, 4);
        return std::isfinite(v);
    }
    if (f.kind == K::F64) {
        double v;
        std::memcpy(&v, p, 8);
        return std::isfinite(v);
    }
    return true;
}

// One field as shown: the name, the text FieldText made, and whether it is finite.
struct ShownField {
    std::string name, text;
    // false for Booleans, which FieldText writes as true or false.
    bool isNumber;
    bool finite = true; // false: NaN or an infinity, which JSON cannot hold
};
// One block as shown.
struct ShownBlock {
    std::string name;
    // The length stored in the file, which may be less than the layout's size; then only the
    // leading fields that fit are listed.
    std::int32_t length;
    std::vector<ShownField> fields;
};

// Reads one block as stored: its length, then the fields that fit in it.
ShownBlock ReadBlock(cx::TStream& s, const Block& b)
{
    // The length stays 0 until the stored one is read.
    ShownBlock out{b.name, 0, {}};
    int size = 0;
    // Layout size: the sum of the field sizes, e.g. 120 for TPleaf.FParams.
    for (const auto& f : b.fields)
        size += KindSize(f);
    // The date of the daily energy environment is 8-byte aligned after 48 bytes.
    if (std::string(b.name) == "FEnv_d")
        size = 64;
    // Each record begins with its byte count as a 32-bit integer.
    out.length = s.ReadInt32();
    // A negative length, or one beyond the layout, cannot be laid over these fields and fails the
    // whole read. A shorter length is accepted.
    if (out.length < 0 || out.length > size)
        throw cx::EReadError("Invalid record length");
    // The buffer holds exactly the stored length, so the offsets below must stay within
    // out.length.
    std::vector<std::uint8_t> rec(std::size_t(out.length));
    s.ReadBuffer(rec.data(), rec.size());
    // Running byte offset within the record, advanced by each field's size, padding included.
    int off = 0;
    for (const auto& f : b.fields) {
        int n = KindSize(f);
        // The date skips to offset 48 as the layout requires, whatever the fields before it added
        // up to.
        if (std::string(b.name) == "FEnv_d" && f.name == "dt")
            off = 48;
        // A field is shown only if it fits wholly within the stored length. With FEnv_d stored at
        // 60 bytes, dt (48..56), dy (56..58) and mn (58..60) are shown, and lat (60..64) is left
        // out.
        if (f.kind != K::Pad && off + n <= out.length)
            out.fields.push_back({f.name, FieldText(f, rec.data() + off), f.kind != K::B8,
                                  IsFinite(f, rec.data() + off)});
        off += n;
    }
    return out;
}

// Quotes s for JSON, escaping only double quotes and backslashes, as in the path, block and field
// names printed below.
std::string JsonStr(const std::string& s)
{
    std::string o = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            o += '\\';
        o += c;
    }
    return o + "\"";
}

} // namespace

// Returns 0 after printing the file and 2 when it cannot be read. CheckedModel yields 0 for a file
// it cannot use, and then 2 is returned at once.
int ShowSimFile(const std::string& path, bool json, std::ostream& out, std::ostream& err)
{
    const int code = CheckedModel(path, err);
    if (code == 0)
        return 2;

    // The decoded blocks of set 1 and set 2, in layout order.
    std::vector<ShownBlock> sets[2];
    // The four version integers from the header, shown as a.b.c.d in the table and as an array in
    // JSON.
    std::int32_t version[4];
    try {
        QByteArray data;
        QString why;
        // The whole file is read at once up to kMaxSimFileBytes. A failed read becomes an
        // EReadError carrying its reason, so the one catch below reports it.
        if (cx::ReadRegularFile(QByteArray::fromStdString(path), cx::kMaxSimFileBytes, &data, &why)
            != cx::TFileRead::Ok)
            throw cx::EReadError(why.toStdString());
        // An in-memory stream over a copy of the bytes. Every read below advances it, so the order
        // of the reads here is the file's layout.
        cx::TMemoryStream s(std::vector<std::uint8_t>(data.begin(), data.end()));
        QStringList ident;
        // The identifier strings at the head of the file are read past and not shown.
        cx::SwapStringList(ident, s, false);
        // One 32-bit integer between the identifiers and the version is read and dropped.
        s.ReadInt32();
        for (auto& v : version)
            v = s.ReadInt32();
        // Any code other than kModelPhys gets the energy layout.
        const auto blocks = code == cx::kModelPhys ? PhysBlocks() : EnergyBlocks();
        for (auto& set : sets)
            for (const auto& b : blocks)
                set.push_back(ReadBlock(s, b));
        // Both sets must end exactly at the end of the file. Extra bytes mean the layout does not
        // match, and the count is named in the error.
        if (s.Remaining() > 0)
            throw cx::EReadError(std::to_string(s.Remaining()) + " bytes follow the last block");
    } catch (const std::exception& e) {
        err << "Error opening file: " << path << " (" << e.what() << ")\n";
        // Nothing has been printed on out yet, so a failed read leaves out empty.
        return 2;
    }

    // A damaged file may hold NaN or infinities. The table prints them as
    // they are; JSON has no such numbers, so they are printed as null there,
    // and either way the user is told.
    int nonFinite = 0;
    // Counts every non-finite value across both sets so that one note covers them all.
    for (const auto& set : sets)
        for (const auto& b : set)
            for (const auto& f : b.fields)
                nonFinite += f.finite ? 0 : 1;
    // The note goes to err, so the JSON on out stays parseable.
    if (nonFinite > 0)
        err << "Note: " << nonFinite << " stored value" << (nonFinite > 1 ? "s are" : " is")
            << " not a finite number" << (json ? " (shown as null)" : "") << "\n";

    const char* model = code == cx::kModelPhys ? "photosynthesis" : "energy";
    // The set names and measurements kept beside the file: named, so that
    // whoever copies the simulation knows there is a second file to take.
    const cx::TCompanionRead companion = CompanionBeside(path);
    // Empty names stay empty unless the companion was read, and an empty name is left out of both
    // outputs.
    std::array<std::string, 2> names;
    if (!companion.ok)
        err << "Warning: the set names and measurements in " << companion.path.toStdString()
            << " could not be read (" << companion.error.toStdString() << "); they are left out\n";
    else
        names = {companion.companion.setNames[0].toStdString(), companion.companion.setNames[1].toStdString()};
    // Total measured points over every series, for the summary.
    std::size_t points = 0;
    for (const cx::TMeasurementSeries& m : companion.companion.measurements)
        points += m.points.size();
    // Empty when no companion was found: then neither output mentions it. A companion that was
    // found but cannot be read is still named, marked unreadable.
    const std::string companionFile = companion.found ? companion.path.toStdString() : std::string();
    if (json) {
        // The JSON is written by hand. The model is given both as its numeric code and as a word.
        out << "{\n  \"file\": " << JsonStr(path) << ",\n  \"model\": " << code << ",\n  \"model_name\": \"" << model
            << "\",\n  \"version\": [" << version[0] << ", " << version[1] << ", " << version[2] << ", "
            << version[3] << "],\n";
        if (!companionFile.empty())
            out << "  \"companion\": {\"file\": " << JsonStr(companionFile) << ", \"readable\": "
                << (companion.ok ? "true" : "false") << ", \"series\": " << companion.companion.measurements.size()
                << ", \"points\": " << points << "},\n";
        out << "  \"sets\": [\n";
        for (int i = 0; i < 2; ++i) {
            out << "    {\n      \"set\": " << i + 1 << ",\n";
            // A set's name key is present only when the companion gives it a non-empty name.
            if (!names[std::size_t(i)].empty())
                out << "      \"name\": " << JsonStr(names[std::size_t(i)]) << ",\n";
            for (std::size_t b = 0; b < sets[i].size(); ++b) {
                const auto& sb = sets[i][b];
                // Each block becomes one object keyed by its name: its stored length, then one key
                // per shown field.
                out << "      " << JsonStr(sb.name) << ": {\"length\": " << sb.length;
                for (const auto& f : sb.fields)
                    out << ", " << JsonStr(f.name) << ": " << (f.finite ? f.text : "null");
                // A comma after every block but the last keeps the object valid JSON.
                out << "}" << (b + 1 < sets[i].size() ? "," : "") << "\n";
            }
            // Exactly two sets, so only the first one is followed by a comma.
            out << "    }" << (i == 0 ? "," : "") << "\n";
        }
        out << "  ]\n}\n";
        return 0;
    }
    out << "File     " << path << "\nModel    " << code << " (" << model << ")\nVersion  " << version[0] << "."
        << version[1] << "." << version[2] << "." << version[3] << "\n";
    if (!companionFile.empty()) {
        out << "Companion " << companionFile;
        if (companion.ok)
            out << " (" << (2 - int(names[0].empty()) - int(names[1].empty())) << " named sets, "
                << companion.companion.measurements.size() << " measurement series, " << points << " points)";
        else
            out << " (cannot be read)";
        out << "\n         copy it with the simulation: the names and measurements live there\n";
    }
    for (int i = 0; i < 2; ++i) {
        out << "\nSet " << i + 1;
        if (!names[std::size_t(i)].empty())
            out << ": " << names[std::size_t(i)];
        out << "\n";
        for (const auto& sb : sets[i]) {
            out << "  " << sb.name << " (" << sb.length << " bytes)\n";
            for (const auto& f : sb.fields)
                out << "    " << f.name << std::string(f.name.size() < 20 ? 20 - f.name.size() : 1, ' ') << f.text
                    << "\n";
        }
    }
    return 0;
}

} // namespace cli
