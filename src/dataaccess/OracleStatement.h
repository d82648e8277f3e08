#pragma once

#include "OracleSession.h"
#include "ResultSet.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

// What datasets and queries share: a session, a statement text of lines, bind variables.
class OracleStatement : public QObject {
    Q_OBJECT
public:
    explicit OracleStatement(QObject* parent = nullptr);

    // The session statements run on.
    TOracleSession* Session() const { return session_; }
    void SetSession(TOracleSession* session) { session_ = session; }

    // The statement text, one entry a line.
    QStringList& SQL() { return sql_; }
    const QStringList& SQL() const { return sql_; }

    // Declares a bind variable (":NAME" in the text), null until set; names ignore case.
    void DeclareVariable(const QString& name);
    // Sets a variable's value, declaring it when needed.
    void SetVariable(const QString& name, const QVariant& value);
    // A variable's value; null when undeclared.
    QVariant GetVariable(const QString& name) const;

protected:
    // Runs the statement text with the variables on the session; throws EOracleError.
    ResultSet run() const;
    // The session; throws EOracleError when none is set.
    TOracleSession& session() const;

private:
    QPointer<TOracleSession> session_;
    QStringList sql_;
    QHash<QString, QVariant> variables_;
};
