/*
 * Keeps a query's rows in memory and writes edits back one record at a time by ROWID. load
 * replaces the whole row set and works out which table can be written. An edit copies the current
 * row into buffer_ and flags changed fields in changed_, while data_ holds the old values until
 * Post has written the new ones. A new record also gets an empty row in data_ at insertedRow_,
 * which Cancel takes out again. Navigation goes through moveTo, which settles a pending change
 * before leaving the record.
 */
#include "OracleDataSet.h"

#include "OracleError.h"
#include "OracleSession.h"

namespace {

const QString rowIdName = QStringLiteral("ROWID");
const QString rowIdVariable = QStringLiteral("SORVI_ROW_ID");

// Doubling inner quotes keeps the name one identifier: a"b becomes "a""b". A quoted name is also
// case-sensitive in the database.
QString quoted(const QString& identifier) {
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

EOracleError notEditing() {
    return EOracleError(QStringLiteral("Dataset not in edit or insert mode"));
}

} // namespace

TOracleDataSet::TOracleDataSet(QObject* parent) : OracleStatement(parent) {}

TOracleDataSet::~TOracleDataSet() = default;

// Builds new TField objects, so a pointer or reference to a field taken earlier is dead after
// Open, Refresh or Close. Setting the state is left to the caller.
void TOracleDataSet::load(ResultSet data) {
    data_ = std::move(data);
    fields_.clear();
    rowIdField_ = -1;
    updateTable_.clear();
    QString onlyTable;
    bool oneTable = true;
    for (int i = 0; i < int(data_.fields.size()); ++i) {
        fields_.push_back(std::make_unique<TField>(this, i));
        FieldInfo& info = data_.fields[size_t(i)];
        // Only the first column named ROWID counts. It is handled as text, and the table reported
        // with it, if any, is the one to write to.
        if (rowIdField_ < 0 && info.name.compare(rowIdName, Qt::CaseInsensitive) == 0) {
            rowIdField_ = i;
            info.kind = TFieldKind::String;
            updateTable_ = info.table;
        } else if (!info.table.isEmpty()) {
            if (onlyTable.isEmpty())
                onlyTable = info.table;
            // Needed when ROWID comes without a table: if the other columns that have one agree on
            // it, that table is written to; two different ones leave the dataset read-only.
            oneTable = oneTable && info.table.compare(onlyTable, Qt::CaseInsensitive) == 0;
        }
    }
    // The rows are writable through the table whose ROWID the statement selects.
    if (rowIdField_ >= 0 && updateTable_.isEmpty() && oneTable)
        updateTable_ = onlyTable;
    if (rowIdField_ < 0)
        updateTable_.clear();
    current_ = rowCount() > 0 ? 0 : -1;
    bof_ = true;
    eof_ = rowCount() == 0;
}

void TOracleDataSet::Open() {
    if (Active())
        return;
    // Runs before the state changes, so a statement that throws leaves the dataset inactive.
    load(run());
    setState(TDataSetState::Browse);
    emit dataSetChanged();
}

void TOracleDataSet::Close() {
    if (!Active())
        return;
    buffer_.clear();
    changed_.clear();
    insertedRow_ = -1;
    load(ResultSet());
    setState(TDataSetState::Inactive);
    emit dataSetChanged();
}

void TOracleDataSet::ExecSQL() {
    Close();
    (void)run();
}

void TOracleDataSet::Refresh() {
    if (!Active())
        return;
    // Posting may give the record a new ROWID, so the pending change is settled before the ROWID
    // is remembered for the search below.
    checkBrowseMode();
    const QVariant rowId = rowIdField_ >= 0 && current_ >= 0 ? fieldValue(rowIdField_) : QVariant();
    const int recNo = current_;
    load(run());
    int found = -1;
    if (!rowId.isNull())
        for (int r = 0; r < rowCount() && found < 0; ++r)
            if (data_.value(r, rowIdField_) == rowId)
                found = r;
    if (found < 0 && rowCount() > 0)
        found = std::min(recNo, int(rowCount()) - 1);
    current_ = found;
    bof_ = current_ <= 0;
    eof_ = rowCount() == 0;
    emit dataSetChanged();
}

TField* TOracleDataSet::FindField(QStringView name) {
    for (auto& field : fields_)
        if (QStringView(field->FieldName()).compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TField& TOracleDataSet::FieldByName(QStringView name) {
    if (TField* field = FindField(name))
        return *field;
    throw EOracleError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
}

void TOracleDataSet::setFieldValue(int index, const QVariant& value) {
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
        throw notEditing();
    // Only the buffer takes the value; the row in data_ follows in Post. Setting an equal value
    // still counts as a change.
    buffer_[size_t(index)] = value;
    changed_[size_t(index)] = true;
    emit recordChanged(index);
}

// When the write in Post throws, the exception passes through the caller, which then neither
// moves, inserts nor reloads, and the record stays in edit.
void TOracleDataSet::checkBrowseMode() {
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
        return;
    if (Modified())
        Post();
    else
        Cancel();
}

void TOracleDataSet::moveTo(int index) {
    if (rowCount() == 0 || std::clamp(index, 0, int(rowCount()) - 1) == current_)
        return; // staying on the record keeps its pending change
    // Cancelling an untouched new record removes its row, so the index is clamped again below.
    // With such a record first of three, Last asks for index 2, but two rows remain and it lands
    // on 1.
    checkBrowseMode();
    if (rowCount() == 0)
        return;
    current_ = std::clamp(index, 0, int(rowCount()) - 1);
    emit scrolled();
}

void TOracleDataSet::First() {
    moveTo(0);
    bof_ = true;
    eof_ = rowCount() == 0;
}

void TOracleDataSet::Last() {
    moveTo(int(rowCount()) - 1);
    eof_ = true;
    bof_ = rowCount() == 0;
}

void TOracleDataSet::Next() {
    // Taken before the move, so Eof turns true only on a step from the last row and a loop until
    // Eof still handles that row. With two rows, the first Next lands on the second with Eof
    // false; another stays there and sets it.
    const bool atEnd = current_ >= int(rowCount()) - 1;
    moveTo(current_ + 1);
    eof_ = atEnd;
    bof_ = rowCount() == 0;
}

void TOracleDataSet::Prior() {
    const bool atStart = current_ <= 0;
    moveTo(current_ - 1);
    bof_ = atStart;
    eof_ = rowCount() == 0;
}

void TOracleDataSet::SetRecNo(int recNo) {
    moveTo(recNo - 1);
    bof_ = current_ <= 0;
    eof_ = rowCount() == 0;
}

void TOracleDataSet::setState(TDataSetState state) {
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged();
}

void TOracleDataSet::insertRow(int at) {
    data_.rows.insert(data_.rows.begin() + at, ResultRow(fields_.size()));
}

void TOracleDataSet::removeRow(int at) {
    data_.rows.erase(data_.rows.begin() + at);
}

// The caller fills buffer_ first, as fieldValue reads it once the state is Edit or Insert, and
// handlers of stateChanged may do so at once.
void TOracleDataSet::startEditing(TDataSetState state) {
    changed_.assign(fields_.size(), false);
    setState(state);
}

void TOracleDataSet::startInsert(bool atEnd) {
    checkBrowseMode();
    if (!Active())
        throw EOracleError(QStringLiteral("%1: Cannot perform this operation on a closed dataset")
                               .arg(objectName()));
    // Worked out after the pending change is settled, which may remove a row. An empty dataset's
    // -1 becomes 0.
    insertedRow_ = atEnd ? int(rowCount()) : std::max(current_, 0);
    insertRow(insertedRow_);
    current_ = insertedRow_;
    buffer_.assign(fields_.size(), QVariant());
    startEditing(TDataSetState::Insert);
    bof_ = eof_ = false;
    emit scrolled();
}

void TOracleDataSet::Append() {
    startInsert(true);
}

void TOracleDataSet::Insert() {
    startInsert(false);
}

void TOracleDataSet::Edit() {
    if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert)
        return;
    if (Active() && current_ < 0) {
        Insert(); // editing an empty dataset starts its first record
        return;
    }
    if (!Active())
        throw EOracleError(QStringLiteral("%1: Cannot perform this operation on a closed dataset")
                               .arg(objectName()));
    // A copy: the row in data_ stays as it was, so cancelling an edit has nothing to restore.
    buffer_ = data_.rows[size_t(current_)];
    startEditing(TDataSetState::Edit);
}

QString TOracleDataSet::DisplayText(int row, int field) const {
    const bool editing = state_ == TDataSetState::Edit || state_ == TDataSetState::Insert;
    const QVariant& raw =
        editing && row == current_ ? buffer_[size_t(field)] : data_.value(row, field);
    return FieldValue::toText(raw, fieldInfo(field).kind);
}

bool TOracleDataSet::Modified() const {
    return std::find(changed_.begin(), changed_.end(), true) != changed_.end();
}

void TOracleDataSet::Cancel() {
    if (state_ == TDataSetState::Insert) {
        removeRow(insertedRow_);
        // The record that moves into the freed place becomes current, or else the last one.
        // Cancelling an Append to three rows gives min(3, 2) = 2; in an otherwise empty dataset
        // min(0, -1) = -1 means no record.
        current_ = std::min(insertedRow_, int(rowCount()) - 1);
        insertedRow_ = -1;
    }
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
        return;
    changed_.clear();
    setState(TDataSetState::Browse);
    eof_ = rowCount() == 0;
    emit recordChanged(-1);
}

// Passes only a field with a column in the update table, and not ROWID itself. writeChanges calls
// this while building the statement, so a refused field throws before anything is sent.
int TOracleDataSet::writableColumn(int field) const {
    const FieldInfo& info = fieldInfo(field);
    if (info.column.isEmpty() || info.table.compare(updateTable_, Qt::CaseInsensitive) != 0 ||
        field == rowIdField_)
        throw EOracleError(
            QStringLiteral("%1: Field '%2' cannot be modified").arg(objectName(), info.name));
    return field;
}

QString TOracleDataSet::quotedTable() const {
    if (updateTable_.isEmpty())
        throw EOracleError(QStringLiteral("%1: the dataset cannot be changed: its statement "
                                          "selects no ROWID of one table")
                               .arg(objectName()));
    return quoted(updateTable_);
}

// Sends only the changed fields, their values as variables named by field index. Changes in fields
// 1 and 3 give UPDATE "T" SET "A"=:F1, "B"=:F3 WHERE ROWID=:SORVI_ROW_ID RETURNING ROWID. An
// insert leaves untouched columns out, so the database applies their defaults.
void TOracleDataSet::writeChanges() {
    const QString table = quotedTable();
    QStringList columns, values;
    QHash<QString, QVariant> variables;
    for (int i = 0; i < FieldCount(); ++i) {
        if (!changed_[size_t(i)])
            continue;
        const QString variable = QStringLiteral("F%1").arg(i);
        columns << quoted(fieldInfo(writableColumn(i)).column);
        values << QLatin1Char(':') + variable;
        variables.insert(variable, buffer_[size_t(i)]);
    }
    // Every write reports the row's ROWID, which an update may change on some databases.
    auto takeRowId = [this](const ResultSet& result) {
        if (result.rows.empty())
            throw EOracleError(
                QStringLiteral("%1: Record not found: it was deleted by another user")
                    .arg(objectName()));
        // Post copies the buffer into the row, so the next write finds the record by this ROWID.
        buffer_[size_t(rowIdField_)] = result.rows.front().front();
    };
    if (state_ == TDataSetState::Insert) {
        const QString sql =
            columns.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING ROWID").arg(table)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING ROWID")
                      .arg(table, columns.join(QLatin1String(", ")),
                           values.join(QLatin1String(", ")));
        takeRowId(session().Execute(sql, variables));
        return;
    }
    if (columns.isEmpty())
        return;
    QStringList assignments;
    for (int i = 0; i < columns.size(); ++i)
        assignments << columns[i] + QLatin1Char('=') + values[i];
    variables.insert(rowIdVariable, data_.value(current_, rowIdField_));
    takeRowId(
        session().Execute(QStringLiteral("UPDATE %1 SET %2 WHERE ROWID=:%3 RETURNING ROWID")
                              .arg(table, assignments.join(QLatin1String(", ")), rowIdVariable),
                          variables));
}

void TOracleDataSet::Post() {
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
        throw notEditing();
    // Comes first: if it throws, buffer, flags and state are untouched, and the record can be
    // corrected and posted again, or cancelled.
    writeChanges();
    data_.rows[size_t(current_)] = buffer_;
    insertedRow_ = -1;
    changed_.clear();
    setState(TDataSetState::Browse);
    if (commitOnPost_)
        session().Commit();
}

void TOracleDataSet::Delete() {
    // A new record is not in the database yet, so taking out its local row is enough.
    if (state_ == TDataSetState::Insert) {
        Cancel();
        return;
    }
    Cancel();
    if (!Active() || current_ < 0)
        throw EOracleError(QStringLiteral("%1: Cannot perform this operation on an empty dataset")
                               .arg(objectName()));
    const QString table = quotedTable();
    QHash<QString, QVariant> variables{{rowIdVariable, data_.value(current_, rowIdField_)}};
    session().Execute(QStringLiteral("DELETE FROM %1 WHERE ROWID=:%2").arg(table, rowIdVariable),
                      variables);
    removeRow(current_);
    // The following record takes the deleted one's place; after the last one is deleted, the one
    // before it becomes current, or -1 when none is left.
    current_ = std::min(current_, int(rowCount()) - 1);
    eof_ = rowCount() == 0;
    bof_ = current_ <= 0;
    if (commitOnPost_)
        session().Commit();
    emit dataSetChanged();
}
