#pragma once

#include <QList>
#include <QStatusBar>

class QLabel;

// One panel of a status bar: its text, width in pixels and alignment.
struct TStatusPanel {
    QString text;
    int width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// A status bar of panels side by side, each a sunken field of its width or, when its text
// needs more, of the text's width.
class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    // Replaces the panels.
    void SetPanels(const QList<TStatusPanel>& panels);
    int PanelCount() const { return int(panels_.size()); }
    // The text of a panel.
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString& text);

private:
    QList<QLabel*> panels_;
};
