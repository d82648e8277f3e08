/*
 * Fills the frame with the child widgets described by its form resource.
 */
#include "HeaderFrame.h"

#include "ui_HeaderFrame.h"

THeaderFrame::THeaderFrame(QWidget* parent) : TFrame(parent), ui_(new Ui::HeaderFrame) {
    ui_->setupUi(this);
}

THeaderFrame::~THeaderFrame() = default;
