/*
 * Stands between one dataset and its controls by passing the dataset's signals on as its own.
 * Controls connect to the source alone, so SetDataSet() can swap the dataset without their
 * reconnecting.
 */
#include "DataSource.h"

#include "UserInteraction.h"

void TDataSource::SetDataSet(TOracleDataSet* dataSet) {
    if (dataSet_ == dataSet)
        return;
    if (dataSet_)
        disconnect(dataSet_, nullptr, this, nullptr);
    dataSet_ = dataSet;
    if (dataSet) {
        connect(dataSet, &TOracleDataSet::dataSetChanged, this, &TDataSource::dataSetChanged);
        connect(dataSet, &TOracleDataSet::stateChanged, this, &TDataSource::stateChanged);
        connect(dataSet, &TOracleDataSet::recordChanged, this, &TDataSource::recordChanged);
        connect(dataSet, &TOracleDataSet::scrolled, this, &TDataSource::scrolled);
        // Qt clears QPointers before it emits destroyed, so controls that react to this already
        // get null from DataSet().
        connect(dataSet, &QObject::destroyed, this, &TDataSource::dataSetChanged);
    }
    emit dataSetChanged();
}

TDataSetState TDataSource::State() const {
    return dataSet_ ? dataSet_->State() : TDataSetState::Inactive;
}

void TDataSource::BeginEdit() {
    // A pending edit or insert is carried on as it is, and a closed dataset is left alone.
    if (dataSet_ && dataSet_->State() == TDataSetState::Browse)
        dataSet_->Edit();
}

void TDataSource::DeleteAsking() {
    if (!dataSet_ || !dataSet_->Active() || dataSet_->IsEmpty())
        return;
    UserRequest question;
    question.kind = UserRequest::Kind::MessageDialog;
    question.text = QStringLiteral("Delete record?");
    question.dialogKind = DialogKind::Question;
    question.buttons = DialogButton::Yes | DialogButton::No;
    // Any result other than Yes leaves the record in place.
    if (AskUser(question).modalResult == mrYes)
        dataSet_->Delete();
}
