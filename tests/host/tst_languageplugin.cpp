/*
 * Runs the language plugin code against small libraries that are copied under the product's plugin
 * file names into a temporary current directory. The tests then compare the text table, the
 * captions of windows and the message texts with what those libraries return. These tables and the
 * terminate request belong to the process and outlive a test function. So tests that depend on
 * earlier texts load them first with preload(), and the one that needs a process without loaded
 * texts starts its own executable again. Requests to the user are answered by a handler that
 * records them in messages_.
 */
#include "LanguagePlugin.h"
#include "ModalLoop.h"
#include "ModalWindow.h"
#include "ModuleTables.h"
#include "Schema.h"
#include "TestDatabase.h"
#include "Unit2.h"
#include "Unit3.h"
#include "UserInteraction.h"
#include "sorvi/sorvi.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>

#include <memory>
#include <utility>

namespace {

// Bare file names, so they are found relative to the current directory, which PluginFolder sets.
const QString sloveneName = QStringLiteral("SORVI_SLO.DLL");
const QString croatianName = QStringLiteral("SORVI_CRO.DLL");
// The four macros must expand to string literals, because QStringLiteral builds its data at
// compile time.
const QString slovenePlugin = QStringLiteral(SORVI_TEST_PLUGIN_SLOVENE);
const QString croatianPlugin = QStringLiteral(SORVI_TEST_PLUGIN_CROATIAN);
const QString partialPlugin = QStringLiteral(SORVI_TEST_PLUGIN_PARTIAL);
const QString noFunctionPlugin = QStringLiteral(SORVI_TEST_PLUGIN_NO_FUNCTION);
// The title of TForm2 when no plugin text has been applied. It is compared exactly, including the
// runs of spaces.
const QString designedTemplateTitle = QStringLiteral("SQL    -  IMENA POLJ SO BOOKMARKI V IZPISU");

// Set for a test function that runs again in a new process of this executable.
constexpr char freshProcessVariable[] = "SORVI_TEST_FRESH_PROCESS";
// Set by the Croatian test plugin when it is loaded.
constexpr char croatianLoadedVariable[] = "SORVI_CRO_LOADED";

// A temporary folder that is the current directory while it lives, holding the plugin files.
class PluginFolder {
public:
    // The old directory is stored in the initializer list, before the body changes it.
    PluginFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    // The body runs before dir_ is destroyed, so the process has left the folder by the time
    // QTemporaryDir removes it. Folders that overlap must be destroyed in reverse order, or the
    // wrong directory is restored.
    ~PluginFolder() { QDir::setCurrent(previous_); }
    PluginFolder(const PluginFolder&) = delete;
    PluginFolder& operator=(const PluginFolder&) = delete;

    // Puts a copy of a built plugin there under the given name.
    bool copy(const QString& plugin, const QString& name) const {
        // QFile::copy does not overwrite: a second copy under the same name returns false.
        return QFile::copy(plugin, path(name));
    }
    // Writes a file that is no library under the given name.
    bool writeNonLibrary(const QString& name) const {
        // The file is closed when the local QFile goes out of scope, so the bytes are on disk once
        // the function returns.
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write("MZ, but no library\n") > 0;
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Loads a plugin's texts into PluginTexts from a folder of its own, which is left again.
void preload(const QString& plugin, const QString& name) {
    // The folder is gone when this returns; what stays is the text table. Call it before creating
    // the test's own PluginFolder. A failing QVERIFY here leaves this helper only, and the calling
    // test goes on to its next line.
    PluginFolder folder;
    QVERIFY(folder.copy(plugin, name));
    LoadPluginTexts(name);
}

// True while the library at that path is loaded in this process.
bool isLoaded(const QString& path) {
    // RTLD_NOLOAD gives a handle only when the library is already in the process and does not load
    // it. A handle obtained this way counts as one more reference, so it is closed again to leave
    // the count as it was.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// The letters window as the plugin sees it: a window with components of the system's names.
std::unique_ptr<QWidget> lettersWindow() {
    // The window owns the buttons and labels through the parent argument. Each starts with the
    // text "designed", so a caption that is empty afterwards must have been written.
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("PISARNA"));
    for (const char* name : {"btnPriprava", "btnIzpis", "btnNovDopis"})
        (new QPushButton(QStringLiteral("designed"), window.get()))->setObjectName(name);
    for (const char* name : {"lblVzorec", "lblBesediloDopisa", "lblIzberiVzorec"})
        (new QLabel(QStringLiteral("designed"), window.get()))->setObjectName(name);
    return window;
}

// The component names whose captions the fresh-process test expects to be empty. The QString()
// entry stands for the window title, as caption() reads it.
const QStringList templateComponents{QStringLiteral("lblVzorec"), QStringLiteral("lblDokument"),
                                     QStringLiteral("lblSqlVprasanje"), QString(),
                                     QStringLiteral("btnZapri")};
const QStringList letterComponents{
    QStringLiteral("btnPriprava"),    QStringLiteral("btnIzpis"),
    QStringLiteral("btnNovDopis"),    QString(),
    QStringLiteral("lblVzorec"),      QStringLiteral("lblBesediloDopisa"),
    QStringLiteral("lblIzberiVzorec")};

// The caption of a window's component; the window title for an empty name.
QString caption(const QWidget& window, const QString& name) {
    if (name.isEmpty())
        return window.windowTitle();
    const QObject* component = window.findChild<QObject*>(name);
    return component ? component->property("text").toString() : QStringLiteral("<none>");
}

// Returns copies, so a list taken earlier keeps its values when the table changes.
QStringList messageTexts() {
    return {MessageTexts[15], MessageTexts[16], MessageTexts[17]};
}

// Watches the application for the quit event that its event loop receives.
class QuitWatcher : public QObject {
public:
    bool seen = false;

protected:
    // Installed on the application object, the filter sees the events of other objects too, hence
    // the check of the receiver. Returning false lets the quit go on and end the loop.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
            seen = true;
        return false;
    }
};

} // namespace

using Captions = QList<std::pair<QString, QString>>;

// The language text plugins, built by the tests under the system's file names.
class tst_LanguagePlugin : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each data row, not just around each test function.
    void init();
    void cleanup();
    void choosePlugin_data();
    void choosePlugin();
    void pluginTexts_data();
    void pluginTexts();
    void captions_data();
    void captions();
    void unloadableFileKeepsTheTexts();
    void unloadableFileInAFreshProcessLeavesCaptionsEmpty();
    void missingTextFunctionRequestsTermination();
    void templateAdministration_data();
    void templateAdministration();
    void lettersWindowCall();

private:
    QStringList messages_;
};

// The handler captures this and adds to messages_, so cleanup() has to take it out again. The
// answer it returns is a default UserAnswer. The terminate request and the message texts are reset
// because the tests change them for the whole process.
void tst_LanguagePlugin::init() {
    messages_.clear();
    SetUserInteraction([this](const UserRequest& request) {
        messages_ << request.text;
        return UserAnswer{};
    });
    ResetTerminateRequest();
    ResetMessageTexts();
}

void tst_LanguagePlugin::cleanup() {
    SetUserInteraction({});
    ResetTerminateRequest();
}

// The columns give the files to copy, whether a directory takes the Slovene name, the name
// ChoosePlugin() must return, the resulting title, and whether the Croatian library may have been
// loaded.
void tst_LanguagePlugin::choosePlugin_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("sloveneFolder");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("croatianLoaded");
    QTest::newRow("neither") << QStringList() << false << QString() << designedTemplateTitle
                             << false;
    QTest::newRow("Slovene") << QStringList{sloveneName} << false << sloveneName << "Besedilo 15004"
                             << false;
    QTest::newRow("Croatian") << QStringList{croatianName} << false << croatianName
                              << "Hrvatski tekst 15004" << true;
    // With both files there the Slovene one is chosen, and the Croatian one is not even loaded.
    QTest::newRow("both") << QStringList{sloveneName, croatianName} << false << sloveneName
                          << "Besedilo 15004" << false;
    // A directory does not count as a plugin file, so the choice falls to the Croatian one.
    QTest::newRow("a folder named SORVI_SLO.DLL")
        << QStringList{croatianName} << true << croatianName << "Hrvatski tekst 15004" << true;
}

void tst_LanguagePlugin::choosePlugin() {
    QFETCH(QStringList, files);
    QFETCH(bool, sloveneFolder);
    QFETCH(QString, chosen);
    QFETCH(QString, title);
    QFETCH(bool, croatianLoaded);
    // The Croatian plugin sets this variable from a constructor that runs on loading, and it stays
    // set in the process. Without clearing it, the "both" row would still see the mark of the
    // "Croatian" row before it.
    qunsetenv(croatianLoadedVariable);
    PluginFolder folder;
    for (const QString& name : files)
        QVERIFY(folder.copy(name == sloveneName ? slovenePlugin : croatianPlugin, name));
    if (sloveneFolder)
        QVERIFY(QDir().mkdir(sloveneName));
    QCOMPARE(ChoosePlugin(), chosen);
    // With no plugin chosen nothing is applied, and the window must show its designed title.
    TForm2 window;
    if (!chosen.isEmpty())
        ApplyTemplateAdminTexts(chosen, window);
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(qEnvironmentVariableIsSet(croatianLoadedVariable), croatianLoaded);
}

// The entry is the text number less 15000: entry 0 holds text 15000 and entry 1000 holds text
// 16000.
void tst_LanguagePlugin::pluginTexts_data() {
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("text");
    QTest::newRow("first number") << slovenePlugin << 0 << "Besedilo 15000";
    QTest::newRow("last number") << slovenePlugin << 1000 << "Besedilo 16000";
    QTest::newRow("UTF-8") << slovenePlugin << 1 << QStringLiteral("Vzorčna predloga");
    // The plugin returns the byte 0x9a for "š" here, which is not valid UTF-8 at that place. The
    // text must still arrive as "Vprašanje SQL", while the UTF-8 row before it keeps its "č".
    QTest::newRow("Windows-1250") << slovenePlugin << 3 << QStringLiteral("Vprašanje SQL");
    // A null text, and one that starts with "Napaka", become an empty entry. The comparison is
    // exact and at the start: "Napak", "napaka v besedilu" and " Napaka" are kept as they are.
    QTest::newRow("exactly Napaka") << partialPlugin << 2 << QString();
    QTest::newRow("Napaka and more") << partialPlugin << 7 << QString();
    QTest::newRow("null text") << partialPlugin << 9 << QString();
    QTest::newRow("five of its characters") << partialPlugin << 10 << "Napak";
    QTest::newRow("other letter case") << partialPlugin << 11 << "napaka v besedilu";
    QTest::newRow("not at the start") << partialPlugin << 18 << " Napaka";
    QTest::newRow("a text beside them") << partialPlugin << 8 << "Delno 15008";
}

void tst_LanguagePlugin::pluginTexts() {
    QFETCH(QString, plugin);
    QFETCH(int, entry);
    QFETCH(QString, text);
    // Fills the table with Croatian texts first, so an expected empty entry must have been emptied
    // by the second load. Entry 2, for example, goes from "Hrvatski tekst 15002" to an empty
    // string.
    preload(croatianPlugin, croatianName);
    PluginFolder folder;
    QVERIFY(folder.copy(plugin, sloveneName));
    LoadPluginTexts(sloveneName);
    QCOMPARE(PluginTexts[entry], text);
    // The texts must outlast the library: once LoadPluginTexts returns it is no longer in the
    // process, yet the entry compared above is still readable.
    QVERIFY(!isLoaded(folder.path(sloveneName)));
    QCOMPARE(messages_, QStringList());
    QVERIFY(!TerminateRequested());
}

void tst_LanguagePlugin::captions_data() {
    QTest::addColumn<bool>("templateWindow");
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<Captions>("captions");
    QTest::addColumn<QStringList>("messages");
    // Qt Test calls a data function before init() of its rows, so these are the message texts as
    // the table holds them at that moment. The letters window rows expect them unchanged.
    const QStringList defaults = messageTexts();
    // Captions come from texts 15001 to 15005, in the order of templateComponents. The template
    // window also sets the messages: MessageTexts[15] from text 15015, and so on to 17.
    QTest::newRow("template window, every text")
        << true << slovenePlugin
        << Captions{{"lblVzorec", QStringLiteral("Vzorčna predloga")},
                    {"lblDokument", "Besedilo 15002"},
                    {"lblSqlVprasanje", QStringLiteral("Vprašanje SQL")},
                    {"", "Besedilo 15004"},
                    {"btnZapri", "Besedilo 15005"}}
        << QStringList{"Besedilo 15015", "Besedilo 15016", "Besedilo 15017"};
    // Text 15002 is "Napaka" in this plugin, so lblDokument ends up empty and does not keep its
    // designed caption. The texts around it are applied as usual.
    QTest::newRow("template window, a missing text")
        << true << partialPlugin
        << Captions{{"lblVzorec", "Delno 15001"}, {"lblDokument", ""}, {"", "Delno 15004"}}
        << QStringList{"Delno 15015", "Delno 15016", "Delno 15017"};
    // The letters window takes 15006 to 15011 and then 15018 for lblIzberiVzorec. It leaves the
    // message texts alone, hence the defaults.
    QTest::newRow("letters window, every text")
        << false << slovenePlugin
        << Captions{{"btnPriprava", "Besedilo 15006"},    {"btnIzpis", "Besedilo 15007"},
                    {"btnNovDopis", "Besedilo 15008"},    {"", "Besedilo 15009"},
                    {"lblVzorec", "Besedilo 15010"},      {"lblBesediloDopisa", "Besedilo 15011"},
                    {"lblIzberiVzorec", "Besedilo 15018"}}
        << defaults;
    // Texts 15007 and 15009 count as missing, which empties btnIzpis and the window title. The
    // near misses 15010, 15011 and 15018 are shown unchanged.
    QTest::newRow("letters window, missing texts")
        << false << partialPlugin
        << Captions{{"btnPriprava", "Delno 15006"},
                    {"btnIzpis", ""},
                    {"", ""},
                    {"lblVzorec", "Napak"},
                    {"lblBesediloDopisa", "napaka v besedilu"},
                    {"lblIzberiVzorec", " Napaka"}}
        << defaults;
}

void tst_LanguagePlugin::captions() {
    QFETCH(bool, templateWindow);
    QFETCH(QString, plugin);
    QFETCH(Captions, captions);
    QFETCH(QStringList, messages);
    PluginFolder folder;
    QVERIFY(folder.copy(plugin, sloveneName));
    std::unique_ptr<QWidget> window;
    // The two windows have their own functions for applying texts. The template row uses the real
    // TForm2, the other a plain widget that has just the named components.
    if (templateWindow) {
        window = std::make_unique<TForm2>();
        ApplyTemplateAdminTexts(sloveneName, *window);
    } else {
        window = lettersWindow();
        ApplyLetterFormTexts(sloveneName, *window);
    }
    for (const auto& [name, text] : captions)
        QCOMPARE(caption(*window, name), text);
    QCOMPARE(messageTexts(), messages);
}

// A file that cannot be loaded is passed over quietly: no message, no terminate request. The
// captions are still written, from the texts an earlier load left in the table.
void tst_LanguagePlugin::unloadableFileKeepsTheTexts() {
    preload(slovenePlugin, sloveneName);
    PluginFolder folder;
    QVERIFY(folder.writeNonLibrary(sloveneName));
    TForm2 window;
    ApplyTemplateAdminTexts(sloveneName, window);
    QCOMPARE(caption(window, "lblVzorec"), QStringLiteral("Vzorčna predloga"));
    QCOMPARE(caption(window, ""), "Besedilo 15004");
    // init() had reset this message, so the plugin's text here comes from the preloaded table.
    QCOMPARE(MessageTexts[15], "Besedilo 15015");
    QCOMPARE(messages_, QStringList());
    QVERIFY(!TerminateRequested());
}

// Runs in a new process of this executable (the test function alone), where no plugin has been
// loaded before.
void tst_LanguagePlugin::unloadableFileInAFreshProcessLeavesCaptionsEmpty() {
    // The first run lands here and starts the executable again with the variable set. The child
    // finds it set, skips this block and does the checks below, so it starts no further process.
    if (!qEnvironmentVariableIsSet(freshProcessVariable)) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(freshProcessVariable), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        // With both channels merged, the one readAll() below has everything the child printed.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The function's name as the sole argument makes Qt Test run just this test in the child,
        // so no earlier test can have filled the table.
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(QTest::currentTestFunction())});
        QVERIFY2(child.waitForFinished(60000), "the test's own process did not end in a minute");
        const QByteArray output = child.readAll();
        // An exit code means something only after a normal exit, so a crash is tested for first.
        // The child's output becomes the failure message, which shows the check that failed there.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output);
        return;
    }
    // From here on the code runs in the child.
    PluginFolder folder;
    QVERIFY(folder.writeNonLibrary(sloveneName));
    TForm2 templateWindow;
    ApplyTemplateAdminTexts(sloveneName, templateWindow);
    // The empty name in the list covers the window title as well. The captions are overwritten
    // with empty texts and do not keep their designed ones.
    for (const QString& name : templateComponents)
        QCOMPARE(caption(templateWindow, name), QString());
    // The messages are emptied too, although init() had put their defaults back.
    QCOMPARE(messageTexts(), QStringList({"", "", ""}));
    const std::unique_ptr<QWidget> letters = lettersWindow();
    ApplyLetterFormTexts(sloveneName, *letters);
    for (const QString& name : letterComponents)
        QCOMPARE(caption(*letters, name), QString());
    QCOMPARE(messages_, QStringList());
    QVERIFY(!TerminateRequested());
}

// A library that loads but lacks the text function is handled more strictly than a file that is no
// library: one message with the file's name, and a request to terminate. The library must be
// unloaded again all the same.
void tst_LanguagePlugin::missingTextFunctionRequestsTermination() {
    preload(slovenePlugin, sloveneName);
    PluginFolder folder;
    QVERIFY(folder.copy(noFunctionPlugin, sloveneName));
    TForm2 window;
    ApplyTemplateAdminTexts(sloveneName, window);
    QCOMPARE(messages_, QStringList{"Error: SORVI_SLO.DLL"});
    QVERIFY(TerminateRequested());
    QVERIFY(!isLoaded(folder.path(sloveneName)));
    // The call goes on: the captions come from the texts already in the table.
    QCOMPARE(caption(window, "lblVzorec"), QStringLiteral("Vzorčna predloga"));
    QCOMPARE(MessageTexts[16], "Besedilo 15016");

    // A dialog that did run would be accepted by its first event.
    QDialog dialog;
    // If ExecModal ran the dialog's loop, this timer would accept it and the result would be
    // Accepted. Rejected therefore shows that the loop was not entered while termination is
    // requested.
    QTimer::singleShot(0, &dialog, &QDialog::accept);
    QCOMPARE(ExecModal(dialog), int(QDialog::Rejected));
    QVERIFY(TerminateRequested());

    // The quit posted for the application's loop ends it; the later exit only stops a loop that
    // no quit reached.
    QuitWatcher watcher;
    qApp->installEventFilter(&watcher);
    // Queued, because exit() has no effect before the loop runs. Events of equal priority are
    // delivered in the order they were posted, so the earlier quit reaches the watcher first.
    // Without this line a missing quit would hang the test.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    QCoreApplication::exec();
    qApp->removeEventFilter(&watcher);
    QVERIFY(watcher.seen);
}

void tst_LanguagePlugin::templateAdministration_data() {
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sqlMessage");
    QTest::addColumn<QStringList>("messages");
    // Without a plugin file the call restores the default message, although Croatian texts are in
    // the table and another text was left in MessageTexts[15].
    QTest::newRow("no plugin") << QString() << true << designedTemplateTitle
                               << "Napaka v SQL queriju" << QStringList();
    QTest::newRow("Slovene plugin") << slovenePlugin << true << "Besedilo 15004"
                                    << "Besedilo 15015" << QStringList();
    // The window must not appear, so the title stays empty. The message still comes from the
    // table, which holds the Croatian texts loaded before.
    QTest::newRow("no text function")
        << noFunctionPlugin << false << QString() << "Hrvatski tekst 15015"
        << QStringList{"Error: SORVI_SLO.DLL"};
}

void tst_LanguagePlugin::templateAdministration() {
    QFETCH(QString, plugin);
    QFETCH(bool, shown);
    QFETCH(QString, title);
    QFETCH(QString, sqlMessage);
    QFETCH(QStringList, messages);
    preload(croatianPlugin, croatianName);
    // A marker that every row expects to be replaced, either by the default or by a text from the
    // table.
    MessageTexts[15] = QStringLiteral("from an earlier call");
    TestDatabase database;
    auto session = database.connect();
    PluginFolder folder;
    if (!plugin.isEmpty())
        QVERIFY(folder.copy(plugin, sloveneName));

    QString shownTitle;
    // Must exist before the call, which does not return while its window is open; the callback
    // closes it with btnZapri. ShownOrNot admits the row in which no window appears, and shown()
    // is compared afterwards.
    const NextModalWindow<TForm2> window(
        [&](TForm2& templates) {
            // The title is copied while the window is open, as the test holds no window of its own
            // to ask after the call.
            shownTitle = templates.windowTitle();
            QTest::mouseClick(templates.findChild<QPushButton*>("btnZapri"), Qt::LeftButton);
        },
        NextModalWindow<TForm2>::Expect::ShownOrNot);
    PisarniskiPodatki(session.get());
    // The entry point gives no result to test here; a failure would show as a text in
    // sorvi_last_error().
    QCOMPARE(QByteArray(sorvi_last_error()), QByteArray());
    QCOMPARE(window.shown(), shown);
    QCOMPARE(shownTitle, title);
    QCOMPARE(MessageTexts[15], sqlMessage);
    QCOMPARE(messages_, messages);
}

// Checks that the letters call picks up the plugin by itself: the test just puts the file in the
// current directory. The three tables are created beforehand on the session the call is given.
void tst_LanguagePlugin::lettersWindowCall() {
    TestDatabase database;
    auto session = database.connect();
    run(*session, "CREATE TABLE OPOMINI (ID INTEGER, ID_KUPCA INTEGER, TEKST VARCHAR2(255), "
                  "DATUM_KREIRANJA DATE, DATUM_SPREMEMBE DATE, USER_KREIRANJA VARCHAR2(20), "
                  "USER_SPREMEMBE VARCHAR2(20))");
    run(*session, CreateSorviStatement());
    run(*session, "CREATE TABLE NPISMO (NPISMO VARCHAR2(10), OPIS VARCHAR2(50))");
    // Unlike the template administration, this call must neither reset nor replace the message, so
    // the marker is still there at the end.
    MessageTexts[15] = QStringLiteral("left by an earlier call");
    PluginFolder folder;
    QVERIFY(folder.copy(slovenePlugin, sloveneName));
    QStringList captions;
    const NextModalWindow<TForm3> window([&](TForm3& letters) {
        // The empty name reads the window title, which is text 15009.
        for (const char* name : {"", "btnIzpis", "btnNovDopis", "lblIzberiVzorec"})
            captions << caption(letters, QLatin1String(name));
        QTest::mouseClick(letters.findChild<QPushButton*>("btnZapri"), Qt::LeftButton);
    });
    IzpisSorvov(session.get(), 1, "ANA");
    QCOMPARE(QByteArray(sorvi_last_error()), QByteArray());
    QCOMPARE(captions,
             (QStringList{"Besedilo 15009", "Besedilo 15007", "Besedilo 15008", "Besedilo 15018"}));
    QCOMPARE(MessageTexts[15], QStringLiteral("left by an earlier call")); // untouched here
}

// The tests create widgets, so they need the main function that sets up a QApplication.
QTEST_MAIN(tst_LanguagePlugin)
#include "tst_languageplugin.moc"
