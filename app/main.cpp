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
    const char* summary;
    int (*run)(const QStringList&);
    // Whether these arguments make widgets (a window, or walking the library's windows); the
    // other runs start without the GUI libraries' weight. Null: never.
    bool (*needsWidgets)(const QStringList&) = nullptr;
};

const Command commands[] = {
    {"init", "create the office tables (with --demo: a demo office and its templates)",
     RunInitCommand},
    {"document", "produce a document from a template and archive it", RunDocumentCommand},
    {"archive", "list the archived documents or get one back", RunArchiveCommand},
    {"templates", "edit the templates (a window)", RunTemplatesCommand, unlessHelp},
    {"letters", "a customer's reminder letters (a window)", RunLettersCommand, unlessHelp},
    {"translations", "the translation manager (a window), its settings and its files",
     RunTranslationsCommand, TranslationsCommandNeedsWidgets},
};

void printUsage(FILE* to) {
    std::fputs("Usage: sorvi COMMAND [OPTIONS]\n"
               "Produces letters, faxes and reminder letters from word-processor templates\n"
               "filled with data from the office database, and archives them there.\n\n"
               "Commands:\n",
               to);
    for (const Command& command : commands)
        std::fprintf(to, "  %-12s %s\n", command.name, command.summary);
    std::fputs("\n'sorvi COMMAND --help' explains a command; 'sorvi --version' gives the "
               "version;\n'man sorvi' describes every command, the environment and the files.\n"
               "The database is --db URL, else SORVI_DB, else the embedded database in the\n"
               "user's data folder; URLs are sqlite:PATH or postgresql://user@host/dbname.\n",
               to);
}

const Command* findCommand(const char* name) {
    for (const Command& command : commands)
        if (name && std::strcmp(name, command.name) == 0)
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

int main(int argc, char** argv) {
    const char* name = argc > 1 ? argv[1] : "";
    const Command* command = findCommand(name);
    if (!command) {
        if (std::strcmp(name, "--version") == 0) {
            std::puts("sorvi " SORVI_VERSION);
            return ExitSuccess;
        }
        const bool help = std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0 ||
                          std::strcmp(name, "help") == 0;
        if (*name && !help)
            std::fprintf(stderr, "sorvi: unknown command '%s'\n\n", name);
        printUsage(help ? stdout : stderr);
        return help ? ExitSuccess : ExitUsage;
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
