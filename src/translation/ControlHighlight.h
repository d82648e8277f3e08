#pragma once

#include "Colors.h"

#include <QPointer>
#include <QWidget>

class QObject;

// Shows the user which control a write-mode prompt is about while the control's text is looked
// up, and gives the control its remembered look back afterwards: its colours and its
// ParentColor and ParentFont switches.
class ControlHighlight {
public:
    enum class Kind {
        ColorAndText, // a red control with black text
        Text          // red text
    };

    // Highlights a visual control when on is true; otherwise, or for a non-visual component,
    // does nothing.
    ControlHighlight(QObject* component, Kind kind, bool on);
    // Undoes the highlight.
    ~ControlHighlight();
    ControlHighlight(const ControlHighlight&) = delete;
    ControlHighlight& operator=(const ControlHighlight&) = delete;

private:
    QPointer<QWidget> control_;
    Kind kind_ = Kind::Text;
    TColor color_ = 0;
    bool parentColor_ = true;
    bool autoFill_ = false;
    TColor fontColor_ = 0;
    bool parentFont_ = true;
};
