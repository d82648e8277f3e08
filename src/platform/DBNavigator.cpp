/*
 * Builds a row of tool buttons over a dataset and keeps their enabled state in step with it. A
 * click goes through BtnClick(), which calls the dataset or, for Delete, the data source; changes
 * reported by the source lead back to updateButtons().
 */
#include "DBNavigator.h"

#include "ComponentKind.h"
#include "DataSource.h"
#include "ErrorDisplay.h"

#include <QHBoxLayout>

namespace {

struct ButtonLook {
    const char* name;
    const char* glyph;
    const char* hint;
};

// Indexed by the value of TNavigateBtn, so both must keep the same order: Delete has the value 5
// and looks[5] is its entry. An added button also needs a larger buttons_ array.
const ButtonLook looks[] = {
    {"First", "|◀", "First record"},  {"Prior", "◀", "Prior record"},
    {"Next", "▶", "Next record"},     {"Last", "▶|", "Last record"},
    {"Insert", "+", "Insert record"}, {"Delete", "−", "Delete record"},
    {"Edit", "▲", "Edit record"},     {"Post", "✔", "Post edit"},
    {"Cancel", "✖", "Cancel edit"},   {"Refresh", "↻", "Refresh data"},
};

} // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
    // A component of its own; its buttons are private parts.
    RegisterComponentClass(staticMetaObject, ComponentKind::Other);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(looks[i].name));
        button->setText(QString::fromUtf8(looks[i].glyph));
        button->setToolTip(QLatin1String(looks[i].hint));
        // A click leaves the focus in the control being edited.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, i] { BtnClick(TNavigateBtn(i)); });
        buttons_[i] = button;
    }
    // No source is set yet, so this disables all the buttons.
    updateButtons();
}

void TDBNavigator::SetDataSource(TDataSource* source) {
    // Without this the former source would go on triggering updateButtons().
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source)
        source->NotifyChanges(this, &TDBNavigator::updateButtons);
    updateButtons();
}

void TDBNavigator::updateButtons() {
    TOracleDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
    const bool active = dataSet && dataSet->Active();
    // A pending change, in an existing or a new record, swaps the buttons: Post and Cancel go on,
    // while Insert, Edit and Refresh go off.
    const bool editing = active && (dataSet->State() == TDataSetState::Edit ||
                                    dataSet->State() == TDataSetState::Insert);
    // Moving depends only on Bof() and Eof(), not on the state. With Bof() true and Eof() false,
    // First and Prior are off, Next and Last on.
    const bool up = active && !dataSet->Bof();
    const bool down = active && !dataSet->Eof();
    // A closed or absent dataset counts as empty, and IsEmpty() is not called on it.
    const bool empty = !active || dataSet->IsEmpty();
    auto enable = [this](TNavigateBtn button, bool on) { Button(button)->setEnabled(on); };
    enable(TNavigateBtn::First, up);
    enable(TNavigateBtn::Prior, up);
    enable(TNavigateBtn::Next, down);
    enable(TNavigateBtn::Last, down);
    enable(TNavigateBtn::Insert, active && !editing);
    enable(TNavigateBtn::Delete, active && !empty);
    enable(TNavigateBtn::Edit, active && !editing);
    enable(TNavigateBtn::Post, editing);
    enable(TNavigateBtn::Cancel, editing);
    enable(TNavigateBtn::Refresh, active && !editing);
}

void TDBNavigator::BtnClick(TNavigateBtn button) {
    TOracleDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
    if (!dataSet)
        return;
    // An exception from the dataset ends as a message, so the button update below runs after a
    // failed action too.
    RunHandler([&] {
        switch (button) {
        case TNavigateBtn::First:
            dataSet->First();
            break;
        case TNavigateBtn::Prior:
            dataSet->Prior();
            break;
        case TNavigateBtn::Next:
            dataSet->Next();
            break;
        case TNavigateBtn::Last:
            dataSet->Last();
            break;
        case TNavigateBtn::Insert:
            dataSet->Insert();
            break;
        case TNavigateBtn::Edit:
            dataSet->Edit();
            break;
        case TNavigateBtn::Post:
            dataSet->Post();
            break;
        case TNavigateBtn::Cancel:
            dataSet->Cancel();
            break;
        case TNavigateBtn::Refresh:
            dataSet->Refresh();
            break;
        case TNavigateBtn::Delete:
            // A dataset was found through source_ above, so source_ is not null here.
            source_->DeleteAsking();
            break;
        }
    });
    updateButtons();
}
