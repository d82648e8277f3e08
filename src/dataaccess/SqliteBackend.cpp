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
#include <QSqlResult>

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
    auto* handle = nativeHandle<sqlite3*>(db_.driver()->handle(), "sqlite3*");
    if (!handle || !registerOracleFunctions(handle))
        fail(QStringLiteral("the SQL functions could not be registered"));
    sqlite3_busy_handler(handle, retryWhileLocked, &waitStarted_);
    // A double-quoted name is always a name, as in Oracle, never a string literal.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

SqliteBackend::~SqliteBackend() {
    const QString name = db_.connectionName();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

void SqliteBackend::beginWriteTransaction() {
    QSqlQuery begin(db_);
    // IMMEDIATE takes the write lock now, so what is read next is what gets written.
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw EOracleError(begin.lastError().databaseText(), QStringLiteral("BEGIN IMMEDIATE"));
}

bool SqliteBackend::connectionLost() {
    auto* handle = nativeHandle<sqlite3*>(db_.driver()->handle(), "sqlite3*");
    if (!handle)
        return true;
    const int code = sqlite3_extended_errcode(handle);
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

std::vector<FieldInfo> SqliteBackend::describeColumns(const QSqlQuery& query) const {
    auto* stmt = nativeHandle<sqlite3_stmt*>(query.result()->handle(), "sqlite3_stmt*");
    std::vector<FieldInfo> fields;
    if (!stmt)
        return fields;
    const int count = sqlite3_column_count(stmt);
    fields.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        FieldInfo field;
        field.name = text(sqlite3_column_name(stmt, i));
        const char* declared = sqlite3_column_decltype(stmt, i);
        field.kind = declared ? kindOfDeclaredType(declared) : kindOfValue(stmt, i);
        field.table = text(sqlite3_column_table_name(stmt, i));
        field.column = text(sqlite3_column_origin_name(stmt, i));
        fields.push_back(std::move(field));
    }
    return fields;
}
