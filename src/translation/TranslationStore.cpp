/*
 * Builds SQL from catalogue statements, runs it on one borrowed session and hands back texts,
 * dates, new ids or an open dataset. Single-value reads go through selectText and Execute to
 * lookupResult, and their failures come back inside the result, while Insert,
 * DeleteTitleTranslations and SourceTexts let exceptions reach the caller. Insert and the stamping
 * in LocalCacheCheck commit; the other writes stay in the session's open transaction. For the
 * local copy, LocalCacheCheck has to run before CachedEntry or CacheEntry, because it empties a
 * stale section.
 */
#include "TranslationStore.h"

#include "ConvertError.h"
#include "DoaLangQuery.h"
#include "ErrorDisplay.h"
#include "KeyCounter.h"
#include "OracleQuery.h"
#include "OracleSession.h"
#include "ProfileFile.h"
#include "TranslationTrace.h"

#include <QFile>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// Lives in the same section as the translations, so CachedEntry and CacheEntry both refuse it as
// an entry name.
const QString changeKey = u"DT_CHANGE"_s;

// The parts are joined as they stand, so literals in the condition must already be quoted and the
// condition must not be empty. DT_CHANGE, PREVOD_FORME and ID_PREVODA=7 give "Select DT_CHANGE
// from PREVOD_FORME where ID_PREVODA=7".
QString selectText(const QString& table, const QString& column, const QString& condition) {
    return "Select "_L1 + column + " from "_L1 + table + " where "_L1 + condition;
}

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

// Every statement other than I1 and I2 falls through to Prevod_data, so a new insert with its own
// counter needs a case here.
const char* counterOf(StoreStatement statement) {
    switch (statement) {
    case StoreStatement::I1:
        return "Prevod_forme";
    case StoreStatement::I2:
        return "Prevod_org";
    default:
        return "Prevod_data";
    }
}

} // namespace

bool DeleteRows(TOracleSession& session, const QString& table, const QString& condition) {
    try {
        TDoaLangQuery query;
        query.SetSession(&session);
        query.SetTables(table);
        query.SetWhereClause(condition);
        query.ExecDelete();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int SettingToInt(const QString& text, int defaultValue) {
    // Emptiness is tested before trimming: " 42 " gives 42, but a text of blanks alone is not the
    // default and throws, as does a number outside the range of int.
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

void AppendLineToFile(const QString& path, const QString& line) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write((line + QLatin1Char('\n')).toUtf8());
    file.flush();
}

TranslationStore::TranslationStore(TOracleSession& session) : session_(session) {}

namespace {

// A lookup's result from its rows.
LookupResult lookupResult(const ResultSet& rows) {
    LookupResult result;
    // Tested first because value(0, 0) needs a row and a column. A row whose column is null still
    // counts as Row.
    if (rows.rowCount() == 0 || rows.fields.empty()) {
        result.outcome = LookupOutcome::NoRow;
        return result;
    }
    result.outcome = LookupOutcome::Row;
    result.value = FieldValue::toText(rows.value(0, 0), rows.fields.front().kind);
    return result;
}

} // namespace

LookupResult TranslationStore::Lookup(const QString& table, const QString& column,
                                      const QString& condition) {
    const QString sql = selectText(table, column, condition);
    // Written before the select runs, so a statement that fails can still be found in the trace.
    WriteTrace(TracePaths::LastLookup(), {sql}, TraceFolder::Own);
    try {
        return lookupResult(session_.Execute(sql));
    } catch (const std::exception& error) {
        return {LookupOutcome::Failure, QString(), errorText(error)};
    }
}

std::vector<LookupResult>
TranslationStore::FindEach(const std::vector<std::pair<StoreStatement, StatementValues>>& lookups) {
    std::vector<LookupResult> results(lookups.size());
    QStringList sqls;
    // Maps each statement sent back to its lookup. If the second of three lookups has a bad id,
    // composed is {0, 2} and outcomes[1] belongs in results[2].
    std::vector<size_t> composed;
    for (size_t i = 0; i < lookups.size(); ++i) {
        try {
            const CatalogueStatement lookup =
                ComposeStatement(lookups[i].first, lookups[i].second).front();
            sqls << selectText(lookup.table, lookup.column, lookup.condition);
            composed.push_back(i);
        } catch (const EIdError& error) {
            // A bad id fails its own lookup only; the remaining ones are still composed and sent.
            results[i] = {LookupOutcome::Failure, QString(), error.message()};
        }
    }
    // The trace holds the last lookup, as after the same lookups one by one.
    if (!sqls.isEmpty())
        WriteTrace(TracePaths::LastLookup(), {sqls.back()}, TraceFolder::Own);
    try {
        // The loop below relies on one outcome per statement, in the order sent.
        const std::vector<StatementOutcome> outcomes = session_.ExecuteEach(sqls);
        for (size_t k = 0; k < composed.size(); ++k)
            results[composed[k]] =
                outcomes[k].error
                    ? LookupResult{LookupOutcome::Failure, QString(), errorText(*outcomes[k].error)}
                    : lookupResult(outcomes[k].result);
    } catch (const std::exception& error) {
        // When the call as a whole fails, every composed lookup gets that error, while those
        // refused for their id keep their own message.
        for (size_t i : composed)
            results[i] = {LookupOutcome::Failure, QString(), errorText(error)};
    }
    return results;
}

QString TranslationStore::LookupValue(const QString& table, const QString& column,
                                      const QString& condition) {
    return Lookup(table, column, condition).value;
}

QDateTime TranslationStore::ReadDateValue(const QString& table, const QString& column,
                                          const QString& condition) {
    try {
        const ResultSet rows = session_.Execute(selectText(table, column, condition));
        if (rows.rowCount() == 0 || rows.fields.empty())
            return {};
        return FieldValue::toDateTime(rows.value(0, 0));
    } catch (const std::exception&) {
        return {};
    }
}

bool TranslationStore::UpdateColumnValue(const QString& table, const QString& column, bool quoted,
                                         const QString& condition, const QString& value) {
    // An unquoted value enters the statement as it stands, so it has to be a valid SQL expression.
    const QString written = quoted ? QuotedLiteral(value) : value;
    const QString sql =
        "update "_L1 + table + " set "_L1 + column + u'=' + written + " where "_L1 + condition;
    WriteTrace(TracePaths::LastUpdate(), {sql}, TraceFolder::Shared);
    try {
        TDoaLangQuery query;
        query.SetSession(&session_);
        query.SQL() = QStringList{sql};
        query.ExecStatement();
        return true;
    } catch (...) {
        // Takes no argument, so it has to be called inside the handler, while the exception is
        // still current.
        ShowCurrentException();
        return false;
    }
}

CacheCheck TranslationStore::LocalCacheCheck(ProfileFile& local, const QString& section,
                                             const QString& unitId) {
    CacheCheck check;
    // Leaves before the section is touched: nothing is erased or written, and both times stay
    // invalid.
    if (unitId.isEmpty())
        return check;
    StatementValues values;
    values.unitId = unitId;
    try {
        const CatalogueStatement changeTime = ComposeStatement(StoreStatement::D1, values).front();
        // Shared by the read before the stamp and the one after it, so both use the same row and
        // column.
        auto readChangeTime = [&] {
            return ReadDateValue(changeTime.table, changeTime.column, changeTime.condition);
        };
        check.ServerChangeTime = readChangeTime();
        if (!check.ServerChangeTime.isValid()) {
            const CatalogueStatement stamp = ComposeStatement(StoreStatement::U1, values).front();
            if (UpdateColumnValue(stamp.table, stamp.column, stamp.quoted, stamp.condition,
                                  stamp.value))
                session_.Commit();
            // Read back instead of assumed, so that the copy receives the time the database really
            // holds.
            check.ServerChangeTime = readChangeTime();
        }
        // The copy holds whole seconds.
        if (check.ServerChangeTime.isValid())
            check.ServerChangeTime =
                check.ServerChangeTime.addMSecs(-check.ServerChangeTime.time().msec());
    } catch (const std::exception&) {
        // Also drops a time read before the failure, so the copy cannot pass as valid after a
        // failed stamp.
        check.ServerChangeTime = {};
    }
    // Has to be read before the section is erased and the server's time written over it; the
    // caller gets the old local time.
    check.LocalChangeTime = local.ReadDateTime(section, changeKey, {});
    // Validity is tested as well as equality, so two missing times are no match. A server time of
    // 10:15:30.250 was cut to 10:15:30 above and matches a local 10:15:30.
    check.CacheValid = check.ServerChangeTime.isValid() && check.LocalChangeTime.isValid() &&
                       check.LocalChangeTime == check.ServerChangeTime;
    // Old entries must go before the new time is written, or the next check would find equal times
    // and accept outdated translations.
    if (!check.CacheValid)
        local.EraseSection(section);
    (void)local.WriteDateTime(section, changeKey, check.ServerChangeTime);
    return check;
}

LookupResult TranslationStore::Find(StoreStatement statement, const StatementValues& values) {
    try {
        const CatalogueStatement lookup = ComposeStatement(statement, values).front();
        return Lookup(lookup.table, lookup.column, lookup.condition);
    } catch (const EIdError& error) {
        return {LookupOutcome::Failure, QString(), error.message()};
    }
}

// Composes twice: the first pass has an empty newId and its text is dropped, the second carries
// the drawn id.
QString TranslationStore::Insert(StoreStatement statement, StatementValues values) {
    // The given ids are checked before the counter moves.
    values.newId.clear();
    ComposeStatement(statement, values);
    const QString counter = QLatin1String(counterOf(statement));
    values.newId = GetNextKey(session_, counter, true);
    // The key arrives as text and becomes part of the SQL, so its form is checked before the
    // second composition.
    if (!IsPlainInteger(values.newId))
        throw EIdError(QStringLiteral("The counter %1 gave the id '%2', which is not a plain "
                                      "decimal integer; nothing was inserted.")
                           .arg(counter, values.newId));
    TOracleQuery insert;
    insert.SetSession(&session_);
    insert.SQL() = ComposeStatement(statement, values).front().text;
    insert.Execute();
    // Ends the session's whole transaction, so earlier uncommitted updates and deletes become
    // permanent too.
    session_.Commit();
    return values.newId;
}

bool TranslationStore::DeleteUnitRows(StoreStatement statement, const StatementValues& values) {
    try {
        bool done = true;
        // DeleteRows stands left of &&, so the remaining deletes still run after one has failed. A
        // bad id is found while composing, before any delete has run.
        for (const CatalogueStatement& remove : ComposeStatement(statement, values))
            done = DeleteRows(session_, remove.table, remove.condition) && done;
        return done;
    } catch (const EIdError&) {
        return false;
    }
}

void TranslationStore::DeleteTitleTranslations(const StatementValues& values) {
    TDoaLangQuery query;
    query.SetSession(&session_);
    query.SQL() = ComposeStatement(StoreStatement::X3, values).front().text;
    query.ExecSQL();
}

// The caller owns the dataset, but it works on this store's session, which must outlive it.
std::unique_ptr<TDoaLangQuery> TranslationStore::SourceTexts(const StatementValues& values) {
    const CatalogueStatement select = ComposeStatement(StoreStatement::S1, values).front();
    auto query = std::make_unique<TDoaLangQuery>();
    query->SetSession(&session_);
    query->SetColumns(select.column);
    query->SetFromClause(select.table);
    query->SetTables(select.table);
    query->ClearConditions();
    query->SetWhereClause(select.condition);
    query->ExecSelect();
    return query;
}

QString TranslationStore::CachedEntry(const ProfileFile& local, const QString& section,
                                      const QString& name) {
    // The comparison ignores case, so "dt_change" is refused too and the change time never comes
    // back as a translation.
    if (name.compare(changeKey, Qt::CaseInsensitive) == 0)
        return QString();
    return local.ReadString(section, name, QString());
}

bool TranslationStore::CacheEntry(ProfileFile& local, const QString& section, const QString& name,
                                  const QString& text) {
    // An entry of that name would overwrite the time that LocalCacheCheck compares and so falsify
    // the next check.
    if (name.compare(changeKey, Qt::CaseInsensitive) == 0 || !ProfileFile::CanHold(name, text))
        return false;
    return local.WriteString(section, name, text);
}
