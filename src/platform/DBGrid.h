#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>

#include "DataSource.h"

// A grid column bound to a field: its title and width (0: the default width).
struct TColumn {
    QString fieldName;
    QString caption;
    int width = 0;
};

// The rows of a data source's dataset as a table model: one column per field (or per defined
// column), the current record's pending change shown, edits written into the dataset's fields.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);

    void SetDataSource(TDataSource* source);
    // Shows these columns instead of every field.
    void SetColumns(const QList<TColumn>& columns);
    const QList<TColumn>& Columns() const { return definitions_; }
    // The field a column shows; -1 when the dataset has no such field.
    int FieldIndex(int column) const;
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
    QList<TColumn> definitions_;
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
    // Shows these columns, titled and sized, instead of every field.
    void SetColumns(const QList<TColumn>& columns);

signals:
    // A column title was clicked: the field the column shows.
    void ColumnClick(const QString& fieldName);
    // A double click anywhere on the grid, also where there is no row.
    void DblClick();
    // A key reached the grid, before the grid handles it.
    void KeyDown(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void followCurrentRecord();
    void showColumns();

    DataSetModel model_;
    bool following_ = false;
};
