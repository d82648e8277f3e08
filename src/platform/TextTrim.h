#pragma once

#include <QString>

// The text with leading and trailing blanks and control characters removed.
QString TrimText(const QString& text);
// True when nothing but blanks and control characters is there.
bool IsBlank(const QString& text);
