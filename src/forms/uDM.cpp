/*
 * Builds the datasets and data sources of a call around one session and offers helpers that run a
 * statement through a dataset. The constructor fixes the links: datasets to OracleSession1, data
 * sources to their datasets. Qnpismo, Qsorvi and QspremembaOpomini get their text here; the
 * helpers replace whatever text a dataset holds.
 */
#include "uDM.h"

#include "DataSource.h"
#include "OracleDataSet.h"
#include "OraclePrevod.h"
#include "OracleSession.h"

TDM* DM = nullptr;

namespace {

// The owner deletes the component, so callers keep plain pointers. The object name lets it be
// found by name among the owner's children.
template <typename Component> Component* make(QObject* owner, const char* name) {
    auto* component = new Component(owner);
    component->setObjectName(QLatin1String(name));
    return component;
}

} // namespace

TDM::TDM(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("DM"));
    // The session comes first because the dataSet helper below hands it to each dataset it makes.
    OracleSession1 = make<TOracleSession>(this, "OracleSession1");
    auto dataSet = [this](const char* name) {
        auto* created = make<TOracleDataSet>(this, name);
        created->SetSession(OracleSession1);
        return created;
    };
    auto dataSource = [this](const char* name, TOracleDataSet* dataSet) {
        auto* created = make<TDataSource>(this, name);
        created->SetDataSet(dataSet);
        return created;
    };
    // Created in the designed order; data sources link to datasets created after them.
    Q1 = dataSet("Q1");
    DataSource1 = dataSource("DataSource1", nullptr);
    Qseznam = dataSet("Qseznam");
    DataSource1->SetDataSet(Qseznam);
    Q0 = dataSet("Q0");
    Qopomini = dataSet("Qopomini");
    DSopomini = dataSource("DSopomini", Qopomini);
    Qnpismo = dataSet("Qnpismo");
    Qnpismo->SQL() << QStringLiteral("SELECT * FROM NPISMO");
    DSnpismo = dataSource("DSnpismo", Qnpismo);
    Qid = dataSet("Qid");
    Qsorvi = dataSet("Qsorvi");
    Qsorvi->SQL() << QStringLiteral("SELECT ID, OPIS FROM SORVI ")
                  << QStringLiteral("ORDER BY OPIS");
    DSsorvi = dataSource("DSsorvi", Qsorvi);
    Q2 = dataSet("Q2");
    QspremembaOpomini = dataSet("QspremembaOpomini");
    // Qsorvi's two lines must already be in place when they are assigned here.
    QspremembaOpomini->SQL() = Qsorvi->SQL();
    Qw = dataSet("Qw");
    OraclePrevod1 = make<TOraclePrevod>(this, "OraclePrevod1");
    OraclePrevod1->SetProgramName(QStringLiteral("SORVI"));
    OraclePrevod1->SetSession(OracleSession1);
}

// Children go with the module; the session only leaves the shared connection.
TDM::~TDM() = default;

void InstallStatement(TOracleDataSet& dataSet, const QString& text) {
    // Closing comes before the text is touched, so no open result is left beside a different
    // statement. Without the clear, append would add to the previous statement's lines.
    dataSet.Close();
    dataSet.SQL().clear();
    dataSet.SQL().append(text);
}

void OpenStatement(TOracleDataSet& dataSet, const QString& text) {
    InstallStatement(dataSet, text);
    dataSet.Open();
}

// An error from the execution passes to the caller, and RunSchemaStatement depends on that to
// report failure.
void ExecuteStatement(TOracleDataSet& dataSet, const QString& text) {
    InstallStatement(dataSet, text);
    dataSet.ExecSQL();
}
