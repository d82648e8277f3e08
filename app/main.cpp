// sorvi: the program a user runs. It answers --version and --help itself and loads a commands'
// module only to run a command: the windows' module for the windows' commands, the other one,
// which needs no GUI, for the rest.
#include "CommandModule.h"
#include "ProgramUsage.h"

#include <cstdio>
#include <cstring>

#include <dlfcn.h>

namespace {

// Whether the command is one of the windows' module: a window, or a translations run other than a
// file's export or import.
bool inWindowModule(int argc, char** argv) {
    const char* name = argv[1];
    if (std::strcmp(name, "templates") == 0 || std::strcmp(name, "letters") == 0)
        return true;
    const char* subcommand = argc > 2 ? argv[2] : "";
    return std::strcmp(name, "translations") == 0 && std::strcmp(subcommand, "export") != 0 &&
           std::strcmp(subcommand, "import") != 0;
}

} // namespace

int main(int argc, char** argv) {
    const char* name = argc > 1 ? argv[1] : "";
    if (!FindCommandSummary(name)) {
        if (std::strcmp(name, "--version") == 0) {
            std::puts("sorvi " SORVI_VERSION);
            return 0;
        }
        const bool help = std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0 ||
                          std::strcmp(name, "help") == 0;
        if (*name && !help)
            std::fprintf(stderr, "sorvi: unknown command '%s'\n\n", name);
        PrintUsage(help ? stdout : stderr);
        return help ? 0 : 2;
    }
    void* module = dlopen(inWindowModule(argc, argv) ? WindowCommandModuleFile : CommandModuleFile,
                          RTLD_LAZY | RTLD_LOCAL);
    auto* run =
        module ? reinterpret_cast<decltype(&sorvi_run_command)>(dlsym(module, CommandModuleEntry))
               : nullptr;
    if (!run) {
        std::fprintf(stderr, "sorvi: the commands cannot be loaded: %s\n", dlerror());
        return 1;
    }
    return run(argc, argv);
}
