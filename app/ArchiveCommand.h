#pragma once

#include <QStringList>

// sorvi archive list [--letter N] | sorvi archive get ID -o FILE: the archived documents.
int RunArchiveCommand(const QStringList& arguments);
