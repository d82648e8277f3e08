#pragma once

#include "FormatModelError.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <stdexcept>

// Oracle's number format models (TO_CHAR and TO_NUMBER of a number): parsing and formatting.
namespace NumberFormat {

// The characters of the session's number elements: D, G and L (Slovenian by default).
struct Symbols {
    QChar decimal = u',';
    QChar group = u'.';
    QString currency = QStringLiteral("€");
};

// Where the sign of a number goes.
enum class SignMode {
    Default,    // '-' or ' ' before the first digit
    LeadingS,   // S...: '-' or '+' before the first digit
    TrailingS,  // ...S: '-' or '+' after the last digit
    TrailingMI, // ...MI: '-' or ' ' after the last digit
};

// A parsed number format model.
struct Model {
    QString integerPattern;    // before the decimal character: '9', '0' and group separators
    QString fractionPattern;   // after it: '9' and '0'
    bool decimalPoint = false; // a decimal character is present
    QChar decimal = u'.';      // which: '.', or the session's for D
    SignMode sign = SignMode::Default;
    bool fillMode = false;         // FM
    bool exponent = false;         // EEEE
    bool leadingCurrency = false;  // L or $ before the digits
    bool trailingCurrency = false; // L after the digits
    QString currency;              // what L or $ writes
    bool blankZero = false;        // B
};

// A format element outside the supported set.
using Error = FormatModelError;

// Parses a number format model; throws NumberFormat::Error.
[[nodiscard]] Model parse(QStringView model, const Symbols& symbols = {});

// The width of the '#' that replace a number too large for the model: the model's characters
// without FM, and one for the sign.
[[nodiscard]] int overflowWidth(const Model& model);

// A number's decimal digits without sign: "2.675", "12", "0.5".
[[nodiscard]] QString decimalText(double value);

// The number as the model writes it. `digits` is decimalText of its absolute value.
[[nodiscard]] QString format(const QString& digits, bool negative, const Model& model,
                             const Symbols& symbols = {});

// The number as TO_CHAR writes it without a model: its shortest digits, decimal character
// from the symbols, no leading zero before the decimal character (',5').
[[nodiscard]] QString plainText(const QString& digits, bool negative, const Symbols& symbols = {});

// Reads a text as TO_NUMBER does, with a model or without one (nullptr); nullopt when it is
// not a number.
[[nodiscard]] std::optional<double> read(QStringView text, const Model* model,
                                         const Symbols& symbols = {});

} // namespace NumberFormat
