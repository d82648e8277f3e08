#pragma once

#include <QString>

// Translation of the interactive windows, the host's choice for the process: off (an empty
// language, the default) or on in a language, with write mode and colours as given.
void SetWindowTranslation(const QString& language, bool writeMode, bool useColors);

// Called once the window's data module exists: with translation chosen, initialises the data
// module's component as the document export does and switches translation on in the chosen
// language for the rest of the call.
void StartWindowTranslation();
