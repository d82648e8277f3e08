#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>

#include "DataSource.h"

// The rows of a data source's dataset as a table model: one column per field, the current
// record's pending change shown, edits written into the dataset's fields.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return source_; }
    // Whether cells may be changed.
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void reshape();
    void recordChanged();

    QPointer<TDataSource> source_;
    bool readOnly_ = false;
    int rows_ = 0;
    int columns_ = 0;
};

// A data grid: the dataset's columns (ROWID hidden), the current record following the selection
// and the selection following the current record. Escape cancels the pending change.
class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);

    // The data source shown.
    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return model_.DataSource(); }
    // A read-only grid shows and navigates but never edits.
    void SetReadOnly(bool readOnly);
    // The field shown in a column.
    QString FieldName(int column) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void followCurrentRecord();
    void hideRowId();

    DataSetModel model_;
    bool following_ = false;
};
