/*
 * Translates parsed Oracle format models into what PostgreSQL's to_char accepts, without running
 * any SQL. A date model becomes a list of pieces: runs of to_char patterns, broken wherever a
 * month or day name is needed, since names come from lists in the requested language. A number
 * model becomes one pattern plus flags for the work left to do on to_char's output. Both
 * conversions keep no state between calls.
 */
#include "PostgresFormat.h"

namespace PostgresFormat {
namespace {

using namespace Qt::StringLiterals;
using DateFormat::Element;

// An empty result tells datePieces() that the element is a name and has no pattern. Literal text
// comes back in double quotes even when it is empty, so it can't be mistaken for a name.
QString patternOf(const DateFormat::Item& item) {
    switch (item.element) {
    case Element::Text:
        // Inside double quotes to_char reads a backslash as an escape, so each one in the text is
        // doubled.
        return u'"' + QString(item.text).replace(u"\\"_s, u"\\\\"_s) + u'"';
    case Element::Year4:
        return u"YYYY"_s;
    case Element::Year3:
        return u"YYY"_s;
    case Element::Year2:
        return u"YY"_s;
    case Element::Year1:
        return u"Y"_s;
    case Element::Quarter:
        return u"Q"_s;
    case Element::Month:
        return u"MM"_s;
    case Element::WeekOfYear:
        return u"WW"_s;
    case Element::IsoWeek:
        return u"IW"_s;
    case Element::WeekOfMonth:
        return u"W"_s;
    case Element::DayOfYear:
        return u"DDD"_s;
    case Element::Day:
        return u"DD"_s;
    case Element::DayOfWeek:
        // ID counts Monday as 1 to Sunday as 7, the same numbering the day names use.
        return u"ID"_s;
    case Element::Julian:
        return u"J"_s;
    case Element::Hour12:
        return u"HH12"_s;
    case Element::Hour24:
        return u"HH24"_s;
    case Element::Minute:
        return u"MI"_s;
    case Element::Second:
        return u"SS"_s;
    case Element::SecondOfDay:
        return u"SSSS"_s;
    case Element::Meridian: {
        const QString meridian = item.dotted ? u"A.M."_s : u"AM"_s;
        // Letter cases other than Upper give the lower-case form.
        return item.letterCase == DateFormat::LetterCase::Upper ? meridian : meridian.toLower();
    }
    case Element::MonthName:
    case Element::MonthAbbrev:
    case Element::DayName:
    case Element::DayAbbrev:
        break;
    }
    return {};
}

} // namespace

// Items keep their order. For example, an unpadded day, the text "." and a month name give two
// pieces: the pattern FMDD"." and a list of twelve names.
std::vector<DatePiece> datePieces(const std::vector<DateFormat::Item>& items,
                                  DateFormat::Language language) {
    std::vector<DatePiece> pieces;
    for (const DateFormat::Item& item : items) {
        const QString pattern = patternOf(item);
        if (!pattern.isEmpty()) {
            const bool fillable = item.element != Element::Text;
            // PostgreSQL's FM acts only on the element right after it, so it is repeated before
            // every unpadded one; quoted text takes none.
            const QString written = (fillable && !item.fill ? u"FM"_s : QString()) + pattern;
            // A name piece has an empty pattern, so a pattern that follows a name starts a new
            // piece.
            if (!pieces.empty() && !pieces.back().pattern.isEmpty())
                pieces.back().pattern += written;
            else
                pieces.push_back({written, {}, true, 0});
            continue;
        }
        DatePiece piece;
        const bool abbreviated =
            item.element == Element::MonthAbbrev || item.element == Element::DayAbbrev;
        piece.byMonth = item.element == Element::MonthName || item.element == Element::MonthAbbrev;
        // Names are added from 1 upwards, so month or weekday k is at index k - 1.
        for (int k = 1; k <= (piece.byMonth ? 12 : 7); ++k)
            piece.names << DateFormat::inCase(piece.byMonth
                                                  ? DateFormat::monthName(k, abbreviated, language)
                                                  : DateFormat::dayName(k, abbreviated, language),
                                              item.letterCase);
        piece.width = item.fill ? DateFormat::widestName(item.element, language) : 0;
        pieces.push_back(piece);
    }
    return pieces;
}

// Appends in the order the pattern is read: FM, leading S, currency, digits, point and fraction,
// EEEE, currency, trailing sign. The model 9G999D99 gives 9,999.99 with swapSeparators set, and
// the caller then turns 1,234.56 into 1.234,56.
NumberPattern numberPattern(const NumberFormat::Model& model) {
    if (model.blankZero)
        throw NumberFormat::Error(u"B"_s, 0);
    NumberPattern result;
    bool literalSeparators = false;
    QString pattern = model.fillMode ? u"FM"_s : QString();
    if (model.sign == NumberFormat::SignMode::LeadingS)
        pattern += u'S';
    // Quoted, so that letters in the currency are not read as pattern elements.
    const auto currency = [&] { pattern += u'"' + model.currency + u'"'; };
    if (model.leadingCurrency)
        currency();
    for (const QChar c : model.integerPattern) {
        if (c == u'9' || c == u'0') {
            pattern += c;
        } else {
            // With the session's separators G is '.', and ',' can only be written as such.
            (c == u',' ? literalSeparators : result.swapSeparators) = true;
            pattern += u',';
        }
    }
    if (model.decimalPoint) {
        (model.decimal == u'.' ? literalSeparators : result.swapSeparators) = true;
        pattern += u'.' + model.fractionPattern;
    }
    // One swap over the whole result can't change some separators and spare others, so 9,999D99 is
    // refused.
    if (literalSeparators && result.swapSeparators)
        throw NumberFormat::Error(u"D or G together with '.' or ','"_s, 0);
    if (model.exponent) {
        pattern += u"EEEE"_s;
        result.upperCase = true;
    }
    if (model.trailingCurrency)
        currency();
    if (model.sign == NumberFormat::SignMode::TrailingS)
        pattern += u'S';
    else if (model.sign == NumberFormat::SignMode::TrailingMI)
        pattern += u"MI"_s;
    result.pattern = pattern;
    return result;
}

} // namespace PostgresFormat
