#pragma once

#include "FormLoader.h"

#include <QFrame>
#include <QList>
#include <QStringList>

class QToolButton;

// A panel that turns each line of Items into a speed button (markup: XPanelItem), in a row that
// fills its width between the margins. The buttons are built once, by the loaded step of the
// form holding the panel, and laid out again whenever the panel changes size; they are private
// parts of the panel. A panel created in code has no buttons.
class TXPanel : public QFrame, public LoadedComponent {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int LeftMargin READ LeftMargin WRITE SetLeftMargin)
    Q_PROPERTY(int RightMargin READ RightMargin WRITE SetRightMargin)
    Q_PROPERTY(int TopMargin READ TopMargin WRITE SetTopMargin)
    Q_PROPERTY(int BottomMargin READ BottomMargin WRITE SetBottomMargin)
    Q_PROPERTY(bool Static READ Static WRITE SetStatic)

public:
    // A panel with the caption " ", margins of 3 and the highlighted-text system colour.
    explicit TXPanel(QWidget* parent = nullptr);

    // The panel's own caption, drawn behind the buttons.
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    // The panel's own list of lines, one per button, to be read and changed in place.
    QStringList& Items() { return items_; }
    const QStringList& Items() const { return items_; }
    // Copies the lines of another list; the buttons stay as they are.
    void SetItems(const QStringList& items) { items_ = items; }

    // Pixels left free beside the buttons; setting one lays the buttons out again.
    int LeftMargin() const { return leftMargin_; }
    void SetLeftMargin(int margin);
    int RightMargin() const { return rightMargin_; }
    void SetRightMargin(int margin);
    int TopMargin() const { return topMargin_; }
    void SetTopMargin(int margin);
    int BottomMargin() const { return bottomMargin_; }
    void SetBottomMargin(int margin);

    // Stored with the form; no behaviour.
    bool Static() const { return static_; }
    void SetStatic(bool on) { static_ = on; }

    // The index of the button last pressed with the mouse (0 until one is).
    int PressedIndex() const { return pressedIndex_; }

    // Builds one button per line of Items.
    void Loaded() override;

signals:
    // The mouse was released over the panel or one of its buttons, the sender; over a disabled
    // button the panel is the sender.
    void OnMouseUp(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                   int y);

protected:
    // Enabling or disabling the panel passes on to the buttons whose lines allow it.
    void changeEvent(QEvent* event) override;
    // Lays the buttons out again.
    void resizeEvent(QResizeEvent* event) override;
    // Draws the caption.
    void paintEvent(QPaintEvent* event) override;
    // OnMouseUp with the panel as sender.
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The buttons' mouse presses (PressedIndex) and releases (OnMouseUp).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend void RefreshXPanelButtons(TXPanel* panel);

    void CreateButtons();
    void LayoutButtons();
    // Gives every button whose line does not begin with "!" the panel's own enabled state.
    void EnableButtons();

    QString caption_;
    QStringList items_;
    int leftMargin_ = 3;
    int rightMargin_ = 3;
    int topMargin_ = 3;
    int bottomMargin_ = 3;
    bool static_ = false;
    QList<QToolButton*> buttons_;
    int pressedIndex_ = 0;
};

// Applies each line of the panel's Items to the button of the same index, after the lines were
// changed (translated); a button whose tooltip is then empty shows its caption as the tooltip.
// Buttons without a line are left as they are; no button is created or removed.
void RefreshXPanelButtons(TXPanel* panel);
