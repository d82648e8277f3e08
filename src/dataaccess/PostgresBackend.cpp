#include "PostgresBackend.h"

#include "OracleError.h"
#include "PostgresFunctions.h"
#include "SqlTokenizer.h"

#include <QDateTime>
#include <QLibrary>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

#include <libpq-fe.h>

#include <cstdlib>
#include <type_traits>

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
    int (*enterPipelineMode)(PGconn*);
    int (*exitPipelineMode)(PGconn*);
    int (*pipelineSync)(PGconn*);
    int (*sendQueryParams)(PGconn*, const char*, int, const Oid*, const char* const*, const int*,
                           const int*, int);
    int (*sendPrepare)(PGconn*, const char*, const char*, int, const Oid*);
    int (*sendQueryPrepared)(PGconn*, const char*, int, const char* const*, const int*, const int*,
                             int);
    PGresult* (*getResult)(PGconn*);
    ExecStatusType (*resultStatus)(const PGresult*);
    void (*clear)(PGresult*);
    int (*ntuples)(const PGresult*);
    char* (*getvalue)(const PGresult*, int, int);
    int (*getlength)(const PGresult*, int, int);
    int (*getisnull)(const PGresult*, int, int);
    char* (*cmdTuples)(PGresult*);
    char* (*resultErrorMessage)(const PGresult*);
    char* (*resultErrorField)(const PGresult*, int);
    char* (*errorMessage)(const PGconn*);
    PGTransactionStatusType (*transactionStatus)(const PGconn*);
    unsigned char* (*unescapeBytea)(const unsigned char*, size_t*);
    void (*freemem)(void*);
    int (*consumeInput)(PGconn*);
};

const LibPq& libpq() {
    static const LibPq api = [] {
        QLibrary library(QStringLiteral("pq"), 5);
        library.load();
        LibPq pq{};
        auto bind = [&](auto& function, const char* name) {
            QFunctionPointer found = library.resolve(name);
            if (!found)
                throw EOracleError(QStringLiteral("The PostgreSQL client library lacks %1: %2")
                                       .arg(QLatin1String(name), library.errorString()));
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(found);
        };
        bind(pq.nfields, "PQnfields");
        bind(pq.fname, "PQfname");
        bind(pq.ftype, "PQftype");
        bind(pq.fmod, "PQfmod");
        bind(pq.ftable, "PQftable");
        bind(pq.ftablecol, "PQftablecol");
        bind(pq.status, "PQstatus");
        bind(pq.enterPipelineMode, "PQenterPipelineMode");
        bind(pq.exitPipelineMode, "PQexitPipelineMode");
        bind(pq.pipelineSync, "PQpipelineSync");
        bind(pq.sendQueryParams, "PQsendQueryParams");
        bind(pq.sendPrepare, "PQsendPrepare");
        bind(pq.sendQueryPrepared, "PQsendQueryPrepared");
        bind(pq.getResult, "PQgetResult");
        bind(pq.resultStatus, "PQresultStatus");
        bind(pq.clear, "PQclear");
        bind(pq.ntuples, "PQntuples");
        bind(pq.getvalue, "PQgetvalue");
        bind(pq.getlength, "PQgetlength");
        bind(pq.getisnull, "PQgetisnull");
        bind(pq.cmdTuples, "PQcmdTuples");
        bind(pq.resultErrorMessage, "PQresultErrorMessage");
        bind(pq.resultErrorField, "PQresultErrorField");
        bind(pq.errorMessage, "PQerrorMessage");
        bind(pq.transactionStatus, "PQtransactionStatus");
        bind(pq.unescapeBytea, "PQunescapeBytea");
        bind(pq.freemem, "PQfreemem");
        bind(pq.consumeInput, "PQconsumeInput");
        return pq;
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

// The text with '?' placeholders numbered as PostgreSQL writes them: $1, $2, ...
QByteArray numberedPlaceholders(const QString& sql) {
    QString text;
    try {
        int number = 0;
        for (const SqlDialect::Token& token : SqlDialect::tokenize(sql)) {
            if (token.isPunctuation(u'?'))
                text += QLatin1Char('$') + QString::number(++number);
            else
                text += token.text;
        }
    } catch (const SqlDialect::Error&) {
        text = sql; // the server reports what is wrong with it
    }
    return text.toUtf8();
}

// A value of a result in text form, in the type its column's type gives.
QVariant columnValue(const LibPq& pq, const PGresult* result, int row, int column, Oid type) {
    if (pq.getisnull(result, row, column))
        return {};
    const char* text = pq.getvalue(result, row, column);
    const int length = pq.getlength(result, row, column);
    switch (type) {
    case BoolOid:
        return text[0] == 't';
    case Int2Oid:
    case Int4Oid:
        return int(std::strtol(text, nullptr, 10));
    case Int8Oid:
    case OidOid:
        return qlonglong(std::strtoll(text, nullptr, 10));
    case Float4Oid:
    case Float8Oid:
        return std::strtod(text, nullptr);
    case NumericOid:
        // Its digits: a double would round numbers past 2^53.
        return QString::fromLatin1(text, length);
    case DateOid:
        return QDate::fromString(QString::fromLatin1(text, length), Qt::ISODate);
    case TimestampOid:
        return QDateTime::fromString(QString::fromLatin1(text, length), Qt::ISODate);
    case TimestamptzOid:
        return QDateTime::fromString(QString::fromLatin1(text, length), Qt::ISODate).toLocalTime();
    case ByteaOid: {
        size_t size = 0;
        unsigned char* bytes =
            pq.unescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        QByteArray value(reinterpret_cast<const char*>(bytes), qsizetype(size));
        pq.freemem(bytes);
        return value;
    }
    default:
        return QString::fromUtf8(text, length);
    }
}

// Statement values as libpq sends them: texts, and bytes in binary, with their types (0: the
// server infers it, as for a quoted literal).
struct Parameters {
    std::vector<QByteArray> data;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;
    QString signature; // the types, for the prepared statement's key

    explicit Parameters(const std::vector<QVariant>& given)
        : data(given.size()), values(given.size()), lengths(given.size()), formats(given.size()),
          types(given.size()) {
        for (size_t i = 0; i < given.size(); ++i) {
            const QVariant& value = given[i];
            if (value.isNull()) {
                signature += QLatin1String(",0");
                continue;
            }
            switch (value.typeId()) {
            case QMetaType::QByteArray:
                data[i] = value.toByteArray();
                types[i] = ByteaOid;
                formats[i] = 1;
                break;
            case QMetaType::Bool:
                data[i] = value.toBool() ? "t" : "f";
                types[i] = BoolOid;
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                data[i] = value.toByteArray();
                types[i] = Int8Oid;
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                // As a number written in the statement: NUMERIC.
                data[i] = QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
                types[i] = NumericOid;
                break;
            default:
                data[i] = value.toString().toUtf8();
                break;
            }
            values[i] = data[i].constData();
            lengths[i] = int(data[i].size());
            signature += QLatin1Char(',') + QString::number(types[i]);
        }
    }
};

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
    const QVariant handle = db_.driver()->handle();
    // libpq's PGconn is struct pg_conn.
    if (handle.isValid() &&
        (qstrcmp(handle.typeName(), "pg_conn*") == 0 || qstrcmp(handle.typeName(), "PGconn*") == 0))
        connection_ = *static_cast<PGconn* const*>(handle.constData());
    if (!connection_) {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw EOracleError(QStringLiteral("Cannot open the database %1: the PostgreSQL driver of "
                                          "Qt gives no connection to work on")
                               .arg(url.displayText()));
    }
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
    ResultSet check;
    run(postgresOracleFunctionsCheck(), {}, &check);
    if (check.rows.empty() || check.rows.front().front().toString() != QLatin1String("true"))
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

void PostgresBackend::ResultDeleter::operator()(pg_result* result) const {
    libpq().clear(result);
}

void PostgresBackend::execute(const QString& sql) {
    flush();
    QSqlQuery query(db_);
    ++roundTrips_;
    // SET and scripts of several statements go as they are.
    if (!query.exec(sql))
        throw EOracleError(query.lastError().databaseText(), sql);
}

QString PostgresBackend::message(const pg_result* result) const {
    const LibPq& pq = libpq();
    QString text =
        QString::fromUtf8(result ? pq.resultErrorMessage(result) : pq.errorMessage(connection_))
            .trimmed();
    if (result)
        if (const char* state = pq.resultErrorField(result, PG_DIAG_SQLSTATE))
            text += QLatin1Char('(') + QLatin1String(state) + QLatin1Char(')');
    return text.isEmpty() ? QStringLiteral("the database gave no reason") : text;
}

PostgresBackend::Result PostgresBackend::exchange(int commands, const std::function<bool()>& send,
                                                  const QString& statement) {
    const LibPq& pq = libpq();
    if (!connection_ || !pq.enterPipelineMode(connection_))
        throw EOracleError(message(nullptr), statement);
    std::vector<Deferred> deferred;
    deferred.swap(deferred_);
    bool sent = true;
    for (const Deferred& before : deferred) {
        const char* value = before.value ? before.value->constData() : nullptr;
        sent = sent && pq.sendQueryParams(connection_, before.sql.constData(), before.value ? 1 : 0,
                                          nullptr, &value, nullptr, nullptr, 0);
    }
    sent = sent && send() && pq.pipelineSync(connection_);
    ++roundTrips_;
    // Every answer is read, also after a failure, so that the connection is ready again.
    const int expected = int(deferred.size()) + commands;
    Result last;
    QString failure;
    int failedAt = -1;
    for (int i = 0; sent && i < expected; ++i) {
        Result answer(pq.getResult(connection_));
        if (!answer) {
            sent = false;
            break;
        }
        const ExecStatusType status = pq.resultStatus(answer.get());
        if (failedAt < 0 && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            failedAt = i;
            failure = message(answer.get());
        }
        while (Result rest{pq.getResult(connection_)}) {
        }
        if (i == expected - 1)
            last = std::move(answer);
    }
    if (sent) {
        const Result sync(pq.getResult(connection_));
        sent = sync && pq.resultStatus(sync.get()) == PGRES_PIPELINE_SYNC;
    }
    if (!sent || !pq.exitPipelineMode(connection_)) {
        // A write to a closed connection fails before its status says so; reading tells.
        const QString reason = message(nullptr);
        pq.consumeInput(connection_);
        throw EOracleError(reason, statement);
    }
    if (failedAt >= 0)
        throw EOracleError(failure, failedAt < int(deferred.size())
                                        ? QString::fromUtf8(deferred[size_t(failedAt)].sql)
                                        : statement);
    return last;
}

void PostgresBackend::flush() {
    if (!deferred_.empty())
        exchange(
            0, [] { return true; }, QString());
}

void PostgresBackend::run(const QString& sql, const std::vector<QVariant>& values,
                          ResultSet* result) {
    const LibPq& pq = libpq();
    const Parameters parameters(values);
    const int count = int(values.size());
    const QString key = sql + parameters.signature;
    // A text met once runs unnamed; met again it becomes a prepared statement of the session.
    auto found = prepared_.find(key);
    const bool named = found != prepared_.end() || seenOnce_.contains(key);
    const bool prepare = named && found == prepared_.end();
    if (prepare) {
        if (prepared_.size() >= capacity_) {
            deferred_.push_back({"DEALLOCATE ALL", std::nullopt});
            prepared_.clear();
        }
        found = prepared_.insert(key, {"sorvi_" + QByteArray::number(++nextName_), std::nullopt});
        seenOnce_.remove(key);
    } else if (!named) {
        if (seenOnce_.size() >= capacity_)
            seenOnce_.clear();
        seenOnce_.insert(key);
    }
    const QByteArray name = named ? found->name : QByteArray();
    Result answer;
    try {
        const QByteArray text = named && !prepare ? QByteArray() : numberedPlaceholders(sql);
        answer = exchange(
            prepare ? 2 : 1,
            [&] {
                if (!named)
                    return pq.sendQueryParams(connection_, text.constData(), count,
                                              parameters.types.data(), parameters.values.data(),
                                              parameters.lengths.data(), parameters.formats.data(),
                                              0) == 1;
                return (!prepare || pq.sendPrepare(connection_, name.constData(), text.constData(),
                                                   count, parameters.types.data())) &&
                       pq.sendQueryPrepared(connection_, name.constData(), count,
                                            parameters.values.data(), parameters.lengths.data(),
                                            parameters.formats.data(), 0);
            },
            sql);
    } catch (const EOracleError&) {
        // What failed is prepared again next time: after a change of its tables the server
        // refuses a kept statement whose result would change.
        if (named)
            prepared_.remove(key);
        throw;
    }
    if (pq.resultStatus(answer.get()) != PGRES_TUPLES_OK) {
        result->rowsAffected = QByteArray(pq.cmdTuples(answer.get())).toInt();
        return;
    }
    if (named) {
        auto kept = prepared_.find(key);
        if (!kept->fields)
            kept->fields = describe(answer.get());
        read(answer.get(), *kept->fields, result);
    } else {
        read(answer.get(), describe(answer.get()), result);
    }
}

void PostgresBackend::read(const pg_result* answer, const std::vector<FieldInfo>& fields,
                           ResultSet* result) {
    const LibPq& pq = libpq();
    const int columns = int(fields.size());
    std::vector<Oid> types(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c)
        types[size_t(c)] = pq.ftype(answer, c);
    const int rows = pq.ntuples(answer);
    result->rows.reserve(result->rows.size() + size_t(rows));
    for (int r = 0; r < rows; ++r) {
        ResultRow& row = result->rows.emplace_back();
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(columnValue(pq, answer, r, c, types[size_t(c)]));
    }
    result->fields = fields;
}

void PostgresBackend::runEach(const std::vector<QString>& sqls,
                              std::vector<StatementOutcome>& outcomes) {
    const LibPq& pq = libpq();
    if (!deferred_.empty() || !connection_ || !pq.enterPipelineMode(connection_)) {
        SqlBackend::runEach(sqls, outcomes);
        return;
    }
    bool sent = true;
    for (const QString& sql : sqls) {
        const QByteArray text = sql.toUtf8();
        sent = sent &&
               pq.sendQueryParams(connection_, text.constData(), 0, nullptr, nullptr, nullptr,
                                  nullptr, 0) &&
               pq.pipelineSync(connection_);
    }
    ++roundTrips_;
    // Each statement's answer, the end of its results, its synchronisation point.
    std::vector<Result> answers(sqls.size());
    for (size_t i = 0; sent && i < sqls.size(); ++i) {
        answers[i].reset(pq.getResult(connection_));
        const Result end(answers[i] ? pq.getResult(connection_) : nullptr);
        const Result sync(answers[i] && !end ? pq.getResult(connection_) : nullptr);
        sent = sync && pq.resultStatus(sync.get()) == PGRES_PIPELINE_SYNC;
    }
    const QString lost = sent ? QString() : message(nullptr);
    if (!sent || !pq.exitPipelineMode(connection_))
        pq.consumeInput(connection_); // a closed connection says so once read
    for (size_t i = 0; i < sqls.size(); ++i) {
        const pg_result* answer = answers[i].get();
        const ExecStatusType status = answer ? pq.resultStatus(answer) : PGRES_FATAL_ERROR;
        try {
            if (status == PGRES_TUPLES_OK)
                read(answer, describe(answer), &outcomes[i].result);
            else if (status == PGRES_COMMAND_OK)
                outcomes[i].result.rowsAffected =
                    QByteArray(pq.cmdTuples(answers[i].get())).toInt();
            else
                throw EOracleError(answer ? message(answer) : lost, sqls[i]);
        } catch (const EOracleError& error) {
            outcomes[i].error = error;
        }
    }
}

void PostgresBackend::control(const QString& sql) {
    if (sql.startsWith(QLatin1String("SAVEPOINT ")) ||
        sql.startsWith(QLatin1String("RELEASE SAVEPOINT "))) {
        deferred_.push_back({sql.toUtf8(), std::nullopt});
        return;
    }
    exchange(
        1,
        [&] {
            const QByteArray text = sql.toUtf8();
            return libpq().sendQueryParams(connection_, text.constData(), 0, nullptr, nullptr,
                                           nullptr, nullptr, 0) == 1;
        },
        sql);
}

void PostgresBackend::schemaChanged() {
    // A kept statement would now fail where its result changes.
    if (!prepared_.isEmpty())
        deferred_.push_back({"DEALLOCATE ALL", std::nullopt});
    prepared_.clear();
}

QStringList PostgresBackend::tables() {
    ResultSet rows;
    run(QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = "
                       "c.relnamespace WHERE c.relkind IN ('r', 'p') AND n.nspname = ANY "
                       "(current_schemas(false))"),
        {}, &rows);
    QStringList names;
    for (const ResultRow& row : rows.rows)
        names << row.front().toString().toUpper();
    return names;
}

QHash<QString, int> PostgresBackend::columns(const QString& table) {
    ResultSet rows;
    run(QStringLiteral(
            "SELECT attname, CASE WHEN atttypid IN ('varchar'::regtype, 'bpchar'::regtype) AND "
            "atttypmod > 4 THEN atttypmod - 4 ELSE -1 END FROM pg_attribute WHERE attrelid = "
            "to_regclass(?) AND attnum > 0 AND NOT attisdropped"),
        {table}, &rows);
    QHash<QString, int> result;
    for (const ResultRow& row : rows.rows)
        result.insert(row[0].toString().toUpper(), row[1].toInt());
    return result;
}

void PostgresBackend::beginWriteTransaction() {
    deferred_.push_back({"BEGIN", std::nullopt});
}

void PostgresBackend::lock(const QString& name) {
    deferred_.push_back({"SELECT pg_advisory_xact_lock(hashtext($1))", name.toUtf8()});
}

bool PostgresBackend::connectionLost() {
    return !connection_ || libpq().status(connection_) == CONNECTION_BAD;
}

QString PostgresBackend::lookup(const char* sql, const std::vector<QByteArray>& values) {
    const LibPq& pq = libpq();
    std::vector<const char*> texts;
    for (const QByteArray& value : values)
        texts.push_back(value.constData());
    const Result answer = exchange(
        1,
        [&] {
            return pq.sendQueryParams(connection_, sql, int(texts.size()), nullptr, texts.data(),
                                      nullptr, nullptr, 0) == 1;
        },
        QString::fromLatin1(sql));
    return pq.ntuples(answer.get()) > 0 ? QString::fromUtf8(pq.getvalue(answer.get(), 0, 0))
                                        : QString();
}

QString PostgresBackend::tableName(unsigned int oid) {
    if (oid == InvalidOid)
        return {};
    auto found = tables_.find(oid);
    if (found == tables_.end())
        found = tables_.insert(
            oid, lookup("SELECT relname FROM pg_class WHERE oid = $1", {QByteArray::number(oid)}));
    return *found;
}

QString PostgresBackend::columnName(unsigned int oid, int number) {
    if (oid == InvalidOid || number <= 0)
        return {};
    const QPair<unsigned int, int> key(oid, number);
    auto found = columns_.find(key);
    if (found == columns_.end())
        found = columns_.insert(
            key, lookup("SELECT attname FROM pg_attribute WHERE attrelid = $1 AND attnum = $2",
                        {QByteArray::number(oid), QByteArray::number(number)}));
    return *found;
}

std::vector<FieldInfo> PostgresBackend::describe(const pg_result* result) {
    const LibPq& pq = libpq();
    const int count = pq.nfields(result);
    std::vector<FieldInfo> fields(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        FieldInfo& field = fields[size_t(i)];
        field.name = reportedName(pq.fname(result, i));
        field.kind = kindOf(pq.ftype(result, i), pq.fmod(result, i));
        // A number computed by the query (a literal, an aggregate) is Oracle's NUMBER.
        if (field.kind == TFieldKind::Integer && pq.ftable(result, i) == InvalidOid)
            field.kind = TFieldKind::Float;
        field.table = tableName(pq.ftable(result, i));
        field.column = columnName(pq.ftable(result, i), pq.ftablecol(result, i));
    }
    return fields;
}
