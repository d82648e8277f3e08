// The floor of a Qt program on the embedded database: a core application, the SQLite driver,
// the database opened and one query answered. bench_startup runs it beside the program.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 2)
        return 2;
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    database.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    QSqlQuery query(database);
    if (!database.open() || !query.exec(QStringLiteral("SELECT COUNT(*) FROM SORVI")) ||
        !query.next())
        return 1;
    std::printf("%d\n", query.value(0).toInt());
    return 0;
}
