#pragma once

#include <cstdio>

// The program's commands and their one-line summaries, without Qt: the program prints them
// before it loads anything else.
struct CommandSummary {
    const char* name;
    const char* summary;
};

// The command of that name; null for any other text.
const CommandSummary* FindCommandSummary(const char* name);
// Prints the program's usage with the list of commands.
void PrintUsage(FILE* to);
