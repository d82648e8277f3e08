#pragma once

#include <QStringList>

// sorvi document: one document from a template (or one per line of a parameter file).
int RunDocumentCommand(const QStringList& arguments);
