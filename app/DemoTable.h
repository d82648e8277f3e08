#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Rows for one table of the demo office.
struct DemoTable {
    QString name;
    QStringList columns;
    QList<QVariantList> rows;
};
