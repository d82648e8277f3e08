#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "DataSource.h"
class TField;

// What binds one control to one field of a data source: it tells the control when the field's
// text changes and writes the control's text into the field, starting an edit first.
class FieldLink : public QObject {
    Q_OBJECT
public:
    // show(text) is called whenever the control must show the field's text anew.
    FieldLink(QObject* control, std::function<void(const QString&)> show);

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return source_; }
    void SetDataField(const QString& name);
    const QString& DataField() const { return fieldName_; }
    // The field, when the dataset is open and has it.
    TField* Field() const;
    // Writes the control's text into the field; an error is shown and the field shown again.
    void Write(const QString& text);

private:
    void refresh();

    std::function<void(const QString&)> show_;
    QPointer<TDataSource> source_;
    QString fieldName_;
    bool writing_ = false;
};
