#pragma once

#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

// One action of an action list: its name, the keys that run it and its handler.
struct TAction {
    QString name;
    QList<QKeyCombination> shortcuts;
    std::function<void()> handler;
};

// The action list of a form, with the form's key preview: a key press in any control of the
// form (a widget whose window() is the form) is looked up in the list before the control sees
// it; the first action in list order that carries the key runs under the standard error display
// and the key is consumed, also from the shortcut override through which text edits claim keys,
// and its release with it.
// Keys that no action carries go on to the control.
class TActionList : public QObject {
    Q_OBJECT
public:
    // The list of the form, which owns it; a form has at most one.
    explicit TActionList(QWidget* form);
    ~TActionList() override;

    // Appends an action.
    void Add(const QString& name, const QList<QKeyCombination>& shortcuts,
             std::function<void()> handler);
    // The first action carrying the key (the keypad modifier ignored), or null.
    const TAction* Find(QKeyCombination key) const;
    // Runs the named action's handler under the standard error display; unknown names do nothing.
    void Execute(const QString& name) const;
    // The form the list belongs to.
    QWidget* Form() const { return form_; }

private:
    QWidget* const form_;
    std::vector<TAction> actions_;
};
