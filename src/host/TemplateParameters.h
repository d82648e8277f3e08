#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <vector>

// One statement of a template's SQL text with its parameter values.
struct TemplateStatement {
    QString text;                       // placeholders in expressions became :P1, :P2, ...
    QHash<QString, QVariant> variables; // their values: numbers as numbers, others as texts
};

// Gives the values of a ";"-separated parameter list, in order, to the placeholders of the SQL
// text (":name", every ":" counts, and every "?"), statement by statement (";"-separated, up to
// the first empty one). A placeholder where an expression stands is bound to its value; one in a
// quoted literal or name is replaced by the value with that quote doubled; one in a comment is
// dropped. A value can therefore never change the statement. The list always ends in one empty
// value; more placeholders than values give no statement. Any number of values.
std::vector<TemplateStatement> SubstituteParameters(const QString& sql,
                                                    const QString& parameterList);
