#pragma once

#include <QChar>
#include <QString>

#include <optional>

// The platform's fixed-point formatter: x rounded to 18 significant digits, then written with
// exactly `decimals` decimals (halves rounded away from zero), no thousands separators, the
// separator between the integer part and the fraction; zero carries no sign.
QString FormatFixed(long double x, int decimals, QChar separator);

// The platform's floating-point parser: blanks around, an optional sign, digits with at most one
// separator (at least one digit), an optional exponent (e or E, optional sign, digits); nothing
// else. A number beyond the range of long double fails.
std::optional<long double> ParseNumber(const QString& text, QChar separator);
