/*
 * Checks ProfileFile by loading small files, reading or changing entries, saving, and comparing
 * the file's full text with the expected one. QtTest calls init and cleanup around each data row,
 * so a row works in its own temporary folder on copies made by fixture, and contents reads the
 * result back independently of ProfileFile. A change lives in memory until Save, so the tests
 * check both the instance and the file. The last two tests go through SharedProfiles, where
 * openers of one path work on a common instance, and cleanup clears that state between rows.
 */
#include "ProfileFile.h"
#include "ReadOnlyFolder.h"
#include "SharedProfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Profile files as the family's programs read and write them.
class tst_ProfileFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readValues_data();
    void readValues();
    void readSectionValues_data();
    void readSectionValues();
    void readBool_data();
    void readBool();
    void dateTimeReadsBack();
    void rewrite_data();
    void rewrite();
    void eraseAndDelete_data();
    void eraseAndDelete();
    void refusedWrites_data();
    void refusedWrites();
    void manyKeysReadBackInAnyCase();
    void missingFileIsNotCreatedByARead();
    void writeCreatesTheFileButNotItsFolder();
    void failedReplaceLeavesTheOldFileWhole_data();
    void failedReplaceLeavesTheOldFileWhole();
    void sharedInstanceIsReusedWhileTheFileIsUnchanged();
    void sharedInstanceSeesOtherOpenersChanges();

private:
    // A copy of a fixture in the test's folder, to be changed freely.
    QString fixture(const QString& name);
    // The file's text, or "<missing>" when it cannot be opened, which no expected text equals.
    QString contents(const QString& path);

    std::unique_ptr<QTemporaryDir> dir_;
};

void tst_ProfileFile::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// The shared instances outlive a test function, so they are dropped here, while the folder with
// their files still exists; otherwise the next test would start with them.
void tst_ProfileFile::cleanup() {
    SharedProfiles::Clear();
    dir_.reset();
}

QString tst_ProfileFile::fixture(const QString& name) {
    const QString source = QFINDTESTDATA(u"../data/profile/"_s + name);
    const QString copy = dir_->filePath(name);
    // QFINDTESTDATA gives an empty string when it finds nothing. The run stops here because rows
    // that expect "<missing>" would otherwise pass without their fixture.
    if (source.isEmpty() || !QFile::copy(source, copy))
        qFatal("missing fixture %s", qPrintable(name));
    // QFile::copy carries the source's permissions over, so a copy from a read-only source tree
    // could not be written by the tests.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

QString tst_ProfileFile::contents(const QString& path) {
    QFile file(path);
    // Opened without QIODevice::Text, so CR LF stays visible to the comparison. Bytes that are not
    // UTF-8 decode to replacement characters, so a line left in Windows-1250 would not match the
    // expected text.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : u"<missing>"_s;
}

void tst_ProfileFile::readValues_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("section and key in other letter case")
        << u"letter_case.ini"_s << u"VELMOR"_s << u"LANGUAGE"_s << u"cro"_s;
    QTest::newRow("mixed letter case")
        << u"letter_case.ini"_s << u"lng"_s << u"BTNzapri"_s << u"Zatvori"_s;
    QTest::newRow("blanks around key and value trimmed")
        << u"comments_and_unknown_lines.ini"_s << u"VELMOR"_s << u"language"_s << u"SLO"_s;
    // The line is "key=value with = inside": what follows the first = belongs to the value,
    // further = signs included.
    QTest::newRow("the first = splits") << u"comments_and_unknown_lines.ini"_s << u"OTHER"_s
                                        << u"key"_s << u"value with = inside"_s;
    QTest::newRow("a comment is no key")
        << u"comments_and_unknown_lines.ini"_s << u"OTHER"_s << u";KEY"_s << u"<missing>"_s;
    // This row and the next two read one file: the encoding is settled line by line, so a single
    // Windows-1250 line does not spoil the UTF-8 lines around it.
    QTest::newRow("Windows-1250 line")
        << u"windows1250_line.ini"_s << u"Form3"_s << u"lblNaslov"_s << u"Naslov čšž ČŠŽ"_s;
    QTest::newRow("UTF-8 line before it")
        << u"windows1250_line.ini"_s << u"Form3"_s << u"lblIme"_s << u"Ime in priimek č"_s;
    QTest::newRow("UTF-8 line after it")
        << u"windows1250_line.ini"_s << u"Form3"_s << u"lblMesto"_s << u"Mesto ž"_s;
    QTest::newRow("a line without = is no key")
        << u"no_equals_and_duplicate_key.ini"_s << u"DELETE"_s << u"no equals sign here"_s
        << u"<missing>"_s;
    QTest::newRow("duplicate key: the first counts")
        << u"no_equals_and_duplicate_key.ini"_s << u"DELETE"_s << u"FORM3"_s << u"1"_s;
    // FORM9 stands only under the second [DELETE]. Sections of the same name are not merged, so a
    // lookup ends with the first one.
    QTest::newRow("duplicate section: the first counts")
        << u"no_equals_and_duplicate_key.ini"_s << u"DELETE"_s << u"FORM9"_s << u"<missing>"_s;
    QTest::newRow("CR LF") << u"crlf.ini"_s << u"VELMOR"_s << u"TRANSLATE"_s << u"0"_s;
    QTest::newRow("truncated file, whole line")
        << u"truncated.lng"_s << u"Form3"_s << u"lblIme"_s << u"Ime"_s;
    // The file breaks off inside this key, before any =, so the rest is an unknown line and not a
    // key with an empty value.
    QTest::newRow("truncated file, cut line")
        << u"truncated.lng"_s << u"Form3"_s << u"lblNasl"_s << u"<missing>"_s;
    QTest::newRow("binary file is empty")
        << u"binary.lng"_s << u"Form3"_s << u"DT_CHANGE"_s << u"<missing>"_s;
    QTest::newRow("missing section") << u"crlf.ini"_s << u"NONE"_s << u"X"_s << u"<missing>"_s;
}

void tst_ProfileFile::readValues() {
    QFETCH(QString, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    // The result of Load is left unchecked because damaged fixtures pass through here too; what
    // counts is what can be read afterwards.
    ProfileFile profile(fixture(file));
    (void)profile.Load();
    // The default "<missing>" tells an absent key from one with an empty value.
    QCOMPARE(profile.ReadString(section, key, u"<missing>"_s), value);
}

void tst_ProfileFile::readSectionValues_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("lines");
    // The section holds FORM3=1, a line without =, FORM3=0 and FORM2=1. The second FORM3 is hidden
    // by the first, and the keys come back in the file's spelling although the section is asked
    // for in lower case.
    QTest::newRow("in file order, each key once, no unknown lines")
        << u"no_equals_and_duplicate_key.ini"_s << u"delete"_s
        << QStringList{u"FORM3=1"_s, u"FORM2=1"_s};
    // The line in the file is "LANGUAGE = SLO " with blanks; the list rebuilds it as key=value
    // without them.
    QTest::newRow("trimmed, comments left out")
        << u"comments_and_unknown_lines.ini"_s << u"VELMOR"_s << QStringList{u"LANGUAGE=SLO"_s};
    QTest::newRow("missing section") << u"crlf.ini"_s << u"IMPORT"_s << QStringList{};
}

void tst_ProfileFile::readSectionValues() {
    QFETCH(QString, file);
    QFETCH(QString, section);
    QFETCH(QStringList, lines);
    ProfileFile profile(fixture(file));
    QVERIFY(profile.Load());
    QCOMPARE(profile.ReadSectionValues(section), lines);
}

void tst_ProfileFile::readBool_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("value");
    QTest::newRow("1") << u"X=1"_s << false << true;
    QTest::newRow("0") << u"X=0"_s << true << false;
    // Any number other than 0 is true, negative ones included.
    QTest::newRow("another number") << u"X=-2"_s << false << true;
    QTest::newRow("blanks around 0") << u"X = 0 "_s << true << false;
    // Text that is not a number gives the default, whatever the word says: "yes" reads as false
    // here, and "no" as true in the next row. An empty value is treated the same way.
    QTest::newRow("not a number") << u"X=yes"_s << false << false;
    QTest::newRow("not a number, default true") << u"X=no"_s << true << true;
    QTest::newRow("empty") << u"X="_s << true << true;
    // The line sets Y while the test reads X, so the default comes back.
    QTest::newRow("missing") << u"Y=1"_s << true << true;
}

void tst_ProfileFile::readBool() {
    QFETCH(QString, line);
    QFETCH(bool, defaultValue);
    QFETCH(bool, value);
    const QString path = dir_->filePath(u"bool.ini"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(("[VELMOR]\n" + line + "\n").toUtf8());
    // Closing flushes QFile's buffer; ProfileFile opens the file on its own and would not see text
    // still held there.
    file.close();
    ProfileFile profile(path);
    QVERIFY(profile.Load());
    QCOMPARE(profile.ReadBool(u"VELMOR", u"X", defaultValue), value);
}

void tst_ProfileFile::dateTimeReadsBack() {
    const QString path = dir_->filePath(u"SORVI_SLO.lng"_s);
    const QDateTime stamp(QDate(2024, 3, 5), QTime(14, 7, 9));
    {
        ProfileFile profile(path);
        // Load succeeds for a file that does not exist yet and leaves the profile empty, ready for
        // writing.
        QVERIFY(profile.Load());
        QVERIFY(profile.WriteDateTime(u"Form3"_s, u"DT_CHANGE"_s, stamp));
        // A date in another notation is stored as plain text, but ReadDateTime does not parse it
        // and returns the default, here an invalid QDateTime.
        QVERIFY(profile.WriteString(u"Form3"_s, u"BAD"_s, u"5.3.2024 14:07"_s));
        QVERIFY(profile.Save());
    }
    QCOMPARE(contents(path), u"[Form3]\nDT_CHANGE=2024-03-05T14:07:09\nBAD=5.3.2024 14:07\n"_s);
    ProfileFile profile(path);
    QVERIFY(profile.Load());
    QCOMPARE(profile.ReadDateTime(u"FORM3", u"dt_change", {}), stamp);
    QVERIFY(!profile.ReadDateTime(u"Form3", u"BAD", {}).isValid());
}

void tst_ProfileFile::rewrite_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");
    // TRANSLATE is new in this section, so it goes right after the last entry, LANGUAGE, and ahead
    // of the unknown line. The untouched line "LANGUAGE = SLO " keeps its blanks, since only the
    // line of a changed key is written anew.
    QTest::newRow("comments and unknown lines kept in order")
        << u"comments_and_unknown_lines.ini"_s << u"VELMOR"_s << u"TRANSLATE"_s << u"1"_s
        << u"; settings of the harbour office\n[VELMOR]\n; the language\nLANGUAGE = SLO \n"
           "TRANSLATE=1\nthis line is not an entry\n\n[OTHER]\nkey=value with = inside\n"
           ";KEY=commented\n"_s;
    // The key is found regardless of letter case and the file's spelling wins: writing LANGUAGE
    // gives "language=SLO", not a second entry.
    QTest::newRow("a key in other letter case keeps its line")
        << u"letter_case.ini"_s << u"VELMOR"_s << u"LANGUAGE"_s << u"SLO"_s
        << u"[velmor]\nlanguage=SLO\nWrite.Trans=1\n[LNG]\nbtnZapri=Zatvori\n"_s;
    QTest::newRow("CR LF kept") << u"crlf.ini"_s << u"VELMOR"_s << u"TRANSLATE"_s << u"1"_s
                                << u"[VELMOR]\r\nLANGUAGE=SLO\r\nTRANSLATE=1\r\n\r\n[OTHER]\r\n"
                                   "X=1\r\n"_s;
    // The new line goes after the section's last entry, so the blank line still separates it from
    // [OTHER], and it takes over the file's CR LF.
    QTest::newRow("new key before the blank line")
        << u"crlf.ini"_s << u"VELMOR"_s << u"WRITE.TRANS"_s << u"0"_s
        << u"[VELMOR]\r\nLANGUAGE=SLO\r\nTRANSLATE=0\r\nWRITE.TRANS=0\r\n\r\n[OTHER]\r\nX=1\r\n"_s;
    QTest::newRow("new section at the end")
        << u"crlf.ini"_s << u"IMPORT"_s << u"ALL"_s << u"0"_s
        << u"[VELMOR]\r\nLANGUAGE=SLO\r\nTRANSLATE=0\r\n\r\n[OTHER]\r\nX=1\r\n[IMPORT]\r\n"
           "ALL=0\r\n"_s;
    // Saving writes the whole file as UTF-8, so the Windows-1250 line lblNaslov changes its bytes
    // though only lblMesto was set.
    QTest::newRow("Windows-1250 line written as UTF-8")
        << u"windows1250_line.ini"_s << u"Form3"_s << u"lblMesto"_s << u"Kraj \"Šentjur\""_s
        << u"[Form3]\nlblIme=Ime in priimek č\nlblNaslov=Naslov čšž ČŠŽ\n"
           "lblMesto=Kraj \"Šentjur\"\n"_s;
    // The first FORM3 goes from 1 to 0; the second was 0 already and stays, as does the second
    // [DELETE].
    QTest::newRow("duplicate key: the first changes")
        << u"no_equals_and_duplicate_key.ini"_s << u"Delete"_s << u"form3"_s << u"0"_s
        << u"[DELETE]\nFORM3=0\nno equals sign here\nFORM3=0\nFORM2=1\n[DELETE]\nFORM9=1\n"_s;
    // A binary file loads as empty, so nothing of its old content survives the save.
    QTest::newRow("binary file rewritten whole")
        << u"binary.lng"_s << u"Form3"_s << u"lblIme"_s << u"Ime"_s << u"[Form3]\nlblIme=Ime\n"_s;
    // The cut line lblNasl is kept as it is but gets a line feed, so that a later line cannot run
    // into it.
    QTest::newRow("truncated file ends its last line")
        << u"truncated.lng"_s << u"Form3"_s << u"lblIme"_s << u"Ime in priimek"_s
        << u"[Form3]\nDT_CHANGE=2024-03-05T14:07:09\nlblIme=Ime in priimek\nlblNasl\n"_s;
}

void tst_ProfileFile::rewrite() {
    QFETCH(QString, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, written);
    const QString path = fixture(file);
    ProfileFile profile(path);
    (void)profile.Load();
    QVERIFY(profile.WriteString(section, key, value));
    QVERIFY(profile.Save());
    QCOMPARE(contents(path), written);
    QCOMPARE(profile.ReadString(section, key, {}), value);
    // A successful Save clears the modified state.
    QVERIFY(!profile.Modified());
}

void tst_ProfileFile::eraseAndDelete_data() {
    QTest::addColumn<QString>("erasedSection");
    QTest::addColumn<QString>("deletedKey");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QStringList>("deleteSection");
    // Only the first [DELETE] goes, together with its unknown line. The second one then becomes
    // the first, and its FORM9, hidden until now, can be read.
    QTest::newRow("erased section: the duplicate after it counts")
        << u"delete"_s << QString() << u"[DELETE]\nFORM9=1\n"_s << QStringList{u"FORM9=1"_s};
    // Deleting removes one line, FORM3=1. The key still exists afterwards, with the value 0 of its
    // duplicate.
    QTest::newRow("deleted key: its duplicate counts")
        << QString() << u"Form3"_s
        << u"[DELETE]\nno equals sign here\nFORM3=0\nFORM2=1\n[DELETE]\nFORM9=1\n"_s
        << QStringList{u"FORM3=0"_s, u"FORM2=1"_s};
}

void tst_ProfileFile::eraseAndDelete() {
    QFETCH(QString, erasedSection);
    QFETCH(QString, deletedKey);
    QFETCH(QString, written);
    QFETCH(QStringList, deleteSection);
    const QString path = fixture(u"no_equals_and_duplicate_key.ini"_s);
    ProfileFile profile(path);
    QVERIFY(profile.Load());
    // An empty column means the step is skipped, so each row makes a single change.
    if (!erasedSection.isEmpty())
        profile.EraseSection(erasedSection);
    if (!deletedKey.isEmpty())
        profile.DeleteKey(u"DELETE", deletedKey);
    // Read before Save, to show that lookups in memory already follow the change.
    QCOMPARE(profile.ReadSectionValues(u"DELETE"), deleteSection);
    QVERIFY(profile.Save());
    QCOMPARE(contents(path), written);
}

void tst_ProfileFile::refusedWrites_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");
    // "<path>" is filled in by the test itself: QtTest runs the data function before init, when
    // dir_ is null and the row's folder does not exist yet.
    const QString entry = u"<path>: the entry \"%1\" cannot be written as one line"_s;
    // Written as it is, "Priimek" would land on a line of its own and be lost to the entry.
    QTest::newRow("value with a line feed")
        << u"Form3"_s << u"lblIme"_s << u"Ime\nPriimek"_s << entry.arg(u"lblIme"_s);
    QTest::newRow("value with a carriage return")
        << u"Form3"_s << u"lblIme"_s << u"Ime\rPriimek"_s << entry.arg(u"lblIme"_s);
    // Since the first = splits a line, "a=b=x" would read back as the key a with the value "b=x".
    QTest::newRow("key with =") << u"Form3"_s << u"a=b"_s << u"x"_s << entry.arg(u"a=b"_s);
    QTest::newRow("key starting with [") << u"Form3"_s << u"[x]"_s << u"x"_s << entry.arg(u"[x]"_s);
    QTest::newRow("key starting with ;") << u"Form3"_s << u";x"_s << u"x"_s << entry.arg(u";x"_s);
    QTest::newRow("empty key") << u"Form3"_s << QString() << u"x"_s << entry.arg(QString());
    // Blanks around key and value are trimmed on reading, so "x " or a value " x" would not come
    // back as written. They are refused instead of being changed silently.
    QTest::newRow("blank after the key") << u"Form3"_s << u"x "_s << u"x"_s << entry.arg(u"x "_s);
    QTest::newRow("blank before the value") << u"Form3"_s << u"x"_s << u" x"_s << entry.arg(u"x"_s);
    QTest::newRow("section with ]")
        << u"a]b"_s << u"x"_s << u"x"_s << u"<path>: a section name cannot be \"a]b\""_s;
}

void tst_ProfileFile::refusedWrites() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, error);
    const QString path = fixture(u"crlf.ini"_s);
    const QString before = contents(path);
    ProfileFile profile(path);
    QVERIFY(profile.Load());
    QVERIFY(!profile.WriteString(section, key, value));
    QCOMPARE(profile.ErrorString(), error.replace(u"<path>"_s, path));
    // A refused write leaves no trace: the profile counts as unmodified, and the Save that follows
    // succeeds with the file's text as before.
    QVERIFY(!profile.Modified());
    QVERIFY(profile.Save());
    QCOMPARE(contents(path), before);
}

void tst_ProfileFile::manyKeysReadBackInAnyCase() {
    const QString path = dir_->filePath(u"SORVI_CRO.lng"_s);
    {
        ProfileFile profile(path);
        QVERIFY(profile.Load());
        for (int i = 0; i < 3000; ++i)
            QVERIFY(
                profile.WriteString(u"Form3"_s, u"lblPolje%1"_s.arg(i), u"Polje št. %1"_s.arg(i)));
        // Deletes the 1500 keys with even numbers, in other letter case than they were written.
        // Lookups of the remaining keys must stay right while lines vanish between them.
        for (int i = 0; i < 3000; i += 2)
            profile.DeleteKey(u"FORM3", u"LBLPOLJE%1"_s.arg(i));
        // Key 10 was among the deleted ones, so this adds it anew.
        QVERIFY(profile.WriteString(u"Form3"_s, u"LBLPOLJE10"_s, u"Deset"_s));
        QVERIFY(profile.Save());
    }
    ProfileFile profile(path);
    QVERIFY(profile.Load());
    // 3000 written - 1500 deleted + 1 added again = 1501.
    QCOMPARE(profile.ReadSectionValues(u"form3").size(), 1501);
    for (int i = 0; i < 3000; ++i) {
        // The test for 10 comes first because 10 is even and would otherwise count as deleted. So
        // 10 gives "Deset", 11 gives "Polje št. 11" and 12 the empty default.
        const QString expected = i == 10 ? u"Deset"_s
                                 : i % 2 ? u"Polje št. %1"_s.arg(i)
                                         : QString();
        QCOMPARE(profile.ReadString(u"form3", u"LblPolje%1"_s.arg(i), QString()), expected);
    }
}

void tst_ProfileFile::missingFileIsNotCreatedByARead() {
    const QString path = dir_->filePath(u"Velmor.ini"_s);
    ProfileFile profile(path);
    QVERIFY(profile.Load());
    QCOMPARE(profile.ReadString(u"VELMOR", u"LANGUAGE", u"SLO"_s), u"SLO"_s);
    QCOMPARE(profile.ReadBool(u"VELMOR", u"FULLWINDOW", true), true);
    // Reading a default does not store it, so there is nothing to save: Save succeeds without
    // creating the file.
    QVERIFY(profile.Save());
    QVERIFY(!QFile::exists(path));
}

void tst_ProfileFile::writeCreatesTheFileButNotItsFolder() {
    const QString inFolder = dir_->filePath(u"Velmor.ini"_s);
    ProfileFile created(inFolder);
    QVERIFY(created.Load());
    QVERIFY(created.WriteBool(u"VELMOR"_s, u"TRANSLATE"_s, true));
    QVERIFY(created.Save());
    QCOMPARE(contents(inFolder), u"[VELMOR]\nTRANSLATE=1\n"_s);

    const QString inMissingFolder = dir_->filePath(u"LNG/SORVI_SLO.lng"_s);
    ProfileFile missing(inMissingFolder);
    // A missing folder does not make Load fail either; it shows only when Save tries to write.
    QVERIFY(missing.Load());
    QVERIFY(missing.WriteString(u"Form3"_s, u"lblIme"_s, u"Ime"_s));
    QVERIFY(!missing.Save());
    QVERIFY2(missing.ErrorString().startsWith(u"Cannot write "_s + inMissingFolder),
             qPrintable(missing.ErrorString()));
    QVERIFY(!QDir(dir_->filePath(u"LNG"_s)).exists());
    // The change stays pending after a failed Save, so the caller can try again without losing it.
    QVERIFY(missing.Modified());
}

void tst_ProfileFile::failedReplaceLeavesTheOldFileWhole_data() {
    QTest::addColumn<FileDurability>("durability");
    QTest::newRow("durable file") << FileDurability::Durable;
    QTest::newRow("cache") << FileDurability::Cache;
}

void tst_ProfileFile::failedReplaceLeavesTheOldFileWhole() {
    QFETCH(FileDurability, durability);
    const QString folder = dir_->filePath(u"program"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u"/Velmor.ini"_s;
    // The fixture is copied a second time so that the folder "program" holds Velmor.ini alone, and
    // the file lists below show any leftover.
    QVERIFY(QFile::copy(fixture(u"comments_and_unknown_lines.ini"_s), path));
    const QString before = contents(path);
    // The fixture is readable by its owner only. The added group bit shows that a save keeps the
    // old file's permissions. The check at the end masks with 0x0FFF to drop the Owner bits, which
    // QFile reports beside the User bits.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ProfileFile profile(path);
    profile.SetDurability(durability);
    QVERIFY(profile.Load());
    QVERIFY(profile.WriteString(u"VELMOR"_s, u"LANGUAGE"_s, u"CRO"_s));
    {
        // The folder is read-only for the life of this object, so the block's end decides when
        // saving works again.
        ReadOnlyFolder readOnly(folder);
        QVERIFY(!profile.Save());
        QVERIFY2(profile.ErrorString().startsWith(u"Cannot write "_s + path),
                 qPrintable(profile.ErrorString()));
    }
    QCOMPARE(contents(path), before);
    // A failed save must not leave a partly written file beside the old one.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{u"Velmor.ini"_s});
    // Nothing is written to the profile again: the change kept from the failed attempt is what
    // gets saved now.
    QVERIFY(profile.Save());
    QVERIFY(contents(path).contains(u"LANGUAGE=CRO\n"_s));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{u"Velmor.ini"_s});
    // The file keeps its permissions.
    QCOMPARE(QFile::permissions(path) & 0x0FFF,
             QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
}

void tst_ProfileFile::sharedInstanceIsReusedWhileTheFileIsUnchanged() {
    const QString path = fixture(u"letter_case.ini"_s);
    // Held to the end of the test, so the instance stays alive and comparing addresses below is
    // meaningful; a freed object's address could be reused.
    const std::shared_ptr<ProfileFile> first = SharedProfiles::Open(path);
    QVERIFY(SharedProfiles::Release(*first));
    QCOMPARE(SharedProfiles::Open(path).get(), first.get());
    QCOMPARE(first->ReadString(u"VELMOR", u"LANGUAGE", {}), u"cro"_s);

    // Another program rewrites the file: the next opening reads it again.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[VELMOR]\nLANGUAGE=ENG\n");
    file.close();
    QCOMPARE(SharedProfiles::Open(path)->ReadString(u"VELMOR", u"LANGUAGE", {}), u"ENG"_s);

    // Nothing changed: the release writes nothing.
    const QDateTime written = QFileInfo(path).lastModified();
    QVERIFY(SharedProfiles::Release(*first));
    QCOMPARE(QFileInfo(path).lastModified(), written);
}

void tst_ProfileFile::sharedInstanceSeesOtherOpenersChanges() {
    const QString path = fixture(u"truncated.lng"_s);
    const std::shared_ptr<ProfileFile> run = SharedProfiles::Open(path);
    QVERIFY(run->WriteString(u"Form3"_s, u"lblPriimek"_s, u"Priimek"_s));
    // The second opening gets the same instance, unsaved changes included. The erase therefore
    // also removes lblPriimek, just written through run, and run sees the section gone at once.
    SharedProfiles::Open(path)->EraseSection(u"FORM3");
    QVERIFY(!run->SectionExists(u"Form3"));
    QVERIFY(run->WriteString(u"Form2"_s, u"Title"_s, u"Okno"_s));
    // Release saves what is pending. The file ends up with Form2 alone: the entries Form3 had in
    // the fixture and the one added above are gone.
    QVERIFY(SharedProfiles::Release(*run));
    QCOMPARE(contents(path), u"[Form2]\nTitle=Okno\n"_s);
}

// No widget or clipboard is used, so the tests run without a display.
QTEST_GUILESS_MAIN(tst_ProfileFile)
#include "tst_profilefile.moc"
