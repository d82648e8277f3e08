#include "CallLifecycle.h"

#include "OracleDataSet.h"
#include "OracleError.h"
#include "OracleSession.h"
#include "uDM.h"

void CreateDataModule(TOracleSession* callerSession) {
    if (!callerSession || !callerSession->Connected())
        throw EOracleError(QStringLiteral("The session passed to the library is not connected"));
    if (DM)
        throw EOracleError(QStringLiteral("The library is already in a call: calls must not nest"));
    auto* module = new TDM();
    module->OracleSession1->ShareConnection(*callerSession);
    DM = module;
}

void FreeDataModule() {
    delete DM;
    DM = nullptr;
}

bool RunSchemaStatement(TOracleDataSet& dataSet, const QString& statement) {
    bool ran = true;
    try {
        ExecuteStatement(dataSet, statement);
    } catch (const EOracleError&) {
        // Normally the table or column exists already; a failed statement undid only itself.
        ran = false;
    }
    dataSet.Close();
    return ran;
}

bool CreateTableUnlessPresent(TOracleDataSet& dataSet, const QString& table,
                              const QString& statement) {
    bool present = false;
    try {
        present = dataSet.Session() && dataSet.Session()->HasTable(table);
    } catch (const EOracleError&) {
        // A catalogue that cannot be read leaves the statement to its guard.
    }
    return !present && RunSchemaStatement(dataSet, statement);
}

CallScope::CallScope(TOracleSession* callerSession) {
    CreateDataModule(callerSession);
}

CallScope::~CallScope() {
    // The data module goes first, so data-aware controls unlink from its datasets.
    FreeDataModule();
    if (window_)
        window_->deleteLater();
}
