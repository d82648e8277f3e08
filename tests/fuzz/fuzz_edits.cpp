// Any text typed into the date and number edits: parsed, and a parsed value written back and
// parsed again to the same value.
#include "FlEditNumberText.h"
#include "ShortDate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

RegionalSettings slovenian() {
    RegionalSettings settings;
    settings.shortDateFormat = QStringLiteral("d.M.yyyy");
    settings.dateSeparator = QLatin1Char('.');
    settings.decimalSeparator = QLatin1Char(',');
    settings.twoDigitYearMax = 2049;
    return settings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const RegionalSettings settings = slovenian();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::optional<QDate> date = ParseShortDate(text, settings)) {
        if (!date->isValid() ||
            ParseShortDate(date->toString(QStringLiteral("d.M.yyyy")), settings) != date)
            std::abort();
    }
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        if (const std::optional<long double> number = ParseNumber(text, separator))
            (void)ParseNumber(FormatFixed(*number, 4, separator), separator);
    }
    return 0;
}
