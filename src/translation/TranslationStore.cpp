#include "TranslationStore.h"

#include "ConvertError.h"
#include "DoaLangQuery.h"

#include <QFile>

#include <exception>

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
