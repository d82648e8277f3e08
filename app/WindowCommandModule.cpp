// The windows' commands: the template and letters windows, the translation manager, its
// settings and the coverage report.
#include "CommandModule.h"

#include "ApplicationScope.h"
#include "CommandLine.h"
#include "ModuleCommands.h"
#include "TranslationsCommand.h"
#include "WindowCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

std::unique_ptr<QCoreApplication> widgetApplication(int& argc, char** argv) {
    provideRuntimeFolder();
    return ApplicationScope::CreateApplication(argc, argv);
}

bool unlessHelp(const QStringList& arguments) {
    return !AsksForHelp(arguments);
}

} // namespace

int sorvi_run_command(int argc, char** argv) {
    static const ModuleCommand commands[] = {
        {"templates", RunTemplatesCommand, unlessHelp},
        {"letters", RunLettersCommand, unlessHelp},
        {"translations", RunTranslationsCommand, TranslationsCommandNeedsWidgets},
    };
    return RunModuleCommand(argc, argv, commands, widgetApplication);
}
