#pragma once

#include <QString>

class TOracleSession;

// Deletes the rows of a table that meet a condition (all rows for an empty one) through a
// composed delete; false when it failed. Nothing is committed.
bool DeleteRows(TOracleSession& session, const QString& table, const QString& condition);
// A setting's integer text as an integer; an empty text gives the default. Throws
// EConvertError for any other text that is not an integer.
int SettingToInt(const QString& text, int defaultValue);
// Appends a line and a line end to a file, creating it when missing; a file that cannot be
// opened is left alone.
void AppendLineToFile(const QString& path, const QString& line);
