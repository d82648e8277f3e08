#pragma once

#include <QStringList>

// sorvi translations: the translation manager, the translation settings of the program folder and
// the coverage report.
int RunTranslationsCommand(const QStringList& arguments);
// Whether these arguments of sorvi translations make widgets: the manager's or the settings'
// window, or the coverage report's walk of the library's windows.
bool TranslationsCommandNeedsWidgets(const QStringList& arguments);
