#include "ApplicationScope.h"
#include "ArchiveCommand.h"
#include "CommandLine.h"
#include "DocumentCommand.h"
#include "InitCommand.h"

#include <QApplication>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

struct Command {
    const char* name;
    const char* summary;
    std::function<int(const QStringList&)> run;
};

const Command commands[] = {
    {"init", "create the office tables (with --demo: a demo office and its templates)",
     RunInitCommand},
    {"document", "produce a document from a template and archive it", RunDocumentCommand},
    {"archive", "list the archived documents or get one back", RunArchiveCommand},
};

void printUsage(FILE* to) {
    std::fputs("Usage: sorvi COMMAND [OPTIONS]\n"
               "Produces letters, faxes and reminder letters from word-processor templates\n"
               "filled with data from the office database, and archives them there.\n\n"
               "Commands:\n",
               to);
    for (const Command& command : commands)
        std::fprintf(to, "  %-10s %s\n", command.name, command.summary);
    std::fputs("\n'sorvi COMMAND --help' explains a command.\n"
               "The database is --db URL, else SORVI_DB, else the embedded database in the\n"
               "user's data folder; URLs are sqlite:PATH or postgresql://user@host/dbname.\n",
               to);
}

} // namespace

bool displayReachable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int main(int argc, char** argv) {
    // Without a screen nothing is shown: messages go to standard error, and the commands that
    // show no window of their own run without the GUI libraries' weight.
    const bool display = displayReachable();
    ApplicationScope::UseOffscreenWithoutDisplay();
    std::unique_ptr<QCoreApplication> application =
        display ? std::make_unique<QApplication>(argc, argv)
                : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sorvi"));
    QStringList arguments = QCoreApplication::arguments();
    const QString name = arguments.value(1);
    if (name.isEmpty() || name == QLatin1String("--help") || name == QLatin1String("-h") ||
        name == QLatin1String("help")) {
        printUsage(name.isEmpty() ? stderr : stdout);
        return name.isEmpty() ? ExitUsage : ExitSuccess;
    }
    for (const Command& command : commands) {
        if (name == QLatin1String(command.name)) {
            arguments.removeAt(1);
            arguments[0] = QStringLiteral("sorvi ") + name;
            return command.run(arguments);
        }
    }
    std::fprintf(stderr, "sorvi: unknown command '%s'\n\n", qPrintable(name));
    printUsage(stderr);
    return ExitUsage;
}
