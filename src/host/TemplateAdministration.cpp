#include "TemplateAdministration.h"

#include "CallLifecycle.h"
#include "ModuleTables.h"
#include "Schema.h"
#include "Unit2.h"
#include "uDM.h"

void TemplateAdministration(TOracleSession* session) {
    CallScope call(session);
    Form2 = new TForm2();
    call.SetWindow(Form2);
    RunSchemaStatement(*DM->Q0, CreateSorviStatement());
    OpenStatement(*DM->Qseznam, QStringLiteral("SELECT SORVI.*,SORVI.ROWID FROM SORVI "));
    ResetMessageTexts();
    Form2->BindData(DM->DataSource1);
    Form2->exec();
}
