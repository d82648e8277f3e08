/*
 * Runs statements on a PostgreSQL connection that Qt's driver opens, sending most of them through
 * libpq's pipeline mode so that several share one round trip. Texts become Items, exchange sends
 * these behind whatever waits in deferred_, and take turns each answer into a ResultSet. BEGIN,
 * locks, savepoints and prefetched queries are only queued, so their failures and answers appear
 * at a later exchange. A statement's key, its text plus its parameter types, links what prepared_,
 * seenOnce_ and prefetched_ know about it.
 */
#include "PostgresBackend.h"

#include "OracleError.h"
#include "PostgresFunctions.h"
#include "SqlTokenizer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLibrary>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimeZone>

#include <libpq-fe.h>

#include <algorithm>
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
    int (*isBusy)(PGconn*);
};

const LibPq& libpq() {
    // Filled on the first call and shared by all connections. If a lookup throws, the static stays
    // uninitialised and the next call tries again.
    static const LibPq api = [] {
        // The pointers outlive this local object: QLibrary's destructor does not unload the
        // library.
        QLibrary library(QStringLiteral("pq"), 5);
        // The result is not tested here, as a library that did not load makes the first bind fail
        // and report the reason.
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
        bind(pq.isBusy, "PQisBusy");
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
    // NUMERIC(10,0) carries 655364; less 4, its low 16 bits are 0, so it is an Integer.
    // NUMERIC(10,2) carries 655366, which leaves 2 and gives Float. A modifier of -1 fails the
    // first test and gives Float too.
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
    // A name with a capital in it must have been quoted and stays as it is: "empno" is reported as
    // "EMPNO", "EmpNo" unchanged.
    const QString text = QString::fromUtf8(name);
    return text == text.toLower() ? text.toUpper() : text;
}

// The text with '?' placeholders numbered as PostgreSQL writes them: $1, $2, ...
QByteArray numberedPlaceholders(const QString& sql) {
    // Going by tokens, only a '?' that the tokenizer takes for punctuation gets a number: "a = ?
    // AND b = ?" becomes "a = $1 AND b = $2". The order of the numbers is the order of the values.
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
    // Asked first, because libpq gives an empty text for a null, which could not be told from an
    // empty string.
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
        // The server writes this type with an offset from UTC; the conversion gives callers the
        // same moment in local time.
        return QDateTime::fromString(QString::fromLatin1(text, length), Qt::ISODate).toLocalTime();
    case ByteaOid: {
        size_t size = 0;
        // libpq allocates this buffer, so its bytes are copied into the QByteArray before freemem
        // releases it.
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
    // Owns the bytes that values points to. Moving a Parameters keeps those pointers valid, since
    // the elements stay where they are, but data must not change once the constructor has run.
    std::vector<QByteArray> data;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;
    QString signature; // the types, for the prepared statement's key

    explicit Parameters(const std::vector<QVariant>& given = {})
        : data(given.size()), values(given.size()), lengths(given.size()), formats(given.size()),
          types(given.size()) {
        for (size_t i = 0; i < given.size(); ++i) {
            const QVariant& value = given[i];
            // The pointer in values stays null, which libpq sends as SQL NULL, and the type stays
            // 0.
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
                // Every integer width goes as BIGINT, so an int and a qlonglong give the same
                // signature and share one prepared statement.
                data[i] = value.toByteArray();
                types[i] = Int8Oid;
                break;
            // The shortest digits that read back as the same double are sent, so 0.1 goes as 0.1.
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
            // The types belong in the key because a statement is prepared for fixed parameter
            // types. An integer followed by a string gives ",20,0". A string and a null both add
            // ",0", so one prepared statement serves both.
            signature += QLatin1Char(',') + QString::number(types[i]);
        }
    }
};

} // namespace

// One statement of a pipeline.
struct PostgresBackend::Item {
    QString key;     // of its prepared statement; empty for transaction control
    QByteArray name; // its prepared statement; empty: sent by its text alone
    QByteArray text; // empty when sent by a name prepared before
    Parameters parameters;
    QString statement;       // the text its failure names
    bool sync = false;       // a synchronisation point follows: what comes after runs regardless
    bool prefetched = false; // its answer is kept for run()

    // Results it gives: the preparation's and the execution's, or the execution's.
    int results() const { return !name.isEmpty() && !text.isEmpty() ? 2 : 1; }
};

// Opens the connection through Qt, takes libpq's own handle from the driver, and then sets up the
// session: encoding, time zone and the SQL functions that translated statements call. Waiting by
// polling is enabled only with more than one processor, since on a single one it would take time
// from other work.
PostgresBackend::PostgresBackend(const DatabaseUrl& url, const QString& connectionName)
    : spins_(QThread::idealThreadCount() > 1) {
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
        // Read now, because the error goes away with db_ on the next line.
        const QString reason = db_.lastError().databaseText().trimmed();
        // Qt wants no QSqlDatabase object left on a connection that is removed, so db_ is emptied
        // first. It has to happen here: the destructor does not run when the constructor throws.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw EOracleError(
            QStringLiteral("Cannot open the database %1: %2")
                .arg(url.displayText(), reason.isEmpty() ? QStringLiteral("refused") : reason));
    }
    // The variant holds a PGconn pointer, so constData is the address of that pointer and is
    // dereferenced once. The type name is compared first because the cast itself checks nothing.
    // The driver still owns the connection, which closes with db_.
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
    // SET takes no parameters, so the zone name is written into the statement. The pattern admits
    // names such as Europe/Helsinki and has no quote or blank in it; a name that does not match
    // leaves the server's zone in force.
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
    // A boolean answer arrives as a bool, whose text is "true". No row at all counts as a failure
    // too.
    if (check.rows.empty() || check.rows.front().front().toString() != QLatin1String("true"))
        throw EOracleError(QStringLiteral("Cannot open the database %1: the session's SQL "
                                          "functions could not be created")
                               .arg(url.displayText()));
}

PostgresBackend::~PostgresBackend() {
    // The name is read while db_ still has it, and db_ is emptied before the connection is
    // removed. Items still waiting in deferred_ are dropped, not sent.
    const QString name = db_.connectionName();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

void PostgresBackend::ResultDeleter::operator()(pg_result* result) const {
    libpq().clear(result);
}

// Sends a text through Qt's driver instead of the pipeline, which takes only one statement per
// item.
void PostgresBackend::execute(const QString& sql) {
    // The queue goes first to keep the order of statements. Afterwards the connection is out of
    // pipeline mode, as the driver needs it.
    flush();
    QSqlQuery query(db_);
    ++roundTrips_;
    // SET and scripts of several statements go as they are.
    if (!query.exec(sql))
        throw EOracleError(query.lastError().databaseText(), sql);
}

// Describes a failed result, or the connection's last error when given null. A result's SQLSTATE
// is appended in brackets: for a missing table the text ends in "(42P01)". The text returned is
// never empty.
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

// Decides how a statement travels, from what prepared_ and seenOnce_ hold. For the same key, the
// first call gives a text without a name, the second a name with the text, and the third the name
// alone, because the server already has the statement.
PostgresBackend::Item PostgresBackend::item(const QString& sql,
                                            const std::vector<QVariant>& values) {
    Item next;
    next.parameters = Parameters(values);
    next.key = sql + next.parameters.signature;
    next.statement = sql;
    // A text met once runs unnamed; met again it becomes a prepared statement of the session.
    auto found = prepared_.find(next.key);
    if (found == prepared_.end() && seenOnce_.contains(next.key)) {
        // DEALLOCATE ALL is queued in deferred_, so exchange sends it ahead of this item and the
        // name made next survives it.
        if (prepared_.size() >= capacity_)
            deallocateAll();
        found =
            prepared_.insert(next.key, {"sorvi_" + QByteArray::number(++nextName_), std::nullopt});
        seenOnce_.remove(next.key);
        next.text = numberedPlaceholders(sql);
    } else if (found == prepared_.end()) {
        // Clearing keeps the set bounded; a forgotten text merely runs unnamed once more before it
        // is prepared.
        if (seenOnce_.size() >= capacity_)
            seenOnce_.clear();
        seenOnce_.insert(next.key);
        // No name is set here, so exchange sends the text by itself.
        next.text = numberedPlaceholders(sql);
    }
    if (found != prepared_.end())
        next.name = found->name;
    return next;
}

// Sends the deferred items and then the given ones in a single pipeline, and returns the answers
// of the given ones alone, in their order. A failure among the given items is left in its Answer
// for the caller; a broken connection or a failed deferred item throws. With nothing to send it
// returns without a round trip.
std::vector<PostgresBackend::Answer> PostgresBackend::exchange(std::vector<Item> items) {
    const LibPq& pq = libpq();
    std::vector<Item> all;
    // Emptying the queue before sending means that a throw further down cannot cause the same
    // items to be sent twice.
    all.swap(deferred_);
    const size_t first = all.size();
    for (Item& given : items)
        all.push_back(std::move(given));
    if (all.empty())
        return {};
    // The server may hold its answers back until a synchronisation point, so without one at the
    // end the reading below could wait forever. It also ends the segment in which a failure makes
    // the server skip what follows.
    all.back().sync = true;
    if (!connection_ || !pq.enterPipelineMode(connection_))
        throw EOracleError(message(nullptr), all.back().statement);
    // Turns false at the first call that fails; the short-circuit tests then skip the remaining
    // sends and reads.
    bool sent = true;
    for (const Item& next : all) {
        const Parameters& p = next.parameters;
        const int count = int(p.values.size());
        // In both branches the final 0 asks for results as text, the form columnValue reads, even
        // where a parameter goes in binary.
        if (next.name.isEmpty())
            sent = sent &&
                   pq.sendQueryParams(connection_, next.text.constData(), count, p.types.data(),
                                      p.values.data(), p.lengths.data(), p.formats.data(), 0);
        else
            sent = sent &&
                   (next.text.isEmpty() ||
                    pq.sendPrepare(connection_, next.name.constData(), next.text.constData(), count,
                                   p.types.data())) &&
                   pq.sendQueryPrepared(connection_, next.name.constData(), count, p.values.data(),
                                        p.lengths.data(), p.formats.data(), 0);
        // The synchronisation call also pushes libpq's buffered output to the server.
        sent = sent && (!next.sync || pq.pipelineSync(connection_));
    }
    // The whole pipeline counts as one wait, however many items it carries.
    ++roundTrips_;
    // Every answer is read, also after a failure, so that the connection is ready again.
    std::vector<Answer> answers(all.size());
    for (size_t i = 0; sent && i < all.size(); ++i) {
        Answer& answer = answers[i];
        // An item with both a name and a text gives two results, preparation first. The
        // execution's result replaces it in the answer, so callers see just the last one.
        for (int r = 0; sent && r < all[i].results(); ++r) {
            awaitAnswer();
            Result got(pq.getResult(connection_));
            // A result is due here, so a null means that the connection or the protocol broke
            // down.
            if (!got) {
                sent = false;
                break;
            }
            // If an item's own preparation fails, its execution comes back as aborted. The failure
            // is already noted by then, so the item counts as failed and not as skipped; skipped
            // is for items stopped by an earlier one.
            const ExecStatusType status = pq.resultStatus(got.get());
            if (status == PGRES_PIPELINE_ABORTED)
                answer.skipped = answer.failure.isEmpty();
            else if (answer.failure.isEmpty() && status != PGRES_COMMAND_OK &&
                     status != PGRES_TUPLES_OK)
                answer.failure = message(got.get());
            // libpq ends each command's results with a null, which has to be read before the next
            // command's results can be fetched.
            while (Result rest{pq.getResult(connection_)}) {
            }
            answer.result = std::move(got);
        }
        if (sent && all[i].sync) {
            // The synchronisation mark is a single result with no null after it. Anything else in
            // its place means that the answers and items no longer match.
            awaitAnswer();
            const Result sync(pq.getResult(connection_));
            sent = sync && pq.resultStatus(sync.get()) == PGRES_PIPELINE_SYNC;
        }
    }
    if (!sent || !pq.exitPipelineMode(connection_)) {
        // A write to a closed connection fails before its status says so; reading tells.
        const QString reason = message(nullptr);
        // Lets connectionLost see the broken state afterwards. The reason is saved before this
        // call, which may replace libpq's message.
        pq.consumeInput(connection_);
        throw EOracleError(reason, all.back().statement);
    }
    // What failed or did not run is prepared again next time: after a change of its tables the
    // server refuses a kept statement whose result would change.
    for (size_t i = 0; i < all.size(); ++i)
        if ((answers[i].skipped || !answers[i].failure.isEmpty()) && !all[i].name.isEmpty())
            prepared_.remove(all[i].key);
    // A deferred item's failure surfaces here, under its own statement and not the one now asked;
    // BEGIN, which has no statement set, is named by its text. Throwing here also spares callers
    // the case of a given item skipped because of a deferred one. Prefetched answers are stored
    // with their failures, for run to report.
    for (size_t i = 0; i < first; ++i) {
        if (all[i].prefetched)
            prefetched_.emplace_back(all[i].key, std::move(answers[i]));
        else if (!answers[i].failure.isEmpty())
            throw EOracleError(answers[i].failure, all[i].statement.isEmpty()
                                                       ? QString::fromUtf8(all[i].text)
                                                       : all[i].statement);
    }
    // Drops the deferred part, so that answer 0 belongs to the first item the caller gave.
    answers.erase(answers.begin(), answers.begin() + qsizetype(first));
    return answers;
}

// Polls for a short time before the caller makes the blocking read, because a quick answer then
// arrives without the thread going to sleep and waking again. It returns when a result can be
// read, when reading fails or when spinLimitNs_ has passed. None of these is reported, as
// getResult copes with each.
void PostgresBackend::awaitAnswer() {
    const LibPq& pq = libpq();
    if (!spins_ || !pq.isBusy(connection_))
        return;
    QElapsedTimer waited;
    waited.start();
    while (waited.nsecsElapsed() < spinLimitNs_)
        if (!pq.consumeInput(connection_) || !pq.isBusy(connection_))
            return;
}

// An exchange without new items sends just the queue and throws if something in it failed.
void PostgresBackend::flush() {
    exchange({});
}

PostgresBackend::Answer PostgresBackend::ask(Item question) {
    // Copied because the question is moved away before a failure needs its text.
    const QString statement = question.statement;
    std::vector<Item> items;
    items.push_back(std::move(question));
    std::vector<Answer> answers = exchange(std::move(items));
    if (!answers.front().failure.isEmpty())
        throw EOracleError(answers.front().failure, statement);
    return std::move(answers.front());
}

// Fills the result from an answer that did not fail. The key leads to the prepared statement, if
// there is one, whose field descriptions can be reused.
void PostgresBackend::take(const QString& key, const Answer& answer, ResultSet* result) {
    const LibPq& pq = libpq();
    if (pq.resultStatus(answer.result.get()) != PGRES_TUPLES_OK) {
        // For a command without a count, such as a table definition, libpq gives an empty text,
        // which toInt turns into 0.
        result->rowsAffected = QByteArray(pq.cmdTuples(answer.result.get())).toInt();
        return;
    }
    const auto kept = prepared_.find(key);
    // A statement that ran unnamed has nowhere to keep its fields, so they are described for this
    // answer alone.
    if (kept == prepared_.end()) {
        read(answer.result.get(), describe(answer.result.get()), result);
        return;
    }
    // Describing may ask the server for table and column names. A prepared statement does that
    // once, and its later runs read with the kept fields until it leaves prepared_.
    if (!kept->fields)
        kept->fields = describe(answer.result.get());
    read(answer.result.get(), *kept->fields, result);
}

void PostgresBackend::run(const QString& sql, const std::vector<QVariant>& values,
                          ResultSet* result) {
    // Only queries without values are prefetched, so the search is left out for the others.
    if (values.empty()) {
        const QString key = sql + Parameters().signature;
        const auto found = std::find_if(prefetched_.begin(), prefetched_.end(),
                                        [&](const auto& kept) { return kept.first == key; });
        if (found != prefetched_.end()) {
            // Moved out and erased before use, so that one prefetched answer serves one run and a
            // repeated query asks the server again.
            const Answer answer = std::move(found->second);
            prefetched_.erase(found);
            // Its own segment: only its own failure can stop it.
            if (!answer.failure.isEmpty())
                throw EOracleError(answer.failure, sql);
            take(key, answer, result);
            return;
        }
    }
    Item question = item(sql, values);
    // Saved before the question is moved into ask.
    const QString key = question.key;
    take(key, ask(std::move(question)), result);
}

// Sends the statement and COMMIT together. If BEGIN is still waiting in deferred_, the whole
// transaction takes one round trip. A failing statement throws, while a failing commit is
// returned, so the caller can tell which of the two went wrong.
std::optional<EOracleError> PostgresBackend::runThenCommit(const QString& sql,
                                                           const std::vector<QVariant>& values,
                                                           ResultSet* result) {
    std::vector<Item> items;
    items.push_back(item(sql, values));
    // No synchronisation point is set between the two items. That is what makes the server skip
    // COMMIT when the statement fails.
    items.emplace_back().text = "COMMIT";
    items.back().statement = QStringLiteral("COMMIT");
    const QString key = items.front().key;
    const std::vector<Answer> answers = exchange(std::move(items));
    // A failing statement leaves COMMIT unrun and the transaction open.
    if (!answers.front().failure.isEmpty())
        throw EOracleError(answers.front().failure, sql);
    // The result is filled even when COMMIT turns out to have failed.
    take(key, answers.front(), result);
    if (!answers.back().failure.isEmpty())
        return EOracleError(answers.back().failure, QStringLiteral("COMMIT"));
    return std::nullopt;
}

// Sends all the queries in one exchange and stores each one's rows or error at its own position;
// outcomes must already have an entry for every statement. Room is made beforehand because a
// DEALLOCATE ALL queued while the items are being built would run ahead of them all and remove
// names that earlier items rely on.
void PostgresBackend::runEach(const std::vector<QString>& sqls,
                              std::vector<StatementOutcome>& outcomes) {
    // Names given to the first statements stay valid for the last ones.
    if (prepared_.size() + qsizetype(sqls.size()) > capacity_)
        deallocateAll();
    std::vector<Item> items;
    std::vector<QString> keys;
    for (const QString& sql : sqls) {
        items.push_back(item(sql, {}));
        // With a segment of its own, a failing query does not make the server skip the ones after
        // it.
        items.back().sync = true;
        keys.push_back(items.back().key);
    }
    std::vector<Answer> answers;
    try {
        answers = exchange(std::move(items));
    } catch (const EOracleError& error) {
        // The connection is gone, or what was deferred failed: no statement ran.
        for (size_t i = 0; i < sqls.size(); ++i)
            outcomes[i].error = EOracleError(error.message(), sqls[i]);
        return;
    }
    for (size_t i = 0; i < sqls.size(); ++i) {
        // A failed query and a failure while reading its answer both end in the same catch, and
        // the loop goes on with the next statement.
        try {
            if (!answers[i].failure.isEmpty())
                throw EOracleError(answers[i].failure, sqls[i]);
            take(keys[i], answers[i], &outcomes[i].result);
        } catch (const EOracleError& error) {
            outcomes[i].error = error;
        }
    }
}

// Queues the query without contacting the server. The next exchange carries it along and puts its
// answer into prefetched_, where run looks for it by key.
void PostgresBackend::prefetch(const QString& sql) {
    // Its own segment: what was deferred before it fails or not without it.
    if (!deferred_.empty())
        deferred_.back().sync = true;
    Item next = item(sql, {});
    next.prefetched = true;
    next.sync = true;
    deferred_.push_back(std::move(next));
}

// Runs transaction control, which has no values and is never prepared.
void PostgresBackend::control(const QString& sql) {
    Item next;
    next.text = sql.toUtf8();
    next.statement = sql;
    // Setting or releasing a savepoint gives nothing the caller waits for, so it travels with the
    // next statement and saves a round trip; an error in it shows up there. Other texts, such as
    // ROLLBACK TO SAVEPOINT, go at once behind the queue and throw from here.
    if (sql.startsWith(QLatin1String("SAVEPOINT ")) ||
        sql.startsWith(QLatin1String("RELEASE SAVEPOINT "))) {
        deferred_.push_back(std::move(next));
        return;
    }
    ask(std::move(next));
}

void PostgresBackend::deallocateAll() {
    if (prepared_.isEmpty())
        return;
    // Queued, so it costs no round trip of its own and still runs before anything prepared later.
    // nextName_ is not reset, so names are not reused.
    deferred_.emplace_back().text = "DEALLOCATE ALL";
    prepared_.clear();
}

void PostgresBackend::schemaChanged() {
    // A kept statement would now fail where its result changes.
    deallocateAll();
}

void PostgresBackend::beginWriteTransaction() {
    // What was read before the transaction is no answer to a question asked in it.
    prefetched_.clear();
    std::erase_if(deferred_, [](const Item& pending) { return pending.prefetched; });
    // BEGIN goes out with the first statement that follows, so starting a transaction costs no
    // round trip.
    deferred_.emplace_back().text = "BEGIN";
}

void PostgresBackend::lock(const QString& name) {
    // The server releases this kind of lock when the transaction ends. hashtext turns the name
    // into the number the lock needs, so two names with equal hashes would share a lock. Being
    // queued, it is taken just before the next statement runs, and that exchange waits if another
    // session holds it.
    deferred_.push_back(item(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {name}));
}

// Appends the answer's rows to the result and replaces its fields. The fields must describe the
// same columns, as their number sets the width of each row.
void PostgresBackend::read(const pg_result* answer, const std::vector<FieldInfo>& fields,
                           ResultSet* result) {
    const LibPq& pq = libpq();
    const int columns = int(fields.size());
    // Conversion goes by the server's types and not by the fields' kinds, which no longer tell
    // INTEGER from BIGINT or DATE from TIMESTAMP.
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

QStringList PostgresBackend::tables() {
    ResultSet rows;
    // Relation kinds r and p are ordinary and partitioned tables. The argument false leaves out
    // system schemas that are searched implicitly, so catalogue tables are not listed.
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
    // The server stores a character limit with 4 added: varchar(30) has 34 and gives 30, while a
    // column without a limit gives -1. to_regclass yields null for an unknown table, so no row
    // matches and the result is empty. It also folds an unquoted upper-case name to lower case.
    // Positive numbers leave out system columns, and dropped columns are filtered by their mark.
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

bool PostgresBackend::connectionLost() {
    // This is the state libpq last noticed; the server is not asked.
    return !connection_ || libpq().status(connection_) == CONNECTION_BAD;
}

// Gives the first column of the first row as text, or an empty string without a row. It reads the
// answer directly because take would call describe, which calls lookup again for the catalogue's
// own columns. The item has neither key nor name, so these questions take no place among the
// prepared statements, and their texts use $1 directly.
QString PostgresBackend::lookup(const char* sql, const std::vector<QVariant>& values) {
    Item question;
    question.text = sql;
    question.statement = QString::fromLatin1(sql);
    question.parameters = Parameters(values);
    const Answer found = ask(std::move(question));
    const pg_result* answer = found.result.get();
    const LibPq& pq = libpq();
    return pq.ntuples(answer) > 0 ? QString::fromUtf8(pq.getvalue(answer, 0, 0)) : QString();
}

QString PostgresBackend::tableName(unsigned int oid) {
    // A computed column belongs to no table, so there is nothing to ask.
    if (oid == InvalidOid)
        return {};
    auto found = tables_.find(oid);
    // Asked once for each table number and then answered from tables_.
    if (found == tables_.end())
        found = tables_.insert(
            oid, lookup("SELECT relname FROM pg_class WHERE oid = $1", {QString::number(oid)}));
    return *found;
}

QString PostgresBackend::columnName(unsigned int oid, int number) {
    // libpq gives column number 0 for a value that is not taken straight from a table.
    if (oid == InvalidOid || number <= 0)
        return {};
    const QPair<unsigned int, int> key(oid, number);
    auto found = columns_.find(key);
    if (found == columns_.end())
        found = columns_.insert(
            key, lookup("SELECT attname FROM pg_attribute WHERE attrelid = $1 AND attnum = $2",
                        {QString::number(oid), QString::number(number)}));
    return *found;
}

// Builds the field descriptions from the result's own data, plus catalogue lookups for names not
// met before. Those lookups are exchanges of their own, so this must run after the pipeline has
// been read to its end.
std::vector<FieldInfo> PostgresBackend::describe(const pg_result* result) {
    const LibPq& pq = libpq();
    const int count = pq.nfields(result);
    std::vector<FieldInfo> fields(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        FieldInfo& field = fields[size_t(i)];
        field.name = reportedName(pq.fname(result, i));
        // For example, count(*) is a BIGINT without a table, so it starts as Integer and is
        // changed to Float below, while an INTEGER column of a table stays Integer.
        field.kind = kindOf(pq.ftype(result, i), pq.fmod(result, i));
        // A number computed by the query (a literal, an aggregate) is Oracle's NUMBER.
        if (field.kind == TFieldKind::Integer && pq.ftable(result, i) == InvalidOid)
            field.kind = TFieldKind::Float;
        // These are the catalogue's names in the server's own case, whatever the query calls the
        // column: for "SELECT ename AS n FROM emp" the name is N, the table emp and the column
        // ename.
        field.table = tableName(pq.ftable(result, i));
        field.column = columnName(pq.ftable(result, i), pq.ftablecol(result, i));
    }
    return fields;
}
