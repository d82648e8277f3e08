#pragma once

#include <QWidget>

class QTabWidget;

// A tab sheet: a page of a page control (QTabWidget), whose caption is the text of its tab.
class TTabSheet : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TTabSheet(QWidget* parent = nullptr);

    // The text of the sheet's tab; empty while the sheet is on no page control.
    QString Caption() const;
    // Sets the text of the sheet's tab; a sheet on no page control ignores it.
    void SetCaption(const QString& caption);
    // The page control holding the sheet, or null.
    QTabWidget* PageControl() const;
};
