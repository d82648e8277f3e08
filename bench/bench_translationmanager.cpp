// The translation manager: the prompt from the call to its first expose with 20,000 originals in
// two languages, the settings page with 50 languages, the entry list of 5,000 untranslated
// entries opened and sorted, and the cost of the key preview for a key that no action list
// carries. On the embedded database, or on the (empty) database that
// SORVI_BENCH_DATABASE names, e.g. a PostgreSQL server.
#include "ActionList.h"
#include "BenchDatabase.h"
#include "BenchMain.h"
#include "DBGrid.h"
#include "OracleSession.h"
#include "ProgramFolder.h"
#include "TranslationTables.h"
#include "UserInteraction.h"
#include "uPrevodi.h"
#include "ui_uPrevodi.h"

#include <QApplication>
#include <QDialog>
#include <QExposeEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int originals = 20000;

// A database with the translation tables, their indexes and `languages` languages; with
// entries, form 1 holds that many originals, each translated into EN and DE.
struct Store {
    QTemporaryDir dir;
    TOracleSession session;

    Store(int entries, int languages) {
        SetProgramFolder(dir.path()); // the composing dataset's trace goes there
        QStringList tables;
        for (const TranslationTable& table : TranslationTables())
            tables << table.name;
        LogOnBenchDatabase(session, dir.path(), tables);
        CreateTranslationTables(session);
        session.Execute(u"INSERT INTO PREVOD_FORME VALUES (1, 'TForm2', 'SORVI', NULL)"_s);
        session.Execute(u"INSERT INTO PREVOD_JEZIKI VALUES ('EN', 'English')"_s);
        session.Execute(u"INSERT INTO PREVOD_JEZIKI VALUES ('DE', 'Deutsch')"_s);
        for (int i = 3; i <= languages; ++i)
            session.Execute(u"INSERT INTO PREVOD_JEZIKI VALUES (:K, :O)"_s,
                            {{u"K"_s, u"L%1"_s.arg(i)}, {u"O"_s, u"Language %1"_s.arg(i)}});
        for (int org = 1; org <= entries; ++org) {
            const QString name = u"lbl%1"_s.arg(org);
            // Every hundredth text recurs, so that suggestions are found.
            const QString text = u"Besedilo %1"_s.arg(org % 100 == 0 ? 0 : org);
            session.Execute(u"INSERT INTO PREVOD_ORG VALUES (1, :O, :N, :T)"_s,
                            {{u"O"_s, org}, {u"N"_s, name}, {u"T"_s, text}});
            int data = org * 2;
            for (const char* language : {"EN", "DE"})
                session.Execute(
                    u"INSERT INTO PREVOD_DATA VALUES (1, :O, :D, :N, :T, 'Y', :L)"_s,
                    {{u"O"_s, org},
                     {u"D"_s, data++},
                     {u"N"_s, name},
                     {u"T"_s, text + u' ' + QLatin1String(language) + QString::number(org % 7)},
                     {u"L"_s, QLatin1String(language)}});
        }
        session.Commit();
    }
};

// Measures from `call`, which shows the window modally, to the window's first expose, and
// closes it there.
class FirstExpose : public QObject {
public:
    std::chrono::steady_clock::time_point exposed;
    TFPrevod* window = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && window && window->windowHandle() == watched &&
            static_cast<QWindow*>(watched)->isExposed()) {
            exposed = std::chrono::steady_clock::now();
            QTimer::singleShot(0, window, [w = window] { w->done(mrCancel); });
            window = nullptr;
        }
        return false;
    }
};

template <typename Call> void timeToExpose(benchmark::State& state, Store& store, Call call) {
    FirstExpose probe;
    qApp->installEventFilter(&probe);
    for (auto _ : state) {
        TFPrevod manager;
        manager.Session = &store.session;
        manager.LanguageCode = u"EN"_s;
        manager.FormId = u"1"_s;
        manager.FreeOnClose = false;
        probe.window = &manager;
        const auto start = std::chrono::steady_clock::now();
        call(manager);
        state.SetIterationTime(std::chrono::duration<double>(probe.exposed - start).count());
    }
    qApp->removeEventFilter(&probe);
}

void BM_AskTranslation(benchmark::State& state) {
    static Store store(originals, 2);
    int entry = 0;
    timeToExpose(state, store, [&](TFPrevod& manager) {
        bool end = false;
        bool onlyCreate = false;
        QString result;
        // A recurring text: 199 other originals share it, with six other translations.
        entry = entry % originals + 100;
        manager.AskTranslation(u"lbl%1"_s.arg(entry), end, result, onlyCreate);
    });
}
BENCHMARK(BM_AskTranslation)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EditSettings(benchmark::State& state) {
    static Store store(0, 50);
    timeToExpose(state, store, [](TFPrevod& manager) {
        bool translation = true;
        bool writeMode = false;
        QString code;
        QString description;
        manager.EditSettings(translation, writeMode, code, description);
    });
}
BENCHMARK(BM_EditSettings)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int listEntries = 5000;

// Form 1 with listEntries originals, untranslated in EN and translated in DE.
Store& untranslatedList() {
    static Store store(listEntries, 2);
    static const bool untranslated = [] {
        store.session.Execute(u"UPDATE PREVOD_DATA SET TRANSLATED='N' WHERE KODA_JEZIKA='EN'"_s);
        store.session.Commit();
        return true;
    }();
    (void)untranslated;
    return store;
}

void BM_ShowTranslationList(benchmark::State& state) {
    Store& store = untranslatedList();
    timeToExpose(state, store, [](TFPrevod& manager) { manager.ShowTranslationList(); });
}
BENCHMARK(BM_ShowTranslationList)->UseManualTime()->Unit(benchmark::kMillisecond);

// A click on a column title of the open list, by turns on "Org. text" and "Name": the list read
// again in that order and drawn.
void BM_SortTranslationList(benchmark::State& state) {
    Store& store = untranslatedList();
    TFPrevod manager;
    manager.Session = &store.session;
    manager.LanguageCode = u"EN"_s;
    manager.FormId = u"1"_s;
    manager.FreeOnClose = false;
    QTimer::singleShot(0, &manager, [&] {
        TDBGrid& grid = *manager.Components().DBGrid1;
        bool byText = false;
        for (auto _ : state) {
            byText = !byText;
            manager.DBGrid1TitleBtnClick(byText ? u"ORGTEXT"_s : u"NAME"_s);
            grid.viewport()->repaint();
        }
        manager.done(mrCancel);
    });
    manager.ShowTranslationList();
}
BENCHMARK(BM_SortTranslationList)->Unit(benchmark::kMillisecond);

// A key press sent to a line edit of a form; with Arg 1 the form has an action list that does not
// carry the key (the key preview filter sees it), with Arg 0 no list exists at all.
void BM_KeyNoListCarries(benchmark::State& state) {
    QDialog form;
    auto* edit = new QLineEdit(&form);
    std::unique_ptr<TActionList> actions;
    if (state.range(0)) {
        actions = std::make_unique<TActionList>(&form);
        actions->Add(u"Save"_s, {Qt::Key_F9}, [] {});
        actions->Add(u"Cancel"_s, {Qt::Key_Escape}, [] {});
        actions->Add(u"Enter"_s, {Qt::Key_Return, Qt::Key_Enter}, [] {});
    }
    form.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    for (auto _ : state)
        QApplication::sendEvent(edit, &press);
}
BENCHMARK(BM_KeyNoListCarries)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
