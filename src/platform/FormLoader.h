#pragma once

class QObject;

// A component that completes its set-up after the form holding it has been read from its
// resource (after setupUi has set its properties).
class LoadedComponent {
public:
    virtual ~LoadedComponent() = default;

    // Runs once, when the form's loaded step reaches the component.
    virtual void Loaded() = 0;
};

// The loaded step a form runs after its ui is set up: the form and then each of its components
// (FormComponents order, a frame's own components after the frame) whose class is a
// LoadedComponent complete their set-up; a menu item captioned "-" becomes a separator, and the
// controls' ShowHint switches take effect. A form runs it once; later calls do nothing.
void FormLoaded(QObject* form);
