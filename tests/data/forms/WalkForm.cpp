/*
 * Builds the window's widgets, then passes the finished form to FormLoaded.
 */
#include "WalkForm.h"

#include "FormLoader.h"

#include "ui_WalkForm.h"

TWalkForm::TWalkForm(QWidget* parent) : QMainWindow(parent), ui_(new Ui::WalkForm) {
    ui_->setupUi(this);
    FormLoaded(this);
}

TWalkForm::~TWalkForm() = default;
