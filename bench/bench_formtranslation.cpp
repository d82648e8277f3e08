// The walk of a form of 100 controls (40 labels, 30 buttons, 20 check boxes, 10 radio buttons)
// shown offscreen, beside its peer: the same captions set from QCoreApplication::translate on a
// .qm made by lrelease, as a Designer form's retranslateUi() does. Each pass first puts the
// source texts back (not timed), so every timed caption changes its control. Then the whole
// first activation from a fresh and from a stale local copy, and a later activation. On the
// embedded database, or on the (empty) database that SORVI_BENCH_DATABASE names.
#include "BenchDatabase.h"
#include "BenchMain.h"
#include "ComponentModel.h"
#include "DisabledWalk.h"
#include "OraclePrevod.h"
#include "OracleSession.h"
#include "PeerTexts.h"
#include "ProgramFolder.h"
#include "SharedProfiles.h"
#include "TranslationTables.h"
#include "UserInteraction.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int controls = 100;
const QString formName = u"Form100"_s;

// The form of the peer harness, its controls named as a Designer form names them.
struct Form {
    QDialog form;
    std::vector<QWidget*> widgets;

    Form() {
        form.setObjectName(formName);
        form.setWindowTitle(u"Obrazec"_s);
        auto* grid = new QGridLayout(&form);
        for (int i = 0; i < controls; ++i) {
            QWidget* control = i < 40   ? static_cast<QWidget*>(new QLabel(&form))
                               : i < 70 ? static_cast<QWidget*>(new QPushButton(&form))
                               : i < 90 ? static_cast<QWidget*>(new QCheckBox(&form))
                                        : static_cast<QWidget*>(new QRadioButton(&form));
            control->setObjectName(u"Control%1"_s.arg(i));
            grid->addWidget(control, i % 25, i / 25);
            widgets.push_back(control);
        }
        putSources();
        form.show();
        QCoreApplication::processEvents();
    }

    // The source texts back on every control, an untranslated form, nothing left to paint.
    void putSources() {
        for (int i = 0; i < controls; ++i)
            ComponentModel::SetCaption(widgets[size_t(i)], PeerSource(i));
        form.setWindowTitle(u"Obrazec"_s);
        ComponentModel::SetTag(&form, 0);
        // The layout the new texts ask for posts events of its own, handled by a second round.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    bool translated() const {
        return ComponentModel::Caption(widgets.back()) == PeerTranslation(controls - 1) &&
               ComponentModel::Caption(widgets.front()) == PeerTranslation(0);
    }
};

// A database with the form's unit of finished CRO translations, and a component on it.
struct Store {
    QTemporaryDir dir;
    TOracleSession session;
    TOraclePrevod prevod;

    Store() {
        SetProgramFolder(dir.path());
        SetUserInteraction([](const UserRequest&) { return UserAnswer{}; });
        QStringList tables;
        for (const TranslationTable& table : TranslationTables())
            tables << table.name;
        LogOnBenchDatabase(session, dir.path(), tables);
        CreateTranslationTables(session);
        session.Execute(u"INSERT INTO PREVOD_FORME VALUES (1, :F, 'SORVI', NULL)"_s,
                        {{u"F"_s, formName}});
        session.Execute(u"INSERT INTO PREVOD_JEZIKI VALUES ('CRO', 'Hrvatski')"_s);
        session.Execute(u"INSERT INTO PREVOD_ORG VALUES (1, 1000, 'Title', 'Obrazec')"_s);
        session.Execute(
            u"INSERT INTO PREVOD_DATA VALUES (1, 1000, 1000, 'Title', 'Obrazac', 'Y', 'CRO')"_s);
        for (int i = 0; i < controls; ++i) {
            const QString name = u"Control%1"_s.arg(i);
            session.Execute(u"INSERT INTO PREVOD_ORG VALUES (1, :O, :N, :S)"_s,
                            {{u"O"_s, i + 1}, {u"N"_s, name}, {u"S"_s, PeerSource(i)}});
            session.Execute(u"INSERT INTO PREVOD_DATA VALUES (1, :O, :O, :N, :T, 'Y', 'CRO')"_s,
                            {{u"O"_s, i + 1}, {u"N"_s, name}, {u"T"_s, PeerTranslation(i)}});
        }
        session.Commit();
        QDir(dir.path()).mkdir(u"LNG"_s);
        prevod.SetProgramName(u"SORVI"_s);
        prevod.SetSession(&session);
        prevod.SetLanguage(u"CRO"_s);
        prevod.SetTranslation(true);
    }

    // A new change time of the unit on the server: every local copy is stale.
    void stampUnit(int second) {
        session.Execute(u"UPDATE PREVOD_FORME SET DT_CHANGE = :D WHERE ID_PREVODA = 1"_s,
                        {{u"D"_s, QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(second)}});
        session.Commit();
    }
};

using Clock = std::chrono::steady_clock;

// Times one pass; the set-up before it is not timed.
template <typename Pass> void timedPass(benchmark::State& state, Pass&& pass) {
    const auto start = Clock::now();
    pass();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
}

void BM_RetranslateUiPeer(benchmark::State& state) {
    const bool repaint = state.range(0) != 0;
    QTemporaryDir dir;
    const char* error = nullptr;
    const QString qm = MakePeerQm(dir.path(), 0, controls - 1, error);
    if (qm.isEmpty())
        return state.SkipWithError(error);
    QTranslator translator;
    if (!translator.load(qm) || !QCoreApplication::installTranslator(&translator))
        return state.SkipWithError("the .qm does not load");
    std::vector<QByteArray> sources;
    for (int i = 0; i < controls; ++i)
        sources.push_back(PeerSource(i).toUtf8());
    Form form;
    for (auto _ : state) {
        form.putSources();
        timedPass(state, [&] {
            for (int i = 0; i < controls; ++i)
                ComponentModel::SetCaption(
                    form.widgets[size_t(i)],
                    QCoreApplication::translate("Form2", sources[size_t(i)].constData()));
            if (repaint)
                form.form.repaint();
        });
    }
    QCoreApplication::removeTranslator(&translator);
    if (!form.translated())
        state.SkipWithError("the peer did not translate");
}
BENCHMARK(BM_RetranslateUiPeer)
    ->ArgName("repaint")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The walk of an activation from a fresh local copy, as the activation runs it: the form
// disabled, FormTranslation, the form enabled, and with repaint the form's repaint.
void BM_WalkFreshCopy(benchmark::State& state) {
    const bool repaint = state.range(0) != 0;
    Store store;
    Form form;
    store.prevod.ActiveFormChange(&form.form); // fills the copy
    store.prevod.PrepareCustomTranslation(formName, false);
    if (!store.prevod.CacheValid())
        return state.SkipWithError("the copy is not fresh");
    for (auto _ : state) {
        form.putSources();
        timedPass(state, [&] {
            RunDisabled(
                &form.form, [&] { store.prevod.FormTranslation(&form.form); }, repaint);
        });
    }
    store.prevod.CleanCustomTranslation();
    if (!form.translated())
        state.SkipWithError("the walk did not translate");
}
BENCHMARK(BM_WalkFreshCopy)
    ->ArgName("repaint")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The whole first activation: the unit, its change time, the copy opened, the walk, the copy
// released and PrevodForme.Log. With stale:1 the server's change time is new each time.
void BM_FirstActivation(benchmark::State& state) {
    const bool stale = state.range(0) != 0;
    Store store;
    Form form;
    store.prevod.ActiveFormChange(&form.form); // fills the copy
    int second = 0;
    for (auto _ : state) {
        form.putSources();
        if (stale)
            store.stampUnit(++second);
        timedPass(state, [&] { store.prevod.ActiveFormChange(&form.form); });
    }
    if (!form.translated() || ComponentModel::Tag(&form.form) != -1)
        state.SkipWithError("the activation did not translate");
}
BENCHMARK(BM_FirstActivation)
    ->ArgName("stale")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A later activation of a translated form.
void BM_LaterActivation(benchmark::State& state) {
    Store store;
    Form form;
    store.prevod.ActiveFormChange(&form.form);
    if (ComponentModel::Tag(&form.form) != -1)
        return state.SkipWithError("the form was not translated");
    for (auto _ : state)
        store.prevod.ActiveFormChange(&form.form);
}
BENCHMARK(BM_LaterActivation)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
