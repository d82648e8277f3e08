#include "KeyCounter.h"

#include "DoaLangQuery.h"
#include "OracleSession.h"

QString GetNextKey(TOracleSession& session, const QString& counterName, bool increment) {
    session.Lock(QStringLiteral("S_KLJUCI"));
    TDoaLangQuery query;
    query.SetSession(&session);
    query.SetColumns(QStringLiteral("*"));
    query.SetFromClause(QStringLiteral("s_kljuci"));
    query.SetTables(QStringLiteral("s_kljuci"));
    query.AddCondition(QString(), QStringLiteral("idkljuc"), u'S', counterName);
    query.ExecSelect();
    if (query.Empty()) {
        query.AddField(QStringLiteral("idKljuc"), counterName, 1);
        query.AddField(QStringLiteral("stevec"),
                       increment ? QStringLiteral("2") : QStringLiteral("1"), 0);
        query.AddField(QStringLiteral("Tip"), QStringLiteral("1"), 1);
        query.AddField(QStringLiteral("Viden"), QStringLiteral("0"), 0);
        query.ExecInsert();
        return QStringLiteral("1");
    }
    const qint64 number = query.FieldByName(u"STEVEC").AsInteger();
    const QString key = query.FieldByName(u"PREDPONA").AsString() + QString::number(number) +
                        query.FieldByName(u"PRIPONA").AsString();
    if (increment) {
        query.AddField(QStringLiteral("stevec"), QString::number(number + 1), 0);
        query.ExecUpdate();
    }
    return key;
}
