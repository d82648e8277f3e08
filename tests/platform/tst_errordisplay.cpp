/*
 * Checks that an exception thrown in an event handler ends as a message to the user instead of
 * passing on into Qt's event delivery. The wrapper RunHandler() is tried directly with a table of
 * exceptions, and ConnectHandler() with real signals, both for member functions and for lambdas. A
 * recorder set up before a test collects the texts that would be shown.
 */
#include "ErrorDisplay.h"
#include "PlatformErrors.h"
#include "UserInteraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

using Handler = std::function<void()>;
// Lets a Handler be stored in a QVariant, which the data column of runHandler_data() needs.
Q_DECLARE_METATYPE(Handler)

namespace {

// A form whose handlers fail.
class FailingForm : public QDialog {
    Q_OBJECT
public:
    QPushButton* btnZapri = new QPushButton(u"Zapri"_s, this);
    QCheckBox* cbAktiven = new QCheckBox(u"Aktiven"_s, this);
    QList<bool> toggles;
    int closes = 0;

    FailingForm() {
        cbAktiven->move(0, 40);
        ConnectHandler(btnZapri, &QPushButton::clicked, this, &FailingForm::btnZapriClick);
        ConnectHandler(cbAktiven, &QCheckBox::toggled, this, &FailingForm::cbAktivenClick);
    }

    // Counts before it throws, so a call is recorded even though the handler fails.
    void btnZapriClick() {
        ++closes;
        throw std::runtime_error("Okna ni mogoče zapreti.");
    }
    void cbAktivenClick(bool checked) {
        toggles << checked;
        throw EInvalidCast();
    }
};

} // namespace

class tst_ErrorDisplay : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void runHandler_data();
    void runHandler();
    void memberHandlersUnderRealEvents();
    void callableHandlerTakesTheArgumentsItNames();
    void connectionEndsWithItsContext();

private:
    QStringList messages_;
};

void tst_ErrorDisplay::init() {
    messages_.clear();
    SetUserInteraction([this](const UserRequest& request) {
        messages_ << request.text;
        return UserAnswer{};
    });
}

void tst_ErrorDisplay::cleanup() {
    SetUserInteraction({});
}

void tst_ErrorDisplay::runHandler_data() {
    // "shown" lists the messages expected. An empty list means the user sees nothing, which holds
    // both for success and for EAbort.
    QTest::addColumn<Handler>("handler");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("no error") << Handler([] {}) << QStringList();
    QTest::newRow("runtime error") << Handler([] { throw std::runtime_error("Napaka v SQL"); })
                                   << QStringList{u"Napaka v SQL"_s};
    // toStdString() gives UTF-8 bytes, so the text comes back unchanged only if the message is
    // decoded as UTF-8.
    QTest::newRow("UTF-8 message")
        << Handler([] { throw std::runtime_error(u"Šifra že obstaja"_s.toStdString()); })
        << QStringList{u"Šifra že obstaja"_s};
    QTest::newRow("invalid cast") << Handler([] { throw EInvalidCast(); })
                                  << QStringList{u"Invalid class typecast"_s};
    QTest::newRow("silent abort") << Handler([] { throw EAbort(); }) << QStringList();
    // An int carries no message text, so a fixed one is shown.
    QTest::newRow("not an exception class")
        << Handler([] { throw 42; }) << QStringList{u"Unknown error"_s};
}

void tst_ErrorDisplay::runHandler() {
    QFETCH(Handler, handler);
    QFETCH(QStringList, shown);
    RunHandler(handler);
    QCOMPARE(messages_, shown);
}

void tst_ErrorDisplay::memberHandlersUnderRealEvents() {
    FailingForm form;
    form.show();
    QApplication::setActiveWindow(&form);

    QTest::mouseClick(form.btnZapri, Qt::LeftButton);
    // The second click proves that the connection still works after its handler has thrown.
    QTest::mouseClick(form.btnZapri, Qt::LeftButton);
    QCOMPARE(form.closes, 2);
    QTest::keyClick(form.cbAktiven, Qt::Key_Space);
    QCOMPARE(form.toggles, QList<bool>{true});
    QCOMPARE(messages_, (QStringList{u"Okna ni mogoče zapreti."_s, u"Okna ni mogoče zapreti."_s,
                                     u"Invalid class typecast"_s}));
    QVERIFY(form.isVisible());
}

void tst_ErrorDisplay::callableHandlerTakesTheArgumentsItNames() {
    QCheckBox box;
    QObject context;
    QList<bool> seen;
    int calls = 0;
    ConnectHandler(&box, &QCheckBox::toggled, &context, [&](bool checked) { seen << checked; });
    // toggled passes a bool, yet this callable takes no argument. Both callables hang on the same
    // signal, and the exception in this one must not keep the other from its calls.
    ConnectHandler(&box, &QCheckBox::toggled, &context, [&] {
        ++calls;
        throw std::runtime_error("Ni dovoljeno");
    });
    box.setChecked(true);
    box.setChecked(false);
    QCOMPARE(seen, (QList<bool>{true, false}));
    QCOMPARE(calls, 2);
    QCOMPARE(messages_, (QStringList{u"Ni dovoljeno"_s, u"Ni dovoljeno"_s}));
}

void tst_ErrorDisplay::connectionEndsWithItsContext() {
    QCheckBox box;
    auto context = std::make_unique<QObject>();
    int calls = 0;
    ConnectHandler(&box, &QCheckBox::toggled, context.get(), [&] { ++calls; });
    box.setChecked(true);
    // Destroying the context ends the connection, so the second toggle is not counted and calls
    // stays at 1.
    context.reset();
    box.setChecked(false);
    QCOMPARE(calls, 1);
}

QTEST_MAIN(tst_ErrorDisplay)
#include "tst_errordisplay.moc"
