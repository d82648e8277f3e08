#pragma once

#include <QObject>
#include <QString>

class TDataSource;
class TOracleDataSet;
class TOraclePrevod;
class TOracleSession;

// The data module of one call: a session sharing the caller's connection, the datasets every
// statement runs through, and the data sources the windows bind to. Built in code, no widgets.
class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject* parent = nullptr);
    ~TDM() override;

    TOracleSession* OracleSession1;
    TOracleDataSet* Q1;
    TDataSource* DataSource1;
    TOracleDataSet* Qseznam;
    TOracleDataSet* Q0;
    TOracleDataSet* Qopomini;
    TDataSource* DSopomini;
    TOracleDataSet* Qnpismo;
    TDataSource* DSnpismo;
    TOracleDataSet* Qid;
    TOracleDataSet* Qsorvi;
    TDataSource* DSsorvi;
    TOracleDataSet* Q2;
    TOracleDataSet* QspremembaOpomini;
    TOracleDataSet* Qw;
    TOraclePrevod* OraclePrevod1;
};

// The data module of the current call.
extern TDM* DM;

// Installs a statement the way the system always does: close, clear, add the text as one line.
void InstallStatement(TOracleDataSet& dataSet, const QString& text);
// Installs a query and opens it.
void OpenStatement(TOracleDataSet& dataSet, const QString& text);
// Installs a statement without a result and executes it; the dataset stays closed.
void ExecuteStatement(TOracleDataSet& dataSet, const QString& text);
