/*
 * Moves text between one field and a control's show callback. Changes reported by the source
 * arrive in refresh(), the control's own changes in Write(), and writing_ keeps the two from
 * answering each other.
 */
#include "FieldLink.h"

#include "DataSource.h"
#include "ErrorDisplay.h"

FieldLink::FieldLink(QObject* control, std::function<void(const QString&)> show)
    : QObject(control), show_(std::move(show)) {}

void FieldLink::SetDataSource(TDataSource* source) {
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source)
        source->NotifyChanges(this, &FieldLink::refresh);
    refresh();
}

void FieldLink::SetDataField(const QString& name) {
    fieldName_ = name;
    refresh();
}

TField* FieldLink::Field() const {
    TOracleDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
    return dataSet && dataSet->Active() ? dataSet->FindField(fieldName_) : nullptr;
}

void FieldLink::refresh() {
    if (writing_)
        return;
    const TField* field = Field();
    // Without an open dataset or a matching field the control is emptied.
    show_(field ? field->AsString() : QString());
}

void FieldLink::Write(const QString& text) {
    TField* field = Field();
    if (!field)
        return;
    // The write makes the dataset report changes; refresh() ignores them meanwhile, so the text
    // being typed is not replaced.
    writing_ = true;
    bool written = false;
    RunHandler([&] {
        source_->BeginEdit();
        Field()->SetAsString(text);
        written = true;
    });
    // Must be cleared first, or the refresh() below would return at once.
    writing_ = false;
    if (!written)
        refresh(); // the field keeps its value: show it again
}
