#pragma once

#include <QStringList>

// sorvi translations coverage: how far each unit's translations have come, per language.
int RunTranslationsCoverageReport(const QStringList& arguments);
