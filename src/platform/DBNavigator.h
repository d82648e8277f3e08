#pragma once

#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <array>

#include "DataSource.h"

// The navigator's buttons, in their order.
enum class TNavigateBtn { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

// The standard row of buttons that moves through and edits a data source's dataset, each
// enabled as the dataset's state allows. Delete asks first. The buttons are private parts of the
// navigator.
class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit TDBNavigator(QWidget* parent = nullptr);

    void SetDataSource(TDataSource* source);
    // The button for an action.
    QToolButton* Button(TNavigateBtn button) const { return buttons_[size_t(button)]; }
    // Performs an action as its button does.
    void BtnClick(TNavigateBtn button);

private:
    void updateButtons();

    QPointer<TDataSource> source_;
    std::array<QToolButton*, 10> buttons_{};
};
