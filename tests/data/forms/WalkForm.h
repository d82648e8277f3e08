#pragma once

#include <QMainWindow>

#include <memory>

namespace Ui {
class WalkForm;
}

// The fixture form of the walk, read from WalkForm.ui and loaded (FormLoaded): a menu with a
// submenu and separators, every kind of control the walk tells apart, a frame (Header) and a
// navigator. Its components are found by name (findChild).
class TWalkForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TWalkForm(QWidget* parent = nullptr);
    ~TWalkForm() override;

private:
    std::unique_ptr<Ui::WalkForm> ui_;
};
