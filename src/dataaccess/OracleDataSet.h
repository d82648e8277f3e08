#pragma once

#include "OracleField.h"
#include "OracleStatement.h"
#include "ResultSet.h"

#include <QStringView>

#include <memory>
#include <vector>

// What a dataset is doing.
enum class TDataSetState { Inactive, Browse, Edit, Insert };

// A query's rows, navigable and editable; changes are written back by ROWID and committed.
class TOracleDataSet : public OracleStatement {
    Q_OBJECT
public:
    explicit TOracleDataSet(QObject* parent = nullptr);
    ~TOracleDataSet() override;

    // Whether each post (and delete) commits the session: always, as the system leaves it.
    bool CommitOnPost() const { return commitOnPost_; }

    // Runs the statement and reads all its rows; an open dataset stays as it is.
    void Open();
    // Forgets the rows; a pending change is cancelled.
    void Close();
    // Runs the statement without opening a result.
    void ExecSQL();
    // Re-reads the rows, staying on the same record where it still exists.
    void Refresh();
    bool Active() const { return state_ != TDataSetState::Inactive; }
    TDataSetState State() const { return state_; }

    // Fields of the open dataset, in the statement's column order.
    int FieldCount() const { return int(fields_.size()); }
    TField& Fields(int index) { return *fields_.at(size_t(index)); }
    // The field of that name, ignoring case; throws EOracleError when there is none.
    TField& FieldByName(QStringView name);
    // The field of that name, ignoring case, or null.
    TField* FindField(QStringView name);

    // Navigation; leaving a changed record posts it, an unchanged one is cancelled.
    void First();
    void Next();
    void Prior();
    void Last();
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty() const { return rowCount() == 0; }
    int RecordCount() const { return int(rowCount()); }
    // The current record, counted from 1; 0 when there is none.
    int RecNo() const { return current_ + 1; }
    void SetRecNo(int recNo);

    // Editing: a new record at the end or at the current position, a change of the current one
    // (of a new first record when the dataset is empty).
    void Append();
    void Insert();
    void Edit();
    // Writes the pending change to the database and commits when CommitOnPost is on.
    void Post();
    // Drops the pending change.
    void Cancel();
    // Deletes the current record in the database.
    void Delete();
    // The text of a field of any row, as the field shows it (the pending change on the current).
    QString DisplayText(int row, int field) const;
    // True when a field changed since Edit, Append or Insert.
    bool Modified() const;

signals:
    // The rows or the field set changed (open, close, refresh).
    void dataSetChanged();
    // The state changed (browse, edit, insert, inactive).
    void stateChanged();
    // A field of the current record changed.
    void recordChanged(int fieldIndex);
    // Another record became the current one.
    void scrolled();

private:
    friend class TField;
    const FieldInfo& fieldInfo(int index) const { return data_.fields[size_t(index)]; }
    const QVariant& fieldValue(int index) const {
        static const QVariant null;
        if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert)
            return buffer_[size_t(index)];
        return current_ < 0 ? null : data_.rows[size_t(current_)][size_t(index)];
    }
    void setFieldValue(int index, const QVariant& value);

    qsizetype rowCount() const { return data_.rowCount(); }
    void load(ResultSet data);
    void moveTo(int index);
    void checkBrowseMode();
    void startEditing(TDataSetState state);
    // A new record at the end, or at the current position.
    void startInsert(bool atEnd);
    void setState(TDataSetState state);
    void insertRow(int at);
    void removeRow(int at);
    void writeChanges();
    int writableColumn(int field) const;
    QString quotedTable() const;

    static constexpr bool commitOnPost_ = true;
    TDataSetState state_ = TDataSetState::Inactive;
    ResultSet data_;
    std::vector<std::unique_ptr<TField>> fields_;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    int rowIdField_ = -1;
    QString updateTable_;
    ResultRow buffer_;
    std::vector<bool> changed_;
    int insertedRow_ = -1;
};
