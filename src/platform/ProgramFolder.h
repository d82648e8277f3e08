#pragma once

#include <QString>

// The folder of the running program, where settings, logs and the reprint file live. It is the
// executable's folder unless the host chose another (SetProgramFolder, or SORVI_HOME).
QString ProgramFolder();
// Makes another folder the program folder; an empty text restores the default.
void SetProgramFolder(const QString& folder);
