#pragma once

#include <QStringList>

// sorvi templates: the template administration window.
int RunTemplatesCommand(const QStringList& arguments);
