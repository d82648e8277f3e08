#pragma once

#include <QWidget>

// A frame: a reusable container with its own form resource. A frame class derives from it and
// sets up its ui in its constructor; the frame owns the components of that ui, so the walk of the
// form holding it reports the frame and walks its components as the frame's own.
class TFrame : public QWidget {
    Q_OBJECT
public:
    explicit TFrame(QWidget* parent = nullptr);
};
