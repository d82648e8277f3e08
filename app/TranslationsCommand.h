#pragma once

#include <QStringList>

// sorvi translations: the translation settings of the program folder.
int RunTranslationsCommand(const QStringList& arguments);
