/*
 * Lets the user maintain letter templates: a grid, two path fields and a memo edit the same
 * current row of one data source. BindData must run before any of this reaches data, because the
 * handlers take their dataset from source_ and do no data work while it is null. Typing leaves a
 * pending change that the close button posts and Escape cancels, whereas a file picked through
 * pickFile is posted at once.
 */
#include "Unit2.h"

#include "Colors.h"
#include "ComponentModel.h"
#include "DBEdit.h"
#include "DataSource.h"
#include "ErrorDisplay.h"
#include "FormLoader.h"
#include "FormLook.h"
#include "NavyLook.h"
#include "UserInteraction.h"
#include "ui_Unit2.h"

#include <QFileInfo>
#include <QKeyEvent>

TForm2* Form2 = nullptr;

namespace {

const QString fileFilter =
    QStringLiteral("WORD DOC datoteka (*.doc *.docx *.dotx *.odt *.ott);;Vse datoteke (*)");

} // namespace

// The widgets exist only after setupUi, so fonts, colours and connections have to follow it.
// Handlers are connected last, so text set while the form is being built does not reach them.
TForm2::TForm2(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TForm2>()) {
    ui_->setupUi(this);
    FormLoaded(this);
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui_->DBGrid1, ui_->DBeVzorec, ui_->DBeDokument, ui_->DBMemo1, ui_->lblVzorec,
             ui_->lblDokument, ui_->lblSqlVprasanje})
        control->setFont(DataControlFont());
    ApplyNavyLook(*this, {}, false);
    ComponentModel::SetColor(ui_->DBGrid1, clSilver);
    ClearDefaultButtons(*this);
    connectHandlers();
}

TForm2::~TForm2() = default;

// The event bindings of the form resource.
void TForm2::connectHandlers() {
    ConnectHandler(ui_->btnZapri, &QPushButton::clicked, this, &TForm2::btnZapriClick);
    ConnectHandler(ui_->btnIzberiVzorec, &QPushButton::clicked, this,
                   &TForm2::btnIzberiVzorecClick);
    ConnectHandler(ui_->btnIzberiDokument, &QPushButton::clicked, this,
                   &TForm2::btnIzberiDokumentClick);
    ConnectHandler(ui_->DBeVzorec, &TDBEdit::doubleClicked, this, &TForm2::DBeVzorecDblClick);
    ConnectHandler(ui_->DBeDokument, &TDBEdit::doubleClicked, this, &TForm2::DBeDokumentDblClick);
    ConnectHandler(ui_->DBMemo1, &QPlainTextEdit::textChanged, this, &TForm2::DBMemo1Change);
}

// The pointer is kept as well as handed to the controls, since closing, Escape and file picking
// need the dataset's state. The window does not delete the source.
void TForm2::BindData(TDataSource* source) {
    source_ = source;
    ui_->DBGrid1->SetDataSource(source);
    ui_->DBNavigator1->SetDataSource(source);
    ui_->DBeVzorec->Link().SetDataSource(source);
    ui_->DBeVzorec->Link().SetDataField(QStringLiteral("VZOREC"));
    ui_->DBeDokument->Link().SetDataSource(source);
    ui_->DBeDokument->Link().SetDataField(QStringLiteral("DOKUMENT"));
    ui_->DBMemo1->Link().SetDataSource(source);
    ui_->DBMemo1->Link().SetDataField(QStringLiteral("VPRASANJE"));
}

void TForm2::btnZapriClick() {
    // A pending change is posted first; a refused post keeps the window open.
    TOracleDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
    if (dataSet &&
        (dataSet->State() == TDataSetState::Edit || dataSet->State() == TDataSetState::Insert))
        dataSet->Post();
    accept();
}

// Counts UTF-16 units, with a line break as one: "AB", a break and "C" show 4.
void TForm2::DBMemo1Change() {
    ui_->lblStevilo->setText(QString::number(ui_->DBMemo1->toPlainText().size()));
}

void TForm2::btnIzberiVzorecClick() {
    DBeVzorecDblClick();
}

void TForm2::btnIzberiDokumentClick() {
    DBeDokumentDblClick();
}

void TForm2::DBeVzorecDblClick() {
    pickFile(*ui_->DBeVzorec, QStringLiteral("Izberi vzorčno datoteko"));
}

void TForm2::DBeDokumentDblClick() {
    pickFile(*ui_->DBeDokument, QStringLiteral("Izberi ime dokumenta za izpisati"));
}

void TForm2::pickFile(TDBEdit& edit, const QString& title) {
    UserRequest request;
    request.kind = UserRequest::Kind::SaveFile;
    request.caption = title;
    // The dialog starts in the folder of the present path: "C:/A/x.doc" gives "C:/A".
    request.value = QFileInfo(edit.text()).path();
    request.filter = fileFilter;
    request.defaultSuffix = QStringLiteral("DOC");
    const UserAnswer answer = AskUser(request);
    if (answer.modalResult != mrOk || answer.text.isEmpty())
        return;
    // Without a bound source or field the chosen name is dropped and nothing changes.
    TOracleDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
    if (!dataSet || !edit.Link().Field())
        return;
    // The row must be in edit state before the field is set. Posting here means the new path does
    // not wait for the close button.
    source_->BeginEdit();
    edit.Link().Field()->SetAsString(answer.text);
    dataSet->Post();
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        TOracleDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
        if (dataSet &&
            (dataSet->State() == TDataSetState::Edit || dataSet->State() == TDataSetState::Insert))
            dataSet->Cancel();
        // QDialog's own handler would reject the dialog on Escape, so the key stops here even when
        // there was no change to cancel.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
