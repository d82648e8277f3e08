/*
 * Default behaviour for database engines, built on the virtual run, control and database, so that
 * an engine overrides only what it does differently.
 */
#include "SqlBackend.h"

#include <QDate>
#include <QDateTime>

QVariant SqlBackend::bindValue(const QVariant& value) const {
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    default:
        return value;
    }
}

QStringList SqlBackend::tables() {
    QStringList names = database().tables();
    for (QString& name : names)
        name = name.toUpper();
    return names;
}

void SqlBackend::runEach(const std::vector<QString>& sqls,
                         std::vector<StatementOutcome>& outcomes) {
    // The outcomes are filled by index and not resized here, so the caller must supply one for
    // each statement.
    for (size_t i = 0; i < sqls.size(); ++i) {
        try {
            run(sqls[i], {}, &outcomes[i].result);
        } catch (const EOracleError& error) {
            outcomes[i].error = error;
        }
    }
}

std::optional<EOracleError> SqlBackend::runThenCommit(const QString& sql,
                                                      const std::vector<QVariant>& values,
                                                      ResultSet* result) {
    // A failure of the statement itself is thrown before any COMMIT; only the COMMIT's own failure
    // is returned, so callers must handle both.
    run(sql, values, result);
    try {
        control(QStringLiteral("COMMIT"));
    } catch (const EOracleError& error) {
        return error;
    }
    return std::nullopt;
}
