#pragma once

#include <QString>

// The folder of the running program, where settings, logs and the reprint file live. It is the
// folder the host chose (SetProgramFolder, or SORVI_HOME), else the executable's folder when
// files can be created there, else the user's data folder (~/.local/share/sorvi), as for a
// program installed in /usr/bin.
QString ProgramFolder();
// Makes another folder the program folder; an empty text restores the default.
void SetProgramFolder(const QString& folder);
// The program folder for an executable in executableFolder: that folder when a file can be
// created in it, else the user's data folder, created when missing.
QString ProgramFolderFor(const QString& executableFolder);
