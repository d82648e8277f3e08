#pragma once

#include "DataSource.h"

#include <QComboBox>
#include <QPointer>
#include <QVariant>

// A lookup combo box: its list is a data source's rows (one item a row, showing ListField), and
// its value the KeyField of the chosen row.
class TDBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr);

    void SetListSource(TDataSource* source);
    void SetKeyField(const QString& name);
    void SetListField(const QString& name);
    // How many rows the open list shows.
    void SetDropDownRows(int rows) { setMaxVisibleItems(rows); }
    // The key of the chosen row; null when none is chosen.
    QVariant KeyValue() const;
    // Chooses the row with this key; none when no row has it.
    void SetKeyValue(const QVariant& key);
    // The list text of the chosen row; empty when none is chosen.
    QString Text() const { return currentIndex() < 0 ? QString() : currentText(); }

private:
    void fill();

    QPointer<TDataSource> source_;
    QString keyField_;
    QString listField_;
};
