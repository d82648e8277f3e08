/*
 * Runs the translation engine's file functions against real files in a temporary directory. Before
 * each test row init() makes a new directory and sets it as the program folder, which is how
 * functions called without a path find their files; cleanup() undoes both. Tests put files in
 * place with copyFixture() or let the engine create them, then compare the exact text on disk
 * through contents(). Shared profiles outlive a single call, so they are cleared between rows as
 * well.
 */
#include "ProfileFile.h"
#include "ProgramFolder.h"
#include "ReadOnlyFolder.h"
#include "SharedProfiles.h"
#include "TranslationFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The settings, transfer, copy and log files of the translation engine in the program folder.
class tst_TranslationFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void localCopyPath_data();
    void localCopyPath();
    void damagedCopyIsRewrittenWhole();
    void unsavedCopyIsLoggedOnceAndKept();
    void velmorSettingsDefaults();
    void velmorSettingsRead();
    void velmorSettingsWriteKeepsTheRest();
    void transferSettings();
    void formTimeReplacesItsLine_data();
    void formTimeReplacesItsLine();
    void importLogPath();

private:
    void copyFixture(const QString& name);
    QString contents(const QString& name);

    std::unique_ptr<QTemporaryDir> dir_;
};

void tst_TranslationFiles::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    // A failed check here makes Qt Test skip the test function, so no test runs without its
    // directory.
    QVERIFY(dir_->isValid());
    SetProgramFolder(dir_->path());
}

// Runs after every row, also after a failed one. The shared profiles go first, while the folder
// they belong to is still set and still on disk; resetting dir_ comes last because it deletes the
// directory with all its files.
void tst_TranslationFiles::cleanup() {
    SharedProfiles::Clear();
    SetProgramFolder(QString());
    dir_.reset();
}

// QFile::copy() does not overwrite, so the name must not exist in the directory yet. A failed
// check returns only from this helper and the calling test goes on, though it is already marked as
// failed.
void tst_TranslationFiles::copyFixture(const QString& name) {
    const QString source = QFINDTESTDATA(u"../data/profile/"_s + name);
    QVERIFY2(QFile::copy(source, dir_->filePath(name)), qPrintable(name));
    // The copy takes over the source file's permissions; without this a read-only source tree
    // would give a file that the write tests cannot change.
    QFile::setPermissions(dir_->filePath(name), QFile::ReadOwner | QFile::WriteOwner);
}

// The "<missing>" text tells a file that cannot be opened from an empty one, which compares equal
// to QString(). The file is not opened in text mode, so CR LF and LF stay distinct.
QString tst_TranslationFiles::contents(const QString& name) {
    QFile file(dir_->filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : u"<missing>"_s;
}

// An empty error column marks an accepted code; the refused rows expect an empty path together
// with the message.
void tst_TranslationFiles::localCopyPath_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");
    QTest::newRow("three letters") << u"SLO"_s << u"LNG/SORVI_SLO.lng"_s << QString();
    QTest::newRow("letters, digits and _") << u"SL_2a"_s << u"LNG/SORVI_SL_2a.lng"_s << QString();
    QTest::newRow("one letter") << u"E"_s << u"LNG/SORVI_E.lng"_s << QString();
    const QString refused = u"'%1' is not a language code (1 to 5 letters, digits or _)"_s;
    QTest::newRow("empty") << QString() << QString() << refused.arg(QString());
    QTest::newRow("six letters") << u"SLOVEN"_s << QString() << refused.arg(u"SLOVEN"_s);
    QTest::newRow("a path") << u"../x"_s << QString() << refused.arg(u"../x"_s);
    QTest::newRow("a blank") << u"SL O"_s << QString() << refused.arg(u"SL O"_s);
    QTest::newRow("a letter beyond ASCII") << u"ŠLO"_s << QString() << refused.arg(u"ŠLO"_s);
}

void tst_TranslationFiles::localCopyPath() {
    QFETCH(QString, language);
    QFETCH(QString, file);
    QFETCH(QString, error);
    QString path, reason;
    QCOMPARE(LocalCopyPath(u"SORVI"_s, language, path, reason), error.isEmpty());
    QCOMPARE(reason, error);
    QCOMPARE(path, file.isEmpty() ? QString() : dir_->filePath(file));
}

// A file that is not a readable profile still opens, but without sections. Releasing it then
// writes that empty state over the damaged bytes, so the file must exist and have no content.
void tst_TranslationFiles::damagedCopyIsRewrittenWhole() {
    QVERIFY(QDir(dir_->path()).mkpath(u"LNG"_s));
    QVERIFY(QFile::copy(QFINDTESTDATA(u"../data/profile/binary.lng"_s),
                        dir_->filePath(u"LNG/SORVI_SLO.lng"_s)));
    QString error;
    const auto copy = OpenLocalCopy(u"SORVI"_s, u"SLO"_s, error);
    QVERIFY(copy);
    QVERIFY(!copy->SectionExists(u"Form3"));
    ReleaseLocalCopy(*copy);
    QCOMPARE(contents(u"LNG/SORVI_SLO.lng"_s), QString());
    // A refused language gives a null pointer and the same message as LocalCopyPath().
    QVERIFY(!OpenLocalCopy(u"SORVI"_s, u"../SLO"_s, error));
    QCOMPARE(error, u"'../SLO' is not a language code (1 to 5 letters, digits or _)"_s);
}

// A failed save must neither lose the written text nor repeat its warning. The unsaved copy stays
// in memory, the next opening returns the same object, and a release after the folder is writable
// again saves it.
void tst_TranslationFiles::unsavedCopyIsLoggedOnceAndKept() {
    const QString folder = dir_->filePath(u"LNG"_s);
    QVERIFY(QDir().mkpath(folder));
    QString error;
    const auto copy = OpenLocalCopy(u"SORVI"_s, u"CRO"_s, error);
    QVERIFY(copy->WriteString(u"Form3"_s, u"lblIme"_s, u"Ime i prezime"_s));
    {
        ReadOnlyFolder readOnly(folder);
        // Has to be set before the release that causes the warning; the test also fails if this
        // message never comes.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^Cannot write "_s +
                                                QRegularExpression::escape(copy->Path()) +
                                                u".* \\(the local copy is not saved\\)$"_s));
        ReleaseLocalCopy(*copy);
        // From here to the end of the test every warning is a failure, which proves that the
        // second and third releases log nothing.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        const auto again = OpenLocalCopy(u"SORVI"_s, u"CRO"_s, error);
        QCOMPARE(again.get(), copy.get());
        QCOMPARE(again->ReadString(u"Form3", u"lblIme", {}), u"Ime i prezime"_s);
        ReleaseLocalCopy(*again);
    }
    QVERIFY(!QFile::exists(copy->Path()));
    ReleaseLocalCopy(*copy);
    QCOMPARE(contents(u"LNG/SORVI_CRO.lng"_s), u"[Form3]\nlblIme=Ime i prezime\n"_s);
}

// Without Velmor.ini the defaults apply, and reading them must not create the file.
void tst_TranslationFiles::velmorSettingsDefaults() {
    const VelmorSettings settings = ReadVelmorSettings();
    QCOMPARE(settings.Language, u"SLO"_s);
    QVERIFY(!settings.WriteMode);
    QVERIFY(!settings.Translation);
    QVERIFY(!settings.WindowSize);
    QVERIFY(settings.FullWindow);
    QVERIFY(!QFile::exists(dir_->filePath(u"Velmor.ini"_s)));
}

void tst_TranslationFiles::velmorSettingsRead() {
    copyFixture(u"Velmor.ini"_s);
    const VelmorSettings settings = ReadVelmorSettings();
    QCOMPARE(settings.Language, u"CRO"_s);
    QVERIFY(settings.WriteMode);
    QVERIFY(!settings.Translation);
    QVERIFY(settings.FullWindow);
}

// Both flags are the reverse of what the fixture holds, so both lines have to change. The POT
// value, which ends in a backslash, the comment line and the [BAZA] section must come through
// unchanged.
void tst_TranslationFiles::velmorSettingsWriteKeepsTheRest() {
    copyFixture(u"Velmor.ini"_s);
    QString error;
    QVERIFY2(WriteVelmorSettings(u"ENG"_s, false, true, error), qPrintable(error));
    QCOMPARE(contents(u"Velmor.ini"_s), u"[VELMOR]\nlanguage=ENG\nWrite.Trans=0\nTRANSLATE=1\n"
                                        "POT=C:\\Velmor\\\n; kept\n[BAZA]\nUSER=pisarna\n"_s);
    QCOMPARE(ReadVelmorSettings().Language, u"ENG"_s);
}

// Lines come back as "name=value" text in file order; a line set to 0, such as ALL=0, is returned
// like the others.
void tst_TranslationFiles::transferSettings() {
    copyFixture(u"VelmorTranslation.ini"_s);
    QCOMPARE(TransferSettings::Lines(TransferSettings::Delete),
             (QStringList{u"ALL=0"_s, u"FORM3=1"_s}));
    QCOMPARE(TransferSettings::Lines(TransferSettings::Import), QStringList{u"FORM2=1"_s});
}

// Times are written as hours:minutes:seconds:milliseconds, so 3723004 ms = 3600000 + 120000 + 3000
// + 4 gives 01:02:03:004. The fixture spells its line "form3", so the first row also shows that
// case is ignored in the search and that the new line takes the caller's spelling. An existing log
// keeps its CR LF line ends; a new one gets LF.
void tst_TranslationFiles::formTimeReplacesItsLine_data() {
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("form");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<QString>("written");
    QTest::newRow("Form3's line replaced in place")
        << true << u"Form3"_s << qint64(1234)
        << u"Form2=00:00:00:120\r\nForm3=00:00:01:234\r\nForm1=00:00:00:045\r\n"_s;
    QTest::newRow("a new form appended")
        << true << u"TForm9"_s << qint64(3723004)
        << u"Form2=00:00:00:120\r\nform3=00:00:01:000\r\nForm1=00:00:00:045\r\n"
           "TForm9=01:02:03:004\r\n"_s;
    QTest::newRow("a missing log created")
        << false << u"Form3"_s << qint64(7) << u"Form3=00:00:00:007\n"_s;
}

void tst_TranslationFiles::formTimeReplacesItsLine() {
    QFETCH(bool, existing);
    QFETCH(QString, form);
    QFETCH(qint64, elapsed);
    QFETCH(QString, written);
    if (existing)
        copyFixture(u"PrevodForme.Log"_s);
    QString error;
    QVERIFY2(RecordFormTime(form, elapsed, error), qPrintable(error));
    QCOMPARE(contents(u"PrevodForme.Log"_s), written);
}

void tst_TranslationFiles::importLogPath() {
    QCOMPARE(ImportLogPath(u"Translations.sql"_s), dir_->filePath(u"Translations.sql.log"_s));
}

QTEST_GUILESS_MAIN(tst_TranslationFiles)
#include "tst_translationfiles.moc"
