/*
 * Keeps one table of command names and summaries, from which both the lookup by name and the
 * printed usage are served, so a command added to the table appears in both.
 */
#include "ProgramUsage.h"

#include <cstring>

namespace {

const CommandSummary commandSummaries[] = {
    {"init", "create the office tables (with --demo: a demo office and its templates)"},
    {"document", "produce a document from a template and archive it"},
    {"archive", "list the archived documents or get one back"},
    {"templates", "edit the templates (a window)"},
    {"letters", "a customer's reminder letters (a window)"},
    {"translations", "the translation manager (a window), its settings and its files"},
};

} // namespace

const CommandSummary* FindCommandSummary(const char* name) {
    // The comparison is exact, case included: "archive" finds its row, while "Archive" and "arch"
    // give null. The name must not be null, as strcmp reads it.
    for (const CommandSummary& command : commandSummaries)
        if (std::strcmp(name, command.name) == 0)
            return &command;
    return nullptr;
}

void PrintUsage(FILE* to) {
    std::fputs("Usage: sorvi COMMAND [OPTIONS]\n"
               "Produces letters, faxes and reminder letters from word-processor templates\n"
               "filled with data from the office database, and archives them there.\n\n"
               "Commands:\n",
               to);
    // The names are padded to 12 columns, just the length of "translations"; a longer name would
    // push its summary out of line.
    for (const CommandSummary& command : commandSummaries)
        std::fprintf(to, "  %-12s %s\n", command.name, command.summary);
    std::fputs("\n'sorvi COMMAND --help' explains a command; 'sorvi --version' gives the "
               "version;\n'man sorvi' describes every command, the environment and the files.\n"
               "The database is --db URL, else SORVI_DB, else the embedded database in the\n"
               "user's data folder; URLs are sqlite:PATH or postgresql://user@host/dbname.\n",
               to);
}
