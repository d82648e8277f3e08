#pragma once

#include <QStringList>

// sorvi translations export: writes the script of every form, or of one, as "Generate file" does.
int RunTranslationsExport(const QStringList& arguments);
// sorvi translations import: runs a translation script as a transfer command does.
int RunTranslationsImport(const QStringList& arguments);
