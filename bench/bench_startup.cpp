// Whole runs of the sorvi program, start-up included: --version, a command's help, and one
// document from the demo office's Word template on the embedded database (durable commits), beside
// the cost of starting any process (/bin/true) and the floor of a Qt program that opens the same
// database and commits one document-sized row durably (startup_floor). With SORVI_BENCH_PEERS
// naming a copy of the peer harness (make_templates.py run in its templates/), also python-docx
// filling one 10-bookmark document in a process of its own.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs a program to its end with its output thrown away; false when it failed.
bool runToEnd(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void timeRuns(benchmark::State& state, const std::vector<std::string>& command) {
    if (!runToEnd(command)) {
        state.SkipWithError("the command failed");
        return;
    }
    for (auto _ : state)
        if (!runToEnd(command))
            state.SkipWithError("the command failed");
}

// A program folder and data folder of the benchmarks' own, with the demo office in its database,
// and no display: the program as a clerk's script or a service starts it.
struct Office {
    QTemporaryDir folder;
    std::string file;     // the database's file
    std::string database; // its URL
    std::string output;

    Office() {
        qputenv("SORVI_HOME", folder.path().toUtf8());
        qputenv("XDG_DATA_HOME", (folder.path() + "/data").toUtf8());
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("SORVI_DB");
        file = (folder.path() + "/office.db").toStdString();
        database = "sqlite:" + file;
        output = (folder.path() + "/opomin.docx").toStdString();
        if (!runToEnd({SORVI_PROGRAM, "init", "--demo", "--db", database}))
            std::abort();
    }
};

Office& office() {
    static Office made;
    return made;
}

void processFloor(benchmark::State& state) {
    timeRuns(state, {"/bin/true"});
}

void qtDatabaseFloor(benchmark::State& state) {
    timeRuns(state, {SORVI_STARTUP_FLOOR, office().file});
}

void version(benchmark::State& state) {
    timeRuns(state, {SORVI_PROGRAM, "--version"});
}

void commandHelp(benchmark::State& state) {
    timeRuns(state, {SORVI_PROGRAM, "document", "--help"});
}

void oneDocument(benchmark::State& state) {
    timeRuns(state, {SORVI_PROGRAM, "document", "--db", office().database, "--template", "1",
                     "--output", office().output});
}

void pythonDocxOneDocument(benchmark::State& state) {
    const QString peers = qEnvironmentVariable("SORVI_BENCH_PEERS");
    if (peers.isEmpty()) {
        state.SkipWithError("SORVI_BENCH_PEERS is not set");
        return;
    }
    const std::string script = QDir(peers).filePath("python_docx_fill.py").toStdString();
    const std::string tpl = QDir(peers).filePath("templates/bm_10.docx").toStdString();
    timeRuns(state, {"/usr/bin/python3", script, tpl, "10", "1",
                     (office().folder.path() + "/python-docx").toStdString()});
}

} // namespace

BENCHMARK(processFloor)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(qtDatabaseFloor)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(version)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(commandHelp)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(oneDocument)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(pythonDocxOneDocument)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);

BENCHMARK_MAIN();
