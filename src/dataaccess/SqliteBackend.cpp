#include "SqliteBackend.h"

#include "OracleError.h"
#include "SqliteFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <cctype>
#include <thread>

namespace {

template <typename Handle> Handle nativeHandle(const QVariant& handle, const char* typeName) {
    if (handle.isValid() && qstrcmp(handle.typeName(), typeName) == 0)
        return *static_cast<Handle const*>(handle.constData());
    return nullptr;
}

// The scale of a NUMBER(p,s) type: s, 0 for NUMBER(p), -1 for NUMBER, NUMBER(*) or NUMBER(*,s).
int numberScale(QStringView type) {
    const qsizetype open = type.indexOf(u'(');
    if (open < 0)
        return -1;
    const QStringView arguments = type.mid(open + 1, type.indexOf(u')') - open - 1);
    const qsizetype comma = arguments.indexOf(u',');
    if (arguments.trimmed().startsWith(u'*'))
        return -1;
    return comma < 0 ? 0 : arguments.mid(comma + 1).trimmed().toInt();
}

// The field kind of a declared column type, by Oracle's rules for its type names.
TFieldKind kindOfDeclaredType(const char* declared) {
    const QString type = QString::fromLatin1(declared).toUpper();
    if (type.contains(QLatin1String("INT")))
        return TFieldKind::Integer;
    if (type.startsWith(QLatin1String("NUMBER")) || type.startsWith(QLatin1String("NUMERIC")) ||
        type.startsWith(QLatin1String("DECIMAL")))
        return numberScale(type) == 0 ? TFieldKind::Integer : TFieldKind::Float;
    if (type.startsWith(QLatin1String("DATE")) || type.startsWith(QLatin1String("TIMESTAMP")))
        return TFieldKind::DateTime;
    if (type.contains(QLatin1String("BLOB")) || type.contains(QLatin1String("RAW")) ||
        type == QLatin1String("BYTEA"))
        return TFieldKind::Blob;
    if (type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("REAL")) ||
        type.contains(QLatin1String("DOUB")))
        return TFieldKind::Float;
    return TFieldKind::String;
}

// A text in the one form dates are stored in, as SYSDATE, TO_DATE and TRUNC write them.
bool isStoredDate(const unsigned char* text, int size) {
    static constexpr char form[] = "dddd-dd-dd dd:dd:dd";
    if (size != 19)
        return false;
    for (int i = 0; i < size; ++i)
        if (form[i] == 'd' ? !std::isdigit(text[i]) : text[i] != form[i])
            return false;
    return true;
}

// The kind of a column without a declared type (an expression), from its first value: numbers
// are floating point as Oracle reports them, stored dates are dates.
TFieldKind kindOfValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return TFieldKind::Float;
    case SQLITE_BLOB:
        return TFieldKind::Blob;
    case SQLITE_TEXT:
        return isStoredDate(sqlite3_column_text(stmt, column), sqlite3_column_bytes(stmt, column))
                   ? TFieldKind::DateTime
                   : TFieldKind::String;
    default:
        return TFieldKind::String;
    }
}

// How long a statement waits for another connection's write lock before it fails.
constexpr std::chrono::seconds lockTimeout{10};

// Retries a locked database in short steps of random length until lockTimeout has passed.
// SQLite's own handler sleeps up to 100 ms between tries, so among busy writers a waiter could
// miss every moment the lock is free and give up while the others go on.
int retryWhileLocked(void* backend, int attempt) {
    using Clock = std::chrono::steady_clock;
    auto& started = *static_cast<Clock::time_point*>(backend);
    if (attempt == 0)
        started = Clock::now();
    if (Clock::now() - started >= lockTimeout)
        return 0;
    std::this_thread::sleep_for(
        std::chrono::microseconds(QRandomGenerator::global()->bounded(100, 1000)));
    return 1;
}

QString text(const char* utf8) {
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

} // namespace

SqliteBackend::SqliteBackend(const DatabaseUrl& url, const QString& connectionName) {
    const QString where = url.displayText();
    if (!QFileInfo(url.path).dir().exists())
        throw EOracleError(QStringLiteral("Cannot create the database %1: the folder %2 does not "
                                          "exist")
                               .arg(where, QFileInfo(url.path).absolutePath()));
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db_.setDatabaseName(url.path);
    auto fail = [&](const QString& reason) {
        db_.close();
        throw EOracleError(QStringLiteral("Cannot open the database %1: %2").arg(where, reason));
    };
    if (!db_.open())
        fail(db_.lastError().text());
    QSqlQuery probe(db_);
    // Reading the schema is what tells a database from any other file.
    if (!probe.exec(QStringLiteral("PRAGMA schema_version")))
        fail(probe.lastError().databaseText());
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"})
        if (!probe.exec(QLatin1String(pragma)))
            fail(probe.lastError().databaseText());
    handle_ = nativeHandle<sqlite3*>(db_.driver()->handle(), "sqlite3*");
    if (!handle_ || !registerOracleFunctions(handle_))
        fail(QStringLiteral("the SQL functions could not be registered"));
    sqlite3_busy_handler(handle_, retryWhileLocked, &waitStarted_);
    // A double-quoted name is always a name, as in Oracle, never a string literal.
    sqlite3_db_config(handle_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(handle_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

SqliteBackend::~SqliteBackend() {
    finalizeAll();
    const QString name = db_.connectionName();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

void SqliteBackend::beginWriteTransaction() {
    // IMMEDIATE takes the write lock now, so what is read next is what gets written.
    control(QStringLiteral("BEGIN IMMEDIATE"));
}

bool SqliteBackend::connectionLost() {
    if (!handle_)
        return true;
    const int code = sqlite3_extended_errcode(handle_);
    return (code & 0xff) == SQLITE_IOERR || (code & 0xff) == SQLITE_CANTOPEN ||
           code == SQLITE_READONLY_DBMOVED;
}

QHash<QString, int> SqliteBackend::columns(const QString& table) {
    QHash<QString, int> result;
    const QSqlRecord record = db_.record(table);
    for (int i = 0; i < record.count(); ++i)
        result.insert(record.fieldName(i).toUpper(), -1);
    // The rewritten VARCHAR2(n) of a column: triggers "... WHEN LENGTH(NEW."C") > n ..." (after a
    // MODIFY, the new pair replaced the old one).
    static const QRegularExpression limit(
        QStringLiteral("WHEN LENGTH\\(NEW\\.\"((?:[^\"]|\"\")+)\"\\) > ([0-9]+)"));
    QSqlQuery triggers(db_);
    triggers.prepare(QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE"));
    triggers.addBindValue(table);
    if (!triggers.exec())
        throw EOracleError(triggers.lastError().databaseText(), triggers.lastQuery());
    while (triggers.next()) {
        const QRegularExpressionMatch match = limit.match(triggers.value(0).toString());
        const QString column =
            match.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\"")).toUpper();
        if (match.hasMatch() && result.contains(column))
            result[column] = match.captured(2).toInt();
    }
    return result;
}

SqliteBackend::Prepared& SqliteBackend::prepared(const QString& sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end())
        return *found;
    if (statements_.size() >= capacity_)
        finalizeAll(); // texts with literal values each differ: the cache starts over
    Prepared entry;
    const int result =
        sqlite3_prepare16_v3(handle_, sql.utf16(), int(sql.size() * sizeof(char16_t)),
                             SQLITE_PREPARE_PERSISTENT, &entry.statement, nullptr);
    if (result != SQLITE_OK || !entry.statement) {
        sqlite3_finalize(entry.statement);
        if (result == SQLITE_OK) // only a comment or blanks: nothing to run
            throw EOracleError(QStringLiteral("ORA-00900: invalid SQL statement"), sql);
        fail(sql);
    }
    return *statements_.insert(sql, std::move(entry));
}

void SqliteBackend::finalizeAll() {
    for (const Prepared& entry : std::as_const(statements_))
        sqlite3_finalize(entry.statement);
    statements_.clear();
}

void SqliteBackend::schemaChanged() {
    finalizeAll();
}

void SqliteBackend::fail(const QString& sql) const {
    throw EOracleError(text(sqlite3_errmsg(handle_)), sql);
}

void SqliteBackend::describe(Prepared& entry) const {
    sqlite3_stmt* stmt = entry.statement;
    const int count = sqlite3_column_count(stmt);
    entry.fields.resize(size_t(count));
    entry.fromValue.assign(size_t(count), false);
    for (int i = 0; i < count; ++i) {
        FieldInfo& field = entry.fields[size_t(i)];
        field.name = text(sqlite3_column_name(stmt, i));
        const char* declared = sqlite3_column_decltype(stmt, i);
        entry.fromValue[size_t(i)] = declared == nullptr;
        field.kind = declared ? kindOfDeclaredType(declared) : TFieldKind::String;
        field.table = text(sqlite3_column_table_name(stmt, i));
        field.column = text(sqlite3_column_origin_name(stmt, i));
    }
}

namespace {

// Binds the values to the statement's placeholders in order.
int bindValues(sqlite3_stmt* stmt, const std::vector<QVariant>& values) {
    for (int i = 0; i < int(values.size()); ++i) {
        const QVariant& value = values[size_t(i)];
        const int at = i + 1;
        int result = SQLITE_OK;
        if (value.isNull()) {
            result = sqlite3_bind_null(stmt, at);
        } else {
            switch (value.typeId()) {
            case QMetaType::QByteArray: {
                const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
                result = sqlite3_bind_blob64(stmt, at, bytes.constData(),
                                             sqlite3_uint64(bytes.size()), SQLITE_STATIC);
                break;
            }
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                result = sqlite3_bind_int64(stmt, at, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                result = sqlite3_bind_double(stmt, at, value.toDouble());
                break;
            case QMetaType::QString: {
                const QString& string = *static_cast<const QString*>(value.constData());
                result = sqlite3_bind_text16(stmt, at, string.utf16(),
                                             int(string.size() * sizeof(char16_t)), SQLITE_STATIC);
                break;
            }
            default: {
                const QString string = value.toString();
                result =
                    sqlite3_bind_text16(stmt, at, string.utf16(),
                                        int(string.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (result != SQLITE_OK)
            return result;
    }
    return SQLITE_OK;
}

// A column's value of the current row, in the type its storage class gives.
QVariant columnValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column);
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return QByteArray(data, sqlite3_column_bytes(stmt, column));
    }
    case SQLITE_NULL:
        return QVariant();
    default: {
        // Text is stored as UTF-8, which Qt decodes faster than SQLite translates it.
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return QString::fromUtf8(data, sqlite3_column_bytes(stmt, column));
    }
    }
}

// Gives the statement back to the cache: reset, its values unbound.
struct ResetAfterUse {
    sqlite3_stmt* stmt;
    ~ResetAfterUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

} // namespace

void SqliteBackend::run(const QString& sql, const std::vector<QVariant>& values,
                        ResultSet* result) {
    Prepared& entry = prepared(sql);
    sqlite3_stmt* stmt = entry.statement;
    const ResetAfterUse reset{stmt};
    if (bindValues(stmt, values) != SQLITE_OK)
        fail(sql);
    int step = sqlite3_step(stmt);
    const int columns = sqlite3_column_count(stmt);
    if (columns == 0) {
        if (step != SQLITE_DONE && step != SQLITE_ROW)
            fail(sql);
        result->rowsAffected = sqlite3_changes(handle_);
        return;
    }
    if (step != SQLITE_DONE && step != SQLITE_ROW)
        fail(sql);
    if (int(entry.fields.size()) != columns)
        describe(entry);
    result->fields = entry.fields;
    // A column without a declared type (an expression) has the kind of its first value: numbers
    // are floating point as Oracle reports them, stored dates are dates.
    for (int i = 0; i < columns; ++i)
        if (entry.fromValue[size_t(i)])
            result->fields[size_t(i)].kind =
                step == SQLITE_ROW ? kindOfValue(stmt, i) : TFieldKind::String;
    while (step == SQLITE_ROW) {
        ResultRow& row = result->rows.emplace_back();
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(columnValue(stmt, c));
        step = sqlite3_step(stmt);
    }
    if (step != SQLITE_DONE)
        fail(sql);
}

void SqliteBackend::control(const QString& sql) {
    ResultSet ignored;
    run(sql, {}, &ignored);
}
