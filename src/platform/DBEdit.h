#pragma once

#include "FieldLink.h"

#include <QLineEdit>

// A one-line edit showing and changing one field of a data source.
class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);

    FieldLink& Link() { return link_; }

signals:
    // A double click on the edit.
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    FieldLink& link_;
};
