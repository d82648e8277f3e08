#include "PostgresBackend.h"

#include "OracleError.h"
#include "PostgresFunctions.h"

#include <QDateTime>
#include <QLibrary>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QTimeZone>

#include <libpq-fe.h>

namespace {

// The few libpq functions that describe a result and a connection. They are looked up in the client
// library the Qt driver loads, so that programs on the embedded database never load libpq.
struct LibPq {
    int (*nfields)(const PGresult*);
    char* (*fname)(const PGresult*, int);
    Oid (*ftype)(const PGresult*, int);
    int (*fmod)(const PGresult*, int);
    Oid (*ftable)(const PGresult*, int);
    int (*ftablecol)(const PGresult*, int);
    ConnStatusType (*status)(const PGconn*);
};

const LibPq& libpq() {
    static const LibPq api = [] {
        QLibrary library(QStringLiteral("pq"), 5);
        library.load();
        auto resolve = [&](const char* name) {
            QFunctionPointer function = library.resolve(name);
            if (!function)
                throw EOracleError(QStringLiteral("The PostgreSQL client library lacks %1: %2")
                                       .arg(QLatin1String(name), library.errorString()));
            return function;
        };
        return LibPq{
            reinterpret_cast<int (*)(const PGresult*)>(resolve("PQnfields")),
            reinterpret_cast<char* (*)(const PGresult*, int)>(resolve("PQfname")),
            reinterpret_cast<Oid (*)(const PGresult*, int)>(resolve("PQftype")),
            reinterpret_cast<int (*)(const PGresult*, int)>(resolve("PQfmod")),
            reinterpret_cast<Oid (*)(const PGresult*, int)>(resolve("PQftable")),
            reinterpret_cast<int (*)(const PGresult*, int)>(resolve("PQftablecol")),
            reinterpret_cast<ConnStatusType (*)(const PGconn*)>(resolve("PQstatus")),
        };
    }();
    return api;
}

// Type numbers of pg_type that decide a field's kind.
enum : Oid {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
    TimestampOid = 1114,
    TimestamptzOid = 1184,
    NumericOid = 1700
};

TFieldKind kindOf(Oid type, int modifier) {
    switch (type) {
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        return TFieldKind::Integer;
    case NumericOid:
        // NUMERIC(p,s) carries ((p << 16) | s) + 4; NUMERIC without precision carries -1.
        return modifier >= 4 && ((modifier - 4) & 0xffff) == 0 ? TFieldKind::Integer
                                                               : TFieldKind::Float;
    case Float4Oid:
    case Float8Oid:
        return TFieldKind::Float;
    case DateOid:
    case TimestampOid:
    case TimestamptzOid:
        return TFieldKind::DateTime;
    case ByteaOid:
        return TFieldKind::Blob;
    default:
        return TFieldKind::String;
    }
}

// Oracle reports unquoted names in upper case; PostgreSQL keeps them in lower case.
QString reportedName(const char* name) {
    const QString text = QString::fromUtf8(name);
    return text == text.toLower() ? text.toUpper() : text;
}

} // namespace

PostgresBackend::PostgresBackend(const DatabaseUrl& url, const QString& connectionName) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    if (!db_.isValid())
        throw EOracleError(QStringLiteral("Cannot open the database %1: the PostgreSQL driver "
                                          "of Qt is not installed (libqt6sql6-psql)")
                               .arg(url.displayText()));
    db_.setDatabaseName(url.database);
    db_.setHostName(url.host);
    if (url.port > 0)
        db_.setPort(url.port);
    db_.setUserName(url.user);
    db_.setPassword(url.password);
    db_.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=sorvi"));
    if (!db_.open()) {
        const QString reason = db_.lastError().databaseText().trimmed();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw EOracleError(
            QStringLiteral("Cannot open the database %1: %2")
                .arg(url.displayText(), reason.isEmpty() ? QStringLiteral("refused") : reason));
    }
    // NUMERIC values come as their digits: a double would round numbers past 2^53.
    db_.setNumericalPrecisionPolicy(QSql::HighPrecision);
    execute(QStringLiteral("SET client_encoding TO 'UTF8'"));
    // SYSDATE is the local time of the office, not of the server.
    const QString zone = QString::fromLatin1(QTimeZone::systemTimeZoneId());
    static const QRegularExpression safeZone(QStringLiteral("^[A-Za-z0-9_/+-]+$"));
    if (safeZone.match(zone).hasMatch()) {
        try {
            execute(QStringLiteral("SET TIME ZONE '%1'").arg(zone));
        } catch (const EOracleError&) {
            // The server does not know the zone by that name: its own stays.
        }
    }
    execute(postgresOracleFunctions());
    // A script's failure need not reach the driver; what the session has tells.
    if (lookup(postgresOracleFunctionsCheck(), {}) != QLatin1String("true"))
        throw EOracleError(QStringLiteral("Cannot open the database %1: the session's SQL "
                                          "functions could not be created")
                               .arg(url.displayText()));
}

PostgresBackend::~PostgresBackend() {
    const QString name = db_.connectionName();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

void PostgresBackend::execute(const QString& sql, const QVariantList& values) const {
    QSqlQuery query(db_);
    bool ran = false;
    if (values.isEmpty()) {
        ran = query.exec(sql); // SET and CREATE cannot be prepared
    } else {
        query.prepare(sql);
        for (const QVariant& value : values)
            query.addBindValue(value);
        ran = query.exec();
    }
    if (!ran)
        throw EOracleError(query.lastError().databaseText(), sql);
}

QHash<QString, int> PostgresBackend::columns(const QString& table) {
    QSqlQuery query(db_);
    query.prepare(QStringLiteral(
        "SELECT attname, CASE WHEN atttypid IN ('varchar'::regtype, 'bpchar'::regtype) AND "
        "atttypmod > 4 THEN atttypmod - 4 ELSE -1 END FROM pg_attribute WHERE attrelid = "
        "to_regclass(?) AND attnum > 0 AND NOT attisdropped"));
    query.addBindValue(table);
    if (!query.exec())
        throw EOracleError(query.lastError().databaseText(), query.lastQuery());
    QHash<QString, int> result;
    while (query.next())
        result.insert(query.value(0).toString().toUpper(), query.value(1).toInt());
    return result;
}

void PostgresBackend::beginWriteTransaction() {
    execute(QStringLiteral("BEGIN"));
}

void PostgresBackend::lock(const QString& name) {
    execute(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {name});
}

bool PostgresBackend::connectionLost() {
    const QVariant handle = db_.driver()->handle();
    // libpq's PGconn is struct pg_conn.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return false;
    const auto* connection = *static_cast<PGconn* const*>(handle.constData());
    return !connection || libpq().status(connection) == CONNECTION_BAD;
}

QString PostgresBackend::lookup(const QString& sql, const QVariantList& values) const {
    QSqlQuery query(db_);
    query.prepare(sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

QString PostgresBackend::tableName(unsigned int oid) const {
    if (oid == InvalidOid)
        return {};
    auto found = tables_.find(oid);
    if (found == tables_.end())
        found = tables_.insert(
            oid, lookup(QStringLiteral("SELECT relname FROM pg_class WHERE oid = ?"), {oid}));
    return *found;
}

QString PostgresBackend::columnName(unsigned int oid, int number) const {
    if (oid == InvalidOid || number <= 0)
        return {};
    const QPair<unsigned int, int> key(oid, number);
    auto found = columns_.find(key);
    if (found == columns_.end())
        found = columns_.insert(
            key, lookup(QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = ? AND "
                                       "attnum = ?"),
                        {oid, number}));
    return *found;
}

std::vector<FieldInfo> PostgresBackend::describeColumns(const QSqlQuery& query) const {
    const QVariant handle = query.result()->handle();
    std::vector<FieldInfo> fields;
    // libpq's PGresult is struct pg_result.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_result*") != 0 &&
                              qstrcmp(handle.typeName(), "PGresult*") != 0))
        return fields;
    const auto* result = *static_cast<PGresult* const*>(handle.constData());
    const LibPq& pq = libpq();
    const int count = pq.nfields(result);
    fields.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        FieldInfo field;
        field.name = reportedName(pq.fname(result, i));
        field.kind = kindOf(pq.ftype(result, i), pq.fmod(result, i));
        // A number computed by the query (a literal, an aggregate) is Oracle's NUMBER.
        if (field.kind == TFieldKind::Integer && pq.ftable(result, i) == InvalidOid)
            field.kind = TFieldKind::Float;
        field.table = tableName(pq.ftable(result, i));
        field.column = columnName(pq.ftable(result, i), pq.ftablecol(result, i));
        fields.push_back(std::move(field));
    }
    return fields;
}
