/*
 * Holds a statement's lines, its variables and its session, and hands them over as one text when a
 * derived class calls run.
 */
#include "OracleStatement.h"
#include "OracleSession.h"

#include "OracleError.h"
#include "OracleSession.h"

namespace {
QString variableKey(const QString& name) {
    // ":Id" and "id" both become "ID", so either spelling reaches the same variable.
    return (name.startsWith(QLatin1Char(':')) ? name.mid(1) : name).toUpper();
}
} // namespace

OracleStatement::OracleStatement(QObject* parent) : QObject(parent) {}

void OracleStatement::DeclareVariable(const QString& name) {
    variables_.insert(variableKey(name), QVariant());
}

void OracleStatement::SetVariable(const QString& name, const QVariant& value) {
    variables_.insert(variableKey(name), value);
}

QVariant OracleStatement::GetVariable(const QString& name) const {
    return variables_.value(variableKey(name));
}

TOracleSession& OracleStatement::session() const {
    if (!session_)
        throw EOracleError(QStringLiteral("%1: no session").arg(objectName()));
    return *session_;
}

// Joining with line breaks keeps a "--" comment from swallowing the next line.
ResultSet OracleStatement::run() const {
    return session().Execute(sql_.join(QLatin1Char('\n')), variables_);
}
