#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;

// A radio group: a group box with a caption and one radio button per line of Items, in Columns
// columns; the buttons are its private parts. ItemIndex is the checked button (-1: none).
class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex NOTIFY Click)
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)

public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    const QStringList& Items() const { return items_; }
    // One button per line; buttons that stay keep their place and their check.
    void SetItems(const QStringList& items);
    int ItemIndex() const { return itemIndex_; }
    // Checks the button of the item; -1 or an index past the items unchecks all.
    void SetItemIndex(int index);
    int Columns() const { return columns_; }
    // Lays the buttons out in that many columns (at least one), filled top to bottom.
    void SetColumns(int columns);
    // The button of an item, or null.
    QRadioButton* Button(int index) const { return buttons_.value(index); }

signals:
    // The checked item changed, by the user or by ItemIndex.
    void Click();

private:
    void layOut();
    void buttonToggled(int index, bool checked);

    QStringList items_;
    QList<QRadioButton*> buttons_;
    int itemIndex_ = -1;
    int columns_ = 1;
};
