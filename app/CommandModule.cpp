#include "CommandModule.h"

#include "ApplicationScope.h"
#include "ArchiveCommand.h"
#include "CommandLine.h"
#include "DocumentCommand.h"
#include "InitCommand.h"
#include "TranslationsCommand.h"
#include "WindowCommand.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <memory>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool unlessHelp(const QStringList& arguments) {
    return !AsksForHelp(arguments);
}

struct Command {
    const char* name;
    int (*run)(const QStringList&);
    // Whether these arguments make widgets (a window, or walking the library's windows); the
    // other runs start without the GUI libraries' weight. Null: never.
    bool (*needsWidgets)(const QStringList&) = nullptr;
};

const Command commands[] = {
    {"init", RunInitCommand},
    {"document", RunDocumentCommand},
    {"archive", RunArchiveCommand},
    {"templates", RunTemplatesCommand, unlessHelp},
    {"letters", RunLettersCommand, unlessHelp},
    {"translations", RunTranslationsCommand, TranslationsCommandNeedsWidgets},
};

const Command* findCommand(const char* name) {
    for (const Command& command : commands)
        if (std::strcmp(name, command.name) == 0)
            return &command;
    return nullptr;
}

// Without XDG_RUNTIME_DIR (root, cron, services, containers) the GUI warns at every start and
// then uses /tmp/runtime-USER; that folder is made and named here, so nothing is said.
void provideRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const uid_t uid = geteuid();
    const passwd* user = getpwuid(uid);
    const QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/runtime-" +
                              (user ? QByteArray(user->pw_name) : QByteArray::number(uid));
    ::mkdir(folder.constData(), 0700);
    struct stat info {};
    // A folder that is not this user's alone is left to the GUI's own warning.
    if (::lstat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid &&
        (info.st_mode & 0777) == 0700)
        qputenv("XDG_RUNTIME_DIR", folder);
}

} // namespace

int sorvi_run_command(int argc, char** argv) {
    const Command* command = argc > 1 ? findCommand(argv[1]) : nullptr;
    if (!command) {
        std::fprintf(stderr, "sorvi: unknown command '%s'\n", argc > 1 ? argv[1] : "");
        return ExitUsage;
    }
    const QString commandName = QStringLiteral("sorvi ") + QLatin1String(command->name);
    QStringList arguments{commandName};
    for (int i = 2; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const bool widgets = command->needsWidgets && command->needsWidgets(arguments);
    std::unique_ptr<QCoreApplication> application;
    if (widgets) {
        ApplicationScope::UseOffscreenWithoutDisplay();
        provideRuntimeFolder();
        application = std::make_unique<QApplication>(argc, argv);
    } else {
        // Without a GUI the library's messages go to standard error.
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("sorvi"));
    // The arguments the GUI left (it takes its own, such as -platform).
    arguments = QCoreApplication::arguments();
    arguments.removeAt(1);
    arguments[0] = commandName;
    return command->run(arguments);
}
