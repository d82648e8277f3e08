#pragma once

#include <QString>

// LibreOffice in headless mode, each call with a private profile that is removed afterwards.
namespace OfficeConverter {

// True when the LibreOffice program (AutomationSettings::officeProgram) can be found.
bool available();

// Converts file to format ("docx", "pdf", "txt") into outputDir and returns the produced file;
// throws AutomationError about file when LibreOffice is missing or produces nothing.
QString convert(const QString& file, const QString& format, const QString& outputDir);

// Prints file on the default printer; throws AutomationError about file on failure.
void print(const QString& file);

} // namespace OfficeConverter
