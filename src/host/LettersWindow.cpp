/*
 * Runs the letters window as one modal call, for a customer alone or with a vessel. The call scope
 * comes first because it creates DM, which the table alterations, the letter query and the print
 * actions use. The window gets its texts, values and callbacks before its data is bound, and the
 * modal loop then holds the call, and with it DM, until the window closes.
 */
#include "LettersWindow.h"

#include "AsciiCase.h"
#include "CallLifecycle.h"
#include "ConfirmedChanges.h"
#include "DocumentArchive.h"
#include "LanguagePlugin.h"
#include "LetterPrinting.h"
#include "ModalLoop.h"
#include "OracleError.h"
#include "OracleSession.h"
#include "Schema.h"
#include "TextTrim.h"
#include "Unit3.h"
#include "WindowTranslation.h"
#include "uDM.h"

#include <optional>

namespace {

const QString privilegedUser = QStringLiteral("GLAVNIUREDNIK");

// A catalogue that cannot be read leaves the alteration to its guard.
bool alterationChangesNothing(int index) {
    try {
        return OpominiAlterationChangesNothing(
            index, DM->OracleSession1->Columns(QStringLiteral("OPOMINI")));
    } catch (const EOracleError&) {
        // False lets the statement run, and RunSchemaStatement ignores its failure, so an
        // unreadable catalogue does not stop the window.
        return false;
    }
}

void showLetters(TOracleSession* session, int customerId, std::optional<int> vesselId,
                 const QString& userName) {
    CallScope call(session);
    StartWindowTranslation();
    Form3 = new TForm3();
    // Handed over right after creation, so an error in a later step still releases the window.
    call.SetWindow(Form3);
    // Comes before the letter query, so that OPOMINI.* is read from the altered table.
    AlterOpomini();
    if (const QString plugin = ChoosePlugin(); !plugin.isEmpty())
        ApplyLetterFormTexts(plugin, *Form3);
    Form3->UserName = userName;
    Form3->CustomerId = customerId;
    if (vesselId)
        Form3->VesselId = *vesselId;
    // The outer join keeps letters whose template row is gone, with an empty VZOREC; a plain join
    // would drop them from the list. The highest letter number comes first.
    OpenStatement(*DM->Qopomini,
                  QStringLiteral("SELECT  OPOMINI.ID ID_OPOMINA, OPOMINI.*, OPOMINI.ROWID, "
                                 "SORVI.OPIS VZOREC  FROM OPOMINI, SORVI") +
                      QStringLiteral(" WHERE OPOMINI.ID_KUPCA=") + QString::number(customerId) +
                      (vesselId ? QStringLiteral(" AND OPOMINI.ID=") + QString::number(*vesselId)
                                : QString()) +
                      QStringLiteral(" AND OPOMINI.ID_VZORCA=SORVI.ID (+)") +
                      QStringLiteral(" ORDER BY OPOMINI.ID DESC "));
    // The privileged user is a role name the host vouches for, as for the session.
    const QString name = TrimText(userName);
    // Blanks around the name are ignored in both cases. Letter case is ignored only without a
    // vessel: "glavniurednik" then enables preparation, while with a vessel the name must be in
    // capitals.
    Form3->EnablePreparation((vesselId ? name : AsciiUpperCase(name)) == privilegedUser);
    // Mode 1 shows the document without printing it. The user name is read from Form3 when the
    // clerk prints, not when the callback is set.
    Form3->PrintLetter = [](int templateId, const QString& parameters) {
        PrintLetter(templateId, parameters, QString(), QString(), Form3->UserName, 1);
    };
    Form3->ShowArchivedDocument = [](qint64 letterId) {
        // The fixed tag means each viewing writes to the same file, temp_arhiv_info.doc.
        ShowArchivedDocument(letterId, QStringLiteral("info"));
    };
    // Read once here, so a later change of the host's choice affects only windows opened after it.
    Form3->CommitEachChange = CommitConfirmedChanges();
    Form3->BindData();
    ExecModal(*Form3);
}

} // namespace

void AlterOpomini() {
    const QStringList alterations = OpominiAlterations();
    // Matched to the alterations by position, so the list may hold at most three; a fourth would
    // read past this array.
    TOracleDataSet* const dataSets[] = {DM->Qopomini, DM->Qopomini, DM->QspremembaOpomini};
    for (int i = 0; i < alterations.size(); ++i)
        if (!alterationChangesNothing(i))
            RunSchemaStatement(*dataSets[i], alterations[i]);
}

void LettersWindow(TOracleSession* session, int customerId, const QString& userName) {
    // Without a vessel the query has no second condition, and Form3->VesselId keeps the value it
    // was constructed with.
    showLetters(session, customerId, std::nullopt, userName);
}

void LettersWindow(TOracleSession* session, int customerId, int vesselId, const QString& userName) {
    showLetters(session, customerId, vesselId, userName);
}
