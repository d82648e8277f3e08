// sorvi: the program a user runs. It answers --version and --help itself and loads a commands'
// module only to run a command: the windows' module for the windows' commands, the other one,
// which needs no GUI, for the rest.
#include "CommandModule.h"
#include "ProgramUsage.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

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

// Loads a commands' module from lib/sorvi/ beside the program's own folder, where it is installed
// and where the build tree has it. The path is the program's own, not a search path: a library
// that intercepts dlopen (a sanitizer's) would search its own.
void* loadModule(const char* file) {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return dlopen(file, RTLD_LAZY | RTLD_LOCAL);
    path[length] = '\0';
    const char* slash = std::strrchr(path, '/');
    const size_t folder = slash ? size_t(slash - path) : 0;
    if (std::snprintf(path + folder, sizeof path - folder, "/%s/%s", SORVI_MODULE_FOLDER, file) >=
        int(sizeof path - folder))
        return nullptr;
    return dlopen(path, RTLD_LAZY | RTLD_LOCAL);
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
    void* module =
        loadModule(inWindowModule(argc, argv) ? WindowCommandModuleFile : CommandModuleFile);
    auto* run =
        module ? reinterpret_cast<decltype(&sorvi_run_command)>(dlsym(module, CommandModuleEntry))
               : nullptr;
    if (!run) {
        const char* reason = dlerror();
        std::fprintf(stderr, "sorvi: the commands cannot be loaded: %s\n",
                     reason ? reason : "the program's folder has too long a path");
        return 1;
    }
    return run(argc, argv);
}
