/*
 * Finds the command named by the first argument, creates the Qt application that suits it and
 * returns the command's exit status. The lookup uses the raw argv because it must come before the
 * application exists: whether the command shows a window helps to choose the application type.
 * Without a command, main itself answers the version and help requests and treats the rest as a
 * usage error.
 */
#include "ApplicationScope.h"
#include "ArchiveCommand.h"
#include "CommandLine.h"
#include "DocumentCommand.h"
#include "InitCommand.h"
#include "TranslationsCommand.h"
#include "WindowCommand.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

struct Command {
    const char* name;
    const char* summary;
    std::function<int(const QStringList&)> run;
    bool window = false; // shows a window of its own
};

// Serves both the lookup and the help text, which lists the commands in this order. Entries that
// leave out the last value get window = false.
const Command commands[] = {
    {"init", "create the office tables (with --demo: a demo office and its templates)",
     RunInitCommand},
    {"document", "produce a document from a template and archive it", RunDocumentCommand},
    {"archive", "list the archived documents or get one back", RunArchiveCommand},
    {"templates", "edit the templates (a window)", RunTemplatesCommand, true},
    {"letters", "a customer's reminder letters (a window)", RunLettersCommand, true},
    {"translations", "the translation manager (a window), its settings and its scripts",
     RunTranslationsCommand, true},
};

// The names are padded to 12 characters, exactly the length of "translations"; a longer name would
// push its summary out of the column.
void printUsage(FILE* to) {
    std::fputs("Usage: sorvi COMMAND [OPTIONS]\n"
               "Produces letters, faxes and reminder letters from word-processor templates\n"
               "filled with data from the office database, and archives them there.\n\n"
               "Commands:\n",
               to);
    for (const Command& command : commands)
        std::fprintf(to, "  %-12s %s\n", command.name, command.summary);
    std::fputs("\n'sorvi COMMAND --help' explains a command; 'sorvi --version' gives the "
               "version.\n"
               "The database is --db URL, else SORVI_DB, else the embedded database in the\n"
               "user's data folder; URLs are sqlite:PATH or postgresql://user@host/dbname.\n",
               to);
}

// Looks only at the variables and tries no connection; one that is set but empty counts as
// missing.
bool displayReachable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Takes null for a call without arguments. The match is exact, so "Letters" is not found; the
// pointer returned refers to the constant table and stays valid.
const Command* findCommand(const char* name) {
    for (const Command& command : commands)
        if (name && std::strcmp(name, command.name) == 0)
            return &command;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    const Command* command = findCommand(argc > 1 ? argv[1] : nullptr);
    // Without a screen nothing is shown: messages go to standard error, and the commands that
    // show no window of their own run without the GUI libraries' weight.
    const bool gui = displayReachable() || (command && command->window);
    // Must precede the construction of the application, which is when Qt chooses its platform
    // plugin.
    ApplicationScope::UseOffscreenWithoutDisplay();
    std::unique_ptr<QCoreApplication> application =
        gui ? std::make_unique<QApplication>(argc, argv)
            : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sorvi"));
    // Read from Qt and not from argv: QApplication has by now removed the options it handles
    // itself, such as -platform, so a command's parser does not meet them.
    QStringList arguments = QCoreApplication::arguments();
    const QString name = arguments.value(1);
    if (command) {
        // "sorvi letters --customer 5" becomes "sorvi letters", "--customer", "5". The parser
        // skips the first entry as the program name, so the command does not show up as a
        // positional argument.
        arguments.removeAt(1);
        arguments[0] = QStringLiteral("sorvi ") + name;
        return command->run(arguments);
    }
    if (name == QLatin1String("--version")) {
        std::puts("sorvi " SORVI_VERSION);
        return ExitSuccess;
    }
    if (name.isEmpty() || name == QLatin1String("--help") || name == QLatin1String("-h") ||
        name == QLatin1String("help")) {
        // Help that was asked for is a result and goes to standard output; a bare "sorvi" is a
        // usage error and gets the same text on standard error.
        printUsage(name.isEmpty() ? stderr : stdout);
        return name.isEmpty() ? ExitUsage : ExitSuccess;
    }
    std::fprintf(stderr, "sorvi: unknown command '%s'\n\n", qPrintable(name));
    printUsage(stderr);
    return ExitUsage;
}
