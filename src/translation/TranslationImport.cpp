/*
 * Turns a script file into statements, executes them one at a time and moves the id counters past
 * the imported rows. ReadScript checks the bytes and hands them to ScriptStatements, which decodes
 * them into lines and carries one piece of state from line to line: the quote still open.
 * RunScript takes the resulting list and commits after each statement, so a failure does not cost
 * the ones before it. RaiseTranslationCounters works from the rows in the tables, so it has to run
 * once the import is in them.
 */
#include "TranslationImport.h"

#include "DoaLangQuery.h"
#include "KeyCounter.h"
#include "OracleError.h"
#include "OracleSession.h"
#include "TextLines.h"
#include "TranslationStore.h"

#include <QFile>
#include <QStringDecoder>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The script's lines without their LF; a CR before it stays. A final line end starts no line.
QStringList scriptLines(const QByteArray& script) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(script);
    // One invalid byte anywhere discards the whole-text result, and the script is decoded again
    // line by line. A file that mixes encodings thus keeps its valid UTF-8 lines intact.
    if (utf8.hasError()) {
        text.clear();
        QByteArrayView rest(script);
        for (;;) {
            const qsizetype end = rest.indexOf('\n');
            text += DecodeTextLine(end < 0 ? rest : rest.first(end));
            if (end < 0)
                break;
            text += u'\n';
            rest = rest.sliced(end + 1);
        }
    }
    // Splitting an empty text still gives one empty piece, so last() has something to return.
    // "a;\nb;\n" gives three pieces, and the empty third is dropped; only one is, so a blank line
    // before the end stays.
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The quote still open at the end of the text when it starts inside open (a null character:
// outside): ' opens a literal, " a quoted name, and a doubled quote stays inside. Outside both,
// "--" makes the rest of the line a comment.
QChar openQuoteAfter(QStringView text, QChar open) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!open.isNull()) {
            if (c != open)
                continue;
            // Steps over the second quote of a pair. Started inside a literal, "it''s'" passes the
            // pair and is closed by the last quote, so the result is null.
            if (i + 1 < text.size() && text[i + 1] == open)
                ++i;
            else
                open = QChar();
        } else if (c == u'\'' || c == u'"') {
            open = c;
        } else if (c == u'-' && i + 1 < text.size() && text[i + 1] == u'-') {
            // Reached only outside quotes: the dashes in 'a--b' are text, while an apostrophe in a
            // comment opens nothing.
            break;
        }
    }
    return open;
}

qsizetype leadingBlanks(QStringView text) {
    qsizetype n = 0;
    while (n < text.size() && text[n].isSpace())
        ++n;
    return n;
}

// A CR counts as a space, so a line of a CR LF script loses it here, while a line that ends inside
// a literal keeps it.
QString withoutTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return text.left(end);
}

QString errorMessage(const std::exception& error) {
    if (const auto* database = dynamic_cast<const EOracleError*>(&error))
        return database->message();
    return QString::fromUtf8(error.what());
}

} // namespace

std::vector<ScriptStatement> ScriptStatements(const QByteArray& script) {
    std::vector<ScriptStatement> statements;
    ScriptStatement current;
    // A line outside any literal at its end: one ending in ";" completes the statement.
    auto take = [&](QString line) {
        if (!line.endsWith(u';')) {
            current << line;
            return;
        }
        line.chop(1);
        if (!line.isEmpty())
            current << line;
        if (!current.isEmpty())
            statements.push_back(std::move(current));
        // A moved-from list has no guaranteed content, and the next statement must start empty.
        current.clear();
    };
    QChar open;
    for (const QString& line : scriptLines(script)) {
        // Blank lines and "--" lines are dropped only when no quote is open; inside a literal they
        // are part of its value.
        if (open.isNull()) {
            const QString trimmed = line.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith("--"_L1))
                continue;
            open = openQuoteAfter(trimmed, QChar());
            // A line that opens a literal and does not close it loses its leading blanks only. The
            // trailing ones already belong to the value: "  values ('a  " is kept as "values ('a
            // ".
            if (open.isNull())
                take(trimmed);
            else
                current << line.mid(leadingBlanks(line));
        } else {
            open = openQuoteAfter(line, open);
            // The mirror case: the line began inside the literal, so its leading blanks are data,
            // and only those after the closing quote may go.
            if (open.isNull())
                take(withoutTrailingBlanks(line));
            else
                current << line;
        }
    }
    if (!current.isEmpty())
        statements.push_back(std::move(current));
    return statements;
}

bool ReadScript(const QString& path, std::vector<ScriptStatement>& statements, QString& error) {
    statements.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = u"Cannot read the translation script %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    const QByteArray script = file.readAll();
    // readAll returns whatever it got before a failure, so the error state is asked separately;
    // otherwise a cut-off script would pass as a whole one.
    if (file.error() != QFileDevice::NoError) {
        error = u"Cannot read the translation script %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    if (script.contains('\0')) {
        error = u"The translation script %1 is not a text file in UTF-8 or Windows-1250 (it "
                u"holds NUL bytes, as a UTF-16 file does)."_s.arg(path);
        return false;
    }
    statements = ScriptStatements(script);
    return true;
}

ScriptRun RunScript(TOracleSession& session, const std::vector<ScriptStatement>& statements,
                    const QString& logPath) {
    ScriptRun result;
    TDoaLangQuery query;
    query.SetSession(&session);
    query.ClearConditions();
    for (const ScriptStatement& statement : statements) {
        query.SQL() = statement;
        try {
            // The qualified name picks the base class's ExecSQL, whatever TDoaLangQuery itself
            // declares under that name.
            query.TOracleDataSet::ExecSQL();
            // The commit stands inside the try, so one that fails counts as a failed statement and
            // is logged like it; run goes up only afterwards.
            session.Commit();
            ++result.run;
        } catch (const std::exception& error) {
            ++result.failed;
            for (const QString& line : statement)
                AppendLineToFile(logPath, line);
            AppendLineToFile(logPath, withoutTrailingBlanks(errorMessage(error)));
            AppendLineToFile(logPath, QString());
        }
        query.SQL().clear();
    }
    return result;
}

void RaiseTranslationCounters(TOracleSession& session) {
    static const struct {
        const char* counter;
        const char* table;
        const char* column;
    } counters[] = {{"Prevod_forme", "PREVOD_FORME", "ID_PREVODA"},
                    {"Prevod_org", "PREVOD_ORG", "ID_PREVOD_ORG"},
                    {"Prevod_data", "PREVOD_DATA", "ID_PREVOD_DATA"}};
    // The highest ids are read under the lock that every drawn id is taken under.
    session.Lock(u"S_KLJUCI"_s);
    for (const auto& counter : counters) {
        const ResultSet highest = session.Execute("SELECT MAX("_L1 + QLatin1String(counter.column) +
                                                  ") FROM "_L1 + QLatin1String(counter.table));
        // MAX over an empty table gives one row holding NULL, and the counter is then left as it
        // is.
        if (highest.rowCount() == 0 || highest.value(0, 0).isNull())
            continue;
        // A highest id of 41 asks for 42.
        RaiseKeyCounter(session, QLatin1String(counter.counter),
                        FieldValue::toInteger(highest.value(0, 0)) + 1);
    }
}
