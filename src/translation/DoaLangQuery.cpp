/*
 * Composes SQL statements from clauses, column/value items and conditions, and runs them. Callers
 * set the clauses, fill the lists with AddField and AddCondition, then call an Exec method, which
 * checks the connection, puts the lines into SQL() and executes or opens it. fieldList_ has two
 * uses: column values for insert and update, joins for the MS SQL and Informix selects. The Exec
 * methods do not empty the lists, so an object used for another statement needs ClearFields and
 * ClearConditions first.
 */
#include "DoaLangQuery.h"

#include "ConvertError.h"
#include "ProgramFolder.h"
#include "RegionalSettings.h"
#include "ShortDate.h"
#include "TranslationTrace.h"

#include <QDir>
#include <QLocale>

#include <algorithm>

namespace {

// A clause counts when it is not blank.
bool isSet(const QString& clause) {
    return !clause.trimmed().isEmpty();
}

QString doubledApostrophes(QString text) {
    return text.replace(QLatin1Char('\''), QLatin1String("''"));
}

// A date written in the system short date format; throws EConvertError.
QDate readShortDate(const QString& text) {
    const std::optional<QDate> date = ParseShortDate(text, Regional());
    if (!date)
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return *date;
}

// A short date text as a TO_DATE literal of its midnight.
QString shortDateLiteral(const QString& text) {
    return OracleDateLiteral(QDateTime(readShortDate(text), QTime(0, 0)));
}

// An item's value as the statement writes it.
QString writtenValue(const TFd& field) {
    // Adds only the outer quotes, since AddField has already doubled the apostrophes inside. A
    // kind 2 value that is not a short date throws EConvertError here, while the statement is
    // being composed.
    if (field.Kind == 1)
        return QLatin1Char('\'') + field.Value + QLatin1Char('\'');
    if (field.Kind == 2)
        return TDoaLangQuery::DateFieldLiteral(field.Value);
    return field.Value;
}

QString msSqlJoinWord(int joinKind) {
    if (joinKind == 2)
        return QStringLiteral(" LEFT OUTER JOIN ");
    if (joinKind == 3)
        return QStringLiteral(" RIGHT OUTER JOIN ");
    return QStringLiteral(" JOIN ");
}

QString informixJoinWord(int joinKind) {
    if (joinKind == 2)
        return QStringLiteral(" OUTER ");
    if (joinKind == 3)
        return QStringLiteral(" RIGHT OUTER ");
    return QStringLiteral(" ");
}

} // namespace

QString OracleDateLiteral(const QDateTime& value) {
    // Laid out by hand: a locale's date format is parsed anew for every value, and scripts
    // write tens of thousands of them.
    QString text = QStringLiteral("TO_DATE('MM/DD/YYYY HH:MI:SS','mm/dd/yyyy hh24:mi:ss')");
    // An invalid value leaves the first literal empty: TO_DATE('','mm/dd/yyyy hh24:mi:ss'). The 19
    // characters from position 9 are the date and time between the first pair of quotes.
    if (!value.isValid())
        return text.remove(9, 19);
    const QDate date = value.date();
    const QTime time = value.time();
    // Such a year does not fit the four fixed digits, so the slower locale formatting takes over.
    if (date.year() < 0 || date.year() > 9999)
        return text.replace(9, 19, QLocale::c().toString(value, u"MM/dd/yyyy HH:mm:ss"));
    // Fills a fixed-width number from its last digit backwards, with leading zeros: month 7 in two
    // digits becomes 07. The positions passed below skip the separators, which stay from the
    // template.
    const auto put = [&text](qsizetype at, int number, int digits) {
        for (qsizetype i = at + digits - 1; i >= at; --i, number /= 10)
            text[i] = QChar(u'0' + number % 10);
    };
    put(9, date.month(), 2);
    put(12, date.day(), 2);
    put(15, date.year(), 4);
    put(20, time.hour(), 2);
    put(23, time.minute(), 2);
    put(26, time.second(), 2);
    return text;
}

TDoaLangQuery::TDoaLangQuery(QObject* parent) : TOracleDataSet(parent) {}

void TDoaLangQuery::AddField(const QString& fieldName, const QString& value, int kind) {
    TFd field;
    field.FieldName = fieldName;
    // Kind 0 keeps NULL out of quotes, whatever kind the caller asked for.
    if (value.isEmpty()) {
        field.Value = QStringLiteral("NULL");
        field.Kind = 0;
    } else {
        // With kind 1, O'Neil is stored as O''Neil and later written as 'O''Neil'.
        field.Value = doubledApostrophes(value).trimmed();
        field.Kind = kind;
    }
    fieldList_.push_back(std::move(field));
}

void TDoaLangQuery::AddCondition(const QString& prefix, const QString& column, QChar kind,
                                 const QString& value) {
    const QString name = prefix.isEmpty() ? column : prefix + QLatin1Char('.') + column;
    const QString quoted = doubledApostrophes(value);
    switch (kind.unicode()) {
    // Compares without regard to case or trailing blanks in the column: prefix T1, column NAME and
    // value Smith give RTrim(Upper(T1.NAME))='SMITH'.
    case 'S':
        conditionList_ << QLatin1String("RTrim(Upper(") + name + QLatin1String("))='") +
                              quoted.toUpper() + QLatin1Char('\'');
        break;
    // Only the value is put in upper case; the column is compared as stored, so lower-case data
    // does not match.
    case 'T':
        conditionList_ << name + QLatin1String("='") + quoted.toUpper() + QLatin1Char('\'');
        break;
    // Trunc drops the time of day from the column, so rows from any time on that day match the
    // literal's midnight.
    case 'D':
        conditionList_ << QLatin1String("Trunc(") + name + QLatin1String(")=") +
                              shortDateLiteral(value);
        break;
    case 'F':
    case 'I':
    case 'N':
        conditionList_ << name + QLatin1Char('=') + value;
        break;
    // Kind A and any unlisted kind compare with regard to case, ignoring trailing blanks in the
    // column.
    default:
        conditionList_ << QLatin1String("RTrim(") + name + QLatin1String(")='") + quoted +
                              QLatin1Char('\'');
    }
}

void TDoaLangQuery::ClearConditions() {
    conditionList_.clear();
    whereClause_.clear();
}

QString TDoaLangQuery::DateFieldLiteral(const QString& text) {
    return text.isEmpty() ? QStringLiteral("Null") : shortDateLiteral(text);
}

void TDoaLangQuery::checkConnection() {
    session().CheckConnection(true);
}

void TDoaLangQuery::requireTables() const {
    if (tables_.isEmpty())
        throw ESQLError(QStringLiteral("Table name missing."));
}

QStringList TDoaLangQuery::wherePart() const {
    const bool whereSet = isSet(whereClause_);
    if (conditionList_.isEmpty())
        return whereSet ? QStringList{QLatin1String("Where (") + whereClause_ + QLatin1Char(')')}
                        : QStringList{};
    // Each condition gets its own line, and all but the last end in " and": a=1 and b=2 without a
    // WhereClause become "Where ", "a=1 and", "b=2". The last one gets its " and" only if the
    // WhereClause follows.
    QStringList lines{QStringLiteral("Where ")};
    for (qsizetype i = 0; i + 1 < conditionList_.size(); ++i)
        lines << conditionList_[i] + QLatin1String(" and");
    if (whereSet)
        lines << conditionList_.last() + QLatin1String(" and") << whereClause_;
    else
        lines << conditionList_.last();
    return lines;
}

// SQL requires these clauses in this order; blank ones leave no line.
QStringList TDoaLangQuery::closingClauses() const {
    QStringList lines;
    if (isSet(groupByClause_))
        lines << QLatin1String("Group by ") + groupByClause_;
    if (isSet(havingClause_))
        lines << QLatin1String("Having ") + havingClause_;
    if (isSet(orderByClause_))
        lines << QLatin1String("Order By ") + orderByClause_;
    return lines;
}

void TDoaLangQuery::ExecSelect() {
    QDir().mkpath(QDir::tempPath());
    checkConnection();
    switch (dataType_) {
    case dtStandardSQL:
        selectStandard();
        break;
    case dtMSSql7:
        selectMsSql7();
        break;
    case dtInformix:
        selectInformix();
        break;
    }
    // Being at the start and the end at once means that there are no rows. If the select throws,
    // empty_ keeps its earlier value.
    empty_ = Bof() && Eof();
}

void TDoaLangQuery::selectStandard() {
    Close();
    SQL() = QStringList{QLatin1String("Select ") + columns_, QLatin1String("From ") + fromClause_} +
            wherePart() + closingClauses();
    // Saved before opening, so a statement that the database rejects can still be read in the
    // file.
    SaveLastQuery();
    Open();
}

void TDoaLangQuery::selectMsSql7() {
    QStringList lines{QLatin1String("Select ") + columns_};
    const bool from = isSet(fromClause_);
    const bool master = isSet(masterTable_);
    if (from && master)
        lines << QLatin1String("From ") + fromClause_ + QLatin1String(", ") + masterTable_;
    else if (from)
        lines << QLatin1String("From ") + fromClause_;
    else if (master)
        lines << QLatin1String("From ") + masterTable_;
    // Every item in fieldList_ becomes a join line here. Kind 2 with table B and condition
    // A.ID=B.ID gives " LEFT OUTER JOIN B ON A.ID=B.ID".
    for (const TFd& join : fieldList_)
        lines << msSqlJoinWord(join.JoinKind) + join.JoinTable + QLatin1String(" ON ") +
                     join.JoinCondition;
    SQL() = lines + wherePart() + closingClauses();
    Close();
    Open();
}

void TDoaLangQuery::selectInformix() {
    QStringList lines{QLatin1String("Select ") + columns_};
    lines << (isSet(fromClause_)
                  ? QLatin1String("From ") + fromClause_ + QLatin1String(", ") + masterTable_
                  : QLatin1String("From ") + masterTable_);
    for (size_t i = 0; i < fieldList_.size(); ++i) {
        const TFd& join = fieldList_[i];
        lines << informixJoinWord(join.JoinKind) + join.JoinTable +
                     (i + 1 < fieldList_.size() ? QLatin1String(", ") : QLatin1String());
        // The join conditions go into the where part, each put in front of what is already there:
        // joins c1 and c2 with a WhereClause w end as "c2 AND c1 AND w".
        whereClause_ = isSet(whereClause_)
                           ? join.JoinCondition + QLatin1String(" AND ") + whereClause_.trimmed()
                           : join.JoinCondition;
    }
    SQL() = lines + wherePart() + closingClauses();
    ExecSQL();
}

void TDoaLangQuery::ExecInsert() {
    checkConnection();
    requireTables();
    // The handler runs before fieldList_ is read, so items it adds or changes go into the
    // statement.
    if (OnInsert)
        OnInsert(*this);
    Close();
    QStringList names;
    QStringList values;
    // Filling both lists in one pass keeps each value at the same position as its column.
    for (const TFd& field : fieldList_) {
        names << field.FieldName;
        values << writtenValue(field);
    }
    SQL() = QStringList{QLatin1String("Insert into ") + tables_ + QLatin1Char(' '),
                        QLatin1String("   (") + names.join(QLatin1String(", ")) + QLatin1Char(')'),
                        QStringLiteral("values "),
                        QLatin1Char('(') + values.join(QLatin1String(", ")) + QLatin1String(") ")};
    SaveLastQuery();
    ExecSQL();
}

void TDoaLangQuery::ExecUpdate() {
    checkConnection();
    requireTables();
    if (OnUpdate)
        OnUpdate(*this);
    Close();
    QStringList lines{QLatin1String("Update ") + tables_ + QLatin1Char(' '),
                      QStringLiteral("Set ")};
    for (size_t i = 0; i < fieldList_.size(); ++i) {
        const TFd& field = fieldList_[i];
        QString line =
            QLatin1String("    ") + field.FieldName + QLatin1Char('=') + writtenValue(field);
        // Commas stand between items only, as a comma after the last one would be a syntax error.
        if (i + 1 < fieldList_.size())
            line += QLatin1String(", ");
        else if (field.Kind != 1 && field.Kind != 2)
            line += QLatin1Char(' ');
        lines << line;
    }
    // With no conditions and a blank WhereClause the where part is empty, and the update covers
    // every row of the table.
    SQL() = lines + wherePart();
    SaveLastQuery();
    ExecSQL();
}

void TDoaLangQuery::ExecDelete() {
    checkConnection();
    requireTables();
    if (OnDelete)
        OnDelete(*this);
    Close();
    // As with the update, an empty where part makes this cover the whole table.
    SQL() = QStringList{QLatin1String("Delete from ") + tables_} + wherePart();
    SaveLastQuery();
    ExecSQL();
}

void TDoaLangQuery::ExecStatement() {
    checkConnection();
    // Takes SQL() as the caller left it; the clauses, lists and Tables play no part.
    SaveLastQuery();
    ExecSQL();
}

void TDoaLangQuery::SaveLastQuery() const {
    // mkpath also succeeds when the folder already exists; if it cannot be created, the statement
    // goes unlogged and still runs.
    if (!QDir(ProgramFolder()).mkpath(QStringLiteral("Log")))
        return;
    WriteTrace(TracePaths::LastComposed(), SQL(), TraceFolder::Own);
}
