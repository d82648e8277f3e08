#include "ConvertError.h"
#include "ProgramFolder.h"
#include "TestDatabase.h"
#include "TranslationStore.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

// The unit-level helpers of the translation store.
class tst_TranslationStore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void deleteRows_data();
    void deleteRows();
    void deleteRowsFailureIsSwallowed();
    void settingToInt_data();
    void settingToInt();
    void settingToIntRejectsOtherTexts_data();
    void settingToIntRejectsOtherTexts();
    void appendLineToFile();
    void appendLineToUnopenableFileIsQuiet();

private:
    QString lastQuery() const;

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
};

void tst_TranslationStore::init() {
    database_ = std::make_unique<TestDatabase>();
    const QString program = database_->folder() + u"/program"_s;
    QVERIFY(QDir().mkpath(program));
    SetProgramFolder(program);
    session_ = database_->connect();
    run(*session_, u"CREATE TABLE PREVOD_DATA (ID_PREVODA INTEGER, NAME VARCHAR2(100))"_s);
    for (const char* row : {"1, 'Title'", "1, 'btnZapri'", "2, 'Title'"})
        run(*session_, "INSERT INTO PREVOD_DATA VALUES ("_L1 + QLatin1String(row) + u')');
    session_->Commit();
}

void tst_TranslationStore::cleanup() {
    if (session_ && session_->Connected())
        session_->Rollback();
    session_.reset();
    database_.reset();
    SetProgramFolder(QString());
}

QString tst_TranslationStore::lastQuery() const {
    QFile file(ProgramFolder() + u"/Log/LastQuery.sql"_s);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : u"<missing>"_s;
}

void tst_TranslationStore::deleteRows_data() {
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("remaining");
    QTest::newRow("one unit") << u"id_prevoda=1"_s
                              << u"Delete from PREVOD_DATA\nWhere (id_prevoda=1)\n"_s << 1;
    QTest::newRow("every row") << QString() << u"Delete from PREVOD_DATA\n"_s << 0;
    QTest::newRow("no row") << u"id_prevoda=3"_s
                            << u"Delete from PREVOD_DATA\nWhere (id_prevoda=3)\n"_s << 3;
}

void tst_TranslationStore::deleteRows() {
    QFETCH(QString, condition);
    QFETCH(QString, statement);
    QFETCH(int, remaining);
    QVERIFY(DeleteRows(*session_, u"PREVOD_DATA"_s, condition));
    QCOMPARE(lastQuery(), statement);
    QCOMPARE(run(*session_, u"SELECT COUNT(*) FROM PREVOD_DATA"_s)->FieldAsInteger(0), remaining);
    QCOMPARE(committedRows(*database_, u"PREVOD_DATA"_s), 3);
}

void tst_TranslationStore::deleteRowsFailureIsSwallowed() {
    QVERIFY(!DeleteRows(*session_, u"NO_SUCH_TABLE"_s, u"id_prevoda=1"_s));
    QVERIFY(!DeleteRows(*session_, u"PREVOD_DATA"_s, u"id_prevoda="_s));
    QVERIFY(!DeleteRows(*session_, QString(), QString()));
    QCOMPARE(run(*session_, u"SELECT COUNT(*) FROM PREVOD_DATA"_s)->FieldAsInteger(0), 3);
    QVERIFY(DeleteRows(*session_, u"PREVOD_DATA"_s, u"id_prevoda=2"_s));
    session_->Commit();
    QCOMPARE(committedRows(*database_, u"PREVOD_DATA"_s), 2);
}

void tst_TranslationStore::settingToInt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("defaultValue");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty gives the default") << QString() << 12632256 << 12632256;
    QTest::newRow("colour") << u"255"_s << 12632256 << 255;
    QTest::newRow("zero is not empty") << u"0"_s << 12632256 << 0;
    QTest::newRow("negative") << u"-1"_s << 0 << -1;
    QTest::newRow("blanks around") << u" 42 "_s << 0 << 42;
}

void tst_TranslationStore::settingToInt() {
    QFETCH(QString, text);
    QFETCH(int, defaultValue);
    QFETCH(int, expected);
    QCOMPARE(SettingToInt(text, defaultValue), expected);
}

void tst_TranslationStore::settingToIntRejectsOtherTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("word") << u"silver"_s;
    QTest::newRow("fraction") << u"12.5"_s;
    QTest::newRow("blank") << u"   "_s;
    QTest::newRow("too large") << u"99999999999"_s;
}

void tst_TranslationStore::settingToIntRejectsOtherTexts() {
    QFETCH(QString, text);
    try {
        SettingToInt(text, 7);
        QFAIL("converted");
    } catch (const EConvertError& error) {
        QCOMPARE(error.message(), u"'%1' is not a valid integer value"_s.arg(text));
    }
}

void tst_TranslationStore::appendLineToFile() {
    const QString path = database_->folder() + u"/Translations.sql.log"_s;
    AppendLineToFile(path, u"insert into prevod_org values (1, 'Don''t')"_s);
    AppendLineToFile(path, u"ORA-00942: tabela ali pogled ne obstaja č"_s);
    AppendLineToFile(path, QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), u"insert into prevod_org values (1, 'Don''t')\n"
                                                "ORA-00942: tabela ali pogled ne obstaja č\n\n"_s);
}

void tst_TranslationStore::appendLineToUnopenableFileIsQuiet() {
    const QString missingFolder = database_->folder() + u"/missing/errors.log"_s;
    AppendLineToFile(missingFolder, u"line"_s);
    QVERIFY(!QFile::exists(missingFolder));
    AppendLineToFile(database_->folder(), u"line"_s);
    QVERIFY(QFileInfo(database_->folder()).isDir());
}

QTEST_GUILESS_MAIN(tst_TranslationStore)
#include "tst_translationstore.moc"
