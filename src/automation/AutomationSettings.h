#pragma once

#include <QString>

// The external commands the automation server runs. Each is taken from its setter, else from its
// environment variable, else from the default. Commands are split into words like a shell would
// split them and run without a shell, with the file appended as one argument.
class AutomationSettings {
public:
    // Shows a document to the user: SORVI_SHOW_COMMAND, default "xdg-open".
    static QString showCommand();
    // Overrides the show command; an empty command restores the default.
    static void setShowCommand(const QString& command);

    // Prints a document: SORVI_PRINT_COMMAND; empty by default, which prints with LibreOffice
    // ("soffice --headless -env:UserInstallation=<private profile> -p").
    static QString printCommand();
    // Overrides the print command; an empty command restores the default.
    static void setPrintCommand(const QString& command);

    // The LibreOffice program: SORVI_SOFFICE, default "soffice" (searched on PATH).
    static QString officeProgram();
    // Overrides the LibreOffice program; an empty name restores the default.
    static void setOfficeProgram(const QString& program);

    // Seconds a command may run before it is stopped and fails: SORVI_COMMAND_TIMEOUT, default
    // 300.
    static int commandTimeout();

    // Overrides the command timeout; 0 restores the default.
    static void setCommandTimeout(int seconds);
};
