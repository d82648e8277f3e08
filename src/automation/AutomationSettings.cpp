/*
 * Works out each setting anew on every call: a non-empty override wins, then a non-empty
 * environment variable, then the fallback. The overrides sit in one process-wide struct behind one
 * mutex, and resolve() and assign() pick the field through a member pointer.
 */
#include "AutomationSettings.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

struct Overrides {
    QMutex mutex;
    QString showCommand;
    QString printCommand;
    QString officeProgram;
    QString commandTimeout;
};

Overrides& overrides() {
    static Overrides instance;
    return instance;
}

QString resolve(const QString Overrides::*field, const char* variable, const QString& fallback) {
    Overrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    // Empty means not set, which is how a setter given an empty value clears its override.
    if (!(o.*field).isEmpty())
        return o.*field;
    const QString fromEnvironment = qEnvironmentVariable(variable);
    return fromEnvironment.isEmpty() ? fallback : fromEnvironment;
}

void assign(QString Overrides::*field, const QString& value) {
    Overrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    o.*field = value;
}

} // namespace

QString AutomationSettings::showCommand() {
    return resolve(&Overrides::showCommand, "SORVI_SHOW_COMMAND", QStringLiteral("xdg-open"));
}

void AutomationSettings::setShowCommand(const QString& command) {
    assign(&Overrides::showCommand, command);
}

QString AutomationSettings::printCommand() {
    return resolve(&Overrides::printCommand, "SORVI_PRINT_COMMAND", QString());
}

void AutomationSettings::setPrintCommand(const QString& command) {
    assign(&Overrides::printCommand, command);
}

QString AutomationSettings::officeProgram() {
    return resolve(&Overrides::officeProgram, "SORVI_SOFFICE", QStringLiteral("soffice"));
}

void AutomationSettings::setOfficeProgram(const QString& program) {
    assign(&Overrides::officeProgram, program);
}

int AutomationSettings::commandTimeout() {
    bool ok = false;
    const int seconds =
        resolve(&Overrides::commandTimeout, "SORVI_COMMAND_TIMEOUT", QString()).toInt(&ok);
    // Text that is no whole number, zero and negative values all give 300: "abc" and "-5" do,
    // while "20" gives 20.
    return ok && seconds > 0 ? seconds : 300;
}

void AutomationSettings::setCommandTimeout(int seconds) {
    // Kept as text so that it passes through resolve() like the others; an empty string lets the
    // environment variable count again.
    assign(&Overrides::commandTimeout, seconds > 0 ? QString::number(seconds) : QString());
}
