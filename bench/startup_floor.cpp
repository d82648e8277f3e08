// The floor of a Qt program that files a document in the embedded database: a core application,
// the SQLite driver, the database opened as the library opens it (WAL, synchronous FULL) and one
// row of document-sized bytes committed. bench_startup runs it beside the program.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 2)
        return 2;
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    database.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    if (!database.open())
        return 1;
    QSqlQuery query(database);
    for (const char* statement :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
          "CREATE TABLE IF NOT EXISTS STARTUP_FLOOR (DATOTEKA BLOB)", "BEGIN IMMEDIATE"})
        if (!query.exec(QLatin1String(statement)))
            return 1;
    query.prepare(QStringLiteral("INSERT INTO STARTUP_FLOOR VALUES (?)"));
    query.addBindValue(QByteArray(1400, 'x'));
    return query.exec() && query.exec(QStringLiteral("COMMIT")) ? 0 : 1;
}
