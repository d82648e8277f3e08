#pragma once

#include "OracleDataSet.h"

#include <QObject>
#include <QPointer>

// The link between data-aware controls and the dataset they show.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr) : QObject(parent) {}

    // The dataset followed; empty when it was destroyed.
    TOracleDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TOracleDataSet* dataSet) { dataSet_ = dataSet; }

private:
    QPointer<TOracleDataSet> dataSet_;
};
