#pragma once

#include "DateFormat.h"
#include "NumberFormat.h"

#include <QString>
#include <QStringList>

#include <vector>

// Oracle's format models as PostgreSQL's to_char writes them.
namespace PostgresFormat {

// One piece of a date model: a to_char pattern, or a name looked up by month or ISO weekday.
struct DatePiece {
    QString pattern;     // the to_char pattern; empty for a name
    QStringList names;   // the names in the element's letter case, the first for 1
    bool byMonth = true; // looked up by the month, else by the weekday (Monday 1)
    int width = 0;       // padded to this width; 0 for none
};

// The pieces of a date model, consecutive patterns joined.
[[nodiscard]] std::vector<DatePiece> datePieces(const std::vector<DateFormat::Item>& items,
                                                DateFormat::Language language);

// A number model as a to_char pattern with '.' and ',' for D and G, to be swapped afterwards.
struct NumberPattern {
    QString pattern;
    bool swapSeparators = false; // the model uses D or G: swap '.' and ',' in the result
    bool upperCase = false;      // EEEE: PostgreSQL writes a lower-case e
};

// Throws NumberFormat::Error for what PostgreSQL cannot write (B, or D and G mixed with '.'
// and ',').
[[nodiscard]] NumberPattern numberPattern(const NumberFormat::Model& model);

} // namespace PostgresFormat
