#pragma once

#include "TestDatabase.h"

#include <QProcess>
#include <QTest>

// Makes the test database a demo office with the real `sorvi init --demo` (its templates go to
// the database's folder); the test fails when the program does.
inline void InitDemoOffice(const TestDatabase& database) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), database.folder());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(SORVI_PROGRAM), {QStringLiteral("init"), QStringLiteral("--demo"),
                                                  QStringLiteral("--db"), database.url()});
    QVERIFY2(program.waitForFinished(60000), "sorvi init did not finish in a minute");
    QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
}
