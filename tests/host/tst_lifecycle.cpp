/*
 * Checks how a call into the library borrows the caller's database session, and what it does to
 * the schema on the way. CallScope creates the global data module DM on that session and frees it
 * at the end, while the session and its transaction stay with the caller. The schema tests run the
 * OPOMINI and SORVI statements on tables in various states and look at the columns, at committed
 * rows or at the statements logged as sent. Every test function gets a new database and a
 * connected session from init().
 */
#include "CallLifecycle.h"
#include "DataSource.h"
#include "LettersWindow.h"
#include "ModuleTables.h"
#include "OracleDataSet.h"
#include "OracleError.h"
#include "OraclePrevod.h"
#include "Schema.h"
#include "TestDatabase.h"
#include "Unit3.h"
#include "sorvi/sorvi.h"
#include "uDM.h"

#include <QLoggingCategory>
#include <QTest>

#include <functional>

class tst_Lifecycle : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void messageTextsAtLoad();
    void dataModuleInDesignedOrder();
    void callScopeSharesAndFrees();
    void callsDoNotNest();
    void sorviCreatedOnceAndIgnoredLater();
    void opominiAlterations();
    void opominiWithImeButNoIdVzorca();
    void alterationsThatChangeNothingAreNotSent_data();
    void alterationsThatChangeNothingAreNotSent();
    void creationOfAnExistingTableIsNotSent_data();
    void creationOfAnExistingTableIsNotSent();
    void sessionInterface();

private:
    bool hasColumn(const QString& table, const QString& column);

    // Declared before the session, so it is destroyed after it, the same order cleanup() keeps.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> caller_;
};

void tst_Lifecycle::init() {
    database_ = std::make_unique<TestDatabase>();
    caller_ = database_->connect();
}

// The order matters: the module's data sets work on the caller's session, and the session on the
// database, so each goes before what it uses. FreeDataModule also covers a test that left early
// with a module in place.
void tst_Lifecycle::cleanup() {
    FreeDataModule();
    caller_.reset();
    database_.reset();
}

// Asks the database itself: the condition 1=0 returns no rows, but an unknown column still makes
// the statement fail. A missing table gives false as well.
bool tst_Lifecycle::hasColumn(const QString& table, const QString& column) {
    try {
        run(*caller_, QStringLiteral("SELECT %1 FROM %2 WHERE 1=0").arg(column, table));
        return true;
    } catch (const EOracleError&) {
        return false;
    }
}

// The first checks read the globals as they stand at the start; the last ones change a message and
// see that ResetMessageTexts brings the default back.
void tst_Lifecycle::messageTextsAtLoad() {
    QCOMPARE(MessageTexts[15], QStringLiteral("Napaka v SQL queriju"));
    QCOMPARE(MessageTexts[16], QStringLiteral("Vzorca ne morem odpreti!"));
    QCOMPARE(MessageTexts[17], QStringLiteral("Ni datoteke vzorca!"));
    QCOMPARE(BookmarkCount, 0);
    QVERIFY(!SortAscending && !NewLetter);
    MessageTexts[16] = QStringLiteral("plugin text");
    ResetMessageTexts();
    QCOMPARE(MessageTexts[16], QStringLiteral("Vzorca ne morem odpreti!"));
}

void tst_Lifecycle::dataModuleInDesignedOrder() {
    TDM module;
    QStringList names;
    // QObject keeps its children in the order they were created, so the list of names also fixes
    // the order of creation.
    for (QObject* child : module.children())
        names << child->objectName();
    QCOMPARE(names, (QStringList{"OracleSession1", "Q1", "DataSource1", "Qseznam", "Q0", "Qopomini",
                                 "DSopomini", "Qnpismo", "DSnpismo", "Qid", "Qsorvi", "DSsorvi",
                                 "Q2", "QspremembaOpomini", "Qw", "OraclePrevod1"}));
    QCOMPARE(module.DataSource1->DataSet(), module.Qseznam);
    // The translation component as designed: active, SORVI, on the module's session, all off.
    const TOraclePrevod& prevod = *module.OraclePrevod1;
    QVERIFY(prevod.Active());
    QCOMPARE(prevod.ProgramName(), QStringLiteral("SORVI"));
    QCOMPARE(prevod.Session(), module.OracleSession1);
    QVERIFY(!prevod.Translation() && !prevod.WriteMode() && !prevod.UseColors());
    QVERIFY(!prevod.WindowSize() && !prevod.OnlyCreateTranslations());
    QVERIFY(!prevod.onFormPrevod && !prevod.onPrevod && !prevod.onConsTranslation);
    QVERIFY(!prevod.onWriteConsTranslation && !prevod.onInitTranslation);
    QCOMPARE(module.DSopomini->DataSet(), module.Qopomini);
    QCOMPARE(module.DSnpismo->DataSet(), module.Qnpismo);
    QCOMPARE(module.DSsorvi->DataSet(), module.Qsorvi);
    QCOMPARE(module.Qnpismo->SQL(), QStringList{"SELECT * FROM NPISMO"});
    // The statement is kept as separate lines and compared exactly, so the space after SORVI
    // counts.
    const QStringList lookup{"SELECT ID, OPIS FROM SORVI ", "ORDER BY OPIS"};
    QCOMPARE(module.Qsorvi->SQL(), lookup);
    QCOMPARE(module.QspremembaOpomini->SQL(), lookup);
    for (auto* dataSet : module.findChildren<TOracleDataSet*>()) {
        QCOMPARE(dataSet->Session(), module.OracleSession1);
        QVERIFY(dataSet->CommitOnPost());
    }
}

void tst_Lifecycle::callScopeSharesAndFrees() {
    run(*caller_, QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    run(*caller_, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    // A QPointer turns null when its object is deleted, which lets the test see when the window
    // goes.
    QPointer<QWidget> window;
    {
        CallScope call(caller_.get());
        QVERIFY(DM);
        // The module's statements run in the caller's transaction: its pending row is visible.
        OpenStatement(*DM->Q1, QStringLiteral("SELECT COUNT(*) N FROM T"));
        QCOMPARE(DM->Q1->FieldByName(u"N").AsInteger(), 1);
        window = new QWidget;
        call.SetWindow(window);
    }
    QVERIFY(!DM);
    // Ending the scope neither commits, rolls back nor disconnects: the caller's row is still
    // pending.
    QVERIFY(caller_->Connected() && caller_->InTransaction());
    QVERIFY(window); // released later, by the event loop
    // No event loop runs here, so the deferred deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);

    // An error leaving the call still frees the module.
    try {
        // The failing statement throws while the scope is alive; unwinding destroys the scope
        // before the handler is entered, and the module goes with it.
        CallScope call(caller_.get());
        OpenStatement(*DM->Q1, QStringLiteral("SELECT * FROM NO_SUCH_TABLE"));
    } catch (const EOracleError&) {
    }
    QVERIFY(!DM);
}

void tst_Lifecycle::callsDoNotNest() {
    CallScope outer(caller_.get());
    // Wraps the construction in a call, so the exception macro can take it as one expression and a
    // scope that did succeed would end at once.
    auto call = [](TOracleSession* session) { CallScope scope(session); };
    // Refused because the outer scope is still alive, although the session itself is good.
    QVERIFY_THROWS_EXCEPTION(EOracleError, call(caller_.get()));
    TOracleSession notConnected;
    // Takes the outer call's module away, so the next two refusals are due to the session,
    // unconnected or null, and not to nesting.
    FreeDataModule();
    QVERIFY_THROWS_EXCEPTION(EOracleError, call(&notConnected));
    QVERIFY_THROWS_EXCEPTION(EOracleError, call(nullptr));
}

void tst_Lifecycle::sorviCreatedOnceAndIgnoredLater() {
    {
        CallScope call(caller_.get());
        RunSchemaStatement(*DM->Q0, CreateSorviStatement());
    }
    QVERIFY(caller_->TableNames().contains(QStringLiteral("SORVI")));
    // The caller has work pending; the next call's CREATE fails and must leave it pending.
    run(*caller_, QStringLiteral("INSERT INTO SORVI (ID, OPIS) VALUES (1, 'Opomin')"));
    {
        CallScope call(caller_.get());
        RunSchemaStatement(*DM->Q0, CreateSorviStatement());
        // The failed CREATE raises no error here and leaves the data set closed.
        QVERIFY(!DM->Q0->Active());
    }
    QVERIFY(caller_->InTransaction());
    // Counts committed rows, so the caller's pending one must not show. Had the failed CREATE
    // committed the transaction, the count would be 1.
    QCOMPARE(committedRows(*database_, QStringLiteral("SORVI")), 0);
    caller_->Rollback();
    QCOMPARE(committedRows(*database_, QStringLiteral("SORVI")), 0);
    // The table as created refuses a row without its key.
    QVERIFY_THROWS_EXCEPTION(
        EOracleError, run(*caller_, QStringLiteral("INSERT INTO SORVI (OPIS) VALUES ('x')")));
}

// Runs the three alterations on the original table, the third through another data set. The column
// lengths are then tested at their limits.
void tst_Lifecycle::opominiAlterations() {
    run(*caller_, QStringLiteral("CREATE TABLE OPOMINI (ID INTEGER, ID_KUPCA INTEGER, TEKST "
                                 "VARCHAR2(255), DATUM_KREIRANJA DATE, DATUM_SPREMEMBE DATE, "
                                 "USER_KREIRANJA VARCHAR2(20), USER_SPREMEMBE VARCHAR2(20))"));
    for (int call = 0; call < 2; ++call) { // the second call's alterations all fail silently
        CallScope scope(caller_.get());
        const QStringList alterations = OpominiAlterations();
        RunSchemaStatement(*DM->Qopomini, alterations[0]);
        RunSchemaStatement(*DM->Qopomini, alterations[1]);
        RunSchemaStatement(*DM->QspremembaOpomini, alterations[2]);
    }
    for (const char* column :
         {"ID_PLOVILA", "IME", "PRIIMEK", "NASLOV", "MESTO", "POSTA", "NDRZAVA", "ID_VZORCA"})
        QVERIFY2(hasColumn(QStringLiteral("OPOMINI"), QLatin1String(column)), column);
    // TEKST started at 255 characters. Now 2000 fit and 2001 are refused, so the widening took
    // effect at exactly that length.
    run(*caller_, QStringLiteral("INSERT INTO OPOMINI (ID, TEKST) VALUES (1, :T)"),
        {{QStringLiteral("T"), QString(2000, QLatin1Char('a'))}});
    QVERIFY_THROWS_EXCEPTION(EOracleError,
                             run(*caller_,
                                 QStringLiteral("INSERT INTO OPOMINI (ID, TEKST) VALUES (2, :T)"),
                                 {{QStringLiteral("T"), QString(2001, QLatin1Char('a'))}}));
    // NDRZAVA refuses the four characters of "SLOV".
    QVERIFY_THROWS_EXCEPTION(
        EOracleError,
        run(*caller_, QStringLiteral("INSERT INTO OPOMINI (ID, NDRZAVA) VALUES (3, 'SLOV')")));
}

// The columns from IME to ID_VZORCA come in one statement, which fails as a whole because IME
// exists. So PRIIMEK is not added either, while ID_PLOVILA, added by a separate statement, is.
void tst_Lifecycle::opominiWithImeButNoIdVzorca() {
    run(*caller_, QStringLiteral("CREATE TABLE OPOMINI (ID INTEGER, ID_KUPCA INTEGER, TEKST "
                                 "VARCHAR2(255), IME VARCHAR2(20))"));
    {
        CallScope scope(caller_.get());
        for (const QString& alteration : OpominiAlterations())
            RunSchemaStatement(*DM->Qopomini, alteration);
    }
    QVERIFY(hasColumn(QStringLiteral("OPOMINI"), QStringLiteral("ID_PLOVILA")));
    QVERIFY(!hasColumn(QStringLiteral("OPOMINI"), QStringLiteral("ID_VZORCA")));
    QVERIFY(!hasColumn(QStringLiteral("OPOMINI"), QStringLiteral("PRIIMEK")));
}

namespace {

// The statements the session sends to the database while the action runs.
QStringList sentStatements(const std::function<void()>& action) {
    // Static because a Qt message handler is a plain function pointer: the lambda cannot capture,
    // but it can reach a static variable.
    static QStringList* sink = nullptr;
    QStringList sent;
    sink = &sent;
    // Turns on the debug output of the session's logging category, through which the statements
    // are seen.
    QLoggingCategory::setFilterRules(QStringLiteral("sorvi.dataaccess.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext& context, const QString& message) {
            // Messages of other categories are dropped while the action runs, as the handler does
            // not pass them on.
            if (sink && qstrcmp(context.category, "sorvi.dataaccess") == 0)
                *sink << message;
        });
    action();
    // The earlier handler returns first, then the filter rules are cleared, and the pointer to the
    // local list is dropped before the list is handed back.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    sink = nullptr;
    return sent;
}

} // namespace

void tst_Lifecycle::alterationsThatChangeNothingAreNotSent_data() {
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<bool>("sent");
    // Ends with the closing bracket, so it completes a CREATE TABLE that was left open after
    // TEKST.
    const QString added = ", ID_PLOVILA INTEGER, IME VARCHAR2(20), PRIIMEK VARCHAR2(40), NASLOV "
                          "VARCHAR2(60), MESTO VARCHAR2(20), POSTA VARCHAR2(10), NDRZAVA "
                          "VARCHAR2(3), ID_VZORCA INTEGER)";
    QTest::newRow("every column there, TEKST 2000")
        << QStringList{"CREATE TABLE OPOMINI (ID INTEGER, TEKST VARCHAR2(2000)" + added} << false;
    // Here the table gets its width from the third alteration itself, so a widening done by an
    // earlier call must be recognised too.
    QTest::newRow("TEKST widened earlier")
        << QStringList{"CREATE TABLE OPOMINI (ID INTEGER, TEKST VARCHAR2(255)" + added,
                       OpominiAlterations()[2]}
        << false;
    // Adding the missing columns would fail as a whole because IME is there, so the statement is
    // not sent at all.
    QTest::newRow("IME there, ID_VZORCA missing")
        << QStringList{"CREATE TABLE OPOMINI (ID INTEGER, TEKST VARCHAR2(2000), ID_PLOVILA "
                       "INTEGER, IME VARCHAR2(20))"}
        << false;
    QTest::newRow("no OPOMINI") << QStringList{} << false;
    // All columns are there, but TEKST is too short, so the widening alone must be sent.
    QTest::newRow("TEKST 255")
        << QStringList{"CREATE TABLE OPOMINI (ID INTEGER, TEKST VARCHAR2(255)" + added} << true;
    QTest::newRow("ID_PLOVILA missing")
        << QStringList{"CREATE TABLE OPOMINI (ID INTEGER, TEKST VARCHAR2(2000))"} << true;
}

void tst_Lifecycle::alterationsThatChangeNothingAreNotSent() {
    QFETCH(QStringList, table);
    QFETCH(bool, sent);
    for (const QString& statement : table)
        run(*caller_, statement);
    // The scope is opened before the recording starts, so statements sent while opening the call
    // are not counted.
    CallScope call(caller_.get());
    const QStringList statements = sentStatements(AlterOpomini);
    // The two flags must differ: with sent false the list has to be empty, with sent true it needs
    // at least one statement. The statements themselves are the failure message.
    QVERIFY2(statements.isEmpty() != sent, qPrintable(statements.join('\n')));
    // The row without a table has nothing to look up.
    if (!table.isEmpty())
        QVERIFY(hasColumn(QStringLiteral("OPOMINI"), QStringLiteral("ID_PLOVILA")));
}

void tst_Lifecycle::creationOfAnExistingTableIsNotSent_data() {
    QTest::addColumn<bool>("exists");
    QTest::newRow("SORVI there") << true;
    QTest::newRow("SORVI missing") << false;
}

void tst_Lifecycle::creationOfAnExistingTableIsNotSent() {
    QFETCH(bool, exists);
    if (exists)
        run(*caller_, CreateSorviStatement());
    CallScope call(caller_.get());
    bool created = false;
    const QStringList statements = sentStatements([&] {
        created =
            CreateTableUnlessPresent(*DM->Q0, QStringLiteral("SORVI"), CreateSorviStatement());
    });
    // An existing table means no statement at all, not a CREATE that fails, and the function
    // reports that it created nothing. Either way SORVI is there at the end.
    QCOMPARE(statements.isEmpty(), exists);
    QCOMPARE(created, !exists);
    QVERIFY(caller_->TableNames().contains(QStringLiteral("SORVI")));
}

// Covers the C functions: a refused URL gives a null session and an error text, and a commit
// without a session returns -1.
void tst_Lifecycle::sessionInterface() {
    QVERIFY(!sorvi_session_open("ftp://nowhere/x"));
    QVERIFY(QByteArray(sorvi_last_error()).contains("Unknown database URL scheme"));
    QCOMPARE(sorvi_session_commit(nullptr), -1);
    // Keeps the bytes alive in a variable while the pointer from constData() is in use.
    const QByteArray url = database_->url().toUtf8();
    TOracleSession* session = sorvi_session_open(url.constData());
    QVERIFY(session);
    // The successful open must also have cleared the error text of the refused one.
    QCOMPARE(QByteArray(sorvi_last_error()), QByteArray());
    run(*session, QStringLiteral("CREATE TABLE C (ID INTEGER)"));
    run(*session, QStringLiteral("INSERT INTO C (ID) VALUES (1)"));
    QCOMPARE(sorvi_session_rollback(session), 0);
    run(*session, QStringLiteral("INSERT INTO C (ID) VALUES (2)"));
    QCOMPARE(sorvi_session_commit(session), 0);
    sorvi_session_close(session);
    // Row 1 was rolled back and row 2 committed, so one row remains. The count would be 2 if the
    // rollback had kept the first, and 0 if the commit had done nothing.
    QCOMPARE(committedRows(*database_, QStringLiteral("C")), 1);
}

// One test creates a QWidget, so a full QApplication is needed here.
QTEST_MAIN(tst_Lifecycle)
#include "tst_lifecycle.moc"
