#pragma once

#include <QString>

// The class library's UpperCase: the letters a to z in upper case, every other character as it
// stands (č stays č).
QString AsciiUpperCase(QString text);
