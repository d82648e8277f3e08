#pragma once

#include "FieldValue.h"

#include <QVariant>

#include <vector>

// What one executed statement gave back: its columns, its rows (row-major), and its effect.
struct ResultSet {
    std::vector<FieldInfo> fields;
    std::vector<QVariant> values; // rowCount() * fields.size() raw values
    int rowsAffected = -1;
    QVariant lastInsertId;

    qsizetype rowCount() const { return fields.empty() ? 0 : qsizetype(values.size() / fields.size()); }
    const QVariant& value(qsizetype row, qsizetype column) const {
        return values[size_t(row * qsizetype(fields.size()) + column)];
    }
};
