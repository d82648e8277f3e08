#include "DocumentArchive.h"

#include "AutomationError.h"
#include "CallLifecycle.h"
#include "DocumentAssembly.h"
#include "FieldValue.h"
#include "OracleDataSet.h"
#include "OracleError.h"
#include "OracleSession.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "UserInteraction.h"
#include "uDM.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <limits>
#include <optional>

namespace {

constexpr int pathLimit = 255;

QString selectArchiveColumns(bool letterColumns) {
    QString columns =
        QStringLiteral("SELECT S.ID ") + QStringLiteral(", S.STEVILKA_VZORCA STEVILKA_VZORCA ") +
        QStringLiteral(", S.DOKUMENT DOKUMENT ") + QStringLiteral(", S.DATOTEKA DATOTEKA ");
    if (letterColumns)
        columns += QStringLiteral(", S.IDOPOMINA IDOPOMINA ") +
                   QStringLiteral(", S.IDKUPCA IDKUPCA ") +
                   QStringLiteral(", S.IDPLOVILA IDPLOVILA ");
    return columns + QStringLiteral(", S.USER_KREIRANJA USER_KREIRANJA ") +
           QStringLiteral(", S.DATUM_KREIRANJA DATUM_KREIRANJA ") +
           QStringLiteral(", S.USER_SPREMEMBE USER_SPREMEMBE ") +
           QStringLiteral(", S.DATUM_SPREMEMBE DATUM_SPREMEMBE ");
}

// The row query of an entry: its columns, the letter's among them for a letter's entry.
QString rowQuery(bool letterColumns, const QString& number) {
    return selectArchiveColumns(letterColumns) +
           QStringLiteral(", S.ROWID FROM DOKUMENTI_ARHIV S") + QStringLiteral(" WHERE S.ID=") +
           number;
}

// The number a new entry takes, for the row query shown when storing it failed; empty when the
// database cannot tell.
QString numberShown(TOracleSession& session) {
    try {
        const ResultSet highest =
            session.Execute(QStringLiteral("SELECT MAX(ID) M FROM DOKUMENTI_ARHIV "));
        const qint64 number = highest.rows.empty() ? 0 : FieldValue::toInteger(highest.value(0, 0));
        return QString::number(number < std::numeric_limits<qint64>::max() ? number + 1 : number);
    } catch (const std::exception&) {
        return {};
    }
}

// Runs a step on the archive; on failure the query is shown and the error passed on.
template <typename Step> void archiveStep(const QString& query, Step step) {
    try {
        step();
    } catch (const std::exception&) {
        ShowMessage(query);
        throw;
    }
}

// The statement that writes a whole entry, its bytes included, and draws its number: one more
// than the highest, 1 for the first. It stores nothing when the highest number is the last
// there is: a number is never guessed. One text per kind of entry, so the session prepares each
// once.
const QString& insertStatement(bool letterColumns) {
    // The highest number as a query of its own, which both engines answer from the index.
    static const auto text = [](const QStringList& columns) {
        const QString highest = QStringLiteral("NVL((SELECT MAX(ID) FROM DOKUMENTI_ARHIV), 0)");
        return QStringLiteral("INSERT INTO DOKUMENTI_ARHIV (ID, ") + columns.join(u", ") +
               QStringLiteral(") SELECT ") + highest + QStringLiteral(" + 1, :") +
               columns.join(u", :") + QStringLiteral(" FROM DUAL WHERE ") + highest +
               QStringLiteral(" < %1 RETURNING ID").arg(std::numeric_limits<qint64>::max());
    };
    static const QStringList leading{"STEVILKA_VZORCA", "DOKUMENT", "DATOTEKA"};
    static const QStringList trailing{"USER_KREIRANJA", "DATUM_KREIRANJA", "USER_SPREMEMBE",
                                      "DATUM_SPREMEMBE"};
    static const QString plain = text(leading + trailing);
    static const QString letter =
        text(leading + QStringList{"IDOPOMINA", "IDKUPCA", "IDPLOVILA"} + trailing);
    return letterColumns ? letter : plain;
}

// The bytes of a file; an unreadable file is an error.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (!file.isOpen() || file.error() != QFile::NoError)
        throw EOracleError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return bytes;
}

// Creates DOKUMENTI_ARHIV with its index unless the connection knows it exists.
void ensureArchiveTable(TOracleSession& session) {
    if (session.HasTable(QStringLiteral("DOKUMENTI_ARHIV")))
        return;
    TOracleDataSet qw;
    qw.SetSession(&session);
    if (CreateTableUnlessPresent(qw, QStringLiteral("DOKUMENTI_ARHIV"), CreateArchiveStatement()))
        RunSchemaStatement(qw, CreateArchiveIndexStatement());
}

} // namespace

qint64 StoreArchiveEntry(TOracleSession& session, const ArchiveEntry& entry, ArchiveCommit commit) {
    ensureArchiveTable(session);
    // New numbers are drawn one process at a time; the commit lets the next one go.
    session.Lock(QStringLiteral("DOKUMENTI_ARHIV"));
    const QDate today = QDate::currentDate();
    QHash<QString, QVariant> values{
        {QStringLiteral("STEVILKA_VZORCA"), qlonglong(entry.templateId)},
        {QStringLiteral("DOKUMENT"), entry.filePath.left(pathLimit)},
        {QStringLiteral("DATOTEKA"), entry.bytes},
        {QStringLiteral("USER_KREIRANJA"), entry.userName},
        {QStringLiteral("DATUM_KREIRANJA"), today},
        {QStringLiteral("USER_SPREMEMBE"), entry.userName},
        {QStringLiteral("DATUM_SPREMEMBE"), today}};
    if (entry.letter) {
        values.insert(QStringLiteral("IDOPOMINA"), entry.letter->letterId);
        values.insert(QStringLiteral("IDKUPCA"), qlonglong(entry.letter->customerId));
        values.insert(QStringLiteral("IDPLOVILA"), qlonglong(entry.letter->vesselId));
    }
    const QString& insert = insertStatement(entry.letter.has_value());
    ResultSet stored;
    try {
        stored = commit == ArchiveCommit::WithEntry ? session.ExecuteAndCommit(insert, values)
                                                    : session.Execute(insert, values);
    } catch (const std::exception&) {
        ShowMessage(rowQuery(entry.letter.has_value(), numberShown(session)));
        throw;
    }
    if (stored.rows.empty())
        throw EOracleError(QStringLiteral("DOKUMENTI_ARHIV has no entry number left after %1")
                               .arg(std::numeric_limits<qint64>::max()),
                           insert);
    return FieldValue::toInteger(stored.value(0, 0));
}

void ArchiveDocument(TOracleSession& session, int templateId, const QString& filePath,
                     const QString& userName) {
    if (!session.Connected())
        throw EOracleError(QStringLiteral("The session passed to the library is not connected"));
    // Written on the session itself: a data module of its own would only share its connection.
    StoreArchiveEntry(session, {templateId, filePath, userName, fileBytes(filePath), std::nullopt},
                      ArchiveCommit::WithEntry);
}

void ArchiveLetterDocument(int templateId, qint64 letterId, int customerId, int vesselId,
                           const QString& userName, const QString& filePath) {
    StoreArchiveEntry(*DM->OracleSession1,
                      {templateId, filePath, userName, fileBytes(filePath),
                       ArchiveLetter{letterId, customerId, vesselId}},
                      ArchiveCommit::WithEntry);
}

void ShowArchivedDocument(qint64 letterId, const QString& fileTag) {
    const QString tempFile =
        QDir(ProgramFolder())
            .filePath(QStringLiteral("temp_arhiv_") + fileTag + QStringLiteral(".doc"));
    TOracleDataSet& qw = *DM->Qw;
    const QString query = selectArchiveColumns(true) + QStringLiteral(" FROM DOKUMENTI_ARHIV S") +
                          QStringLiteral(" WHERE S.IDOPOMINA=") + QString::number(letterId) +
                          QStringLiteral(" ORDER BY S.ID DESC  ");
    archiveStep(query, [&] {
        OpenStatement(qw, query);
        if (qw.IsEmpty()) {
            ShowMessage(QStringLiteral("Ovaj ispis nije bio pohranjen!"));
            return;
        }
        qw.FieldByName(u"DATOTEKA").SaveToFile(tempFile);
        WordApplicationRef word = ObtainWord();
        try {
            word->Documents().Open(tempFile);
        } catch (const AutomationError&) {
            word->Quit();
            throw;
        }
        word->SetVisible(true);
    });
}
