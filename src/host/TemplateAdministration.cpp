/*
 * Opens the template window over SORVI: the call scope comes first, then the form, the table, its
 * query and the texts, and last the modal loop.
 */
#include "TemplateAdministration.h"

#include "CallLifecycle.h"
#include "LanguagePlugin.h"
#include "ModalLoop.h"
#include "ModuleTables.h"
#include "Schema.h"
#include "Unit2.h"
#include "WindowTranslation.h"
#include "uDM.h"

void TemplateAdministration(TOracleSession* session) {
    CallScope call(session);
    StartWindowTranslation();
    Form2 = new TForm2();
    call.SetWindow(Form2);
    // Has to come before the query below, which needs the table.
    CreateTableUnlessPresent(*DM->Q0, QStringLiteral("SORVI"), CreateSorviStatement());
    // ROWID is named separately because SORVI.* does not include it.
    OpenStatement(*DM->Qseznam, QStringLiteral("SELECT SORVI.*,SORVI.ROWID FROM SORVI "));
    ResetMessageTexts();
    if (const QString plugin = ChoosePlugin(); !plugin.isEmpty())
        ApplyTemplateAdminTexts(plugin, *Form2);
    Form2->BindData(DM->DataSource1);
    ExecModal(*Form2);
}
