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
    // Shows these columns, taken from the dataset's fields, for as long as it has those fields;
    // when it is opened with others, every field is shown again.
    void SetColumnsFromFields(const QList<TColumn>& columns);
    const QList<TColumn>& Columns() const { return definitions_; }
    // Sets the title of a defined column.
    void SetColumnCaption(int column, const QString& caption);
    // The field a column shows; -1 when the dataset has no such field.
    int FieldIndex(int column) const;
    TDataSource* DataSource() const { return source_; }
    // Whether cells may be changed.
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Whether the row titles show an indicator on the current record instead of row numbers.
    void SetRowIndicator(bool shown);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void reshape();
    void recordChanged();
    bool fieldsChanged() const;

    QPointer<TDataSource> source_;
    QList<TColumn> definitions_;
    bool fromFields_ = false;
    bool readOnly_ = false;
    bool rowIndicator_ = false;
    int rows_ = 0;
    int columns_ = 0;
};

// A data grid: the dataset's columns (ROWID hidden), the current record following the selection
// and the selection following the current record. Escape cancels the pending change. A form
// resource defines columns with Columns, one line per column: the field name, or the field name,
// "=" and the title.
class TDBGrid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(QStringList Columns READ ColumnLines WRITE SetColumnLines)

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
    // The defined columns as lines, "FIELD=Title"; none when the grid shows every field.
    QStringList ColumnLines() const;
    // Defines the columns from lines "FIELD" (titled with the field name) or "FIELD=Title".
    void SetColumnLines(const QStringList& lines);

    // The columns as the walk of a form sees them: the defined columns, or, in a grid that shows
    // every field, one per field of the open dataset but ROWID.
    int ColumnCount() const;
    // The field a column shows.
    QString ColumnFieldName(int column) const;
    // The title of a column.
    QString ColumnTitle(int column) const;
    // Sets the title of a column. A grid that shows every field first takes its fields as its
    // columns (titles and widths as shown), so that titles stay through a refresh or a reopen
    // with the same fields. An index past the columns is refused (EListError).
    void SetColumnTitle(int column, const QString& title);

    // The pixel width of a column of that many characters of the grid's font (its average
    // character width), with the cell's margins.
    int DisplayWidth(int characters) const;
    // Shows an ascending sort indicator on the title of the column that shows the field; an
    // empty name, or a field no column shows, shows none.
    void SetSortedField(const QString& fieldName);
    // A narrow row title column with an indicator on the current record.
    void SetRowIndicator(bool shown);
    // Selects whole rows, one at a time, drawn alike with and without the focus.
    void SetRowSelect(bool rowSelect);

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
    bool isRowId(int column) const;
    QList<TColumn> shownColumns() const;

    DataSetModel model_;
    bool following_ = false;
};
