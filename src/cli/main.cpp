// chlorvex-cli: the scriptable face of the Chlorvex models.
#include "Commands.h"
#include "Report.h"

#include "CXversion.h"
#include "MathError.h"

#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* kUsage =
    "Usage: chlorvex-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  eval [--model photosynthesis|energy] [--mm-per-s] [--json]\n"
    "        evaluate both parameter sets at the system defaults\n"
    "  optimize [--json]\n"
    "        find the leaf-protein profile that maximises the daily shoot growth\n"
    "        of both default photosynthesis sets\n"
    "\n"
    "Options:\n"
    "  --json       print JSON instead of a table\n"
    "  --mm-per-s   energy model with conductances in mm/s instead of mol/m2.s\n"
    "  --help       show this text\n"
    "  --version    show the program's version\n";

int Usage(const std::string& msg)
{
    std::cerr << "chlorvex-cli: " << msg << "\n\n" << kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--version") {
            std::cout << "chlorvex-cli " << cx::GetFileVersionText().toStdString() << "\n";
            return 0;
        }
    }
    if (args.empty())
        return Usage("no command given");

    const std::string cmd = args[0];
    bool json = false, mmPerS = false;
    std::string model = "photosynthesis";
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json")
            json = true;
        else if (a == "--mm-per-s")
            mmPerS = true;
        else if (a == "--model" && i + 1 < args.size())
            model = args[++i];
        else if (a.rfind("--model=", 0) == 0)
            model = a.substr(8);
        else
            return Usage("unknown argument '" + a + "'");
    }

    try {
        cli::Report r;
        if (cmd == "eval") {
            if (model == "photosynthesis") {
                if (mmPerS)
                    return Usage("--mm-per-s applies to the energy model only");
                r = cli::EvalPhysDefaults();
            } else if (model == "energy") {
                r = cli::EvalEnergyDefaults(!mmPerS);
            } else {
                return Usage("unknown model '" + model + "' (photosynthesis or energy)");
            }
        } else if (cmd == "optimize") {
            if (model != "photosynthesis" || mmPerS)
                return Usage("optimize applies to the photosynthesis model only");
            r = cli::OptimizePhysDefaults();
        } else {
            return Usage("unknown command '" + cmd + "'");
        }
        cli::PrintReport(std::cout, r, json);
    } catch (const std::exception& e) {
        std::cerr << "chlorvex-cli: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
