#include "ProgramFolder.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Where the program keeps its files: beside the executable when it may write there, else in
// the user's data folder.
class tst_ProgramFolder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void writableExecutableFolder() {
        QTemporaryDir folder;
        QCOMPARE(ProgramFolderFor(folder.path()), folder.path());
        QCOMPARE(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
    }

    // Nobody, not even root, can create a file in /proc.
    void unwritableExecutableFolder() {
        const QString data =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/sorvi";
        QDir(data).removeRecursively();
        QCOMPARE(ProgramFolderFor("/proc"), data);
        QVERIFY(QDir(data).exists());
    }

    void hostsChoiceComesFirst() {
        QTemporaryDir folder;
        SetProgramFolder(folder.path());
        QCOMPARE(ProgramFolder(), folder.path());
        SetProgramFolder({});
    }
};

QTEST_GUILESS_MAIN(tst_ProgramFolder)
#include "tst_programfolder.moc"
