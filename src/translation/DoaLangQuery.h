#pragma once

#include "OracleDataSet.h"

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <vector>

// The SQL dialect of a composed select.
enum TDBType { dtStandardSQL = 0, dtMSSql7 = 1, dtInformix = 2 };

// One column/value item of a composed insert or update, or one join of a composed select.
struct TFd {
    // Column the value goes into.
    QString FieldName;
    // How the value is written: 1 quoted text, 2 date, anything else unchanged.
    int Kind = 0;
    // The value as it goes into the statement (apostrophes already doubled).
    QString Value;
    // Table joined by the MS SQL 7 and Informix selects.
    QString JoinTable;
    // 2 left outer, 3 right outer, anything else inner.
    int JoinKind = 0;
    // Condition of the join.
    QString JoinCondition;
};

// An error of statement composition, with its message.
class ESQLError : public std::runtime_error {
public:
    explicit ESQLError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    // The error text.
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A dataset that composes its own SELECT, INSERT, UPDATE and DELETE from a column list, tables,
// clauses, column/value items and conditions, logs the statement and runs it on its session.
class TDoaLangQuery : public TOracleDataSet {
    Q_OBJECT
public:
    // A dataset with empty clauses and lists, composing standard SQL.
    explicit TDoaLangQuery(QObject* parent = nullptr);

    // Dialect of the composed select; dtStandardSQL by default.
    TDBType DataType() const { return dataType_; }
    void SetDataType(TDBType type) { dataType_ = type; }
    // Column list of the select.
    const QString& Columns() const { return columns_; }
    void SetColumns(const QString& columns) { columns_ = columns; }
    // Additional table of the MS SQL 7 and Informix selects.
    const QString& MasterTable() const { return masterTable_; }
    void SetMasterTable(const QString& table) { masterTable_ = table; }
    // Table list of the select.
    const QString& FromClause() const { return fromClause_; }
    void SetFromClause(const QString& clause) { fromClause_ = clause; }
    // Having clause of the select, without the keyword.
    const QString& HavingClause() const { return havingClause_; }
    void SetHavingClause(const QString& clause) { havingClause_ = clause; }
    // Group by clause of the select, without the keywords.
    const QString& GroupByClause() const { return groupByClause_; }
    void SetGroupByClause(const QString& clause) { groupByClause_ = clause; }
    // Order by clause of the select, without the keywords.
    const QString& OrderByClause() const { return orderByClause_; }
    void SetOrderByClause(const QString& clause) { orderByClause_ = clause; }
    // Table written by insert, update and delete.
    const QString& Tables() const { return tables_; }
    void SetTables(const QString& tables) { tables_ = tables; }
    // Free-form condition ANDed into the where part.
    const QString& WhereClause() const { return whereClause_; }
    void SetWhereClause(const QString& clause) { whereClause_ = clause; }
    // Kept for the family's forms; no operation uses it.
    const QString& KontoLength() const { return kontoLength_; }
    void SetKontoLength(const QString& length) { kontoLength_ = length; }

    // Column/value items of insert and update, in column order; the joins of the other
    // dialects' selects.
    std::vector<TFd>& FieldList() { return fieldList_; }
    const std::vector<TFd>& FieldList() const { return fieldList_; }
    // Composed conditions, ANDed into the where part.
    QStringList& ConditionList() { return conditionList_; }
    const QStringList& ConditionList() const { return conditionList_; }
    // True when the last ExecSelect returned no row (always after dtInformix, which opens none).
    bool Empty() const { return empty_; }

    // Fires before an insert is composed.
    std::function<void(TDoaLangQuery& sender)> OnInsert;
    // Fires before an update is composed.
    std::function<void(TDoaLangQuery& sender)> OnUpdate;
    // Fires before a delete is composed.
    std::function<void(TDoaLangQuery& sender)> OnDelete;

    // Appends a column/value item; an empty value is NULL written unchanged.
    void AddField(const QString& fieldName, const QString& value, int kind);
    // Appends a condition on prefix.column composed by its kind (S, T, A, D, F, I, N); a D
    // value that is not a short date throws EConvertError.
    void AddCondition(const QString& prefix, const QString& column, QChar kind,
                      const QString& value);
    // Forgets every column/value item.
    void ClearFields() { fieldList_.clear(); }
    // Forgets every condition and the WhereClause.
    void ClearConditions();

    // Composes the select of DataType and runs it, then sets Empty.
    void ExecSelect();
    // Composes and runs an insert of the FieldList items into Tables; ESQLError without Tables.
    void ExecInsert();
    // Composes and runs an update of Tables setting the FieldList items; ESQLError without
    // Tables.
    void ExecUpdate();
    // Composes and runs a delete from Tables; ESQLError without Tables.
    void ExecDelete();
    // Runs the SQL text as it stands.
    void ExecStatement();
    // Writes the SQL text to Log/LastQuery.sql in the program folder; errors are ignored.
    void SaveLastQuery() const;

    // A date in the system short date format as a TO_DATE literal; an empty text is Null.
    static QString DateFieldLiteral(const QString& text);

private:
    void checkConnection();
    void requireTables() const;
    QStringList wherePart() const;
    QStringList closingClauses() const;
    void selectStandard();
    void selectMsSql7();
    void selectInformix();

    TDBType dataType_ = dtStandardSQL;
    std::vector<TFd> fieldList_;
    QStringList conditionList_;
    QString tables_;
    QString whereClause_;
    QString columns_;
    QString havingClause_;
    QString groupByClause_;
    QString orderByClause_;
    QString fromClause_;
    QString masterTable_;
    QString kontoLength_;
    bool empty_ = false;
};

// A date-time as an Oracle TO_DATE expression with the pattern mm/dd/yyyy hh24:mi:ss.
QString OracleDateLiteral(const QDateTime& value);
