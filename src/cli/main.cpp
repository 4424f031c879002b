// chlorvex-cli: the scriptable face of the Chlorvex models.
#include "cli/Commands.h"
#include "cli/FileCommands.h"
#include "cli/Report.h"
#include "cli/ShowFile.h"

#include "settings/CXversion.h"

#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* kUsage =
    "Usage: chlorvex-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  eval [FILE] [--model photosynthesis|energy] [--mm-per-s] [--json]\n"
    "        evaluate both parameter sets of FILE (a .cxp or .cxe simulation),\n"
    "        or of the system defaults of the chosen model\n"
    "  show FILE [--json]\n"
    "        print the header and every stored record of both sets, as stored\n"
    "  new photosynthesis|energy [--mm-per-s] -o OUT\n"
    "        write a simulation file of system defaults (OUT \"-\": standard output)\n"
    "  optimize [FILE] [--sets 1,2] [-o OUT] [--json]\n"
    "        find the leaf-protein profile that maximises daily shoot growth,\n"
    "        for the chosen sets of FILE (or of the defaults); -o writes the result\n"
    "        (OUT \"-\": the file to standard output, the report to standard error)\n"
    "\n"
    "Options:\n"
    "  --json       print JSON instead of a table\n"
    "  --mm-per-s   energy defaults with conductances in mm/s instead of mol/m2.s\n"
    "  --help       show this text\n"
    "  --version    show the program's version\n";

int Usage(const std::string& msg)
{
    std::cerr << "chlorvex-cli: " << msg << "\n\n" << kUsage;
    return 2;
}

struct Args {
    std::string cmd;
    std::vector<std::string> positional;
    bool json = false, mmPerS = false;
    std::optional<std::string> model, out, sets;
};

std::optional<std::vector<int>> ParseSets(const std::string& s)
{
    std::vector<int> v;
    std::size_t p = 0;
    while (p <= s.size()) {
        const std::size_t q = s.find(',', p);
        const std::string item = s.substr(p, q == std::string::npos ? std::string::npos : q - p);
        if (item == "1" || item == "2") {
            const int n = item[0] - '0';
            bool dup = false;
            for (int x : v)
                dup = dup || x == n;
            if (!dup)
                v.push_back(n);
        } else {
            return std::nullopt;
        }
        if (q == std::string::npos)
            break;
        p = q + 1;
    }
    if (v.empty())
        return std::nullopt;
    return v;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> all(argv + 1, argv + argc);
    for (const auto& a : all) {
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--version") {
            std::cout << "chlorvex-cli " << cx::GetFileVersionText().toStdString() << "\n";
            return 0;
        }
    }
    if (all.empty())
        return Usage("no command given");

    Args a;
    a.cmd = all[0];
    for (std::size_t i = 1; i < all.size(); ++i) {
        const std::string& s = all[i];
        auto value = [&](std::optional<std::string>& dst) {
            if (i + 1 >= all.size())
                return false;
            dst = all[++i];
            return true;
        };
        if (s == "--json")
            a.json = true;
        else if (s == "--mm-per-s")
            a.mmPerS = true;
        else if (s == "--model") {
            if (!value(a.model))
                return Usage("--model needs a value");
        } else if (s.rfind("--model=", 0) == 0)
            a.model = s.substr(8);
        else if (s == "-o" || s == "--output") {
            if (!value(a.out))
                return Usage(s + " needs a file name");
        } else if (s == "--sets") {
            if (!value(a.sets))
                return Usage("--sets needs a value such as 1,2");
        } else if (!s.empty() && s[0] == '-')
            return Usage("unknown argument '" + s + "'");
        else
            a.positional.push_back(s);
    }

    try {
        if (a.cmd == "eval") {
            if (a.positional.size() > 1)
                return Usage("eval takes at most one file");
            if (a.positional.size() == 1) {
                if (a.model || a.mmPerS)
                    return Usage("the file decides the model; --model and --mm-per-s apply to the defaults only");
                return cli::EvalFile(a.positional[0], a.json, std::cout, std::cerr);
            }
            const std::string model = a.model.value_or("photosynthesis");
            cli::Report r;
            if (model == "photosynthesis") {
                if (a.mmPerS)
                    return Usage("--mm-per-s applies to the energy model only");
                r = cli::EvalPhysDefaults();
            } else if (model == "energy") {
                r = cli::EvalEnergyDefaults(!a.mmPerS);
            } else {
                return Usage("unknown model '" + model + "' (photosynthesis or energy)");
            }
            cli::PrintReport(std::cout, r, a.json);
            return 0;
        }
        if (a.cmd == "show") {
            if (a.positional.size() != 1)
                return Usage("show needs one file");
            return cli::ShowSimFile(a.positional[0], a.json, std::cout, std::cerr);
        }
        if (a.cmd == "new") {
            if (a.positional.size() != 1 || (a.positional[0] != "photosynthesis" && a.positional[0] != "energy"))
                return Usage("new needs the model: photosynthesis or energy");
            if (!a.out)
                return Usage("new needs -o OUT");
            if (a.mmPerS && a.positional[0] != "energy")
                return Usage("--mm-per-s applies to the energy model only");
            return cli::NewFile(a.positional[0], !a.mmPerS, *a.out, std::cout, std::cerr);
        }
        if (a.cmd == "optimize") {
            if (a.model && *a.model != "photosynthesis")
                return Usage("optimize applies to the photosynthesis model only");
            if (a.mmPerS)
                return Usage("--mm-per-s applies to the energy model only");
            std::vector<int> sets{1, 2};
            if (a.sets) {
                auto parsed = ParseSets(*a.sets);
                if (!parsed)
                    return Usage("--sets takes 1, 2 or 1,2");
                sets = *parsed;
            }
            if (a.positional.size() > 1)
                return Usage("optimize takes at most one file");
            if (a.positional.size() == 1)
                return cli::OptimizeFile(a.positional[0], sets, a.out.value_or(""), a.json, std::cout, std::cerr);
            if (a.out || a.sets)
                return Usage("-o and --sets need a FILE");
            cli::PrintReport(std::cout, cli::OptimizePhysDefaults(), a.json);
            return 0;
        }
        return Usage("unknown command '" + a.cmd + "'");
    } catch (const std::exception& e) {
        std::cerr << "chlorvex-cli: " << e.what() << "\n";
        return 1;
    }
}
