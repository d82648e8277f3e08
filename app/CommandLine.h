#pragma once

#include <QCommandLineParser>
#include <QStringList>

#include <exception>

// Exit statuses of the program.
enum ExitStatus { ExitSuccess = 0, ExitFailure = 1, ExitUsage = 2 };

// Parses a command's arguments with --help added. Returns false when the program should stop:
// help was printed (status 0) or the arguments are wrong (message printed, status 2).
bool ParseCommandLine(QCommandLineParser& parser, const QStringList& arguments, int* status);
// Whether the arguments ask for a command's help (-h or --help).
bool AsksForHelp(const QStringList& arguments);
// Prints a wrong use of the command (arguments[0], "sorvi document") with the pointer to its
// help; returns ExitUsage.
int UsageError(const QStringList& arguments, const QString& message);
// The --db URL option every command that opens the database takes.
const QCommandLineOption& DatabaseOption();
// The --home DIR option: the program folder for settings, logs and the reprint file.
const QCommandLineOption& HomeOption();
// Makes --home's folder the program folder when it was given.
void ApplyHomeOption(const QCommandLineParser& parser);
// Prints an error that ended a command, with the statement it concerns; returns ExitFailure.
int ReportFailure(const std::exception& error);
// Prints a line to standard output.
void PrintLine(const QString& text);
