#pragma once

#include "UserInteraction.h"

#include <QDialog>
#include <QString>

#include <memory>

class QFont;
class QPushButton;

// The average character of a font, the measure of dialog units.
struct AverageChar {
    int width = 0;  // width of "A".."Z" then "a".."z", divided by 52 (remainder dropped)
    int height = 0; // height of that text
};

// Measures the average character of a font.
AverageChar MeasureAverageChar(const QFont& font);
// number × numerator / denominator, multiplied first, divided to the nearest integer (halves
// away from zero); −1 when the denominator is 0.
int MulDiv(int number, int numerator, int denominator);
// A horizontal measure of dialog units in pixels.
int DialogUnitsX(int units, const AverageChar& average);
// A vertical measure of dialog units in pixels.
int DialogUnitsY(int units, const AverageChar& average);

// A modal form built in code. Its buttons close it with their modal results (0 keeps it open),
// Enter presses the focused button (the default button when no button has the focus), Escape
// presses its cancel button or does nothing, the close box answers cancel (2).
class TDialogForm : public QDialog {
    Q_OBJECT
public:
    explicit TDialogForm(QWidget* parent = nullptr);

    // Creates a button that closes the form with modalResult; it is not auto-default.
    QPushButton* AddButton(const QString& name, const QString& caption, int modalResult);
    // The button Escape presses; none when null.
    void SetCancelButton(QPushButton* button);
    // The button Escape presses, or null.
    QPushButton* CancelButton() const { return cancelButton_; }
    // Moves the form to the centre of the primary screen (divisions truncate).
    void CentreOnScreen();

    // The close box: cancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* cancelButton_ = nullptr;
};

// A message dialog: an optional icon, a word-wrapped text and a row of buttons.
class TMessageForm : public TDialogForm {
    Q_OBJECT
public:
    explicit TMessageForm(QWidget* parent = nullptr);

    // The help topic the Help button asks for.
    int HelpContext = 0;
    // The Help button's click: asks the application to show the topic HelpContext.
    void ShowDialogHelp();
};

// Builds the message dialog of a text, a kind and a set of buttons, unshown and centred on the
// primary screen, its default button focused. Sizes derive from the form's font (the application
// font) in dialog units; the text wraps at half the screen width, and at its carriage returns.
std::unique_ptr<TMessageForm> MakeMessageForm(const QString& text, DialogKind kind,
                                              DialogButtons buttons);
// Builds the input dialog, unshown and centred: the prompt, an edit holding value (all selected,
// at most 255 characters) and the buttons OK and Cancel.
std::unique_ptr<TDialogForm> MakeTextPromptForm(const QString& caption, const QString& prompt,
                                                const QString& value);

// Shows a message dialog through the message function and answers the modal result of the
// button that closed it (cancel for the close box). A negative x or y keeps that axis centred.
int ShowMessageForm(const QString& text, DialogKind kind, DialogButtons buttons, int helpContext,
                    int x, int y);
// The error box: kind Error, the OK button, centred.
void ShowErrorBox(const QString& text);
// Asks for one line of text through the message function; on OK stores it in value and answers
// true, otherwise leaves value as it was.
bool PromptForText(const QString& caption, const QString& prompt, QString& value);

// Shows a message dialog or text prompt request with this unit's forms, modally (a plain message
// as a Custom dialog with OK); other requests go the default way.
UserAnswer ShowSloDial3Form(const UserRequest& request);
// Makes the platform's default way of asking show this unit's forms (ShowSloDial3Form).
void InstallSloDial3Forms();
