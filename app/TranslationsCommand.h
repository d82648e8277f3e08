#pragma once

#include <QStringList>

// sorvi translations: the translation settings of the program folder, the translators' files
// and the coverage report.
int RunTranslationsCommand(const QStringList& arguments);
