#pragma once

#include <QStringList>

#include <memory>
#include <span>

class QCoreApplication;

// A command of a module.
struct ModuleCommand {
    const char* name;
    int (*run)(const QStringList& arguments);
    // Whether these arguments make widgets (a window, or walking the library's windows); the
    // other runs have a core application. Null: never.
    bool (*needsWidgets)(const QStringList& arguments) = nullptr;
};

// Runs the command argv[1] of the module's commands in an application made for it: a core
// application, or where the command needs widgets one from widgetApplication.
int RunModuleCommand(int argc, char** argv, std::span<const ModuleCommand> commands,
                     std::unique_ptr<QCoreApplication> (*widgetApplication)(int& argc,
                                                                            char** argv) = nullptr);
