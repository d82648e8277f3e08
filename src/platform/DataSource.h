#pragma once

#include "OracleDataSet.h"

#include <QObject>
#include <QPointer>

// The link between data-aware controls and the dataset they show: it follows the dataset's
// rows, current record and state and tells the controls when any of them changes.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr) : QObject(parent) {}

    // The dataset followed; empty when it was destroyed.
    TOracleDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TOracleDataSet* dataSet);
    // The dataset's state, Inactive without a dataset.
    TDataSetState State() const;
    // Puts the dataset into edit state when a control starts changing a field (auto edit).
    void BeginEdit();
    // Deletes the current record after the platform's question "Delete record?" was answered yes.
    void DeleteAsking();

    // Calls refresh of receiver, a control showing the dataset, after every change it shows:
    // the rows, the state, the current record or one of its fields.
    template <typename Receiver>
    void NotifyChanges(Receiver* receiver, void (Receiver::*refresh)()) {
        for (auto signal :
             {&TDataSource::dataSetChanged, &TDataSource::stateChanged, &TDataSource::scrolled})
            connect(this, signal, receiver, refresh);
        connect(this, &TDataSource::recordChanged, receiver, refresh);
    }

signals:
    // Rows, fields or the dataset itself changed: controls show everything anew.
    void dataSetChanged();
    // Browse, edit, insert or inactive.
    void stateChanged();
    // A field of the current record changed (-1: all of them).
    void recordChanged(int fieldIndex);
    // Another record became the current one.
    void scrolled();

private:
    QPointer<TOracleDataSet> dataSet_;
};
