#include "KeyCounter.h"

#include "DoaLangQuery.h"
#include "OracleSession.h"
#include "TranslationStatements.h"

namespace {

// A counter's next key, its parts apart.
struct Key {
    QString prefix;
    qint64 number = 1;
    QString suffix;
};

// Selects the counter's row under the counter lock.
void selectCounter(TDoaLangQuery& query, TOracleSession& session, const QString& counterName) {
    session.Lock(QStringLiteral("S_KLJUCI"));
    query.SetSession(&session);
    query.SetColumns(QStringLiteral("*"));
    query.SetFromClause(QStringLiteral("s_kljuci"));
    query.SetTables(QStringLiteral("s_kljuci"));
    query.AddCondition(QString(), QStringLiteral("idkljuc"), u'S', counterName);
    query.ExecSelect();
}

// Adds the counter's row with the number it hands out next.
void createCounter(TDoaLangQuery& query, const QString& counterName, qint64 next) {
    query.AddField(QStringLiteral("idKljuc"), counterName, 1);
    query.AddField(QStringLiteral("stevec"), QString::number(next), 0);
    query.AddField(QStringLiteral("Tip"), QStringLiteral("1"), 1);
    query.AddField(QStringLiteral("Viden"), QStringLiteral("0"), 0);
    query.ExecInsert();
}

// Reads the counter under its lock and advances it by advance, creating it when missing; a
// counter with a prefix or suffix is refused before it advances unless plainOnly is false.
Key drawKeys(TOracleSession& session, const QString& counterName, qint64 advance, bool plainOnly) {
    TDoaLangQuery query;
    selectCounter(query, session, counterName);
    if (query.Empty()) {
        createCounter(query, counterName, 1 + advance);
        return {};
    }
    Key key{query.FieldByName(u"PREDPONA").AsString(), query.FieldByName(u"STEVEC").AsInteger(),
            query.FieldByName(u"PRIPONA").AsString()};
    if (plainOnly && (!key.prefix.isEmpty() || !key.suffix.isEmpty()))
        throw EIdError(QStringLiteral("The counter %1 has a prefix or a suffix: its keys are no "
                                      "plain decimal integers.")
                           .arg(counterName));
    if (advance > 0) {
        query.AddField(QStringLiteral("stevec"), QString::number(key.number + advance), 0);
        query.ExecUpdate();
    }
    return key;
}

} // namespace

QString GetNextKey(TOracleSession& session, const QString& counterName, bool increment) {
    const Key key = drawKeys(session, counterName, increment ? 1 : 0, false);
    return key.prefix + QString::number(key.number) + key.suffix;
}

qint64 DrawKeyRange(TOracleSession& session, const QString& counterName, qint64 count) {
    return drawKeys(session, counterName, count, true).number;
}

void RaiseKeyCounter(TOracleSession& session, const QString& counterName, qint64 next) {
    TDoaLangQuery query;
    selectCounter(query, session, counterName);
    if (query.Empty()) {
        createCounter(query, counterName, next);
        return;
    }
    if (query.FieldByName(u"STEVEC").AsInteger() >= next)
        return;
    query.AddField(QStringLiteral("stevec"), QString::number(next), 0);
    query.ExecUpdate();
}
