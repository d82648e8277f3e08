#pragma once

#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

// The standard error display: an exception thrown by a handler is caught, its message is shown
// through ShowMessage and the window stays open. No exception crosses Qt's event loop.

// Shows the message of the exception being handled ("Unknown error" for one without text); a
// silent abort (EAbort) shows nothing.
void ShowCurrentException();

// Runs a handler under the standard error display.
template <typename Handler> void RunHandler(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ShowCurrentException();
    }
}

namespace ErrorDisplayDetail {

// A callable that runs the handler under the standard error display. Its call operator takes
// exactly the arguments the handler takes, so Qt passes it as many of the signal's as it needs.
template <typename Handler> struct GuardedHandler {
    Handler handler;

    template <typename... Args>
    auto operator()(Args&&... args)
        -> decltype(std::invoke(handler, std::forward<Args>(args)...), void()) {
        RunHandler([&] { std::invoke(handler, std::forward<Args>(args)...); });
    }
};

} // namespace ErrorDisplayDetail

// Connects a signal to a handler (a lambda or other callable) through the standard error
// display; the connection ends with the context object.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection ConnectHandler(const Sender* sender, Signal signal, const QObject* context,
                                       Handler&& handler) {
    return QObject::connect(
        sender, signal, context,
        ErrorDisplayDetail::GuardedHandler<std::decay_t<Handler>>{std::forward<Handler>(handler)});
}

// Connects a signal to a member function handler of the receiver (a form's btnZapriClick)
// through the standard error display.
template <typename Sender, typename Signal, typename Receiver, typename... Args>
QMetaObject::Connection ConnectHandler(const Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*handler)(Args...)) {
    return QObject::connect(sender, signal, receiver, [receiver, handler](Args... args) {
        RunHandler([&] { (receiver->*handler)(args...); });
    });
}
