#include "TemplateQuery.h"

#include "LastError.h"
#include "ModuleTables.h"
#include "OracleDataSet.h"
#include "TextHelpers.h"
#include "UserInteraction.h"
#include "uDM.h"

#include <QStringList>

#include <exception>

namespace {

constexpr int rowsPerColumn = 50;

QStringList parameterValues(const QString& list) {
    QStringList values;
    if (!IsBlank(list))
        values << QString();
    for (QChar c : list + QStringLiteral(" ; ")) {
        if (c == QLatin1Char(';'))
            values << QString();
        else if (!values.isEmpty())
            values.last() += c;
    }
    return values;
}

bool isNameCharacter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c.isDigit() || c == QLatin1Char('_');
}

} // namespace

QString SubstituteParameters(const QString& sql, const QString& parameterList) {
    QString marked;
    marked.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql[i] != QLatin1Char(':')) {
            marked += sql[i];
            continue;
        }
        marked += QLatin1Char('?');
        while (i + 1 < sql.size() && isNameCharacter(sql[i + 1]))
            ++i;
    }
    const QStringList values = parameterValues(parameterList);
    QString result;
    result.reserve(marked.size() + parameterList.size() * 2);
    qsizetype next = 0;
    for (QChar c : marked) {
        if (c != QLatin1Char('?')) {
            result += c;
            continue;
        }
        if (next >= values.size())
            return {};
        result += values[next++] + QLatin1Char(' ');
    }
    return result;
}

void TakeTemplateRowDefaults(TOracleDataSet& templateRow, QString& templateFile,
                             QString& documentFile, QString& parameterList) {
    if (IsBlank(templateFile))
        templateFile = templateRow.FieldByName(u"VZOREC").AsString();
    if (IsBlank(documentFile))
        documentFile = templateRow.FieldByName(u"DOKUMENT").AsString();
    if (IsBlank(documentFile))
        documentFile = templateFile + QStringLiteral("-DOKUMENT.DOC");
    if (IsBlank(parameterList))
        parameterList = templateRow.FieldByName(u"PARAMETRI").AsString();
}

bool RunTemplateQuery(const QString& text) {
    TOracleDataSet& q1 = *DM->Q1;
    int pair = 0;
    for (int k = 1;; ++k) {
        const QString statement = GetListField(k, text);
        if (statement.isEmpty())
            return true;
        try {
            OpenStatement(q1, statement);
            for (int column = 0; column < q1.FieldCount(); ++column) {
                TField& field = q1.Fields(column);
                const bool amount = field.DataType() == TFieldKind::Float;
                q1.First();
                for (int row = 0; !q1.Eof() && row < rowsPerColumn; ++row, q1.Next()) {
                    if (++pair == BookmarkTableSize) {
                        BookmarkCount = BookmarkTableSize;
                        return true;
                    }
                    BookmarkNames[pair] = field.FieldName();
                    BookmarkValues[pair] =
                        amount ? FormatAmount(field.AsString()) : field.AsString();
                    BookmarkCount = pair;
                }
            }
        } catch (const std::exception& error) {
            ShowMessage(MessageTexts[15] + QStringLiteral("\r\r\r") + statement);
            ReportFailureReason(QString::fromUtf8(error.what()));
            q1.Close();
            return false;
        }
    }
}
