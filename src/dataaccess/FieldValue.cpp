#include "FieldValue.h"

#include "OracleError.h"

#include <QHash>

#include <charconv>
#include <cmath>

namespace FieldValue {

QString formatFloat(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return QStringLiteral("0");
    // Round to 15 significant digits, then lay the digits out without an exponent.
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14).ptr;
    const std::string_view text(buffer, end - buffer);
    const bool negative = text.front() == '-';
    const auto ePos = text.find('e');
    std::string digits;
    for (char c : text.substr(0, ePos))
        if (c >= '0' && c <= '9')
            digits += c;
    int exponent = 0;
    std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+'), text.data() + text.size(),
                    exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // digits = d1 d2 d3 ..., value = 0.d1d2d3... * 10^(exponent + 1)
    const int pointPos = exponent + 1;
    std::string integerPart, fraction;
    if (pointPos <= 0) {
        integerPart = "0";
        fraction = std::string(-pointPos, '0') + digits;
    } else if (pointPos >= int(digits.size())) {
        integerPart = digits + std::string(pointPos - digits.size(), '0');
    } else {
        integerPart = digits.substr(0, pointPos);
        fraction = digits.substr(pointPos);
    }
    std::string result = (negative ? "-" : "") + integerPart;
    if (!fraction.empty())
        result += ',' + fraction;
    return QString::fromLatin1(result.data(), qsizetype(result.size()));
}

namespace {

// The local offset from UTC of a wall-clock hour; looked up once per hour met, since the time
// zone database is slow to ask for every value.
int localOffset(const QDate& date, int hour) {
    thread_local QHash<qint64, int> offsets;
    const qint64 key = date.toJulianDay() * 24 + hour;
    const auto found = offsets.constFind(key);
    if (found != offsets.cend())
        return *found;
    const int offset = QDateTime(date, QTime(hour, 0)).offsetFromUtc();
    offsets.insert(key, offset);
    return offset;
}

int digits(QStringView text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// A stored date, 'YYYY-MM-DD' or 'YYYY-MM-DD HH:MM:SS', as local time.
QDateTime storedDate(QStringView text) {
    if ((text.size() != 10 && text.size() < 19) || text[4] != u'-' || text[7] != u'-')
        return {};
    const QDate date(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    QTime time(0, 0);
    if (text.size() >= 19) {
        if (text[13] != u':' || text[16] != u':')
            return {};
        time = QTime(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2));
    }
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::OffsetFromUTC, localOffset(date, time.hour()));
}

} // namespace

QDateTime toDateTime(const QVariant& raw) {
    switch (raw.typeId()) {
    case QMetaType::QDateTime:
        return raw.toDateTime();
    case QMetaType::QDate:
        return raw.toDate().startOfDay();
    case QMetaType::QString:
        return storedDate(*static_cast<const QString*>(raw.constData()));
    default:
        return {};
    }
}

QString toText(const QVariant& raw, TFieldKind kind) {
    if (raw.isNull())
        return {};
    switch (kind) {
    case TFieldKind::Integer:
        if (raw.typeId() == QMetaType::Double)
            return formatFloat(raw.toDouble());
        return raw.toString();
    case TFieldKind::Float:
        if (raw.typeId() == QMetaType::QString) {
            bool ok = false;
            const double value = raw.toString().toDouble(&ok);
            return ok ? formatFloat(value) : raw.toString();
        }
        return formatFloat(raw.toDouble());
    case TFieldKind::DateTime: {
        const QDateTime value = toDateTime(raw);
        if (!value.isValid())
            return raw.toString();
        const QTime time = value.time();
        return time == QTime(0, 0) ? value.toString(QStringLiteral("d.M.yyyy"))
                                   : value.toString(QStringLiteral("d.M.yyyy H:mm:ss"));
    }
    case TFieldKind::Blob:
        return QString::fromUtf8(toBytes(raw));
    case TFieldKind::String:
        break;
    }
    if (raw.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(raw.toByteArray());
    if (raw.typeId() == QMetaType::Double)
        return formatFloat(raw.toDouble());
    return raw.toString();
}

qint64 toInteger(const QVariant& raw) {
    if (raw.isNull())
        return 0;
    if (raw.typeId() == QMetaType::Double)
        return qint64(std::llround(raw.toDouble()));
    bool ok = false;
    const qint64 value = raw.toLongLong(&ok);
    if (ok)
        return value;
    const double asFloat = raw.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        throw EOracleError(QStringLiteral("'%1' is not a valid integer value").arg(raw.toString()));
    return qint64(std::llround(asFloat));
}

double toFloat(const QVariant& raw) {
    if (raw.isNull())
        return 0;
    bool ok = false;
    const double value =
        raw.typeId() == QMetaType::QString
            ? raw.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok)
            : raw.toDouble(&ok);
    if (!ok)
        throw EOracleError(
            QStringLiteral("'%1' is not a valid floating point value").arg(raw.toString()));
    return value;
}

QByteArray toBytes(const QVariant& raw) {
    if (raw.typeId() == QMetaType::QString)
        return raw.toString().toUtf8();
    return raw.toByteArray();
}

QVariant fromText(const QString& text, TFieldKind kind) {
    const QString trimmed = text.trimmed();
    if (kind != TFieldKind::String && kind != TFieldKind::Blob && trimmed.isEmpty())
        return {};
    bool ok = true;
    switch (kind) {
    case TFieldKind::String:
        return text.isEmpty() ? QVariant() : QVariant(text);
    case TFieldKind::Blob:
        return text.isEmpty() ? QVariant() : QVariant(text.toUtf8());
    case TFieldKind::Integer: {
        const qlonglong value = trimmed.toLongLong(&ok);
        if (!ok)
            throw EOracleError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return value;
    }
    case TFieldKind::Float: {
        QString plain = trimmed;
        plain.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        if (!trimmed.contains(QLatin1Char(',')))
            plain = trimmed; // "1.5" typed with a full stop
        const double value = plain.toDouble(&ok);
        if (!ok)
            throw EOracleError(
                QStringLiteral("'%1' is not a valid floating point value").arg(text));
        return value;
    }
    case TFieldKind::DateTime: {
        for (const char* format : {"d.M.yyyy H:mm:ss", "d.M.yyyy H:mm", "d.M.yyyy"}) {
            const QDateTime value = QDateTime::fromString(trimmed, QLatin1String(format));
            if (value.isValid())
                return value;
        }
        throw EOracleError(QStringLiteral("'%1' is not a valid date").arg(text));
    }
    }
    return text;
}

} // namespace FieldValue
