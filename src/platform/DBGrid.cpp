/*
 * Shows a data source's dataset as a table and keeps the grid's cursor and the dataset's current
 * record in step. The model caches row and column counts; signals from the source make it reset
 * when the counts differ, or else report changed data. A reset makes the grid apply widths and
 * hidden columns, and both kinds of notice move its cursor to the current record. In the other
 * direction currentChanged passes the user's move to the dataset, with following_ breaking the
 * loop. Columns come from the definitions, or from the dataset's fields while none are defined.
 */
#include "DBGrid.h"

#include "ComponentKind.h"
#include "DataSource.h"
#include "ErrorDisplay.h"
#include "PlatformErrors.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

namespace {
// The row id a dataset carries beside its fields, which a grid of every field hides.
bool isRowIdField(const QString& fieldName) {
    return fieldName.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0;
}

// Runs a dataset operation a user started under the standard error display; false when it failed.
template <typename Operation> bool succeeded(Operation operation) {
    // An exception in the operation skips the assignment below, so done still holds false when
    // RunHandler returns.
    bool done = false;
    RunHandler([&] {
        operation();
        done = true;
    });
    return done;
}
} // namespace

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DataSetModel::SetDataSource(TDataSource* source) {
    // Without this a former source would go on reshaping the model, and setting the same source
    // twice would double its connections.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source) {
        connect(source, &TDataSource::dataSetChanged, this, &DataSetModel::reshape);
        connect(source, &TDataSource::stateChanged, this, &DataSetModel::reshape);
        connect(source, &TDataSource::scrolled, this, &DataSetModel::reshape);
        connect(source, &TDataSource::recordChanged, this, &DataSetModel::recordChanged);
    }
    reshape();
}

void DataSetModel::SetColumns(const QList<TColumn>& columns) {
    // Resets even when the counts stay the same, because captions and widths may differ and the
    // grid applies widths on a reset. The reshape afterwards brings the cached counts up to date.
    beginResetModel();
    definitions_ = columns;
    fromFields_ = false;
    endResetModel();
    reshape();
}

void DataSetModel::SetColumnsFromFields(const QList<TColumn>& columns) {
    SetColumns(columns);
    // Must follow SetColumns, which clears the flag. An empty list leaves it off, as there is
    // nothing to compare with the fields.
    fromFields_ = !columns.isEmpty();
}

void DataSetModel::SetColumnCaption(int column, const QString& caption) {
    // The column must lie within the definitions; TDBGrid::SetColumnTitle checks the range and
    // creates missing definitions before it calls.
    definitions_[column].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// Whether the open dataset no longer has the fields the columns were taken from.
bool DataSetModel::fieldsChanged() const {
    // Needs a source with a dataset, which reshape has checked. Fields ID, ROWID, NAME match
    // columns ID, NAME: ROWID is skipped and the count ends at 2.
    TOracleDataSet* dataSet = source_->DataSet();
    int column = 0;
    for (int field = 0; field < dataSet->FieldCount(); ++field) {
        const QString name = dataSet->Fields(field).FieldName();
        if (isRowIdField(name))
            continue;
        if (column >= definitions_.size() || definitions_[column].fieldName != name)
            return true;
        ++column;
    }
    // Catches columns left over, as when the dataset now has ID alone: the count ends at 1 against
    // 2 definitions.
    return column != definitions_.size();
}

int DataSetModel::FieldIndex(int column) const {
    // Without definitions the view's columns are the fields in order, ROWID included. With them
    // the field is looked up by name, and -1 marks a column without a field: it shows nothing and
    // cannot be edited.
    if (definitions_.isEmpty())
        return column;
    const TField* field = source_ && source_->DataSet()
                              ? source_->DataSet()->FindField(definitions_.value(column).fieldName)
                              : nullptr;
    return field ? field->Index() : -1;
}

void DataSetModel::SetRowIndicator(bool shown) {
    rowIndicator_ = shown;
    // With no rows the range would run from 0 to -1.
    if (rows_ > 0)
        emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
}

void DataSetModel::reshape() {
    TOracleDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
    const bool active = dataSet && dataSet->Active();
    // SetColumns clears fromFields_ and calls reshape again, so the inner call skips this branch
    // and does the whole update.
    if (fromFields_ && active && fieldsChanged()) {
        // Opened with other fields: every field is shown again.
        SetColumns({});
        return;
    }
    const int rows = active ? dataSet->RecordCount() : 0;
    const int columns = !active                  ? 0
                        : definitions_.isEmpty() ? dataSet->FieldCount()
                                                 : int(definitions_.size());
    // A reset drops the view's selection and current cell, so it is kept for a change of counts. A
    // mere scroll or state change reports changed data instead.
    if (rows != rows_ || columns != columns_) {
        beginResetModel();
        rows_ = rows;
        columns_ = columns;
        endResetModel();
    } else if (rows > 0 && columns > 0) {
        emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
        // The current-record mark moves with RecNo, so the row headers need repainting too.
        if (rowIndicator_)
            emit headerDataChanged(Qt::Vertical, 0, rows - 1);
    }
}

void DataSetModel::recordChanged() {
    TOracleDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
    // A record number below 1 gives no row to report, and without columns the indexes below would
    // be invalid.
    if (!dataSet || dataSet->RecNo() < 1 || columns_ == 0)
        return;
    const int row = dataSet->RecNo() - 1;
    emit dataChanged(index(row, 0), index(row, columns_ - 1));
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : rows_;
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int field = FieldIndex(index.column());
    // Display and edit roles share this text, so an editor opens with what the cell shows.
    return field < 0 ? QVariant() : QVariant(source_->DataSet()->DisplayText(index.row(), field));
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || readOnly_)
        return false;
    TOracleDataSet* dataSet = source_->DataSet();
    // The order matters: the row becomes the current record, the source enters editing, and then
    // the field is written. A failure in one step skips the rest and returns false. Through the
    // view no column without a field gets here, since flags does not offer it for editing.
    return succeeded([&] {
        dataSet->SetRecNo(index.row() + 1);
        source_->BeginEdit();
        dataSet->Fields(FieldIndex(index.column())).SetAsString(value.toString());
    });
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // With the indicator on, the row header shows a mark at the current record instead of Qt's row
    // numbers: RecNo 3 marks section 2.
    if (orientation == Qt::Vertical && rowIndicator_) {
        if (role != Qt::DisplayRole)
            return {};
        const TOracleDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
        return dataSet && dataSet->RecNo() == section + 1 ? QStringLiteral("\u25B6") : QString();
    }
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= columns_)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (!definitions_.isEmpty())
        return definitions_[section].caption;
    return source_->DataSet()->Fields(section).FieldName();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return readOnly_ || FieldIndex(index.column()) < 0 ? flags : flags | Qt::ItemIsEditable;
}

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent) {
    RegisterComponentClass(staticMetaObject, ComponentKind::DataGrid);
    setModel(&model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Connected after setModel, so the view and its headers have handled the reset before widths
    // and hiding are applied.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        showColumns();
        followCurrentRecord();
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        const int field = model_.FieldIndex(section);
        if (field >= 0)
            emit ColumnClick(DataSource()->DataSet()->Fields(field).FieldName());
    });
    // This is how a move made in the dataset reaches the grid: reshape reports changed data and
    // the cursor follows.
    connect(&model_, &QAbstractItemModel::dataChanged, this, &TDBGrid::followCurrentRecord);
}

void TDBGrid::SetDataSource(TDataSource* source) {
    model_.SetDataSource(source);
}

void TDBGrid::SetReadOnly(bool readOnly) {
    model_.SetReadOnly(readOnly);
    // keyPressEvent also reads the triggers to decide whether its insert, delete and append keys
    // work.
    setEditTriggers(readOnly ? NoEditTriggers
                             : DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked);
}

QString TDBGrid::FieldName(int column) const {
    const int field = model_.FieldIndex(column);
    TOracleDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    // FieldIndex returns the column unchecked when there are no definitions, so the dataset must
    // be open before its field is read.
    return field >= 0 && dataSet && dataSet->Active() ? dataSet->Fields(field).FieldName()
                                                      : QString();
}

void TDBGrid::SetColumns(const QList<TColumn>& columns) {
    model_.SetColumns(columns);
}

QStringList TDBGrid::ColumnLines() const {
    QStringList lines;
    for (const TColumn& column : model_.Columns())
        lines << column.fieldName + u'=' + column.caption;
    return lines;
}

void TDBGrid::SetColumnLines(const QStringList& lines) {
    QList<TColumn> columns;
    for (const QString& line : lines) {
        // Only the first equals sign splits: "NAME=A=B" gives the caption "A=B", "NAME=" an empty
        // one, and "NAME" alone takes the field name as caption.
        const qsizetype equals = line.indexOf(u'=');
        const QString field = equals < 0 ? line : line.left(equals);
        columns.append({field, equals < 0 ? field : line.mid(equals + 1)});
    }
    SetColumns(columns);
}

QList<TColumn> TDBGrid::shownColumns() const {
    if (!model_.Columns().isEmpty())
        return model_.Columns();
    // Leaves out ROWID, so positions can differ from the view's: with fields ROWID, ID, NAME,
    // position 0 here is ID, while view column 0 is the hidden ROWID. Current widths are taken
    // along so that they survive when SetColumnTitle turns this list into definitions.
    QList<TColumn> columns;
    for (int column = 0; column < model_.columnCount(); ++column) {
        if (!isRowId(column))
            columns.append({FieldName(column), FieldName(column), columnWidth(column)});
    }
    return columns;
}

int TDBGrid::ColumnCount() const {
    return int(shownColumns().size());
}

QString TDBGrid::ColumnFieldName(int column) const {
    // value() yields an empty column for a position out of range, and so an empty name.
    return shownColumns().value(column).fieldName;
}

QString TDBGrid::ColumnTitle(int column) const {
    return shownColumns().value(column).caption;
}

void TDBGrid::SetColumnTitle(int column, const QString& title) {
    if (column < 0 || column >= ColumnCount())
        throw EListError(column);
    // Captions live in the definitions, so the shown fields become definitions first. Marking them
    // as taken from fields lets reshape drop them when the dataset opens with other fields.
    if (model_.Columns().isEmpty())
        model_.SetColumnsFromFields(shownColumns());
    model_.SetColumnCaption(column, title);
}

bool TDBGrid::isRowId(int column) const {
    return isRowIdField(FieldName(column));
}

int TDBGrid::DisplayWidth(int characters) const {
    constexpr int cellMargins = 4;
    // Ten characters at an average width of 7 pixels give 10 * 7 + 4 = 74.
    return characters * fontMetrics().averageCharWidth() + cellMargins;
}

void TDBGrid::SetSortedField(const QString& fieldName) {
    QHeaderView& titles = *horizontalHeader();
    // An empty name skips the loop and, like a name no column has, hides the indicator.
    for (int column = 0; !fieldName.isEmpty() && column < model_.columnCount(); ++column) {
        if (FieldName(column).compare(fieldName, Qt::CaseInsensitive) == 0) {
            titles.setSortIndicatorShown(true);
            titles.setSortIndicator(column, Qt::AscendingOrder);
            return;
        }
    }
    titles.setSortIndicatorShown(false);
}

void TDBGrid::SetRowIndicator(bool shown) {
    model_.SetRowIndicator(shown);
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("\u25B6")) + 8;
    // Equal minimum and maximum fix the header at the mark's width; 0 and QWIDGETSIZE_MAX release
    // it again.
    verticalHeader()->setMinimumWidth(shown ? width : 0);
    verticalHeader()->setMaximumWidth(shown ? width : QWIDGETSIZE_MAX);
}

void TDBGrid::SetRowSelect(bool rowSelect) {
    setSelectionBehavior(rowSelect ? SelectRows : SelectItems);
    setSelectionMode(SingleSelection);
    // In row mode the selected row keeps its active colours when the grid is inactive; otherwise
    // the application's inactive colours are put back.
    QPalette colours = palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role,
                         rowSelect ? colours.color(QPalette::Active, role)
                                   : QApplication::palette(this).color(QPalette::Inactive, role));
    setPalette(colours);
}

void TDBGrid::showColumns() {
    const QList<TColumn>& columns = model_.Columns();
    for (int column = 0; column < model_.columnCount(); ++column) {
        // Called for visible columns as well, so that one hidden under an earlier layout appears
        // again.
        setColumnHidden(column, columns.isEmpty() && isRowId(column));
        if (column < columns.size() && columns[column].width > 0)
            setColumnWidth(column, columns[column].width);
    }
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    emit DblClick();
}

void TDBGrid::followCurrentRecord() {
    TOracleDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!dataSet || dataSet->RecNo() < 1)
        return;
    const int row = dataSet->RecNo() - 1;
    // On the right row already, so the cursor keeps its cell.
    if (currentIndex().row() == row)
        return;
    // Tells currentChanged that this move came from the dataset and must not be sent back to it.
    // An invalid current index has column -1, which becomes 0.
    following_ = true;
    setCurrentIndex(model_.index(row, std::max(currentIndex().column(), 0)));
    following_ = false;
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    TOracleDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    // Only a move by the user to another row goes on to the dataset; moving between cells of the
    // current record changes nothing there.
    if (following_ || !dataSet || !current.isValid() || current.row() == dataSet->RecNo() - 1)
        return;
    // Leaving a changed record posts it; a refused post keeps the record current.
    if (!succeeded([&] { dataSet->SetRecNo(current.row() + 1); }))
        followCurrentRecord();
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
    // Sent before any handling, also for keys consumed below. The dataset is fetched afterwards,
    // so a source changed by a receiver is respected.
    emit KeyDown(event->key());
    TOracleDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    // While a cell editor is open, Escape goes to the view. Otherwise it is consumed even with
    // nothing to cancel, so it does not travel on to a parent such as a dialog.
    if (event->key() == Qt::Key_Escape && state() != EditingState) {
        if (dataSet &&
            (dataSet->State() == TDataSetState::Edit || dataSet->State() == TDataSetState::Insert))
            dataSet->Cancel();
        event->accept();
        return;
    }
    const bool editable = dataSet && editTriggers() != NoEditTriggers && state() != EditingState;
    // The platform grid's keys: Insert starts a new record, Ctrl+Delete deletes after asking.
    if (editable && event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        succeeded([&] { dataSet->Insert(); });
        event->accept();
        return;
    }
    if (editable && event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        succeeded([&] { DataSource()->DeleteAsking(); });
        event->accept();
        return;
    }
    // Requiring Browse keeps Down from appending another record while one is being edited or
    // inserted.
    if (event->key() == Qt::Key_Down && dataSet && dataSet->RecNo() == dataSet->RecordCount() &&
        editTriggers() != NoEditTriggers && dataSet->State() == TDataSetState::Browse) {
        // Down on the last record appends one, as the platform's grid does.
        succeeded([&] { dataSet->Append(); });
        event->accept();
        return;
    }
    // Arrow keys and the like move the view's current cell, and currentChanged then moves the
    // dataset.
    QTableView::keyPressEvent(event);
}
