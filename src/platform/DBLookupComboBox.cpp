/*
 * Fills a combo box from the rows of a dataset and translates between the chosen item and its key.
 * Both field setters, a new source and the source's dataSetChanged all run fill(), which rebuilds
 * the list from scratch.
 */
#include "DBLookupComboBox.h"

#include "ComponentKind.h"

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent) : QComboBox(parent) {
    RegisterComponentClass(staticMetaObject, ComponentKind::ComboBox);
    setEditable(false);
}

void TDBLookupComboBox::SetListSource(TDataSource* source) {
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source)
        connect(source, &TDataSource::dataSetChanged, this, &TDBLookupComboBox::fill);
    fill();
}

void TDBLookupComboBox::SetKeyField(const QString& name) {
    keyField_ = name;
    fill();
}

void TDBLookupComboBox::SetListField(const QString& name) {
    listField_ = name;
    fill();
}

void TDBLookupComboBox::fill() {
    // Read before clear() drops the choice; it is put back by key because its row may have moved.
    const QVariant key = KeyValue();
    clear();
    TOracleDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
    const TField* keyField = dataSet && dataSet->Active() ? dataSet->FindField(keyField_) : nullptr;
    const TField* listField =
        dataSet && dataSet->Active() ? dataSet->FindField(listField_) : nullptr;
    if (!keyField || !listField)
        return;
    // The list is read row by row from the dataset's rows, without moving its current record.
    for (int row = 0; row < dataSet->RecordCount(); ++row)
        addItem(dataSet->DisplayText(row, listField->Index()),
                dataSet->DisplayText(row, keyField->Index()));
    // The first item added to an empty combo box becomes current, so a null key must pass through
    // here too, to set the index back to -1.
    SetKeyValue(key);
}

QVariant TDBLookupComboBox::KeyValue() const {
    return currentIndex() < 0 ? QVariant() : currentData();
}

void TDBLookupComboBox::SetKeyValue(const QVariant& key) {
    // Keys are compared as text because fill() stores display text: 42 finds the item holding
    // "42". Without a match findData() gives -1, which clears the choice.
    setCurrentIndex(key.isNull() ? -1 : findData(key.toString()));
}
