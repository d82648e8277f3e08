#pragma once

#include <QStringList>

// sorvi templates: the template administration window.
int RunTemplatesCommand(const QStringList& arguments);
// sorvi letters: the reminder letters window of one customer.
int RunLettersCommand(const QStringList& arguments);
