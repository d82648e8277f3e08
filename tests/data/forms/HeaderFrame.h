#pragma once

#include "Frame.h"

#include <memory>

namespace Ui {
class HeaderFrame;
}

// The fixture's frame, with its own form resource: labels Label2 and Label1 (a name the form
// holding the frame also uses).
class THeaderFrame : public TFrame {
    Q_OBJECT
public:
    explicit THeaderFrame(QWidget* parent = nullptr);
    ~THeaderFrame() override;

private:
    std::unique_ptr<Ui::HeaderFrame> ui_;
};
