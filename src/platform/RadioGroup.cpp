/*
 * Shows a list of texts as radio buttons and keeps the chosen one in itemIndex_. Clicks and
 * SetItemIndex both check a button, whose toggled signal leads to buttonToggled, which stores the
 * index and emits Click.
 */
#include "RadioGroup.h"

#include "ComponentKind.h"

#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
    RegisterComponentClass(staticMetaObject, ComponentKind::RadioGroup, "title");
    new QGridLayout(this);
}

void TRadioGroup::SetItems(const QStringList& items) {
    items_ = items;
    while (buttons_.size() > items.size())
        delete buttons_.takeLast();
    while (buttons_.size() < items.size()) {
        const int index = int(buttons_.size());
        auto* button = new QRadioButton(this);
        connect(button, &QRadioButton::toggled, this,
                [this, index](bool checked) { buttonToggled(index, checked); });
        buttons_.append(button);
    }
    for (int i = 0; i < items.size(); ++i)
        buttons_[i]->setText(items[i]);
    // The chosen button is already deleted here; value() then gives null, and only the index is
    // reset.
    if (itemIndex_ >= items.size())
        SetItemIndex(-1);
    layOut();
}

void TRadioGroup::SetItemIndex(int index) {
    if (index < 0 || index >= buttons_.size()) {
        if (QRadioButton* checked = buttons_.value(itemIndex_)) {
            // Exclusive buttons never uncheck the last one by themselves.
            checked->setAutoExclusive(false);
            checked->setChecked(false);
            checked->setAutoExclusive(true);
        }
        if (itemIndex_ != -1) {
            itemIndex_ = -1;
            emit Click();
        }
        return;
    }
    buttons_[index]->setChecked(true);
}

void TRadioGroup::SetColumns(int columns) {
    columns_ = std::max(columns, 1);
    layOut();
}

void TRadioGroup::buttonToggled(int index, bool checked) {
    // A new choice toggles two buttons; the one being unchecked is ignored, so Click comes once.
    if (!checked || index == itemIndex_)
        return;
    itemIndex_ = index;
    emit Click();
}

void TRadioGroup::layOut() {
    auto* grid = static_cast<QGridLayout*>(layout());
    for (QRadioButton* button : buttons_)
        grid->removeWidget(button);
    // Rounded up, and filled column by column: 5 buttons in 2 columns make (5 + 2 - 1) / 2 = 3
    // rows, and button 3 goes to row 0 of column 1.
    const int rows = (int(buttons_.size()) + columns_ - 1) / columns_;
    for (int i = 0; i < buttons_.size(); ++i)
        grid->addWidget(buttons_[i], i % std::max(rows, 1), i / std::max(rows, 1));
}
