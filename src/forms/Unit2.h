#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TForm2;
}
class TDBEdit;
class TDataSource;

// The template administration window: the rows of SORVI in a grid with a navigator, the
// template and output paths, and the SQL text whose column names are the bookmarks.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // Binds every data control to the data source (DataSource1 of the data module).
    void BindData(TDataSource* source);
    // The components, by the system's names.
    Ui::TForm2& Components() { return *ui_; }

    void btnZapriClick();
    void DBMemo1Change();
    void btnIzberiVzorecClick();
    void btnIzberiDokumentClick();
    void DBeVzorecDblClick();
    void DBeDokumentDblClick();

protected:
    // Escape belongs to the grid (it cancels the change); it never closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void connectHandlers();
    void pickFile(TDBEdit& edit, const QString& title);

    std::unique_ptr<Ui::TForm2> ui_;
    TDataSource* source_ = nullptr;
};

// The template administration window while it is shown.
extern TForm2* Form2;
