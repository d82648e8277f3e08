#pragma once

#include <QStringList>

// sorvi translations export: a program's translations in one language as a .po or .ts file.
int RunTranslatorsFileExport(const QStringList& arguments);
// sorvi translations import: a .po or .ts file's translations into the tables.
int RunTranslatorsFileImport(const QStringList& arguments);
