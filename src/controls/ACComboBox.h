#pragma once

#include <QComboBox>

// An editable combo box that completes what the user types to the first item beginning with it,
// can refuse characters after which the text begins no item, and reports a match (OnMatch).
// Matching happens only while the combo box is editable; Qt's own completion and insertion of
// typed texts on Enter are switched off.
class TACComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(bool AutoComplete READ AutoComplete WRITE SetAutoComplete)
    Q_PROPERTY(bool SelectOnFound READ SelectOnFound WRITE SetSelectOnFound)
    Q_PROPERTY(bool ExactMatch READ ExactMatch WRITE SetExactMatch)

public:
    // An editable combo box with all three switches on.
    explicit TACComboBox(QWidget* parent = nullptr);

    // Whether releasing a key completes the text.
    bool AutoComplete() const { return autoComplete_; }
    void SetAutoComplete(bool on) { autoComplete_ = on; }
    // Whether a text typed to a whole item is selected whole.
    bool SelectOnFound() const { return selectOnFound_; }
    void SetSelectOnFound(bool on) { selectOnFound_ = on; }
    // Whether a typed character after which the text begins no item is removed again.
    bool ExactMatch() const { return exactMatch_; }
    void SetExactMatch(bool on) { exactMatch_ = on; }

    // Selects the first item beginning with the current text (letters a to z in any case) and
    // shows it whole with the caret at the start, for texts set by code.
    void MatchCurrentText();

signals:
    // An item was matched.
    void OnMatch(QObject* sender);

protected:
    // Typing, with Qt's completion kept off.
    void keyPressEvent(QKeyEvent* event) override;
    // Completes the text after the key is released.
    void keyReleaseEvent(QKeyEvent* event) override;
    // Leaving the control leaves no text selected and the caret at the start.
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Qt's completer, which an editable combo box gets by default, stays off.
    void SwitchOffQtCompletion();
    // The key-release matching.
    void MatchTypedText();
    void SelectItem(int index);

    bool autoComplete_ = true;
    bool selectOnFound_ = true;
    bool exactMatch_ = true;
};
