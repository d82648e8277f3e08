/*
 * Checks that FormEntries, which lists a form's texts without walking it, agrees with what
 * TOraclePrevod records for the same form. A test row supplies a factory; the test builds the
 * form, lists its entries as unit|name=text, runs an explicit create-only walk and reads the
 * recorded rows back in the same shape. Both lists must match in content and order. init()
 * prepares the database, session and program folder that the walk depends on, and cleanup()
 * releases them.
 */
#include "FormEntries.h"
#include "OraclePrevod.h"
#include "ProgramFolder.h"
#include "SharedProfiles.h"
#include "TestDatabase.h"
#include "TranslationTables.h"
#include "Unit2.h"
#include "Unit3.h"
#include "UserInteraction.h"
#include "WalkForm.h"

#include <QDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

// The names the walk gives a form's texts, listed without a walk: exactly what an explicit walk
// in write mode records, unit by unit and in its order, with the same source texts.
class tst_FormEntries : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sameAsTheWalkRecords_data();
    void sameAsTheWalkRecords();

private:
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
};

using MakeForm = std::function<std::unique_ptr<QWidget>()>;
Q_DECLARE_METATYPE(MakeForm)

void tst_FormEntries::init() {
    database_ = std::make_unique<TestDatabase>();
    session_ = database_->connect();
    CreateTranslationTables(*session_);
    run(*session_, u"INSERT INTO PREVOD_JEZIKI VALUES ('ENG', 'English')"_s);
    session_->Commit();
    SharedProfiles::Clear();
    SetProgramFolder(database_->folder());
    // The walk saves a local copy under LNG; with the folder present it has somewhere to write.
    QVERIFY(QDir(database_->folder()).mkpath(u"LNG"_s));
    SetUserInteraction([](const UserRequest&) { return UserAnswer{}; });
}

void tst_FormEntries::cleanup() {
    SetUserInteraction({});
    SetProgramFolder({});
    SharedProfiles::Clear();
    session_.reset();
    database_.reset();
}

void tst_FormEntries::sameAsTheWalkRecords_data() {
    QTest::addColumn<MakeForm>("make");
    // Rows carry factories because the data function runs before init(); the form itself is built
    // inside the test.
    QTest::newRow("the fixture form, with a frame")
        << MakeForm([] { return std::make_unique<TWalkForm>(); });
    QTest::newRow("the template window") << MakeForm([] { return std::make_unique<TForm2>(); });
    QTest::newRow("the letters window") << MakeForm([] { return std::make_unique<TForm3>(); });
}

void tst_FormEntries::sameAsTheWalkRecords() {
    QFETCH(MakeForm, make);
    const std::unique_ptr<QWidget> form = make();
    QStringList listed;
    // Listed before the walk, which marks the form through its Tag and could change what is
    // listed.
    for (const FormEntry& entry : FormEntries(form.get()))
        if (!entry.text.isEmpty()) // the walk records no empty text
            listed << entry.unit + u'|' + entry.name + u'=' + entry.text;

    TOraclePrevod prevod;
    prevod.SetProgramName(u"SORVI"_s);
    prevod.SetSession(session_.get());
    prevod.SetLanguage(u"ENG"_s);
    prevod.SetTranslation(true);
    prevod.SetWriteMode(true);
    prevod.SetOnlyCreateTranslations(true);
    prevod.TranslateActiveFormExecute(form.get());
    QStringList recorded;
    for (auto rows = run(*session_, u"SELECT F.FORMNAME, O.NAME, O.ORGTEXT FROM PREVOD_ORG O, "
                                    "PREVOD_FORME F WHERE O.ID_PREVODA = F.ID_PREVODA ORDER BY "
                                    "O.ID_PREVOD_ORG"_s);
         !rows->Eof(); rows->Next())
        recorded << rows->FieldAsString(0) + u'|' + rows->FieldAsString(1) + u'=' +
                        rows->FieldAsString(2);
    // Two empty lists would compare equal, so a walk that recorded nothing has to fail here.
    QVERIFY(!recorded.isEmpty());
    QCOMPARE(listed, recorded);
}

QTEST_MAIN(tst_FormEntries)
#include "tst_formentries.moc"
