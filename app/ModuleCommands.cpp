/*
 * Finds the command named by argv[1], creates the Qt application it needs and runs it with the
 * remaining arguments. An unknown name ends with ExitUsage before any application exists.
 */
#include "ModuleCommands.h"

#include "CommandLine.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int RunModuleCommand(int argc, char** argv, std::span<const ModuleCommand> commands,
                     std::unique_ptr<QCoreApplication> (*widgetApplication)(int& argc,
                                                                            char** argv)) {
    const char* name = argc > 1 ? argv[1] : "";
    const ModuleCommand* command = nullptr;
    for (const ModuleCommand& each : commands)
        if (std::strcmp(name, each.name) == 0)
            command = &each;
    if (!command) {
        std::fprintf(stderr, "sorvi: unknown command '%s'\n", name);
        return ExitUsage;
    }
    const QString commandName = QStringLiteral("sorvi ") + QLatin1String(command->name);
    // Built from argv by hand, because needsWidgets must see the arguments before there is an
    // application to ask for them.
    QStringList arguments{commandName};
    for (int i = 2; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Without a GUI the library's messages go to standard error.
    const std::unique_ptr<QCoreApplication> application =
        widgetApplication && command->needsWidgets && command->needsWidgets(arguments)
            ? widgetApplication(argc, argv)
            : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sorvi"));
    // The arguments the GUI left (it takes its own, such as -platform).
    arguments = QCoreApplication::arguments();
    // Drops the command's word and names the command in front: "sorvi init --demo" arrives as
    // "sorvi init" and "--demo".
    arguments.removeAt(1);
    arguments[0] = commandName;
    return command->run(arguments);
}
