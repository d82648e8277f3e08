/*
 * Drives a grid, a navigator, an edit and a memo with synthetic mouse and key events and checks
 * what happens to the data behind them. Database, session, dataset and data source are built in
 * that order before a test runs, and questions to the user go to a recorder instead of a dialog.
 * The controls reach the dataset through the shared data source. Results are then read from two
 * sides, the dataset's own state and the table as a separate session sees it, which tells a
 * pending change from a committed one.
 */
#include "DBEdit.h"
#include "DBGrid.h"
#include "DBMemo.h"
#include "DBNavigator.h"
#include "DataSource.h"
#include "OracleError.h"
#include "PlatformErrors.h"
#include "TestDatabase.h"
#include "UserInteraction.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

using namespace Qt::StringLiterals;

// The data-aware controls on real widgets and real events.
class tst_DataAware : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typingInTheGridPostsWhenLeavingTheRow();
    void escapeCancelsTheChange();
    void navigatorButtons();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void refusedPostKeepsTheRow();
    void editAndMemoFollowTheRecord();
    void keyboardAloneAddsAndDeletes();
    void columnTitles_data();
    void columnTitles();
    void gridIndicators_data();
    void gridIndicators();

private:
    QString committed(const QString& sql);

    // Each of these four uses the one before it, partly through raw pointers. Members are
    // destroyed in reverse order of declaration, so keep this order.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TOracleSession> session_;
    std::unique_ptr<TOracleDataSet> dataSet_;
    std::unique_ptr<TDataSource> source_;
    QStringList messages_;
    // The reply to requests that are not plain messages. init() puts it back to mrYes, so a test
    // that wants a refusal sets it in its own body.
    int answer_ = mrYes;
};

// Qt Test calls this before each test function and again before each data row, so a row cannot see
// records changed by the one before.
void tst_DataAware::init() {
    database_ = std::make_unique<TestDatabase>();
    session_ = database_->connect();
    run(*session_, "CREATE TABLE SORVI (ID INTEGER, OPIS VARCHAR2(50), VPRASANJE VARCHAR2(2000), "
                   "PRIMARY KEY (ID))");
    run(*session_, "INSERT INTO SORVI VALUES (1, 'Opomin', 'SELECT 1 X FROM DUAL')");
    run(*session_, "INSERT INTO SORVI VALUES (2, 'Dopis', 'SELECT 2 Y FROM DUAL')");
    // committed() reads through a session of its own, so the two starting rows have to be
    // committed before it can count them.
    session_->Commit();
    dataSet_ = std::make_unique<TOracleDataSet>();
    dataSet_->SetSession(session_.get());
    // ORDER BY makes record 1 the row with ID 1 and record 2 the row with ID 2, which the tests
    // rely on. ROWID comes after the three table columns and so is model column 3.
    dataSet_->SQL() << "SELECT SORVI.*,SORVI.ROWID FROM SORVI ORDER BY ID";
    dataSet_->Open();
    source_ = std::make_unique<TDataSource>();
    source_->SetDataSet(dataSet_.get());
    messages_.clear();
    answer_ = mrYes;
    // The handler captures this test object, so cleanup() has to take it out again. It stores the
    // text of a request before answering, which lets a test check both what was asked and how
    // often.
    SetUserInteraction([this](const UserRequest& request) {
        messages_ << request.text;
        // A plain message gets mrOk whatever answer_ holds, so a test that answers mrNo to a
        // question does not change how error messages are closed.
        return UserAnswer{request.kind == UserRequest::Kind::Message ? int(mrOk) : answer_, {}};
    });
}

void tst_DataAware::cleanup() {
    SetUserInteraction({});
    // Released from the user down to the used: the source holds a pointer to the dataset, and the
    // dataset one to the session.
    source_.reset();
    dataSet_.reset();
    session_.reset();
    database_.reset();
}

namespace {

// The titles of the columns a grid shows, as the user sees them.
QStringList shownTitles(const TDBGrid& grid) {
    QStringList titles;
    // Hidden columns are left out, so a position in the result need not be the model's column
    // number. With ROWID hidden, four model columns give three titles.
    for (int column = 0; column < grid.model()->columnCount(); ++column) {
        if (!grid.isColumnHidden(column))
            titles << grid.model()->headerData(column, Qt::Horizontal).toString();
    }
    return titles;
}

} // namespace

// Runs the query in a new session and returns the first field of its result as text. Changes that
// session_ has not committed stay invisible here, which is what the tests use it for.
QString tst_DataAware::committed(const QString& sql) {
    auto other = database_->connect();
    return run(*other, sql)->FieldAsString(0);
}

// Follows one edit through its stages: text in the cell editor, a pending change in the dataset,
// and a committed row once the current record changes.
void tst_DataAware::typingInTheGridPostsWhenLeavingTheRow() {
    TDBGrid grid;
    grid.SetDataSource(source_.get());
    grid.resize(500, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(grid.isColumnHidden(3)); // ROWID
    QCOMPARE(grid.FieldName(1), QStringLiteral("OPIS"));
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(0, 1));
    // F2 opens the cell editor, which takes the focus. That is how the next line finds the editor,
    // as the test has no other handle on it.
    QTest::keyClick(&grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != &grid);
    // Selects the old text so that the typed text replaces it instead of being added to "Opomin".
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Prvi opomin"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits through the event queue.
    QTRY_COMPARE(grid.model()->index(0, 1).data().toString(), QStringLiteral("Prvi opomin"));
    QCOMPARE(dataSet_->State(), TDataSetState::Edit);
    // Return has handed the text to the dataset but posted nothing: the dataset is in Edit, and
    // another session still reads the old value.
    QCOMPARE(committed("SELECT OPIS FROM SORVI WHERE ID=1"), QStringLiteral("Opomin"));
    // The move to record 2 is what posts. The dataset falls back to Browse, and the new text
    // becomes visible to the other session.
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(dataSet_->RecNo(), 2);
    QCOMPARE(dataSet_->State(), TDataSetState::Browse);
    QCOMPARE(committed("SELECT OPIS FROM SORVI WHERE ID=1"), QStringLiteral("Prvi opomin"));
}

void tst_DataAware::escapeCancelsTheChange() {
    TDBGrid grid;
    grid.SetDataSource(source_.get());
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentIndex(grid.model()->index(1, 1));
    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X"));
    // Return closes the cell editor first, so the Escape below reaches the grid and cancels the
    // record's pending edit, not merely the typing in the editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(dataSet_->State(), TDataSetState::Edit);
    QTest::keyClick(&grid, Qt::Key_Escape);
    QCOMPARE(dataSet_->State(), TDataSetState::Browse);
    QCOMPARE(grid.model()->index(1, 1).data().toString(), QStringLiteral("Dopis"));
}

void tst_DataAware::navigatorButtons() {
    TDBNavigator navigator;
    navigator.SetDataSource(source_.get());
    navigator.show();
    // Builds one character per button, in the order of the TNavigateBtn values: '1' at position b
    // means that button b is enabled.
    auto enabled = [&] {
        QString flags;
        for (int b = 0; b < 10; ++b)
            flags += navigator.Button(TNavigateBtn(b))->isEnabled() ? '1' : '0';
        return flags;
    };
    QCOMPARE(enabled(), QStringLiteral("0011111001")); // first record of two, browsing
    QTest::mouseClick(navigator.Button(TNavigateBtn::Last), Qt::LeftButton);
    QCOMPARE(dataSet_->RecNo(), 2);
    // On the last record the first four positions are the reverse of those on the first record,
    // 1100 instead of 0011. The other six stay the same because the dataset is still browsing.
    QCOMPARE(enabled(), QStringLiteral("1100111001"));
    QTest::mouseClick(navigator.Button(TNavigateBtn::Insert), Qt::LeftButton);
    QCOMPARE(dataSet_->State(), TDataSetState::Insert);
    // Compared with browsing on the last record, positions 2, 3, 7 and 8 turn on and 4, 6 and 9
    // turn off.
    QCOMPARE(enabled(), QStringLiteral("1111010110")); // moving away would post the new record
    dataSet_->FieldByName(u"ID").SetAsInteger(3);
    dataSet_->FieldByName(u"OPIS").SetAsString(QStringLiteral("Račun"));
    QTest::mouseClick(navigator.Button(TNavigateBtn::Post), Qt::LeftButton);
    QCOMPARE(committed("SELECT OPIS FROM SORVI WHERE ID=3"), QStringLiteral("Račun"));
    // The record just posted is still the current one, so this edit is made to ID 3, and Cancel
    // has to bring back "Račun" and not an older text.
    QTest::mouseClick(navigator.Button(TNavigateBtn::Edit), Qt::LeftButton);
    dataSet_->FieldByName(u"OPIS").SetAsString(QStringLiteral("x"));
    QTest::mouseClick(navigator.Button(TNavigateBtn::Cancel), Qt::LeftButton);
    QCOMPARE(dataSet_->FieldByName(u"OPIS").AsString(), QStringLiteral("Račun"));
}

void tst_DataAware::deleteAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("remaining");
    // The counts start from the two rows of init(): a confirmed delete leaves 1, a refused one
    // leaves 2.
    QTest::newRow("yes") << int(mrYes) << 1;
    QTest::newRow("no") << int(mrNo) << 2;
}

void tst_DataAware::deleteAsksFirst() {
    QFETCH(int, answer);
    QFETCH(int, remaining);
    // Set before the click, because the recorder reads answer_ at the moment the question is
    // asked.
    answer_ = answer;
    TDBNavigator navigator;
    navigator.SetDataSource(source_.get());
    QTest::mouseClick(navigator.Button(TNavigateBtn::Delete), Qt::LeftButton);
    QCOMPARE(messages_, QStringList{"Delete record?"});
    QCOMPARE(committed("SELECT COUNT(*) FROM SORVI"), QString::number(remaining));
}

// ID 1 is already taken and ID is the primary key, so the post fails. The failure must reach the
// user as one message and leave the new record open with its values, so that the number can be
// corrected.
void tst_DataAware::refusedPostKeepsTheRow() {
    TDBNavigator navigator;
    navigator.SetDataSource(source_.get());
    QTest::mouseClick(navigator.Button(TNavigateBtn::Insert), Qt::LeftButton);
    dataSet_->FieldByName(u"ID").SetAsInteger(1); // a template number in use
    QTest::mouseClick(navigator.Button(TNavigateBtn::Post), Qt::LeftButton);
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(dataSet_->State(), TDataSetState::Insert);
    QCOMPARE(dataSet_->FieldByName(u"ID").AsInteger(), 1);
}

// Two controls on different fields of the same record must both change when the record moves, and
// typing in one must start an edit without any further key.
void tst_DataAware::editAndMemoFollowTheRecord() {
    TDBEdit edit;
    edit.Link().SetDataSource(source_.get());
    edit.Link().SetDataField(QStringLiteral("OPIS"));
    TDBMemo memo;
    memo.Link().SetDataSource(source_.get());
    memo.Link().SetDataField(QStringLiteral("VPRASANJE"));
    QCOMPARE(edit.text(), QStringLiteral("Opomin"));
    QCOMPARE(memo.toPlainText(), QStringLiteral("SELECT 1 X FROM DUAL"));
    dataSet_->Next();
    QCOMPARE(edit.text(), QStringLiteral("Dopis"));
    QCOMPARE(memo.toPlainText(), QStringLiteral("SELECT 2 Y FROM DUAL"));
    edit.show();
    edit.setFocus();
    // Puts the cursor behind the existing text, so the typed characters are added: "Dopis" becomes
    // "Dopis st. 2".
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClicks(&edit, QStringLiteral(" st. 2"));
    QCOMPARE(dataSet_->State(), TDataSetState::Edit);
    QCOMPARE(dataSet_->FieldByName(u"OPIS").AsString(), QStringLiteral("Dopis st. 2"));
    dataSet_->First(); // leaving the record posts it
    QCOMPARE(committed("SELECT OPIS FROM SORVI WHERE ID=2"), QStringLiteral("Dopis st. 2"));
    QCOMPARE(edit.text(), QStringLiteral("Opomin"));
}

void tst_DataAware::keyboardAloneAddsAndDeletes() {
    TDBGrid grid;
    grid.SetDataSource(source_.get());
    grid.resize(500, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    // Replaces the text of one cell in the current record. RecNo() counts from 1 and model rows
    // from 0, hence the subtraction. It waits for the cell to show the text, because the editor
    // hands it over through the event queue and the next key would otherwise come too early.
    auto type = [&](int column, const QString& text) {
        const QModelIndex cell = grid.model()->index(dataSet_->RecNo() - 1, column);
        grid.setCurrentIndex(cell);
        QTest::keyClick(&grid, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(cell.data().toString(), text);
    };
    QTest::keyClick(&grid, Qt::Key_Insert);
    QCOMPARE(dataSet_->State(), TDataSetState::Insert);
    type(0, QStringLiteral("7"));
    type(1, QStringLiteral("Racun"));
    QTest::keyClick(&grid, Qt::Key_Down); // leaving the new record posts it
    QCOMPARE(committed("SELECT OPIS FROM SORVI WHERE ID=7"), QStringLiteral("Racun"));
    // The current record is deleted after one question. Two starting rows plus the inserted one,
    // less this one, leaves the 2 checked below.
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(messages_, QStringList{"Delete record?"});
    QCOMPARE(committed("SELECT COUNT(*) FROM SORVI"), QStringLiteral("2"));
}

// "defined" holds the column lines given to the grid, empty for a column per field, and "then"
// what is done to the dataset. "titled" and "after" are the titles expected before and after that
// step.
void tst_DataAware::columnTitles_data() {
    QTest::addColumn<QStringList>("defined");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QStringList>("titled");
    QTest::addColumn<QStringList>("after");
    // The middle title is not the field name OPIS, because the test retitles column 1 before it
    // compares.
    const QStringList everyField{u"ID"_s, u"Besedilo"_s, u"VPRASANJE"_s};
    QTest::newRow("every field, refreshed")
        << QStringList() << u"refresh"_s << everyField << everyField;
    QTest::newRow("every field, reopened")
        << QStringList() << u"reopen"_s << everyField << everyField;
    // Without defined columns the grid follows the fields of the new query, so the title set on
    // column 1 is gone: OPIS and ID appear under their own names.
    QTest::newRow("every field, reopened with other fields")
        << QStringList() << u"other fields"_s << everyField << QStringList({u"OPIS"_s, u"ID"_s});
    // A line is either field=title or a field alone. Column 1 is VPRASANJE here, so that is the
    // one that gets the new title.
    const QStringList defined{u"Opis"_s, u"Besedilo"_s};
    QTest::newRow("defined columns, refreshed")
        << QStringList({u"OPIS=Opis"_s, u"VPRASANJE"_s}) << u"refresh"_s << defined << defined;
    // Defined columns outlive the query: both titles stay, although the new query no longer
    // selects VPRASANJE.
    QTest::newRow("defined columns, reopened with other fields")
        << QStringList({u"OPIS=Opis"_s, u"VPRASANJE"_s}) << u"other fields"_s << defined
        << QStringList({u"Opis"_s, u"Besedilo"_s});
}

void tst_DataAware::columnTitles() {
    QFETCH(QStringList, defined);
    QFETCH(QString, then);
    QFETCH(QStringList, titled);
    QFETCH(QStringList, after);
    QWidget form;
    // The form owns both controls as their Qt parent, so nothing here deletes them.
    auto* grid = new TDBGrid(&form);
    grid->setGeometry(0, 0, 500, 150);
    auto* navigator = new TDBNavigator(&form);
    navigator->setGeometry(0, 160, 300, 25);
    grid->SetColumnLines(defined);
    grid->SetDataSource(source_.get());
    navigator->SetDataSource(source_.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Leaves the first record, so that the checks on the current row would notice if setting a
    // title sent the grid back to the top.
    QTest::mouseClick(navigator->Button(TNavigateBtn::Next), Qt::LeftButton);
    QCOMPARE(grid->ColumnCount(), int(titled.size()));
    QCOMPARE(grid->ColumnFieldName(1), defined.isEmpty() ? u"OPIS"_s : u"VPRASANJE"_s);

    grid->SetColumnTitle(1, u"Besedilo"_s);
    QCOMPARE(shownTitles(*grid), titled);
    QCOMPARE(grid->ColumnTitle(1), u"Besedilo"_s);
    // Row 1 and record 2 are the same record, counted from 0 in the view and from 1 in the
    // dataset.
    QCOMPARE(grid->currentIndex().row(), 1);
    QCOMPARE(dataSet_->RecNo(), 2);

    if (then == "refresh"_L1) {
        QTest::mouseClick(navigator->Button(TNavigateBtn::Refresh), Qt::LeftButton);
    } else {
        dataSet_->Close();
        if (then == "other fields"_L1) {
            dataSet_->SQL().clear();
            dataSet_->SQL() << "SELECT OPIS, ID FROM SORVI ORDER BY ID";
        }
        dataSet_->Open();
    }
    QCOMPARE(shownTitles(*grid), after);
    QCOMPARE(grid->ColumnCount(), int(after.size()));

    try {
        // Columns count from 0, so the column count itself is the first index out of range. With
        // three columns, index 3 must throw and the message must name 3.
        grid->SetColumnTitle(int(after.size()), u"Preveč"_s);
        QFAIL("a column past the last was titled");
    } catch (const EListError& error) {
        QCOMPARE(QString::fromUtf8(error.what()),
                 u"List index out of bounds (%1)"_s.arg(after.size()));
    }
}

// The grid under test has two columns, ID at 0 and OPIS at 1. VPRASANJE is a field of the dataset
// but not a column, so sorting by it must show no indicator.
void tst_DataAware::gridIndicators_data() {
    QTest::addColumn<QString>("sortedField");
    QTest::addColumn<int>("indicatedColumn"); // -1: no sort indicator
    QTest::newRow("a shown field") << u"OPIS"_s << 1;
    QTest::newRow("in another case") << u"id"_s << 0;
    QTest::newRow("a field no column shows") << u"VPRASANJE"_s << -1;
    QTest::newRow("none") << QString() << -1;
}

void tst_DataAware::gridIndicators() {
    QFETCH(QString, sortedField);
    QFETCH(int, indicatedColumn);
    TDBGrid grid;
    grid.SetReadOnly(true);
    grid.SetRowSelect(true);
    grid.SetRowIndicator(true);
    grid.SetColumns({{u"ID"_s, u"Id"_s, grid.DisplayWidth(5)}, {u"OPIS"_s, u"Opis"_s, 0}});
    grid.SetDataSource(source_.get());
    // Gives the header an indicator first. The rows that expect none then prove that the second
    // call removes an old one, not just that none was set.
    grid.SetSortedField(u"ID"_s);
    grid.SetSortedField(sortedField);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QHeaderView& titles = *grid.horizontalHeader();
    QCOMPARE(titles.isSortIndicatorShown(), indicatedColumn >= 0);
    if (indicatedColumn >= 0) {
        QCOMPARE(titles.sortIndicatorSection(), indicatedColumn);
        QCOMPARE(titles.sortIndicatorOrder(), Qt::AscendingOrder);
    }
    // The row indicator follows the record however it moves.
    QAbstractItemModel& model = *grid.model();
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), u"\u25B6"_s);
    dataSet_->Next();
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QString());
    QCOMPARE(model.headerData(1, Qt::Vertical).toString(), u"\u25B6"_s);
    // The click selects row 0, and the dataset must follow back to record 1, taking the arrow with
    // it.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(model.index(0, 1)).center());
    QCOMPARE(dataSet_->RecNo(), 1);
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), u"\u25B6"_s);
    // One click with row selection on covers both shown columns, hence two selected cells.
    QCOMPARE(grid.selectionModel()->selectedIndexes().size(), 2);
    QCOMPARE(grid.columnWidth(0), 5 * grid.fontMetrics().averageCharWidth() + 4);
}

// Runs the private slots as tests under a QApplication. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_DataAware)
#include "tst_dataaware.moc"
