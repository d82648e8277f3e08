/*
 * Builds and shows message boxes and a one-line text prompt with Slovenian captions. The public
 * calls install ShowSloDial3Form as the dialog presenter, describe the dialog in a UserRequest and
 * pass it to AskUser. ShowSloDial3Form builds the matching form, runs it modally and returns the
 * modal result and any text; requests it has no form for go to DefaultUserInteraction. Layouts are
 * computed in dialog units from the form's font, so the font must be final before a form is built.
 */
#include "SloDial3.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <array>
#include <cstdint>

namespace {

// Title and icon of one dialog kind. MakeMessageForm uses the DialogKind value as the index, so
// the table must keep the order of that enumeration.
struct KindEntry {
    const char* title; // null: the application's title
    QStyle::StandardPixmap icon;
    bool hasIcon;
};

// Warning, Error, Information, Question, Custom.
constexpr std::array<KindEntry, 5> Kinds{{
    {"Opozorilo", QStyle::SP_MessageBoxWarning, true},
    {"Napaka", QStyle::SP_MessageBoxCritical, true},
    {"Informacija", QStyle::SP_MessageBoxInformation, true},
    {"Potrditev", QStyle::SP_MessageBoxQuestion, true},
    {nullptr, QStyle::SP_CustomBase, false},
}};

// Object name, caption and result of one button. The order of the table is also the order of the
// buttons from left to right.
struct ButtonEntry {
    const char* name;
    const char* caption;
    int modalResult;
};

// Position n stands for DialogButton 1 << n.
constexpr std::array<ButtonEntry, 9> Buttons{{
    {"Yes", "&Da", mrYes},
    {"No", "&Ne", mrNo},
    {"OK", "&V redu", mrOk},
    {"Cancel", "&Prekliči", mrCancel},
    {"Abort", "P&rekini", mrAbort},
    {"Retry", "P&onovi", mrRetry},
    {"Ignore", "Pr&ezri", mrIgnore},
    {"All", "&Vse", mrAll},
    {"Help", "Po&moč", mrNone},
}};

// In pixels, unlike the margins and buttons, which scale with the font.
constexpr int IconSize = 32;

DialogButton ButtonAt(std::size_t position) {
    return static_cast<DialogButton>(1u << position);
}

QRect ScreenGeometry() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the rectangle is empty, so callers compute with a width and height of 0.
    return screen ? screen->geometry() : QRect();
}

// The first of the candidates that is in the set.
DialogButton FirstInSet(DialogButtons buttons, std::initializer_list<DialogButton> candidates,
                        DialogButton last) {
    for (DialogButton candidate : candidates)
        if (buttons.testFlag(candidate))
            return candidate;
    // Returned even when it is not in the set; the caller then finds no matching button and marks
    // none.
    return last;
}

} // namespace

AverageChar MeasureAverageChar(const QFont& font) {
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetrics metrics(font);
    // Integer division drops the fraction: 52 letters over 338 pixels average 6.
    return AverageChar{metrics.horizontalAdvance(letters) / 52, metrics.height()};
}

// Multiplies in 64 bits, so the product of two ints cannot overflow, and rounds halves away from
// zero: 10 * 7 / 4 is 17.5 and gives 18, and -10 gives -18. A zero denominator gives -1.
int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    std::int64_t product = std::int64_t{number} * numerator;
    std::int64_t divisor = denominator;
    if (divisor < 0) {
        divisor = -divisor;
        product = -product;
    }
    const std::int64_t half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor
                                         : -((-product + half) / divisor));
}

// A horizontal unit is a quarter of the average width: 50 units at a width of 6 give 75 pixels. A
// vertical unit is an eighth of the height: 14 units at 13 give 23.
int DialogUnitsX(int units, const AverageChar& average) {
    return MulDiv(units, average.width, 4);
}

int DialogUnitsY(int units, const AverageChar& average) {
    return MulDiv(units, average.height, 8);
}

TDialogForm::TDialogForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {}

QPushButton* TDialogForm::AddButton(const QString& name, const QString& caption, int modalResult) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    // An auto-default button would become the default on gaining focus; the forms choose their
    // default themselves.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, modalResult] {
        // A button with mrNone leaves the dialog open, and its action has to be connected
        // separately.
        if (modalResult != mrNone)
            done(modalResult);
    });
    return button;
}

void TDialogForm::SetCancelButton(QPushButton* button) {
    cancelButton_ = button;
}

// Uses the current size, so it must run after the size is set.
void TDialogForm::CentreOnScreen() {
    const QRect screen = ScreenGeometry();
    const QSize outer = frameGeometry().size();
    move(screen.width() / 2 - outer.width() / 2, screen.height() / 2 - outer.height() / 2);
}

// QDialog comes here when the window is closed, so closing reports mrCancel even on a form without
// a Cancel button.
void TDialogForm::reject() {
    done(mrCancel);
}

void TDialogForm::keyPressEvent(QKeyEvent* event) {
    const bool plain =
        !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    // Escape clicks the cancel button, so the result is that button's own. Without one the key is
    // swallowed, since QDialog would otherwise reject the dialog.
    if (event->key() == Qt::Key_Escape && plain) {
        if (cancelButton_ && cancelButton_->isEnabled())
            cancelButton_->click();
        event->accept();
        return;
    }
    // Enter presses the focused button; the default button only when no button has the focus.
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    // With the focus in a line edit this does not apply, and QDialog presses the default button,
    // which is how Enter confirms the text prompt.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain && focused &&
        focused->isEnabled()) {
        focused->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

TMessageForm::TMessageForm(QWidget* parent) : TDialogForm(parent) {}

void TMessageForm::ShowDialogHelp() {
    UserRequest request;
    request.kind = UserRequest::Kind::HelpTopic;
    request.helpContext = HelpContext;
    AskUser(request);
}

// Measures the text, icon and button row first, because the form's size depends on them, then
// sizes and centres the form and places the children. The form owns the labels and buttons as
// their Qt parent.
std::unique_ptr<TMessageForm> MakeMessageForm(const QString& text, DialogKind kind,
                                              DialogButtons buttons) {
    auto form = std::make_unique<TMessageForm>();
    const AverageChar average = MeasureAverageChar(form->font());
    const int horizontalMargin = DialogUnitsX(8, average);
    const int verticalMargin = DialogUnitsY(8, average);
    const int horizontalSpacing = DialogUnitsX(10, average);
    const int verticalSpacing = DialogUnitsY(10, average);
    const int buttonWidth = DialogUnitsX(50, average);
    const int buttonHeight = DialogUnitsY(14, average);
    const int buttonSpacing = DialogUnitsX(4, average);

    const QString lines = MessageLines(text);
    // Text wraps at half the screen width; the height of 0 is no limit, as the returned rectangle
    // grows with the lines.
    const QRect textRect =
        QFontMetrics(form->font())
            .boundingRect(QRect(0, 0, ScreenGeometry().width() / 2, 0),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lines);
    const int textWidth = textRect.width();
    const int textHeight = textRect.height();

    const KindEntry& entry = Kinds[static_cast<std::size_t>(kind)];
    int iconTextWidth = textWidth;
    int iconTextHeight = textHeight;
    if (entry.hasIcon) {
        iconTextWidth += IconSize + horizontalSpacing;
        iconTextHeight = std::max(iconTextHeight, IconSize);
    }

    int buttonCount = 0;
    for (std::size_t position = 0; position < Buttons.size(); ++position)
        buttonCount += buttons.testFlag(ButtonAt(position)) ? 1 : 0;
    // Gaps stand only between buttons: three of 75 pixels with gaps of 6 take 237. Zero buttons
    // need their own case, or the width would be minus one gap.
    const int buttonGroupWidth =
        buttonCount == 0 ? 0 : buttonCount * buttonWidth + (buttonCount - 1) * buttonSpacing;

    // The two vertical margins are above the text and below the buttons, and verticalSpacing
    // separates the two rows.
    form->setFixedSize(std::max(iconTextWidth, buttonGroupWidth) + 2 * horizontalMargin,
                       iconTextHeight + buttonHeight + verticalSpacing + 2 * verticalMargin);
    form->CentreOnScreen();
    form->setWindowTitle(entry.title ? QString::fromUtf8(entry.title)
                                     : QGuiApplication::applicationDisplayName());

    if (entry.hasIcon) {
        auto* image = new QLabel(form.get());
        image->setObjectName(QStringLiteral("Image"));
        image->setGeometry(horizontalMargin, verticalMargin, IconSize, IconSize);
        image->setPixmap(form->style()->standardIcon(entry.icon).pixmap(IconSize, IconSize));
    }

    auto* message = new QLabel(form.get());
    message->setObjectName(QStringLiteral("Message"));
    // Shows text with angle brackets literally instead of reading it as markup.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message->setText(lines);
    // The difference of the widths is the room taken by the icon and its spacing, or 0 without an
    // icon, where the text starts at the margin.
    message->setGeometry(iconTextWidth - textWidth + horizontalMargin, verticalMargin, textWidth,
                         textHeight);

    // A box with only OK uses it for both roles, so Escape returns mrOk. With Abort, Retry and
    // Ignore the default is Retry and no button answers Escape.
    const DialogButton defaultButton =
        FirstInSet(buttons, {DialogButton::OK, DialogButton::Yes}, DialogButton::Retry);
    const DialogButton cancelButton =
        FirstInSet(buttons, {DialogButton::Cancel, DialogButton::No}, DialogButton::OK);
    int x = (form->width() - buttonGroupWidth) / 2;
    for (std::size_t position = 0; position < Buttons.size(); ++position) {
        const DialogButton kindOfButton = ButtonAt(position);
        if (!buttons.testFlag(kindOfButton))
            continue;
        const ButtonEntry& button = Buttons[position];
        QPushButton* created = form->AddButton(
            QString::fromUtf8(button.name), QString::fromUtf8(button.caption), button.modalResult);
        if (kindOfButton == defaultButton) {
            // The default button has the focus when the dialog opens.
            created->setDefault(true);
            created->setFocus();
        }
        if (kindOfButton == cancelButton)
            form->SetCancelButton(created);
        // Help carries mrNone, so this connection is all that its click does and the box stays
        // open.
        if (kindOfButton == DialogButton::Help)
            QObject::connect(created, &QPushButton::clicked, form.get(),
                             &TMessageForm::ShowDialogHelp);
        created->setGeometry(x, iconTextHeight + verticalMargin + verticalSpacing, buttonWidth,
                             buttonHeight);
        // Advances only past buttons that were created, so absent ones leave no hole.
        x += buttonWidth + buttonSpacing;
    }
    return form;
}

std::unique_ptr<TDialogForm> MakeTextPromptForm(const QString& caption, const QString& prompt,
                                                const QString& value) {
    auto form = std::make_unique<TDialogForm>();
    form->setWindowTitle(caption);
    const AverageChar average = MeasureAverageChar(form->font());
    form->setFixedSize(DialogUnitsX(180, average), DialogUnitsY(63, average));
    form->CentreOnScreen();

    auto* label = new QLabel(form.get());
    label->setObjectName(QStringLiteral("Prompt"));
    label->setTextFormat(Qt::PlainText);
    label->setText(prompt);
    label->move(DialogUnitsX(8, average), DialogUnitsY(8, average));
    label->adjustSize();

    auto* edit = new QLineEdit(form.get());
    // ShowSloDial3Form finds the edit by this name to read the answer, so both must change
    // together.
    edit->setObjectName(QStringLiteral("Edit"));
    // Set before the text, so a longer starting value is cut to 255 characters as well.
    edit->setMaxLength(255);
    edit->setGeometry(label->x(), DialogUnitsY(19, average), DialogUnitsX(164, average),
                      edit->sizeHint().height());
    edit->setText(value);
    edit->selectAll();
    edit->setFocus();

    const int top = DialogUnitsY(41, average);
    const int width = DialogUnitsX(50, average);
    const int height = DialogUnitsY(14, average);
    QPushButton* ok = form->AddButton(QStringLiteral("OK"), QStringLiteral("&V redu"), mrOk);
    ok->setDefault(true);
    // The two buttons span units 38 to 88 and 92 to 142, centred in the width of 180 with a gap of
    // 4.
    ok->setGeometry(DialogUnitsX(38, average), top, width, height);
    QPushButton* cancel =
        form->AddButton(QStringLiteral("Cancel"), QStringLiteral("&Prekliči"), mrCancel);
    cancel->setGeometry(DialogUnitsX(92, average), top, width, height);
    form->SetCancelButton(cancel);
    return form;
}

// A negative x or y leaves the box centred on that axis.
int ShowMessageForm(const QString& text, DialogKind kind, DialogButtons buttons, int helpContext,
                    int x, int y) {
    InstallSloDial3Forms();
    UserRequest request;
    request.kind = UserRequest::Kind::MessageDialog;
    request.text = text;
    request.dialogKind = kind;
    request.buttons = buttons;
    request.helpContext = helpContext;
    request.position = QPoint(x, y);
    return AskUser(request).modalResult;
}

void ShowErrorBox(const QString& text) {
    ShowMessageForm(text, DialogKind::Error, DialogButton::OK, 0, -1, -1);
}

bool PromptForText(const QString& caption, const QString& prompt, QString& value) {
    InstallSloDial3Forms();
    UserRequest request;
    request.kind = UserRequest::Kind::TextPrompt;
    request.caption = caption;
    request.text = prompt;
    request.value = value;
    const UserAnswer answer = AskUser(request);
    // Any other result leaves the caller's value untouched.
    if (answer.modalResult != mrOk)
        return false;
    value = answer.text;
    return true;
}

// Runs the form inside exec, so the call returns only after the user has answered.
UserAnswer ShowSloDial3Form(const UserRequest& request) {
    switch (request.kind) {
    case UserRequest::Kind::Message:
    case UserRequest::Kind::MessageDialog: {
        // A plain message is a custom box with a single OK: no icon, and the application's name as
        // title.
        const bool plain = request.kind == UserRequest::Kind::Message;
        std::unique_ptr<TMessageForm> form =
            MakeMessageForm(request.text, plain ? DialogKind::Custom : request.dialogKind,
                            plain ? DialogButtons(DialogButton::OK) : request.buttons);
        form->HelpContext = request.helpContext;
        // The form is already centred; each axis is overridden on its own, keeping the other
        // coordinate.
        if (request.position.x() >= 0)
            form->move(request.position.x(), form->y());
        if (request.position.y() >= 0)
            form->move(form->x(), request.position.y());
        const int result = form->exec();
        // Ownership passes to the event loop, which deletes the form once control returns to it
        // instead of at once.
        form.release()->deleteLater();
        return UserAnswer{result, {}};
    }
    case UserRequest::Kind::TextPrompt: {
        std::unique_ptr<TDialogForm> form =
            MakeTextPromptForm(request.caption, request.text, request.value);
        const int result = form->exec();
        // Read while the form still exists; the text is returned only for mrOk.
        const QString text = form->findChild<QLineEdit*>(QStringLiteral("Edit"))->text();
        form.release()->deleteLater();
        return UserAnswer{result, result == mrOk ? text : QString()};
    }
    case UserRequest::Kind::HelpTopic:
    case UserRequest::Kind::SaveFile:
        break;
    }
    return DefaultUserInteraction(request);
}

// Called before each request; repeating it sets the same presenter again.
void InstallSloDial3Forms() {
    SetDialogPresenter(ShowSloDial3Form);
}
