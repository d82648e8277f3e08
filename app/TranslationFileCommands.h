#pragma once

#include <QStringList>

// sorvi translations export and import (arguments[1]): a translation script, or a translators'
// file (.po, .ts) when --format or --language is given or the file is named so.
int RunTranslationFileCommand(const QStringList& arguments);
