/*
 * Runs the letters window of one customer: listing, writing, changing and printing letters.
 * RefreshLetterList fills DM->Qopomini, which the grid shows, and runs again on activation, on a
 * column click, after a stored letter and after the template window closes. New and existing
 * letters share one text panel; NewLetter, set when the panel opens, decides whether confirming
 * inserts or updates. DM must exist and Form3 must point to the window, with CustomerId set,
 * before the list is read. Printing and archived copies are handed to the two callbacks.
 */
#include "Unit3.h"

#include "DBGrid.h"
#include "DBLookupComboBox.h"
#include "ErrorDisplay.h"
#include "FormLoader.h"
#include "FormLook.h"
#include "ModalLoop.h"
#include "ModalWindows.h"
#include "NavyLook.h"
#include "OracleDataSet.h"
#include "OracleSession.h"
#include "TextTrim.h"
#include "Unit2.h"
#include "UserInteraction.h"
#include "uDM.h"
#include "ui_Unit3.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>

namespace {
// The customer's name and address, copied from KUPCI into a new letter.
const char* const customerColumns[] = {"IME", "PRIIMEK", "NASLOV", "MESTO", "POSTA", "NDRZAVA"};
} // namespace

TForm3* Form3 = nullptr;
bool SortAscending = false;
bool NewLetter = false;

void RefreshLetterList(const QString& orderColumn) {
    // The (+) is Oracle's outer join: a letter whose ID_VZORCA matches no template still appears,
    // with an empty VZOREC.
    QString statement =
        QStringLiteral("SELECT OPOMINI.ID ID_OPOMINA, OPOMINI.*, OPOMINI.ROWID, SORVI.OPIS VZOREC  "
                       "FROM OPOMINI, SORVI") +
        QStringLiteral(" WHERE OPOMINI.ID_KUPCA=") + QString::number(Form3->CustomerId) +
        QStringLiteral(" AND OPOMINI.ID_VZORCA=SORVI.ID (+)");
    if (IsBlank(orderColumn)) {
        statement += QStringLiteral(" ORDER BY OPOMINI.DATUM_KREIRANJA DESC, OPOMINI.PRIIMEK ");
    } else {
        // One flag serves all columns, so a click on a different column reverses it too. From the
        // initial false, a first click on PRIIMEK sorts ascending and a next click on
        // DATUM_KREIRANJA descending.
        SortAscending = !SortAscending;
        const QString direction =
            SortAscending ? QStringLiteral(" ASC ") : QStringLiteral(" DESC ");
        // The name goes into the statement as it stands, so it must be a column or alias the query
        // knows. OPOMINI.ID follows in the same direction to give rows with equal values a fixed
        // order.
        statement += QStringLiteral(" ORDER BY ") + orderColumn + QStringLiteral(" ") + direction +
                     QStringLiteral(", OPOMINI.ID ") + direction;
    }
    OpenStatement(*DM->Qopomini, statement);
}

TForm3::TForm3(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TForm3>()) {
    ui_->setupUi(this);
    FormLoaded(this);
    ApplyNavyLook(*this, {ui_->pnlTekst}, true);
    TDBGrid& grid = *ui_->GridOpomini;
    grid.SetReadOnly(true);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setFont(DataControlFont());
    // The first name in each entry must match a column of the RefreshLetterList query, where
    // VZOREC is the alias of SORVI.OPIS and ID_OPOMINA that of OPOMINI.ID. Change an alias there
    // and its entry here together.
    grid.SetColumns({{QStringLiteral("DATUM_KREIRANJA"), QStringLiteral("DATUM"), 66},
                     {QStringLiteral("PRIIMEK"), QStringLiteral("PRIIMEK"), 114},
                     {QStringLiteral("VZOREC"), QStringLiteral("VZOREC"), 133},
                     {QStringLiteral("TEKST"), QStringLiteral("TEKST"), 540},
                     {QStringLiteral("USER_SPREMEMBE"), QStringLiteral("USER"), 106},
                     {QStringLiteral("DATUM_SPREMEMBE"), QStringLiteral("DATUM_SPREMEMBE"), 0},
                     {QStringLiteral("ID_OPOMINA"), QStringLiteral("ID"), 0}});
    ui_->DBsorvi->SetDropDownRows(15);
    ClearDefaultButtons(*this);
    connectHandlers();
}

TForm3::~TForm3() {
    // The global is cleared only when it still points here, so a window that has since taken its
    // place stays registered.
    if (Form3 == this)
        Form3 = nullptr;
}

// The event bindings of the form resource.
void TForm3::connectHandlers() {
    Ui::TForm3& ui = *ui_;
    ConnectHandler(ui.GridOpomini, &TDBGrid::KeyDown, this, &TForm3::GridOpominiKeyDown);
    ConnectHandler(ui.GridOpomini, &TDBGrid::DblClick, this, &TForm3::GridOpominiDblClick);
    ConnectHandler(ui.GridOpomini, &TDBGrid::ColumnClick, this, &TForm3::GridOpominiColumnClick);
    ConnectHandler(ui.btnNovDopis, &QPushButton::clicked, this, &TForm3::btnNovDopisClick);
    ConnectHandler(ui.memoTekst, &QPlainTextEdit::textChanged, this, &TForm3::memoTekstChange);
    ConnectHandler(ui.btnPotrdiTekst, &QPushButton::clicked, this, &TForm3::btnPotrdiTekstClick);
    ConnectHandler(ui.btnZapriTekst, &QPushButton::clicked, this, &TForm3::Button1Click);
    ConnectHandler(ui.btnIzpis, &QPushButton::clicked, this, &TForm3::btnIzpisClick);
    ConnectHandler(ui.btnArhiviraniIspis, &QPushButton::clicked, this,
                   &TForm3::btnArhiviraniIspisClick);
    ConnectHandler(ui.btnPriprava, &QPushButton::clicked, this, &TForm3::btnPripravaClick);
    ConnectHandler(ui.btnZapri, &QPushButton::clicked, this, &TForm3::btnZapriClick);
    // Activation: every end of a modal window of the library shown over this one.
    ConnectHandler(&ModalWindows::instance(), &ModalWindows::ended, this, [this] {
        // The signal also comes when some other modal window ends. The list is re-read only if
        // this window is then the active modal one.
        if (isVisible() && QApplication::activeModalWidget() == this)
            FormActivate();
    });
}

// Needs DM to be set. DBsorvi shows OPIS but yields ID, the value storeNewLetter saves as
// ID_VZORCA.
void TForm3::BindData() {
    ui_->GridOpomini->SetDataSource(DM->DSopomini);
    ui_->DBsorvi->SetListSource(DM->DSsorvi);
    ui_->DBsorvi->SetKeyField(QStringLiteral("ID"));
    ui_->DBsorvi->SetListField(QStringLiteral("OPIS"));
    ui_->DBtipDopisa->SetListSource(DM->DSnpismo);
    ui_->DBtipDopisa->SetKeyField(QStringLiteral("NPISMO"));
    ui_->DBtipDopisa->SetListField(QStringLiteral("OPIS"));
}

void TForm3::EnablePreparation(bool enabled) {
    ui_->btnPriprava->setEnabled(enabled);
}

void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Installing the same filter again on a later show does not make it run twice; Qt just moves
    // it to the front.
    qApp->installEventFilter(this);
    // The first show loads the list; showing the window again does not.
    if (!shown_) {
        shown_ = true;
        RunHandler([this] { FormActivate(); });
    }
}

// Key preview: the window sees the keys of its controls first.
bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sits on the application and so sees events of all its objects. The tests let
    // through key presses for widgets of this window, and only while no other modal window is
    // above it.
    if (event->type() == QEvent::KeyPress && widget && widget->window() == this &&
        QApplication::activeModalWidget() == this) {
        bool consumed = false;
        RunHandler([&] { consumed = FormKeyDown(static_cast<QKeyEvent*>(event)->key()); });
        return consumed;
    }
    return QDialog::eventFilter(watched, event);
}

// Looks across all customers, because letter numbers run through the whole table. The result is
// fit for numbering a new letter only while storeNewLetter holds its lock.
qint64 TForm3::VrniId() {
    OpenStatement(*DM->Qid, QStringLiteral("SELECT MAX(ID) ID FROM OPOMINI "));
    return DM->Qid->IsEmpty() ? 0 : DM->Qid->FieldByName(u"ID").AsInteger();
}

void TForm3::FormActivate() {
    RefreshLetterList(QString());
}

// Escape works in two steps: the first hides an open text panel without storing its text, the next
// closes the window as rejected.
bool TForm3::FormKeyDown(int key) {
    if (key != Qt::Key_Escape)
        return false;
    if (ui_->pnlTekst->isVisible())
        ui_->pnlTekst->hide();
    else
        done(QDialog::Rejected);
    return true;
}

void TForm3::GridOpominiKeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        GridOpominiDblClick();
}

void TForm3::GridOpominiColumnClick(const QString& fieldName) {
    RefreshLetterList(fieldName);
}

// The statements were installed when the data module was built, so closing and opening is enough
// to pick up templates changed in the meantime.
void TForm3::reopenLookups() {
    for (TOracleDataSet* lookup : {DM->Qnpismo, DM->Qsorvi}) {
        lookup->Close();
        lookup->Open();
    }
}

void TForm3::showPanel() {
    ui_->pnlTekst->show();
    ui_->pnlTekst->raise();
    ui_->memoTekst->setFocus();
}

void TForm3::btnNovDopisClick() {
    NewLetter = true;
    ui_->memoTekst->clear();
    ui_->DBsorvi->SetKeyValue(QVariant());
    // Clearing the memo can fire memoTekstChange, which writes a count, so the label is blanked
    // after it.
    ui_->lblDolzinaBesedila->setText(QString());
    showPanel();
    // Gives the panel a chance to be painted before the lookup queries run.
    QCoreApplication::processEvents();
    reopenLookups();
}

void TForm3::GridOpominiDblClick() {
    reopenLookups();
    TOracleDataSet& letters = *DM->Qopomini;
    // A closed dataset or an absent column gives a null pointer here, which leads to an empty
    // panel instead of an error.
    const TField* template_ = letters.Active() ? letters.FindField(u"ID_VZORCA") : nullptr;
    const TField* text = letters.Active() ? letters.FindField(u"TEKST") : nullptr;
    ui_->DBsorvi->SetKeyValue(template_ && !template_->IsNull() ? QVariant(template_->AsString())
                                                                : QVariant());
    ui_->memoTekst->setPlainText(text ? text->AsString() : QString());
    // The panel remembers its letter: a later re-read of the list moves the current record.
    const TField* id = letters.Active() ? letters.FindField(u"ID_OPOMINA") : nullptr;
    openedLetterId_ = id ? id->AsInteger() : 0;
    NewLetter = false;
    showPanel();
}

void TForm3::memoTekstChange() {
    ui_->lblDolzinaBesedila->setText(QString::number(ui_->memoTekst->toPlainText().size()));
}

void TForm3::btnPotrdiTekstClick() {
    // A changed letter passes without this test because storeChangedText does not write ID_VZORCA.
    if (NewLetter && IsBlank(ui_->DBsorvi->Text())) {
        ShowMessage(ui_->lblIzberiVzorec->text());
        return;
    }
    TOracleSession& session = *DM->OracleSession1;
    // The commit is inside the try, so a failed commit is rolled back like a failed store. With
    // CommitEachChange off neither happens here, and the transaction stays with the host.
    try {
        if (NewLetter)
            storeNewLetter();
        else
            storeChangedText();
        if (CommitEachChange)
            session.Commit();
    } catch (...) {
        if (CommitEachChange)
            session.Rollback(); // gives the number lock back
        throw;
    }
    // The panel hides once the letter is stored; a refused one stays there to be mended.
    RefreshLetterList(QString());
    ui_->pnlTekst->hide();
}

void TForm3::storeNewLetter() {
    OpenStatement(*DM->Q2, QStringLiteral("SELECT * FROM KUPCI ") + QStringLiteral(" WHERE ID=") +
                               QString::number(CustomerId));
    // Holds the values in the order of customerColumns, which the loop at the end relies on when
    // it pairs them by index. An unknown customer gives empty strings and the letter is still
    // stored.
    QStringList customer;
    for (const char* column : customerColumns)
        customer << (DM->Q2->IsEmpty()
                         ? QString()
                         : DM->Q2->FieldByName(QString::fromLatin1(column)).AsString());
    // Numbers are drawn one workstation at a time, until the letter is committed.
    DM->OracleSession1->Lock(QStringLiteral("OPOMINI"));
    // The maximum must be read after the lock. Otherwise two workstations could both read 41 and
    // both try to insert 42.
    const qint64 number = VrniId() + 1;
    const QDate today = QDate::currentDate();
    TOracleDataSet& q1 = *DM->Q1;
    QStringList columns{"ID",
                        "ID_KUPCA",
                        "ID_PLOVILA",
                        "TEKST",
                        "DATUM_KREIRANJA",
                        "DATUM_SPREMEMBE",
                        "USER_KREIRANJA",
                        "USER_SPREMEMBE",
                        "ID_VZORCA"};
    for (const char* column : customerColumns)
        columns << QLatin1String(column);
    // The pattern supplies the first colon and the separator the others: ID and TEKST alone would
    // give "(ID, TEKST) VALUES (:ID, :TEKST)".
    InstallStatement(
        q1, QStringLiteral("INSERT INTO OPOMINI (%1) VALUES (:%2)")
                .arg(columns.join(QLatin1String(", ")), columns.join(QLatin1String(", :"))));
    // Each name in the column list needs its variable: nine are set one by one and the six
    // customer columns in the loop. A column added above needs a value here too.
    q1.SetVariable(QStringLiteral("ID"), number);
    q1.SetVariable(QStringLiteral("ID_KUPCA"), CustomerId);
    q1.SetVariable(QStringLiteral("ID_PLOVILA"), VesselId);
    q1.SetVariable(QStringLiteral("TEKST"), ui_->memoTekst->toPlainText());
    q1.SetVariable(QStringLiteral("DATUM_KREIRANJA"), today);
    q1.SetVariable(QStringLiteral("DATUM_SPREMEMBE"), today);
    q1.SetVariable(QStringLiteral("USER_KREIRANJA"), UserName);
    q1.SetVariable(QStringLiteral("USER_SPREMEMBE"), UserName);
    q1.SetVariable(QStringLiteral("ID_VZORCA"), ui_->DBsorvi->KeyValue().toLongLong());
    for (qsizetype i = 0; i < customer.size(); ++i)
        q1.SetVariable(QLatin1String(customerColumns[i]), customer[i]);
    q1.ExecSQL();
}

// Writes the text and who changed it and when; the creation data, template and copied customer
// details stay as first stored.
void TForm3::storeChangedText() {
    TOracleDataSet& q1 = *DM->Q1;
    InstallStatement(q1, QStringLiteral("UPDATE OPOMINI SET TEKST=:TEKST, "
                                        "USER_SPREMEMBE=:USER_SPREMEMBE, "
                                        "DATUM_SPREMEMBE=:DATUM_SPREMEMBE WHERE ID=:ID"));
    q1.SetVariable(QStringLiteral("TEKST"), ui_->memoTekst->toPlainText());
    q1.SetVariable(QStringLiteral("USER_SPREMEMBE"), UserName);
    q1.SetVariable(QStringLiteral("DATUM_SPREMEMBE"), QDate::currentDate());
    q1.SetVariable(QStringLiteral("ID"), openedLetterId_);
    q1.ExecSQL();
}

void TForm3::Button1Click() {
    ui_->pnlTekst->hide();
}

void TForm3::btnIzpisClick() {
    TOracleDataSet& letters = *DM->Qopomini;
    if (letters.IsEmpty()) {
        ShowMessage(QStringLiteral("Ni dopisa za izpis."));
        return;
    }
    // Both numbers come from the grid's current record and remain in the fields after the window
    // closes, where the caller can read them.
    PrintTemplateId = int(letters.FieldByName(u"ID_VZORCA").AsInteger());
    PrintLetterId = letters.FieldByName(u"ID_OPOMINA").AsInteger();
    // The order is customer, letter, vessel: 12, 345 and 7 give "12;345;7".
    const QString parameters = QString::number(CustomerId) + QLatin1Char(';') +
                               QString::number(PrintLetterId) + QLatin1Char(';') +
                               QString::number(VesselId);
    // Calling an empty std::function throws, hence the test. The window closes as accepted whether
    // or not a callback is set.
    if (PrintLetter)
        PrintLetter(PrintTemplateId, parameters);
    done(QDialog::Accepted);
}

void TForm3::btnArhiviraniIspisClick() {
    qint64 letterId = 0;
    try {
        // An exception while reading the number is taken to mean that no letter is selected, so
        // the user gets a prompt. Unlike printing, this action leaves the window open.
        letterId = DM->Qopomini->FieldByName(u"ID_OPOMINA").AsInteger();
    } catch (const std::exception&) {
        ShowMessage(QStringLiteral("Izaberi ispis!"));
        return;
    }
    if (ShowArchivedDocument)
        ShowArchivedDocument(letterId);
}

void TForm3::btnPripravaClick() {
    auto* form = new TForm2();
    Form2 = form;
    // DataSource1 is linked to Qseznam in the data module, so this query supplies the rows the
    // template window edits.
    OpenStatement(*DM->Qseznam, QStringLiteral("SELECT SORVI.*,SORVI.ROWID FROM SORVI "));
    form->BindData(DM->DataSource1);
    ExecModal(*form);
    // Deletion waits for the event loop, so calls of the window still in progress can finish.
    // Form2 is reset at once, as it is meant to be set only while the window is shown.
    form->deleteLater();
    Form2 = nullptr;
    // The list shows template names in VZOREC, and these may just have been changed.
    RefreshLetterList(QString());
}

void TForm3::btnZapriClick() {
    done(QDialog::Rejected);
}
