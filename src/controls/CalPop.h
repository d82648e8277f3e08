#pragma once

#include <QDate>
#include <QDialog>
#include <QRect>

#include <array>
#include <memory>

class TDateEdit;
class QPainter;

namespace Ui {
class frmCalPop;
}

// The calendar popup of a date edit: one month as seven columns, Monday first, and six rows,
// with buttons for the previous and next month and year and a close button, all painted by the
// form. Enter, or releasing the mouse after pressing on a day, writes the cursor date into the
// edit and closes with 1; Esc and the close button close with 2.
class TfrmCalPop : public QDialog {
    Q_OBJECT
public:
    // The painted buttons.
    enum class Button { PreviousYear, PreviousMonth, NextMonth, NextYear, Close };

    // A borderless popup beside its owner edit, on the date of the edit's text (today when the
    // text is no date); it is placed below the edit, or above it when there is no room below,
    // and kept 1 pixel inside the screen's right edge.
    explicit TfrmCalPop(TDateEdit* owner);
    ~TfrmCalPop() override;

    // The edit that opened the popup.
    TDateEdit* OwnerEdit() const { return owner_; }
    // The cursor date.
    QDate CurrentDate() const { return currentDate_; }
    // The font the popup draws with (bold for the header, the weekdays and the chosen day).
    const QFont& Font() const { return font_; }
    // One third of a column's width, in pixels.
    int ColumnUnit() const { return columnUnit_; }
    // Height of one row, in pixels.
    int RowHeight() const { return rowHeight_; }
    // The text of cell n (1 to 42): a day number, or two spaces.
    QString Cell(int n) const { return cells_.at(static_cast<std::size_t>(n - 1)); }
    // The cell of the cursor date.
    int CurrentCell() const { return currentCell_; }
    // The cell drawn raised under the mouse, 0 when none.
    int HotCell() const { return hotCell_; }
    // Whether a mouse button went down on a day of the shown month and is still down.
    bool MouseIsDown() const { return mouseIsDown_; }
    // The cell of the weekday of the 1st of the shown month (Monday 1 to Sunday 7).
    int FirstDayCell() const;
    // Days of a month of the shown year.
    int DaysInMonth(int month) const;
    // The days grid, as Windows rectangles (right and bottom edges outside).
    QRect GridRect() const;
    // The rectangle of cell n.
    QRect CellRect(int n) const;
    // A button's rectangle; its hit test includes all four edges.
    QRect ButtonRect(Button button) const;
    // The cell under a point, −1 outside the day rows.
    int CellAtPoint(QPoint point) const;

    // The handlers the form resource binds.
    void FormKeyDown(int key);
    void FormCancel();
    void FormMouseDown(QPoint point);
    void FormMouseMove(QPoint point);
    void FormMouseUp();
    void FormPaint(QPainter& painter) const;

    // Closing the popup by other means than its own: cancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PlaceBesideOwner();
    void MoveBy(int days);
    void FillCells();
    bool HoldsDay(int cell) const;
    void PaintCell(QPainter& painter, int n) const;

    std::unique_ptr<Ui::frmCalPop> ui_;
    TDateEdit* owner_;
    QFont font_;
    QDate currentDate_;
    int columnUnit_ = 0;
    int rowHeight_ = 0;
    std::array<QString, 42> cells_;
    int currentCell_ = 0;
    int hotCell_ = 0;
    bool mouseIsDown_ = false;
};
