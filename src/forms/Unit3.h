#pragma once

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TForm3;
}

// The reminder letters window of one customer: the letters listed, a new letter written on a
// template, a letter's text changed, a letter printed through its template, the archived copy
// of a letter reopened, and for the privileged user the template window.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    // The components, by the system's names.
    Ui::TForm3& Components() { return *ui_; }
    // Binds the grid and the lookups to the data module DM.
    void BindData();
    // Enables the preparation button, which is meant for the privileged user.
    void EnablePreparation(bool enabled);

    // The window's fields.
    QString UserName;
    qint32 CustomerId = 0;
    qint32 VesselId = 0;
    qint32 PrintTemplateId = 0;
    qint64 PrintLetterId = 0; // letter numbers are 64-bit
    // Commit the session after each stored letter, roll back a failed store: the host's choice.
    bool CommitEachChange = false;

    // The document production the window asks for: printing a letter (template number and
    // parameter list) and reopening a letter's archived copy.
    std::function<void(int templateId, const QString& parameters)> PrintLetter;
    std::function<void(qint64 letterId)> ShowArchivedDocument;

    // The highest letter number, 0 for none.
    qint64 VrniId();

    void FormActivate();
    // Escape, seen before the focused control: true when consumed.
    bool FormKeyDown(int key);
    void GridOpominiKeyDown(int key);
    void GridOpominiDblClick();
    void GridOpominiColumnClick(const QString& fieldName);
    void btnNovDopisClick();
    void memoTekstChange();
    void btnPotrdiTekstClick();
    void Button1Click();
    void btnIzpisClick();
    void btnArhiviraniIspisClick();
    void btnPripravaClick();
    void btnZapriClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectHandlers();
    void reopenLookups();
    void showPanel();
    void storeNewLetter();
    void storeChangedText();

    std::unique_ptr<Ui::TForm3> ui_;
    bool shown_ = false;
    qint64 openedLetterId_ = 0;
};

// The letters window while it is shown.
extern TForm3* Form3;

// The letters window's flags, kept between calls: the direction of the latest column sort and
// whether the text panel was opened for a new letter.
extern bool SortAscending;
extern bool NewLetter;

// Re-reads the customer's letters, in the default order when orderColumn is blank, else by
// that column in the direction that every call reverses.
void RefreshLetterList(const QString& orderColumn);
