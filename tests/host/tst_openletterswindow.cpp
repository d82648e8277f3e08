#include "TestDatabase.h"
#include "Workstations.h"

#include "DBLookupComboBox.h"
#include "Unit3.h"
#include "sorvi/sorvi.h"
#include "ui_Unit3.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

// One clerk's letters window stays open while other workstations work on the same office.
class tst_OpenLettersWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void storedLetterBlocksNobody();
    void uncommittedLetterLetsAnotherWindowOpen();
    void killedWindowKeepsItsStoredLetter();

private:
    // Runs the sorvi program on the database; true when it ends with 0 within the deadline.
    bool sorvi(const QStringList& arguments);

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
    QProcessEnvironment environment_;
};

namespace {

// Longer than any wait for another workstation's store, shorter than a wait for a window to close.
constexpr int deadline = 20000;

// The letters window of customer 1 on the session while `drive` acts in it.
void showLetters(TOracleSession& session, const QByteArray& user,
                 const std::function<void(TForm3&)>& drive) {
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TForm3*>(QApplication::activeModalWidget());
        if (window) {
            drive(*window);
            window->done(QDialog::Rejected);
        }
    });
    IzpisSorvov(&session, 1, user.constData());
}

// "NOVI DOPIS", the first template, the text, "Potrdi": true when the letter was stored.
bool writeLetter(TForm3& window, const QString& text) {
    Ui::TForm3& ui = window.Components();
    QTest::mouseClick(ui.btnNovDopis, Qt::LeftButton);
    ui.DBsorvi->setCurrentIndex(0);
    QTest::keyClicks(ui.memoTekst, text);
    QTest::mouseClick(ui.btnPotrdiTekst, Qt::LeftButton);
    return !ui.pnlTekst->isVisible();
}

// Another workstation, as `sorvi letters` runs it: opens the window of customer 1 and closes it
// ("look"), writes one letter there first ("write"), or writes one, says "stored" and keeps the
// window open until it is killed ("hold").
int lettersWorker(const QString& url, const QString& mode) {
    TOracleSession session;
    session.SetLogonDatabase(url);
    session.LogOn();
    sorvi_set_commit_confirmed_changes(1);
    bool done = false;
    showLetters(session, "DRUGI", [&](TForm3& window) {
        done = mode == QLatin1String("look") || writeLetter(window, QStringLiteral("Drugi opomin"));
        if (mode == QLatin1String("hold") && done) {
            std::puts("stored");
            std::fflush(stdout);
            QEventLoop().exec();
        }
    });
    if (!*sorvi_last_error())
        session.Commit();
    return done && !*sorvi_last_error() ? 0 : 1;
}

} // namespace

void tst_OpenLettersWindow::init() {
    database_ = std::make_unique<TestDatabase>();
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert(QStringLiteral("XDG_DATA_HOME"), database_->folder());
    QVERIFY(sorvi({QStringLiteral("init"), QStringLiteral("--demo")}));
    session_ = database_->connect();
}

void tst_OpenLettersWindow::cleanup() {
    sorvi_set_commit_confirmed_changes(0);
    session_.reset();
    database_.reset();
}

bool tst_OpenLettersWindow::sorvi(const QStringList& arguments) {
    QProcess program;
    program.setProcessEnvironment(environment_);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(SORVI_PROGRAM),
                  arguments + QStringList{QStringLiteral("--db"), database_->url()});
    return FinishesWithin(program, deadline);
}

void tst_OpenLettersWindow::storedLetterBlocksNobody() {
    sorvi_set_commit_confirmed_changes(1); // as `sorvi letters` does
    bool stored = false, secondWindow = false, produced = false;
    showLetters(*session_, "PRVI", [&](TForm3& window) {
        stored = writeLetter(window, QStringLiteral("Prvi opomin"));
        // The window stays open with its letter while the others work.
        secondWindow = RunWorkstationWithin(deadline, {"letters", database_->url(), "write"});
        produced = sorvi({"document", "--template", "1", "--params", "1;1", "--output",
                          database_->folder() + "/opomin.docx"});
    });
    QCOMPARE(QByteArray(sorvi_last_error()), QByteArray());
    session_->Commit();
    QVERIFY(stored);
    QVERIFY(secondWindow);
    QVERIFY(produced);
    auto letters = run(*session_, "SELECT COUNT(*), COUNT(DISTINCT ID) FROM OPOMINI WHERE "
                                  "USER_KREIRANJA IN ('PRVI', 'DRUGI')");
    QCOMPARE(letters->FieldAsInteger(0), 2);
    QCOMPARE(letters->FieldAsInteger(1), 2);
    QCOMPARE(run(*session_, "SELECT COUNT(*) FROM DOKUMENTI_ARHIV")->FieldAsInteger(0), 1);
}

void tst_OpenLettersWindow::uncommittedLetterLetsAnotherWindowOpen() {
    // A host that commits after the call: the first window's letter stays uncommitted.
    bool stored = false, secondWindow = false;
    showLetters(*session_, "PRVI", [&](TForm3& window) {
        stored = writeLetter(window, QStringLiteral("Prvi opomin"));
        secondWindow = RunWorkstationWithin(deadline, {"letters", database_->url(), "look"});
    });
    QCOMPARE(QByteArray(sorvi_last_error()), QByteArray());
    QVERIFY(session_->InTransaction());
    session_->Commit();
    QVERIFY(stored);
    QVERIFY(secondWindow);
}

void tst_OpenLettersWindow::killedWindowKeepsItsStoredLetter() {
    QProcess window;
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.start(QCoreApplication::applicationFilePath(),
                 {"--worker", "letters", database_->url(), "hold"});
    QVERIFY2(window.waitForReadyRead(deadline), "the letter was not stored in time");
    QCOMPARE(window.readLine().trimmed(), QByteArray("stored"));
    window.kill();
    QVERIFY(window.waitForFinished(deadline));
    QCOMPARE(run(*session_, "SELECT COUNT(*) FROM OPOMINI WHERE USER_KREIRANJA='DRUGI' AND "
                            "TEKST='Drugi opomin'")
                 ->FieldAsInteger(0),
             1);
}

int main(int argc, char** argv) {
    return TestOrWorkstation<tst_OpenLettersWindow, QApplication>(
        argc, argv, [](const QStringList& arguments) {
            return lettersWorker(arguments.value(1), arguments.value(2));
        });
}

#include "tst_openletterswindow.moc"
