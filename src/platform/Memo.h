#pragma once

#include <QPlainTextEdit>

// A memo whose length the user's typing and pasting cannot take past MaxLength characters (0:
// no limit). A text set by code is shown whole, also when it is longer.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)

public:
    explicit TMemo(QWidget* parent = nullptr);

    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length) { maxLength_ = length; }
    // The first line of the text, empty for an empty memo.
    QString FirstLine() const;
    // Replaces the text by one line.
    void SetLine(const QString& line);

protected:
    // Typed characters beyond the limit are refused.
    void keyPressEvent(QKeyEvent* event) override;
    // Pasted and dropped text is cut to the room that is left.
    void insertFromMimeData(const QMimeData* source) override;

private:
    // How many characters may still be inserted in place of the selection.
    qsizetype room() const;

    int maxLength_ = 0;
};
