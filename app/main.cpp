// sorvi: the program a user runs. It answers --version and --help itself and loads the
// commands' module only to run a command.
#include "CommandModule.h"
#include "ProgramUsage.h"

#include <cstdio>
#include <cstring>

#include <dlfcn.h>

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
    void* module = dlopen(CommandModuleFile, RTLD_NOW | RTLD_LOCAL);
    auto* run =
        module ? reinterpret_cast<decltype(&sorvi_run_command)>(dlsym(module, CommandModuleEntry))
               : nullptr;
    if (!run) {
        std::fprintf(stderr, "sorvi: the commands cannot be loaded: %s\n", dlerror());
        return 1;
    }
    return run(argc, argv);
}
