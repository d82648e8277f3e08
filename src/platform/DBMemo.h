#pragma once

#include "FieldLink.h"

#include <QPlainTextEdit>

// A memo showing and changing one field of a data source.
class TDBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr);

    FieldLink& Link() { return link_; }

private:
    FieldLink& link_;
    bool showing_ = false;
};
