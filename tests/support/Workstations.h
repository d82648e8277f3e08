#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

// Several workstations at the same moment: the test executable run again as worker processes.

// Runs `count` copies of this test executable with "--worker" and the arguments, at once;
// true when every one ended normally with status 0.
inline bool RunWorkstations(int count, const QStringList& arguments) {
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int w = 0; w < count; ++w) {
        auto& process = processes.emplace_back(std::make_unique<QProcess>());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       QStringList{QStringLiteral("--worker")} + arguments);
    }
    bool allDone = true;
    for (auto& process : processes)
        allDone = process->waitForFinished(240000) &&
                  process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0 &&
                  allDone;
    return allDone;
}

// True when the started process ends normally with status 0 within the deadline; one still
// running then is killed, so that a hang fails the test instead of stopping it.
inline bool FinishesWithin(QProcess& process, int milliseconds) {
    if (!process.waitForFinished(milliseconds)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Runs one copy of this test executable with "--worker" and the arguments; true when it ended
// with status 0 within the deadline (it is killed when it did not).
inline bool RunWorkstationWithin(int milliseconds, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  QStringList{QStringLiteral("--worker")} + arguments);
    return FinishesWithin(process, milliseconds);
}

// The main of a test that has workstations: with "--worker", the worker runs with the further
// arguments; otherwise the test runs.
template <typename Test, typename Application = QCoreApplication>
int TestOrWorkstation(int argc, char** argv, const std::function<int(const QStringList&)>& worker) {
    Application application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == QLatin1String("--worker")) {
        try {
            return worker(arguments.mid(2));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "worker: %s\n", error.what());
            return 1;
        }
    }
    Test test;
    return QTest::qExec(&test, argc, argv);
}
