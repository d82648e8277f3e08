#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class QComboBox;
class QMenu;
class TActionList;
class TDataSource;
class TDoaLangQuery;
class TOracleDataSet;
class TOracleQuery;
class TOracleSession;

namespace Ui {
class TFPrevod;
}

// The translation manager: the missing-translation prompt of one entry, the settings dialog with
// the language table, and the entry list of a form.
class TFPrevod : public QDialog {
    Q_OBJECT
public:
    explicit TFPrevod(QWidget* parent = nullptr);
    ~TFPrevod() override;

    // The components, by the system's names.
    Ui::TFPrevod& Components() { return *ui_; }
    // The window's action list.
    TActionList& Actions() { return *actions_; }

    // The state the translation component fills before it calls an entry point.
    QPointer<TOracleSession> Session;
    QString LanguageCode;
    QString LanguageText;
    QString FormId;
    QString OrgId;
    QString ProgramName;
    QPointer<QWidget> CurrentForm;
    QString CurrentOrgText;
    QString CurrentTranslText;
    bool Saved = false;
    bool EndRequested = false;
    bool FromList = false;
    bool OnlyCreateRequested = false;
    bool FreeOnClose = false;
    QString ListSql;
    QString ListOrder;

    // The data components; every one runs on Session.
    TOracleDataSet* const Q;
    TOracleQuery* const oQ;
    TDoaLangQuery* const Sg;
    TOracleDataSet* const LQ;
    TOracleDataSet* const TLanguage;
    TOracleQuery* const ILanguage;
    TOracleQuery* const ULanguage;
    TDataSource* const DSSg;
    TDataSource* const DSLQ;
    TDataSource* const DSLanguage;

    // The missing-translation prompt of the entry named EntryName: shows it modally and gives
    // the text to use, the end request and the only-create request.
    void AskTranslation(const QString& EntryName, bool& EndFlag, QString& ResultText,
                        bool& OnlyCreateFlag);
    // Fills the suggestion list with what other entries of the same original text were
    // translated to; the panel shows when there is one.
    void LoadSuggestions();
    // The first row's Column of Table where Condition, as text; empty for no row or an error.
    QString QueryValue(const QString& Table, const QString& Column, const QString& Condition);
    // The settings dialog: the language, translation and write mode; flags and Description
    // change only on OK, Code always receives a language code.
    void EditSettings(bool& TranslationOn, bool& WriteModeOn, QString& Code, QString& Description);
    // Fills the combo box with "key text" items of Table through a composing dataset.
    void FillComboFromTable(QComboBox& Combo, const QString& Table, const QString& KeyColumn,
                            const QString& TextColumn, const QString& OrderBy,
                            const QString& Condition);

    // The entry list of the form record FormId, shown modally until the window closes.
    void ShowTranslationList();
    // The list's four columns: titles, widths in characters, the sort indicator.
    void SetupListColumn();
    // The list anew; a toggle button's press (a Sender) empties ListOrder first, code keeps it.
    void SBUtClick(QObject* Sender = nullptr);
    // The list sorted ascending by the field of the clicked column title.
    void DBGrid1TitleBtnClick(const QString& FieldName);
    // Opens the current entry on the translation page, on the list page with a row only.
    void BTranslateClick();
    // Runs ATranslate.
    void DBGrid1DblClick();
    // Enables "Delete translation".
    void PopupMenu2Popup();
    // The script of all forms or of the list's form, appended to the "To file:" file.
    void BGenerateClick();
    // The save dialog; the chosen file's name, without its folder, goes into "To file:".
    void SpeedButton1Click();
    // Deletes the current entry in every language and from the local copy; stamps the unit.
    void Deletetranslation1Click();
    // Deletes every row of the form record and its section of the local copy, and closes.
    void BClearFormClick();
    // Shows the transfer panel while checked; gives the combo boxes their defaults.
    void CBInstallClick();
    // "Apply command": writes the command, with the script for a transfer.
    void Button1Click();
    // "Cancel command": withdraws the command.
    void Button2Click();
    // Writes one value into the transfer settings file; throws naming the file when it fails.
    void WriteTransferSetting(const QString& Section, const QString& Key, const QString& Value);

    void FormCreate();
    void FormActivate();
    void FormClose();
    void SaveExecute();
    void CancelExecute();
    void CancelAndEndExecute();
    void AOnlyCreateTranslExecute();
    void DBGrid3DblClick();
    void ShowClearExecute();
    void ASaveExecute();
    void CBTransLanguageMatch();
    void DSLanguageDataChange();
    void eOpisChange();
    void BNewClick();
    void BInsertClick();
    void BUpdateClick();
    void bLngOkClick();
    void bLngCancelClick();

    // Closing with a result runs FormClose.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int showModal();
    void setUpComponents();
    void connectHandlers();
    void addActions();
    bool onPage(const QWidget* page) const;
    void hideSuggestions();
    void fillLanguages();
    void writeLanguage(TOracleQuery& statement);
    // Executes a changing statement on oQ and commits.
    void executeCommitted(const QString& statement);
    // Makes the first row whose name equals this one, ignoring case, the current one, else the
    // last row.
    void locateListRow(const QString& name);
    // The section and key of the transfer panel's command; false without both selections.
    bool transferCommand(QString& section, QString& key) const;

    std::unique_ptr<Ui::TFPrevod> ui_;
    TActionList* const actions_;
    QMenu* popupMenu2_ = nullptr;
    bool inModalLoop_ = false;
    bool releasePending_ = false;
};

// The code part of a language item: the text before the first blank, the whole text without one.
QString ItemCode(const QString& Text);
// The description part of a language item: the text after the first blank, empty without one.
QString ItemDescription(const QString& Text);
