#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <source_location>

// Drives the modal window of class Window that a call is about to show: `step` runs on it as
// soon as it is the active modal window. Create it before the call and keep it until the call
// has returned. When another modal window still blocks the call after the deadline, or the step
// failed the test, the running test fails naming the window it expected and the modal windows
// are closed, so that the call returns instead of hanging until CTest's timeout. A required
// window that was never shown fails the test when the driver ends.
template <typename Window = QWidget> class NextModalWindow {
public:
    enum class Expect { Shown, ShownOrNot };

    explicit NextModalWindow(std::function<void(Window&)> step, Expect expect = Expect::Shown,
                             int deadlineMs = 10000,
                             std::source_location where = std::source_location::current())
        : step_(std::move(step)), required_(expect == Expect::Shown), deadlineMs_(deadlineMs),
          where_(where) {
        clock_.start();
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    NextModalWindow(const NextModalWindow&) = delete;
    NextModalWindow& operator=(const NextModalWindow&) = delete;

    ~NextModalWindow() {
        timer_.stop();
        if (required_ && !shown_ && !failed_)
            fail(QStringLiteral("was not shown"));
    }

    // Whether the window was shown and the step ran on it.
    bool shown() const { return shown_; }

    // The step waits, up to the deadline, until the shown window is also ready.
    void waitUntil(std::function<bool(const Window&)> ready) { ready_ = std::move(ready); }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        auto* window = qobject_cast<Window*>(modal);
        if (window && window->isVisible()) {
            if (ready_ && !ready_(*window)) {
                if (!clock_.hasExpired(deadlineMs_))
                    return;
                fail(QStringLiteral("was shown but not ready after %1 ms").arg(deadlineMs_));
                closeModalWindows();
                return;
            }
            shown_ = true;
            timer_.stop(); // the step may show modal windows of its own
            step_(*window);
            if (QTest::currentTestFailed())
                closeModalWindows();
            return;
        }
        if (!clock_.hasExpired(deadlineMs_))
            return;
        if (!failed_)
            fail(QStringLiteral("was not the active modal window after %1 ms; %2 '%3' was")
                     .arg(deadlineMs_)
                     .arg(QLatin1String(modal->metaObject()->className()), modal->windowTitle()));
        closeModalWindows();
    }

    void fail(const QString& what) {
        failed_ = true;
        const QString message = QStringLiteral("The modal window %1 %2")
                                    .arg(QLatin1String(Window::staticMetaObject.className()), what);
        QTest::qFail(qPrintable(message), where_.file_name(), int(where_.line()));
    }

    static void closeModalWindows() {
        QWidget* previous = nullptr;
        while (QWidget* modal = QApplication::activeModalWidget()) {
            if (modal == previous)
                return; // it refuses to close
            previous = modal;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(QDialog::Rejected);
            else
                modal->close();
        }
    }

    std::function<void(Window&)> step_;
    std::function<bool(const Window&)> ready_;
    bool required_;
    int deadlineMs_;
    std::source_location where_;
    QElapsedTimer clock_;
    QTimer timer_;
    bool shown_ = false;
    bool failed_ = false;
};
