#include "DocumentArchive.h"

#include "AutomationError.h"
#include "CallLifecycle.h"
#include "DocumentAssembly.h"
#include "OracleDataSet.h"
#include "OracleError.h"
#include "OracleSession.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "UserInteraction.h"
#include "uDM.h"

#include <QDate>
#include <QDir>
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

// The number of a new entry: one more than the highest, 1 for the first. A failed query or a
// table without a number left is an error: a number is never guessed.
qint64 nextArchiveNumber(TOracleDataSet& qw) {
    const QString query = QStringLiteral("SELECT MAX(ID) M FROM DOKUMENTI_ARHIV ");
    OpenStatement(qw, query);
    const TField& highest = qw.FieldByName(u"M");
    const qint64 number = highest.IsNull() ? 0 : highest.AsInteger();
    qw.Close();
    if (number == std::numeric_limits<qint64>::max())
        throw EOracleError(
            QStringLiteral("DOKUMENTI_ARHIV has no entry number left after %1").arg(number), query);
    return number + 1;
}

// Runs one step of storing; on failure the row query is shown and the error passed on.
template <typename Step> void storeStep(const QString& rowQuery, Step step) {
    try {
        step();
    } catch (const std::exception&) {
        ShowMessage(rowQuery);
        throw;
    }
}

// The letter, customer and vessel of a reminder letter's entry.
struct LetterNumbers {
    qint64 letterId;
    int customerId;
    int vesselId;
};

// Stores one entry on DM: the row with the file's bytes, in one post, so that the archive holds
// both or neither. An entry that holds the new number already is never changed.
void storeEntry(int templateId, const QString& filePath, const QString& userName,
                const std::optional<LetterNumbers>& letter) {
    TOracleDataSet& qw = *DM->Qw;
    if (CreateTableUnlessPresent(qw, QStringLiteral("DOKUMENTI_ARHIV"), CreateArchiveStatement()))
        RunSchemaStatement(qw, CreateArchiveIndexStatement());
    // New numbers are drawn one process at a time; the post's commit lets the next one go.
    DM->OracleSession1->Lock(QStringLiteral("DOKUMENTI_ARHIV"));
    const qint64 number = nextArchiveNumber(qw);
    const QString rowQuery = selectArchiveColumns(letter.has_value()) +
                             QStringLiteral(", S.ROWID FROM DOKUMENTI_ARHIV S") +
                             QStringLiteral(" WHERE S.ID=") + QString::number(number);
    const QDate today = QDate::currentDate();
    storeStep(rowQuery, [&] {
        OpenStatement(qw, rowQuery);
        if (!qw.IsEmpty())
            throw EOracleError(
                QStringLiteral("ORA-00001: unique constraint violated: DOKUMENTI_ARHIV holds "
                               "entry %1 already")
                    .arg(number),
                rowQuery);
        qw.Append();
        qw.FieldByName(u"ID").SetAsInteger(number);
        qw.FieldByName(u"STEVILKA_VZORCA").SetAsInteger(templateId);
        qw.FieldByName(u"USER_KREIRANJA").SetAsString(userName);
        qw.FieldByName(u"DATUM_KREIRANJA").SetValue(today);
        qw.FieldByName(u"DOKUMENT").SetAsString(filePath.left(pathLimit));
        if (letter) {
            qw.FieldByName(u"IDOPOMINA").SetAsInteger(letter->letterId);
            qw.FieldByName(u"IDKUPCA").SetAsInteger(letter->customerId);
            qw.FieldByName(u"IDPLOVILA").SetAsInteger(letter->vesselId);
        }
        qw.FieldByName(u"USER_SPREMEMBE").SetAsString(userName);
        qw.FieldByName(u"DATUM_SPREMEMBE").SetValue(today);
        qw.FieldByName(u"DATOTEKA").LoadFromFile(filePath);
        qw.Post();
    });
    qw.Close();
}

} // namespace

void ArchiveDocument(TOracleSession& session, int templateId, const QString& filePath,
                     const QString& userName) {
    CreateDataModule(&session);
    try {
        storeEntry(templateId, filePath, userName, std::nullopt);
    } catch (...) {
        FreeDataModule();
        throw;
    }
    FreeDataModule();
}

void ArchiveLetterDocument(int templateId, qint64 letterId, int customerId, int vesselId,
                           const QString& userName, const QString& filePath) {
    storeEntry(templateId, filePath, userName, LetterNumbers{letterId, customerId, vesselId});
}

void ShowArchivedDocument(qint64 letterId, const QString& fileTag) {
    const QString tempFile =
        QDir(ProgramFolder())
            .filePath(QStringLiteral("temp_arhiv_") + fileTag + QStringLiteral(".doc"));
    TOracleDataSet& qw = *DM->Qw;
    const QString query = selectArchiveColumns(true) + QStringLiteral(" FROM DOKUMENTI_ARHIV S") +
                          QStringLiteral(" WHERE S.IDOPOMINA=") + QString::number(letterId) +
                          QStringLiteral(" ORDER BY S.ID DESC  ");
    storeStep(query, [&] {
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
