/*
 * Runs one window with separate pages for translating a single entry, for the settings with their
 * language table, and for the list of a form's entries, over the Oracle tables prevod_data,
 * prevod_org, prevod_forme and prevod_jeziki. AskTranslation, EditSettings and ShowTranslationList
 * each fill a page, run the window through showModal and then read the outcome from members and
 * widgets, so the window has to outlive its modal loop. Session, FormId and LanguageCode are
 * shared by the statements and have to be set before an entry is looked up. FromList tells whether
 * the translation page was opened from the list, in which case saving or cancelling returns to the
 * list instead of closing the window.
 */
#include "uPrevodi.h"

#include "ACComboBox.h"
#include "ActionList.h"
#include "ComponentModel.h"
#include "DBGrid.h"
#include "DataSource.h"
#include "DoaLangQuery.h"
#include "ErrorDisplay.h"
#include "FormLook.h"
#include "Memo.h"
#include "ModalLoop.h"
#include "ModalWindows.h"
#include "OracleDataSet.h"
#include "OracleQuery.h"
#include "OracleSession.h"
#include "ProfileFile.h"
#include "ProgramFolder.h"
#include "SharedProfiles.h"
#include "StatusBar.h"
#include "TranslationFiles.h"
#include "TranslationScript.h"
#include "TranslationStatements.h"
#include "UserInteraction.h"
#include "ui_uPrevodi.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QScopeGuard>
#include <QStyle>

#include <exception>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The text without its first ampersand.
QString withoutFirstAmpersand(QString text) {
    // Only the first one goes: "&File" becomes "File", and "A && B" becomes "A & B".
    const qsizetype at = text.indexOf(u'&');
    if (at >= 0)
        text.remove(at, 1);
    return text;
}

// The designed statement of the entry list.
const QStringList listStatement{
    u"select a.Name, b.OrgText, a.TranslText, b.id_prevod_org from prevod_data a, prevod_org b"_s,
    u"where "_s,
    u"a.id_prevod_org=b.id_prevod_org and"_s,
    u"a.id_prevoda=:FORMA and "_s,
    u"a.koda_jezika=:JEZIK and"_s,
    u"a.Translated=:TRANS"_s};

// The initial name of the "To file:" edit.
const QString initialScriptName = u"Translations.sql"_s;
// These texts are compared with the items of CBForm and CBCommand and looked up there with
// findText, so they have to equal the items exactly, case included; otherwise the lookup gives -1
// and the box stays without a selection.
const QString allForms = u"ALL FORMS"_s;
const QString currentForm = u"CURRENT FORM"_s;
const QString transferTranslations = u"TRANSFER TRANSLATIONS"_s;

// An information message with OK, or a question with Yes and No: the modal result.
int messageDialog(const QString& text, DialogKind kind, DialogButtons buttons) {
    UserRequest request;
    request.kind = UserRequest::Kind::MessageDialog;
    request.text = text;
    request.dialogKind = kind;
    request.buttons = buttons;
    return AskUser(request).modalResult;
}

// The field a sort by the list's column title orders by, from ListOrder's "alias.FIELD".
QString sortedField(const QString& order) {
    // Takes what follows the last point: " ORDER BY b.ORGTEXT" gives "ORGTEXT". An empty order
    // gives an empty name, which stands for no sorted column.
    return order.isEmpty() ? QString() : order.section(u'.', -1);
}

// The local copy of the program's translations in the language; throws when it is refused.
std::shared_ptr<ProfileFile> localCopy(const QString& program, const QString& language) {
    QString error;
    std::shared_ptr<ProfileFile> copy = OpenLocalCopy(program, language, error);
    // A null copy is the sign of refusal and the reason is in error; throwing here lets the
    // callers use the result without a check of their own.
    if (!copy)
        throw std::runtime_error(error.toStdString());
    return copy;
}

} // namespace

// Takes the part before the first blank of an item built by FillComboFromTable: "ENG English (UK)"
// gives "ENG", and a text without a blank is a code as a whole. A code must therefore hold no
// blank itself.
QString ItemCode(const QString& Text) {
    const qsizetype blank = Text.indexOf(u' ');
    return blank < 0 ? Text : Text.left(blank);
}

// The counterpart of ItemCode: everything after the first blank, later blanks included, so "ENG
// English (UK)" gives "English (UK)". A text without a blank has no description.
QString ItemDescription(const QString& Text) {
    const qsizetype blank = Text.indexOf(u' ');
    return blank < 0 ? QString() : Text.mid(blank + 1);
}

TFPrevod::TFPrevod(QWidget* parent)
    : QDialog(parent), Q(new TOracleDataSet(this)), oQ(new TOracleQuery(this)),
      Sg(new TDoaLangQuery(this)), LQ(new TOracleDataSet(this)),
      TLanguage(new TOracleDataSet(this)), ILanguage(new TOracleQuery(this)),
      ULanguage(new TOracleQuery(this)), DSSg(new TDataSource(this)), DSLQ(new TDataSource(this)),
      DSLanguage(new TDataSource(this)), ui_(std::make_unique<Ui::TFPrevod>()),
      actions_(new TActionList(this)) {
    // The order matters: setupUi creates the widgets, setUpComponents adds the menu actions and
    // the list statement, connectHandlers looks those actions up, and FormCreate keeps a copy of
    // the list statement.
    ui_->setupUi(this);
    setUpComponents();
    ClearDefaultButtons(*this);
    connectHandlers();
    addActions();
    RunHandler([this] { FormCreate(); });
}

// Members such as ui_ are destroyed before the base classes delete the child objects, and the
// datasets are children. Without the disconnect, a signal sent while they go down could reach
// DSLanguageDataChange when ui_ no longer exists.
TFPrevod::~TFPrevod() {
    // The language table closes with its window: no page is shown anew from a dying dataset.
    disconnect(DSLanguage, nullptr, this, nullptr);
}

// What the form resource sets beyond the .ui: statements, fields, columns, panels, pictures.
void TFPrevod::setUpComponents() {
    Ui::TFPrevod& ui = *ui_;
    setFixedSize(578, 454);
    // The original block keeps its 150 pixels; the translation block takes the rest.
    ui.Splitter1->setStretchFactor(0, 0);
    ui.Splitter1->setStretchFactor(1, 1);
    ui.Splitter1->setSizes({150, height()});
    ui.MOriginal->SetMaxLength(100);
    ui.MTranslation->SetMaxLength(100);
    // Stays hidden until LoadSuggestions finds at least one row.
    ui.PSug->hide();

    // FormCreate copies this text to ListSql, and SBUtClick puts the statement together from there
    // each time and binds the three variables before it opens the list.
    LQ->SQL() = listStatement;
    LQ->DeclareVariable(u"FORMA"_s);
    LQ->DeclareVariable(u"JEZIK"_s);
    LQ->DeclareVariable(u"TRANS"_s);
    TLanguage->SQL() = QStringList{u"select * from Prevod_Jeziki"_s};
    ILanguage->SQL() =
        QStringList{u"insert into Prevod_jeziki (koda_jezika, opis) values (:KODA, :OPIS)"_s};
    ULanguage->SQL() =
        QStringList{u"update Prevod_jeziki "_s, u"set opis=:OPIS"_s, u"where Koda_jezika=:KODA"_s};
    // Both statements use the same two variable names, which is what lets writeLanguage fill and
    // run either of them without knowing which one it was given.
    for (TOracleQuery* statement : {ILanguage, ULanguage}) {
        statement->DeclareVariable(u"KODA"_s);
        statement->DeclareVariable(u"OPIS"_s);
    }
    DSSg->SetDataSet(Sg);
    DSLQ->SetDataSet(LQ);
    DSLanguage->SetDataSet(TLanguage);

    TDBGrid& suggestions = *ui.DBGrid3;
    suggestions.SetReadOnly(true);
    suggestions.SetColumns({{u"TRANSLTEXT"_s, QString(), 130}});
    suggestions.horizontalHeader()->hide();
    suggestions.verticalHeader()->hide();
    suggestions.setSelectionBehavior(QAbstractItemView::SelectRows);
    suggestions.setSelectionMode(QAbstractItemView::SingleSelection);
    suggestions.SetDataSource(DSSg);
    suggestions.setContextMenuPolicy(Qt::ActionsContextMenu);
    // With ActionsContextMenu the grid's own actions form its context menu. connectHandlers finds
    // this one as the first action of the grid, so another action must not be added ahead of it.
    auto* select = new QAction(u"Select"_s, &suggestions);
    select->setObjectName(u"Select1"_s);
    suggestions.addAction(select);

    TDBGrid& languages = *ui.DBGrid2;
    languages.SetReadOnly(true);
    languages.SetColumns({{u"KODA_JEZIKA"_s, u"Code"_s, 54}, {u"OPIS"_s, u"Description"_s, 441}});
    languages.setSelectionBehavior(QAbstractItemView::SelectRows);
    languages.SetDataSource(DSLanguage);

    TDBGrid& list = *ui.DBGrid1;
    list.SetReadOnly(true);
    list.SetRowSelect(true);
    list.SetRowIndicator(true);
    list.horizontalHeader()->setSectionsClickable(true);
    list.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    list.SetDataSource(DSLQ);
    list.setContextMenuPolicy(Qt::CustomContextMenu);
    popupMenu2_ = new QMenu(&list);
    popupMenu2_->setObjectName(u"PopupMenu2"_s);
    // connectHandlers and PopupMenu2Popup reach this action as the first of the menu, so it has to
    // keep that place.
    popupMenu2_->addAction(u"Delete translation"_s)->setObjectName(u"Deletetranslation1"_s);
    // Drop-down lists start without a selection; the transfer check box gives the defaults.
    ui.CBForm->setCurrentIndex(-1);
    ui.CBCommand->setCurrentIndex(-1);

    // Panels count from 0. The one at index 1 is filled at run time with the language code and
    // description, by AskTranslation here and by ShowTranslationList in SB1.
    ui.SB->SetPanels({{u"Language:"_s, 60},
                      {QString(), 320},
                      {u"F9 Save"_s, 90, Qt::AlignHCenter},
                      {u"Esc Cancel"_s, 50, Qt::AlignHCenter}});
    ui.SB1->SetPanels({{u"Language:"_s, 60}, {QString(), 50}});
    ui.bLngOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ui.bLngCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
}

// The event bindings of the form resource.
void TFPrevod::connectHandlers() {
    Ui::TFPrevod& ui = *ui_;
    // The buttons run the named action instead of the handler, so a button and its key go the same
    // way.
    ConnectHandler(ui.BSave, &QToolButton::clicked, this, [this] { actions_->Execute(u"Save"_s); });
    ConnectHandler(ui.BCancel, &QToolButton::clicked, this,
                   [this] { actions_->Execute(u"Cancel"_s); });
    ConnectHandler(ui.BCancelAndEnd, &QToolButton::clicked, this,
                   [this] { actions_->Execute(u"CancelAndEnd"_s); });
    ConnectHandler(ui.DBGrid3, &TDBGrid::DblClick, this, &TFPrevod::DBGrid3DblClick);
    ConnectHandler(ui.DBGrid3->actions().constFirst(), &QAction::triggered, this,
                   [this] { DBGrid3DblClick(); });
    ConnectHandler(ui.CBTransLanguage, &TACComboBox::OnMatch, this,
                   [this] { CBTransLanguageMatch(); });
    ConnectHandler(DSLanguage, &TDataSource::dataSetChanged, this, &TFPrevod::DSLanguageDataChange);
    ConnectHandler(DSLanguage, &TDataSource::scrolled, this, &TFPrevod::DSLanguageDataChange);
    // Only the user's typing: the data-change handler's filling of the box is no change.
    ConnectHandler(ui.eOpis, &QLineEdit::textEdited, this, [this] { eOpisChange(); });
    ConnectHandler(ui.eKoda_jezika, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end, which would disturb typing in the middle of the
        // code, so the position is put back afterwards. It does not emit textEdited either, so the
        // handler does not call itself.
        const int caret = ui_->eKoda_jezika->cursorPosition();
        ui_->eKoda_jezika->setText(text.toUpper());
        ui_->eKoda_jezika->setCursorPosition(caret);
    });
    ConnectHandler(ui.BNew, &QPushButton::clicked, this, &TFPrevod::BNewClick);
    ConnectHandler(ui.BInsert, &QPushButton::clicked, this, &TFPrevod::BInsertClick);
    ConnectHandler(ui.BUpdate, &QPushButton::clicked, this, &TFPrevod::BUpdateClick);
    ConnectHandler(ui.bLngOk, &QPushButton::clicked, this, &TFPrevod::bLngOkClick);
    ConnectHandler(ui.bLngCancel, &QPushButton::clicked, this, &TFPrevod::bLngCancelClick);
    // The button is passed as the sender, which makes SBUtClick drop the chosen sort order. The
    // calls without a sender, after a save, a delete or a click on a title, keep it.
    for (QToolButton* toggle : {ui.SBUt, ui.SBTransl})
        ConnectHandler(toggle, &QToolButton::clicked, this, [this, toggle] { SBUtClick(toggle); });
    ConnectHandler(ui.DBGrid1, &TDBGrid::ColumnClick, this, &TFPrevod::DBGrid1TitleBtnClick);
    ConnectHandler(ui.DBGrid1, &TDBGrid::DblClick, this, &TFPrevod::DBGrid1DblClick);
    ConnectHandler(ui.BTranslate, &QPushButton::clicked, this, [this] { BTranslateClick(); });
    ConnectHandler(ui.DBGrid1, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& at) {
                       // For a scroll area such as the grid the position arrives in the
                       // coordinates of its viewport, not of the widget, so the viewport has to
                       // map it; otherwise the menu would be shifted by the header.
                       popupMenu2_->popup(ui_->DBGrid1->viewport()->mapToGlobal(at));
                   });
    ConnectHandler(popupMenu2_, &QMenu::aboutToShow, this, &TFPrevod::PopupMenu2Popup);
    ConnectHandler(popupMenu2_->actions().constFirst(), &QAction::triggered, this,
                   [this] { Deletetranslation1Click(); });
    ConnectHandler(ui.BClearForm, &QPushButton::clicked, this, [this] { BClearFormClick(); });
    ConnectHandler(ui.CBInstall, &QCheckBox::clicked, this, [this] { CBInstallClick(); });
    ConnectHandler(ui.BApplyCommand, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectHandler(ui.BCancelCommand, &QPushButton::clicked, this, [this] { Button2Click(); });
    ConnectHandler(ui.BGenerate, &QPushButton::clicked, this, [this] { BGenerateClick(); });
    ConnectHandler(ui.SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    // Activation: every end of a modal window of the library shown over this one.
    ConnectHandler(&ModalWindows::instance(), &ModalWindows::ended, this, [this] {
        // When one of several stacked dialogs ends, another one may still be the active modal
        // window; the focus is moved only once this window is on top again.
        if (isVisible() && QApplication::activeModalWidget() == this)
            FormActivate();
    });
}

// The action list, in its order: the first action that carries a key handles it.
void TFPrevod::addActions() {
    // The keys are not bound to a page, so handlers that belong to one check it themselves: F9
    // does nothing off the translation page, F12 off the language page and Enter off the list.
    actions_->Add(u"Save"_s, {Qt::Key_F9}, [this] { SaveExecute(); });
    actions_->Add(u"Cancel"_s, {Qt::Key_Escape}, [this] { CancelExecute(); });
    actions_->Add(u"CancelAndEnd"_s, {Qt::ShiftModifier | Qt::Key_Escape},
                  [this] { CancelAndEndExecute(); });
    actions_->Add(u"AUseSugg"_s, {Qt::Key_F10}, [this] { DBGrid3DblClick(); });
    actions_->Add(u"AOnlyCreateTransl"_s, {Qt::Key_F4}, [this] { AOnlyCreateTranslExecute(); });
    // Enter opens the list's entry; on every other page it is consumed, so the memos never
    // receive a line break.
    actions_->Add(u"ATranslate"_s, {Qt::Key_Return, Qt::Key_Enter}, [this] { BTranslateClick(); });
    actions_->Add(u"ASave"_s, {Qt::Key_F12}, [this] { ASaveExecute(); });
    actions_->Add(u"ShowClear"_s, {Qt::ControlModifier | Qt::AltModifier | Qt::Key_D},
                  [this] { ShowClearExecute(); });
}

bool TFPrevod::onPage(const QWidget* page) const {
    return ui_->PC->currentWidget() == page;
}

void TFPrevod::FormCreate() {
    Session = nullptr;
    FromList = false;
    OnlyCreateRequested = false;
    FreeOnClose = true;
    // Has to run after setUpComponents has set the statement. SBUtClick appends ListOrder to this
    // copy, so an earlier sort never piles up in the text.
    ListSql = LQ->SQL().join(u'\n');
    ListOrder.clear();
}

void TFPrevod::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunHandler([this] { FormActivate(); });
}

// Selects the whole translation, so that the first key typed replaces it. AskTranslation also
// calls this directly when it is opened from the list, because the window is already showing then
// and no show event follows.
void TFPrevod::FormActivate() {
    if (!onPage(ui_->TSTranslation))
        return;
    ui_->MTranslation->setFocus();
    ui_->MTranslation->selectAll();
}

void TFPrevod::done(int result) {
    // Accepting, rejecting and closing a QDialog all end in done, so FormClose runs whichever way
    // the window is finished.
    QDialog::done(result);
    RunHandler([this] { FormClose(); });
}

void TFPrevod::FormClose() {
    // With FreeOnClose off the window stays alive after closing and can be shown again by its
    // owner.
    if (!FreeOnClose)
        return;
    if (inModalLoop_)
        releasePending_ = true;
    else
        deleteLater();
}

// The modal loop releases nothing: a release asked for on close waits until the loop has ended
// and the entry point has read the window.
int TFPrevod::showModal() {
    inModalLoop_ = true;
    const int result = ExecModal(*this);
    inModalLoop_ = false;
    // deleteLater only posts the deletion, so the entry point that called showModal can still read
    // the check boxes and memos before control returns to the event loop.
    if (releasePending_)
        deleteLater();
    return result;
}

// Gives the column's value from the first matching row, or an empty string when there is no row or
// the query fails, so a failed lookup only leaves a label blank. Condition goes into the statement
// as it stands, so callers have to quote text values with QuotedLiteral. The method works on the
// shared dataset Q and leaves it closed: whoever has rows open in Q must read them before calling.
QString TFPrevod::QueryValue(const QString& Table, const QString& Column,
                             const QString& Condition) {
    QString value;
    try {
        Q->Close();
        Q->SetSession(Session);
        Q->SQL() =
            QStringList{"Select "_L1 + Column + " from "_L1 + Table + " where "_L1 + Condition};
        Q->Open();
        if (!Q->IsEmpty())
            value = Q->FieldByName(Column).AsString();
    } catch (const std::exception&) {
        value.clear();
    }
    Q->Close();
    return value;
}

// Looks the entry up by form, name and language. ResultText stays empty when there is no session,
// no language or no such entry, and the two flags are then left as the caller set them.
void TFPrevod::AskTranslation(const QString& EntryName, bool& EndFlag, QString& ResultText,
                              bool& OnlyCreateFlag) {
    Ui::TFPrevod& ui = *ui_;
    ResultText.clear();
    if (!Session) {
        ShowMessage(u"No connection detected."_s);
        return;
    }
    if (LanguageCode.isEmpty()) {
        ShowMessage(u"No language selected."_s);
        return;
    }
    Q->Close();
    Q->SetSession(Session);
    Q->SQL() = QStringList{
        "select b.OrgText, a.TranslText, b.id_prevod_org from Prevod_data a, Prevod_org b  "
        "where a.id_prevod_org=b.id_prevod_org and a.id_prevoda="_L1 +
        FormId + " and a.Name="_L1 + QuotedLiteral(EntryName) + " and koda_jezika="_L1 +
        QuotedLiteral(LanguageCode)};
    Q->Open();
    if (Q->IsEmpty()) {
        Q->Close();
        return;
    }
    // The fields are copied before Q is closed, because the QueryValue calls further down run
    // their own statements on the same dataset.
    const QString orgText = Q->Fields(0).AsString();
    const QString translText = Q->Fields(1).AsString();
    ui.MOriginal->SetLine(orgText);
    ui.MTranslation->SetLine(translText);
    CurrentTranslText = translText;
    CurrentOrgText = orgText;
    OrgId = Q->Fields(2).AsString();
    Q->Close();

    ui.PForm->setText(QueryValue(u"prevod_forme"_s, u"FormName"_s, "Id_Prevoda="_L1 + FormId));
    ui.PControl->setText(EntryName);
    ui.PC->setCurrentWidget(ui.TSTranslation);
    ui.SB->SetPanelText(1, LanguageCode + u' ' +
                               QueryValue(u"prevod_jeziki"_s, u"opis"_s,
                                          "koda_jezika="_L1 + QuotedLiteral(LanguageCode)));
    // Cleared for each entry, since the window may show several in turn from the list and only a
    // save of this one may count.
    Saved = false;
    LoadSuggestions();
    // The modal loop of ShowTranslationList is already running, so switching the page is enough
    // and a second loop must not start. The output parameters beyond the emptied ResultText are
    // not filled in this case; SaveExecute and CancelExecute lead back to the list.
    if (FromList) {
        FormActivate();
        return;
    }
    showModal();
    EndFlag = EndRequested;
    OnlyCreateFlag = OnlyCreateRequested;
    // Whether something was saved decides, not the modal result: leaving "Open" with Esc returns
    // "Open" itself, while after F9 the first line of the translation is returned.
    ResultText = Saved ? ui.MTranslation->FirstLine() : ui.MOriginal->FirstLine();
}

// Offers translations that other originals with the same wording already have in this language.
// For the original "&Open" with the translation "&Odpri" it searches the originals whose text is
// "Open", leaves out the entry's own original by OrgId, and lists each distinct translation except
// "Odpri". The panel shows only when rows are found.
void TFPrevod::LoadSuggestions() {
    const QString original = withoutFirstAmpersand(CurrentOrgText);
    const QString translation = withoutFirstAmpersand(CurrentTranslText);
    Sg->Close();
    Sg->SetSession(Session);
    // The condition on the outer rows' transltext stands beside the subquery, not in it: the
    // same rows, without a subquery correlated to every row of the language. An empty
    // translation leaves out only the rows without one: compared with '', which is NULL, the
    // condition would leave out every row.
    const QString otherTranslations = translation.isEmpty()
                                          ? " and transltext is not null"_L1
                                          : " and transltext<>"_L1 + QuotedLiteral(translation);
    Sg->SQL() =
        QStringList{"select Distinct Transltext from Prevod_data where koda_jezika="_L1 +
                    QuotedLiteral(LanguageCode) + otherTranslations + " AND ID_PREVOD_ORG in "_L1 +
                    "(select id_prevod_org from prevod_org where id_prevod_org<>"_L1 + OrgId +
                    " and orgtext="_L1 + QuotedLiteral(original) + u')'};
    Sg->Open();
    ui_->PSug->setVisible(!Sg->IsEmpty());
}

void TFPrevod::DBGrid3DblClick() {
    // F10 reaches this on any page, and hideSuggestions closes the dataset after a save or cancel,
    // so there may be no row to take.
    if (!Sg->Active() || Sg->IsEmpty())
        return;
    // Replaces the text in the memo only; the table is not touched before SaveExecute.
    ui_->MTranslation->clear();
    ui_->MTranslation->SetLine(Sg->FieldByName(u"TRANSLTEXT").AsString());
}

void TFPrevod::executeCommitted(const QString& statement) {
    // Every call commits on its own, so a series of calls is not one transaction: if a later one
    // throws, what the earlier ones wrote stays. A statement that throws does not reach its
    // commit.
    oQ->SetSession(Session);
    oQ->SQL() = QStringList{statement};
    oQ->Execute();
    Session->Commit();
}

void TFPrevod::hideSuggestions() {
    Sg->Close();
    ui_->PSug->hide();
}

void TFPrevod::SaveExecute() {
    Ui::TFPrevod& ui = *ui_;
    if (!onPage(ui.TSTranslation))
        return;
    executeCommitted(
        "update prevod_data set TranslText="_L1 + QuotedLiteral(ui.MTranslation->FirstLine()) +
        ", Translated='Y' where id_prevoda="_L1 + FormId + " and Name="_L1 +
        QuotedLiteral(ui.PControl->text()) + " and koda_jezika="_L1 + QuotedLiteral(LanguageCode));
    // The new change date marks the whole unit as changed, so that copies of it held elsewhere
    // count as stale.
    executeCommitted("update prevod_forme set dt_change=SYSDATE where id_prevoda="_L1 + FormId);
    Saved = true;
    if (FromList) {
        ui.PC->setCurrentWidget(ui.TSTransList);
        FromList = false;
        // The name has to be read before SBUtClick reopens the list. If the list shows
        // untranslated entries, the row just saved now has Translated='Y' and drops out of it;
        // locateListRow then finds no match and goes to the last row.
        const QString name =
            LQ->Active() && !LQ->IsEmpty() ? LQ->FieldByName(u"NAME").AsString() : QString();
        SBUtClick();
        locateListRow(name);
        if (CurrentForm)
            ComponentModel::SetTag(CurrentForm, 0);
        ui.DBGrid1->setFocus();
    } else {
        // The modal result says nothing about the save here; AskTranslation looks at Saved.
        done(mrCancel);
    }
    // Still allowed after done, because the window's deletion is put off until the modal loop has
    // ended.
    hideSuggestions();
}

void TFPrevod::CancelExecute() {
    hideSuggestions();
    // From the list, Esc only turns back to the list page and the window stays open; otherwise it
    // closes the window, from the language page too, where EditSettings then leaves the check box
    // settings as they were.
    if (FromList) {
        ui_->PC->setCurrentWidget(ui_->TSTransList);
        FromList = false;
    } else {
        done(mrCancel);
    }
}

void TFPrevod::CancelAndEndExecute() {
    // AskTranslation hands this on as EndFlag once the loop has ended. Unlike CancelExecute, this
    // closes the window even when the entry was opened from the list.
    EndRequested = true;
    done(mrCancel);
}

void TFPrevod::AOnlyCreateTranslExecute() {
    OnlyCreateRequested = true;
    done(mrCancel);
}

void TFPrevod::ShowClearExecute() {
    // The button stays visible until BClearFormClick hides it again.
    ui_->BClearForm->show();
}

void TFPrevod::ASaveExecute() {
    if (onPage(ui_->TSLanguage))
        done(mrOk);
}

// The switches and Description change only when the window ends with mrOk. Code is given
// LanguageCode before the window is shown, so it is set even when the user cancels.
void TFPrevod::EditSettings(bool& TranslationOn, bool& WriteModeOn, QString& Code,
                            QString& Description) {
    Ui::TFPrevod& ui = *ui_;
    ui.PC->setCurrentWidget(ui.TSLanguage);
    if (!Session)
        ShowMessage(u"Session is not defined."_s);
    ui.CBTranslation->setChecked(TranslationOn);
    ui.CBWriteMode->setChecked(WriteModeOn);
    fillLanguages();
    for (OracleStatement* statement :
         std::initializer_list<OracleStatement*>{TLanguage, ILanguage, ULanguage})
        statement->SetSession(Session);
    TLanguage->Open();
    Code = LanguageCode;
    if (showModal() != mrOk)
        return;
    const QString item = ui.CBTransLanguage->currentText();
    Code = ItemCode(item);
    Description = ItemDescription(item);
    TranslationOn = ui.CBTranslation->isChecked();
    WriteModeOn = ui.CBWriteMode->isChecked();
}

// The combo box anew from the language table, on the current language.
void TFPrevod::fillLanguages() {
    TACComboBox& combo = *ui_->CBTransLanguage;
    // FillComboFromTable appends to what is there, so without clearing, every call from
    // writeLanguage would list the languages once more.
    combo.clear();
    FillComboFromTable(combo, u"prevod_jeziki"_s, u"koda_jezika"_s, u"Opis"_s, u"koda_jezika"_s,
                       QString());
    combo.setEditText(LanguageCode);
    combo.MatchCurrentText();
}

// Makes one item of each row, its values joined by a blank: the row ENG, English becomes "ENG
// English", the form ItemCode and ItemDescription take apart again.
void TFPrevod::FillComboFromTable(QComboBox& Combo, const QString& Table, const QString& KeyColumn,
                                  const QString& TextColumn, const QString& OrderBy,
                                  const QString& Condition) {
    TDoaLangQuery query;
    query.SetSession(Session);
    QStringList columns{KeyColumn, TextColumn};
    // Leaves out an empty column name, so a table can be listed by a single column; joined as it
    // is, the empty name would leave a stray comma in the select list.
    columns.removeAll(QString());
    query.SetColumns(columns.join(u','));
    query.SetFromClause(Table);
    query.SetWhereClause(Condition);
    query.SetOrderByClause(OrderBy);
    query.ExecSelect();
    QStringList items;
    for (query.First(); !query.Eof(); query.Next()) {
        QStringList values;
        for (int field = 0; field < query.FieldCount(); ++field)
            values << query.Fields(field).AsString();
        items << values.join(u' ');
    }
    Combo.addItems(items);
}

void TFPrevod::CBTransLanguageMatch() {
    // LanguageCode follows the box as soon as an item matches, without waiting for the window to
    // end with OK.
    LanguageCode = ItemCode(ui_->CBTransLanguage->currentText());
}

void TFPrevod::DSLanguageDataChange() {
    Ui::TFPrevod& ui = *ui_;
    const bool row = TLanguage->Active() && !TLanguage->IsEmpty();
    ui.eKoda_jezika->setText(row ? TLanguage->FieldByName(u"KODA_JEZIKA").AsString() : QString());
    ui.eOpis->setText(row ? TLanguage->FieldByName(u"OPIS").AsString() : QString());
    // The code is the key in the update's where clause, so for an existing row it is shown but
    // cannot be edited. Every data change also ends an entry begun with BNewClick: both buttons go
    // off until the user types or starts a new one.
    ui.eKoda_jezika->setEnabled(false);
    ui.BInsert->setEnabled(false);
    ui.BUpdate->setEnabled(false);
}

void TFPrevod::eOpisChange() {
    // An enabled BInsert means that a new language is being typed, and then there is no row to
    // update yet.
    if (!ui_->BInsert->isEnabled())
        ui_->BUpdate->setEnabled(true);
}

void TFPrevod::BNewClick() {
    Ui::TFPrevod& ui = *ui_;
    // Only the boxes are emptied; the table stays on its row. clear does not emit textEdited, so
    // eOpisChange does not run here.
    ui.eKoda_jezika->clear();
    ui.eOpis->clear();
    ui.eKoda_jezika->setEnabled(true);
    ui.eKoda_jezika->setFocus();
    ui.BUpdate->setEnabled(false);
    ui.BInsert->setEnabled(true);
}

// Runs the insert or update of the language in the boxes, commits and shows the table anew.
void TFPrevod::writeLanguage(TOracleQuery& statement) {
    const QString code = ui_->eKoda_jezika->text();
    const QString description = ui_->eOpis->text();
    // A value of blanks only counts as empty. Nothing is written then and the boxes keep what was
    // typed.
    if (code.trimmed().isEmpty() || description.trimmed().isEmpty()) {
        ShowMessage(u"A language needs both its code and its description."_s);
        return;
    }
    statement.SetVariable(u"KODA"_s, code);
    statement.SetVariable(u"OPIS"_s, description);
    statement.Execute();
    Session->Commit();
    // Reopening shows the written row and makes DSLanguageDataChange refill the boxes and turn the
    // buttons off. The combo box reads the table with its own query, so it is filled separately.
    TLanguage->Close();
    TLanguage->Open();
    fillLanguages();
}

void TFPrevod::BInsertClick() {
    writeLanguage(*ILanguage);
}

void TFPrevod::BUpdateClick() {
    writeLanguage(*ULanguage);
}

void TFPrevod::bLngOkClick() {
    done(mrOk);
}

void TFPrevod::bLngCancelClick() {
    done(mrCancel);
}

void TFPrevod::ShowTranslationList() {
    Ui::TFPrevod& ui = *ui_;
    LQ->SetSession(Session);
    // The list starts with the entries not yet translated. setChecked does not emit clicked, so
    // the list has to be opened by the call that follows.
    ui.SBUt->setChecked(true);
    SBUtClick();
    ui.PFormList->setText(QueryValue(u"prevod_forme"_s, u"FormName"_s, "Id_Prevoda="_L1 + FormId));
    ui.PC->setCurrentWidget(ui.TSTransList);
    ui.SB1->SetPanelText(1, LanguageCode + u' ' + LanguageText);
    showModal();
    // The window can also be closed from the translation page, by Shift+Esc for example, which
    // leaves the flag set; a later AskTranslation would then return without showing its own
    // window.
    FromList = false;
}

// Opens the list anew from the saved statement, the sort order and the current form, language and
// toggle. A sender means that the user switched between translated and untranslated entries, and
// the order is dropped.
void TFPrevod::SBUtClick(QObject* Sender) {
    if (Sender)
        ListOrder.clear();
    LQ->Close();
    LQ->SQL() = QStringList{ListSql, ListOrder};
    // A FormId that is not a plain integer, such as an empty one, is bound as an invalid QVariant
    // and not as the 0 that toLongLong would return for it.
    LQ->SetVariable(u"FORMA"_s,
                    IsPlainInteger(FormId) ? QVariant(FormId.toLongLong()) : QVariant());
    LQ->SetVariable(u"JEZIK"_s, LanguageCode);
    LQ->SetVariable(u"TRANS"_s, ui_->SBUt->isChecked() ? u"N"_s : u"Y"_s);
    LQ->Open();
    SetupListColumn();
}

void TFPrevod::SetupListColumn() {
    TDBGrid& list = *ui_->DBGrid1;
    list.SetColumns({{u"NAME"_s, u"Name"_s, list.DisplayWidth(15)},
                     {u"ORGTEXT"_s, u"Org. text"_s, list.DisplayWidth(25)},
                     {u"TRANSLTEXT"_s, u"Transl. text"_s, list.DisplayWidth(25)},
                     {u"ID_PREVOD_ORG"_s, u"Id"_s, list.DisplayWidth(5)}});
    list.SetSortedField(sortedField(ListOrder));
}

void TFPrevod::DBGrid1TitleBtnClick(const QString& FieldName) {
    // The statement reads these two columns from prevod_org, alias b, and the others from
    // prevod_data, alias a. ID_PREVOD_ORG exists in both tables, so without an alias the order
    // would be ambiguous: a click on "Org. text" gives " ORDER BY b.ORGTEXT".
    const bool original = FieldName.compare(u"ORGTEXT"_s, Qt::CaseInsensitive) == 0 ||
                          FieldName.compare(u"ID_PREVOD_ORG"_s, Qt::CaseInsensitive) == 0;
    ListOrder = " ORDER BY "_L1 + (original ? "b."_L1 : "a."_L1) + FieldName;
    SBUtClick();
}

void TFPrevod::locateListRow(const QString& name) {
    if (!LQ->Active() || LQ->IsEmpty())
        return;
    // The rows are compared where they are held, so the grid follows one move only.
    const int field = LQ->FieldByName(u"NAME").Index();
    // Rows count from 0 here but record numbers from 1, so a match in row 0 is record 1. The first
    // match wins, and when the name is no longer in the list the last row is taken.
    for (int row = 0; row < LQ->RecordCount(); ++row) {
        if (LQ->DisplayText(row, field).compare(name, Qt::CaseInsensitive) == 0) {
            LQ->SetRecNo(row + 1);
            return;
        }
    }
    LQ->Last();
}

void TFPrevod::BTranslateClick() {
    if (!onPage(ui_->TSTransList) || !LQ->Active() || LQ->IsEmpty())
        return;
    // Has to be set before the call, because AskTranslation decides by it whether to start a modal
    // loop. The three output variables only satisfy the signature; their values are not used.
    FromList = true;
    bool end = false;
    bool onlyCreate = false;
    QString result;
    AskTranslation(LQ->FieldByName(u"NAME").AsString(), end, result, onlyCreate);
    // An entry gone since the list was read is not shown: the list stays, and so does Esc's
    // meaning.
    if (onPage(ui_->TSTransList))
        FromList = false;
}

void TFPrevod::DBGrid1DblClick() {
    actions_->Execute(u"ATranslate"_s);
}

void TFPrevod::PopupMenu2Popup() {
    popupMenu2_->actions().constFirst()->setEnabled(true);
}

void TFPrevod::BGenerateClick() {
    Ui::TFPrevod& ui = *ui_;
    // Throws instead of showing a message and returning, so that Button1Click does not go on to
    // report success.
    if (!Session)
        throw std::runtime_error("No connection detected.");
    const QString path = ScriptPath(ui.EFile->text());
    TranslationScript script(*Session);
    // Anything but "ALL FORMS", including no selection at all, writes the current form only.
    if (ui.CBForm->currentText() == allForms)
        script.WriteAllForms(path);
    else
        script.WriteForm(path, ProgramName, ui.PFormList->text());
}

void TFPrevod::SpeedButton1Click() {
    const QString name = ui_->EFile->text();
    UserRequest request;
    request.kind = UserRequest::Kind::SaveFile;
    request.caption = u"Save translations to:"_s;
    // While the edit still holds its initial name the dialog starts in the program's folder,
    // otherwise at the path of the script named there.
    request.value = name == initialScriptName ? ProgramFolder() : ScriptPath(name);
    request.filter = u"Sql (*.sql);;All files (*.*)"_s;
    request.defaultSuffix = u"sql"_s;
    const UserAnswer answer = AskUser(request);
    if (answer.modalResult != mrOk || answer.text.isEmpty())
        return;
    ui_->EFile->setText(QFileInfo(answer.text).fileName());
}

void TFPrevod::Deletetranslation1Click() {
    if (!LQ->Active() || LQ->IsEmpty())
        return;
    const QString id = LQ->FieldByName(u"ID_PREVOD_ORG").AsString();
    // The identifier goes into the two delete statements without quotes, so nothing but a plain
    // integer may pass.
    if (!IsPlainInteger(id))
        return;
    // Kept for the local copy, since the list is read anew at the end and the row is then gone.
    const QString name = LQ->FieldByName(u"NAME").AsString();
    // Neither statement names a language, so the entry's translations in every language are
    // deleted along with the original. The rows of prevod_data refer to the original by this id
    // and therefore go first.
    executeCommitted("delete from prevod_data where id_prevod_org="_L1 + id);
    executeCommitted("delete from prevod_org where id_prevod_org="_L1 + id);
    // Every copy of the unit elsewhere is stale now, as after a Save.
    StatementValues unit;
    unit.unitId = FormId;
    executeCommitted(ComposeStatement(StoreStatement::U1, unit).front().text.join(u'\n'));
    // The local copy belongs to one program and language, with a section per form and a key per
    // entry, so only the copy of the current language is changed here.
    const std::shared_ptr<ProfileFile> copy = localCopy(ProgramName, LanguageCode);
    copy->DeleteKey(ui_->PFormList->text(), name);
    ReleaseLocalCopy(*copy);
    SBUtClick();
}

void TFPrevod::BClearFormClick() {
    // Hides the button on every way out, also when one of the statements throws.
    const auto hide = qScopeGuard([this] { ui_->BClearForm->hide(); });
    // The translations go first, then the originals, then the form's own row, for all languages.
    // The local copy further down loses the form's section only in the current language.
    for (const char* table : {"prevod_data", "prevod_org", "prevod_forme"})
        executeCommitted("delete from "_L1 + QLatin1String(table) + " where id_prevoda="_L1 +
                         FormId);
    const std::shared_ptr<ProfileFile> copy = localCopy(ProgramName, LanguageCode);
    copy->EraseSection(ui_->PFormList->text());
    ReleaseLocalCopy(*copy);
    // The form's row no longer exists, so its identifier must not be used by later statements;
    // SBUtClick, for one, then binds no number for it.
    FormId.clear();
    done(mrCancel);
}

void TFPrevod::CBInstallClick() {
    Ui::TFPrevod& ui = *ui_;
    ui.PTransfer->setVisible(ui.CBInstall->isChecked());
    // A default is set only where nothing is selected yet, so a choice made earlier survives
    // switching the box off and on.
    if (ui.CBForm->currentIndex() < 0)
        ui.CBForm->setCurrentIndex(ui.CBForm->findText(currentForm));
    if (ui.CBCommand->currentIndex() < 0)
        ui.CBCommand->setCurrentIndex(ui.CBCommand->findText(transferTranslations));
}

bool TFPrevod::transferCommand(QString& section, QString& key) const {
    const Ui::TFPrevod& ui = *ui_;
    if (ui.CBForm->currentIndex() < 0 || ui.CBCommand->currentIndex() < 0)
        return false;
    // Button1Click and Button2Click both get their entry from here, so withdrawing a command hits
    // the same section and key that giving it wrote. For the form FMain the key is "FMAIN", for
    // all forms it is "ALL".
    key = ui.CBForm->currentText() == allForms ? u"ALL"_s : ui.PFormList->text().toUpper();
    section = ui.CBCommand->currentText() == transferTranslations ? TransferSettings::Import
                                                                  : TransferSettings::Delete;
    return true;
}

void TFPrevod::Button1Click() {
    QString section;
    QString key;
    if (!transferCommand(section, key))
        return;
    WriteTransferSetting(section, key, u"1"_s);
    // A delete command needs no script, so neither a file name nor the question follows.
    if (section == TransferSettings::Delete) {
        messageDialog(u"Success"_s, DialogKind::Information, DialogButton::OK);
        return;
    }
    // The file name is stored under the same key as the command, which ties the two together. Both
    // are written before the question, so answering No skips only the script and leaves the
    // command in place.
    WriteTransferSetting(TransferSettings::Files, key, ui_->EFile->text());
    if (messageDialog(u"Generate sql file?"_s, DialogKind::Question,
                      DialogButton::Yes | DialogButton::No) != mrYes)
        return;
    BGenerateClick();
    messageDialog(u"Success"_s, DialogKind::Information, DialogButton::OK);
}

void TFPrevod::Button2Click() {
    QString section;
    QString key;
    if (!transferCommand(section, key))
        return;
    // The command's entry stays and is set to "0"; a file name stored with it is not touched.
    WriteTransferSetting(section, key, u"0"_s);
    messageDialog(u"Success"_s, DialogKind::Information, DialogButton::OK);
}

void TFPrevod::WriteTransferSetting(const QString& Section, const QString& Key,
                                    const QString& Value) {
    // Not while a start carries out the commands: it would write its own copy of the file back.
    const TransferSettings::Lock lock;
    // The lock object lives to the end of the method and so covers opening, changing and releasing
    // the file. When it is not held, nothing has been opened yet and the reason goes into the
    // exception.
    if (!lock.held())
        throw std::runtime_error(
            u"The command is not written: %1."_s.arg(lock.reason()).toStdString());
    const std::shared_ptr<ProfileFile> file = SharedProfiles::Open(TransferSettings::Path());
    // Both steps have to succeed for the setting to count as written. If WriteString fails,
    // Release is not called, and either failure is reported with the file's own error text.
    if (!file->WriteString(Section, Key, Value) || !SharedProfiles::Release(*file))
        throw std::runtime_error(file->ErrorString().toStdString());
}
