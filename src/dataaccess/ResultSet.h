#pragma once

#include "FieldValue.h"
#include "OracleError.h"

#include <QVariant>

#include <optional>
#include <vector>

// One row of raw values, in column order.
using ResultRow = std::vector<QVariant>;

// What one executed statement gave back: its columns, its rows, and its effect.
struct ResultSet {
    std::vector<FieldInfo> fields;
    std::vector<ResultRow> rows;
    int rowsAffected = -1;

    qsizetype rowCount() const { return qsizetype(rows.size()); }
    const QVariant& value(qsizetype row, qsizetype column) const {
        return rows[size_t(row)][size_t(column)];
    }
};

// What one of several statements run together gave: its rows, or its error.
struct StatementOutcome {
    ResultSet result;
    std::optional<EOracleError> error;
};
