// A deterministic mutation run over the file readers: simulation files (the
// check before reading, both set readers, "show" and "eval"), the options
// store (its parser and the options read from it), tables of measurements
// (the text reader, the split, the points and a short fit on a small table;
// see FuzzTables.h), and the companion files of set names and measurements
// (the reader, the writer, which must give back exactly what it was given,
// and "show" of a simulation beside it).
//
//     fuzz_readers [--runs N] [--seed S] [--max-ms MS] [--keep DIR] CORPUS_DIR
//
// Each run takes a file of the corpus, applies a few mutations drawn from a
// seeded generator (bit flips, interesting integers and floats, inserted,
// removed and repeated bytes, splices from another file, truncation), writes
// it to a temporary file and passes it to every reader. The same seed gives
// the same inputs on every machine. Built with the sanitizers, any memory
// fault or undefined behaviour stops the run; an input that takes longer than
// MS milliseconds (default 1000) is kept in DIR and the run fails.
#include "model/CXenergy.h"
#include "settings/CXoptions.h"
#include "model/CXphys.h"
#include "settings/CXstore.h"
#include "cli/FileCommands.h"
#include "cli/ShowFile.h"
#include "settings/SimFile.h"
#include "document/Companion.h"

#include "FuzzTables.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray d = f.readAll();
    return Bytes(d.begin(), d.end());
}

void WriteAll(const QString& path, const Bytes& b)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::cerr << "fuzz_readers: cannot write " << path.toStdString() << "\n";
        std::exit(2);
    }
    f.write(reinterpret_cast<const char*>(b.data()), qint64(b.size()));
}

class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : m_rng(seed) {}

    std::size_t Below(std::size_t n) { return n == 0 ? 0 : std::size_t(m_rng() % n); }

    void Mutate(Bytes& b, const std::vector<Bytes>& corpus)
    {
        const int count = 1 + int(Below(6));
        for (int i = 0; i < count; ++i)
            One(b, corpus);
    }

private:
    template <typename V>
    void Put(Bytes& b, V v)
    {
        if (b.size() < sizeof v)
            return;
        std::memcpy(b.data() + Below(b.size() - sizeof v + 1), &v, sizeof v);
    }

    void One(Bytes& b, const std::vector<Bytes>& corpus)
    {
        static const std::int32_t kInts[] = {0, 1, -1, 2, 8, 9, 10, 28, 120, 444, 4096, 65535, -2147483647 - 1,
                                             2147483647, 1 << 20, 1 << 30};
        static const float kFloats[] = {0.0f, -0.0f, 1e7f, 3e10f, -1e30f, 1e-40f,
                                        std::numeric_limits<float>::quiet_NaN(),
                                        std::numeric_limits<float>::infinity(),
                                        -std::numeric_limits<float>::infinity(),
                                        std::numeric_limits<float>::max()};
        static const char* const kTexts[] = {"\n", "\r\n", "[", "]", "=", ":", "int:", "real:", "text:", "\\x",
                                             "\\u", "nan", "inf", "1e30", "GrLineWd1", "MaxLAI", "[Software/Orsek/Chlorvex]\n",
                                             "\xff\xfe", "\xef\xbb\xbf", "\0", "\"", "\"\"", ",", ";", "\t",
                                             "1e308", "-0"};
        switch (Below(10)) {
        case 0: // flip a bit
            if (!b.empty())
                b[Below(b.size())] ^= std::uint8_t(1u << Below(8));
            break;
        case 1: // a random byte
            if (!b.empty())
                b[Below(b.size())] = std::uint8_t(m_rng());
            break;
        case 2:
            Put(b, kInts[Below(std::size(kInts))]);
            break;
        case 3:
            Put(b, kFloats[Below(std::size(kFloats))]);
            break;
        case 4: { // insert a token
            const char* t = kTexts[Below(std::size(kTexts))];
            const std::size_t n = std::max<std::size_t>(1, std::strlen(t));
            b.insert(b.begin() + std::ptrdiff_t(Below(b.size() + 1)), t, t + n);
            break;
        }
        case 5: // remove a run
            if (!b.empty()) {
                const std::size_t at = Below(b.size());
                const std::size_t n = 1 + Below(std::min<std::size_t>(64, b.size() - at));
                b.erase(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + n));
            }
            break;
        case 6: // repeat a run
            if (!b.empty() && b.size() < 20000) {
                const std::size_t at = Below(b.size());
                const std::size_t n = 1 + Below(std::min<std::size_t>(128, b.size() - at));
                const Bytes run(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + n));
                b.insert(b.begin() + std::ptrdiff_t(Below(b.size() + 1)), run.begin(), run.end());
            }
            break;
        case 7: { // splice from another corpus file
            const Bytes& o = corpus[Below(corpus.size())];
            if (!o.empty()) {
                const std::size_t at = Below(o.size());
                const std::size_t n = 1 + Below(o.size() - at);
                const std::size_t to = Below(b.size() + 1);
                b.resize(std::max(b.size(), to + n));
                std::memcpy(b.data() + to, o.data() + at, n);
            }
            break;
        }
        case 8: // truncate
            b.resize(Below(b.size() + 1));
            break;
        case 9: // append bytes
            for (std::size_t i = 0, n = 1 + Below(16); i < n; ++i)
                b.push_back(std::uint8_t(m_rng()));
            break;
        }
    }

    std::mt19937 m_rng;
};

// Every reader on one file. Errors are expected; crashes and hangs are not.
void RunReaders(const QString& path, const std::string& pathStd)
{
    try {
        QString why;
        cx::CheckSimFile(path, &why);
    } catch (const std::exception&) {
    }
    {
        cx::TPcDay a, b;
        cx::ReadSimSets(path, a, b);
        cx::TCX_Energy c, d;
        cx::ReadSimSets(path, c, d);
    }
    for (bool json : {false, true}) {
        std::ostringstream out, err;
        cli::ShowSimFile(pathStd, json, out, err);
    }
    try {
        // A model fault on values inside the ranges is an error the command
        // reports (chlorvex-cli prints it and exits 1), not a crash.
        std::ostringstream out, err;
        cli::EvalFile(pathStd, true, out, err);
    } catch (const std::exception&) {
    }
    {
        cx::TCXstore store(path);
        cx::TCXoptions o;
        o.Open(store, QStringLiteral("Software/Orsek/Chlorvex"));
    }
    fuzz::RunTableReaders(path);
}

// JSON's own tokens, inserted into companions so that mutations reach past
// the first syntax error.
void MutateJson(Bytes& b, Mutator& m)
{
    static const char* const kTokens[] = {"{", "}", "[", "]", ",", ":", "\"", "\\", "\\u", "\\ud800", "\\udc00",
                                          "\\u0000", "null", "true", "false", "-0", "0.0", "1e308", "1e999", "-1e-320",
                                          "2.5e-324", "[1,2]", "[1,2,0]", "[1,2,-1]", "[1,2,3,4]", "\"set\":2",
                                          "\"page\":\"leaf\"", "\"version\":2", "\"points\":", "\"xScale\":0",
                                          "\xc3\xa9", "\xff", "\xed\xa0\x80", "\t", "      "};
    for (std::size_t i = 0, n = 1 + m.Below(4); i < n; ++i) {
        const char* t = kTokens[m.Below(std::size(kTokens))];
        b.insert(b.begin() + std::ptrdiff_t(m.Below(b.size() + 1)), t, t + std::strlen(t));
    }
}

[[noreturn]] void CompanionFault(const char* what, const QByteArray& input)
{
    std::cerr << "fuzz_readers: companion " << what << "; input:\n" << input.left(4000).toStdString() << "\n";
    std::abort();
}

// The companion reader and writer on one input: whatever reads must write
// and read back to the same companion, and the same text again. Then the
// input as the companion beside a simulation (its own, and the shared one of
// earlier versions), read for the simulation's model and saved beside it,
// and shown with "show" (eval reads the names the same way).
void RunCompanionReaders(const Bytes& input, const QString& folder, const std::string& simStd)
{
    const QByteArray bytes(reinterpret_cast<const char*>(input.data()), qsizetype(input.size()));
    cx::TCompanion c;
    QString why;
    if (cx::CompanionFromJson(bytes, c, &why)) {
        const QByteArray text = cx::CompanionToJson(c);
        cx::TCompanion back;
        if (!cx::CompanionFromJson(text, back, &why))
            CompanionFault(("written text does not read (" + why.toStdString() + ")").c_str(), bytes);
        if (!(back == c))
            CompanionFault("written and read back differs", bytes);
        if (cx::CompanionToJson(back) != text)
            CompanionFault("text written twice differs", bytes);
        const QString copy = folder + QStringLiteral("/copy.cxm");
        if (!cx::WriteCompanion(copy, c, &why) || !(cx::ReadCompanion(copy).companion == c))
            CompanionFault("file written and read back differs", bytes);
    } else if (why.isEmpty()) {
        CompanionFault("refused without a reason", bytes);
    }

    const QByteArray sim = QFile::encodeName(QString::fromStdString(simStd));
    // Shown once, as its own companion (show reads the shared one the same
    // way): one show keeps a run short under the sanitizers.
    bool shown = false;
    for (const QByteArray& beside : {cx::CompanionPath(sim), cx::LegacyCompanionPath(sim)}) {
        QFile f(QFile::decodeName(beside));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::exit(2);
        f.write(bytes);
        f.close();
        if (!shown) {
            std::ostringstream out, err;
            cli::ShowSimFile(simStd, true, out, err);
            shown = true;
        }
        const cx::TCompanionRead r = cx::ReadCompanionFor(sim, cx::TModel::Photosynthesis);
        if (r.ok) {
            if (!cx::WriteCompanionFor(sim, cx::TModel::Photosynthesis, r.companion, false, nullptr, &why))
                CompanionFault(("a companion that reads does not write (" + why.toStdString() + ")").c_str(), bytes);
            if (!(cx::ReadCompanionFor(sim, cx::TModel::Photosynthesis).companion == r.companion))
                CompanionFault("a companion saved beside a simulation reads back different", bytes);
        }
        QFile::remove(QFile::decodeName(cx::CompanionPath(sim)));
        QFile::remove(QFile::decodeName(cx::LegacyCompanionPath(sim)));
    }
}

} // namespace

int main(int argc, char** argv)
{
    long runs = 2000;
    std::uint32_t seed = 1;
    long maxMs = 1000;
    std::string corpusDir, keepDir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::atol(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            seed = std::uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--max-ms" && i + 1 < argc)
            maxMs = std::atol(argv[++i]);
        else if (a == "--keep" && i + 1 < argc)
            keepDir = argv[++i];
        else
            corpusDir = a;
    }
    std::vector<Bytes> corpus;
    const QDir dir(QString::fromStdString(corpusDir));
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        corpus.push_back(ReadAll(dir.filePath(name)));
    if (corpus.empty()) {
        std::cerr << "fuzz_readers: no corpus files in '" << corpusDir << "'\n";
        return 2;
    }
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("input.cxp"));
    const std::string pathStd = path.toStdString();
    if (keepDir.empty())
        keepDir = ".";
    // A simulation for the companions to sit beside.
    const QString simPath = tmp.filePath(QStringLiteral("beside.cxp"));
    {
        cx::TPcDay a, b;
        cx::WriteSimSets(simPath, a, b);
    }

    Mutator m(seed);
    double slowest = 0;
    // The corpus itself first, then the mutations.
    for (long run = -long(corpus.size()); run < runs; ++run) {
        Bytes input = run < 0 ? corpus[std::size_t(run + long(corpus.size()))] : corpus[m.Below(corpus.size())];
        if (run >= 0) {
            m.Mutate(input, corpus);
            if (!input.empty() && input[0] == '{')
                MutateJson(input, m);
        }
        WriteAll(path, input);
        const auto start = std::chrono::steady_clock::now();
        RunReaders(path, pathStd);
        RunCompanionReaders(input, tmp.path(), simPath.toStdString());
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, ms);
        if (ms > double(maxMs)) {
            const QString kept = QString::fromStdString(keepDir) + QStringLiteral("/slow-%1-%2").arg(seed).arg(run);
            WriteAll(kept, input);
            std::cerr << "fuzz_readers: run " << run << " took " << ms << " ms (limit " << maxMs << "); input kept in "
                      << kept.toStdString() << "\n";
            return 1;
        }
    }
    std::printf("fuzz_readers: %ld runs (seed %u) over %zu corpus files, slowest input %.1f ms\n", runs, seed,
                corpus.size(), slowest);
    return 0;
}
