// The layer's objects as ATK hands them to the accessibility bus: the application, the frame
// (the window), the heading, the nine push buttons in the panel's order, the notification
// that says the values once they settle, a status bar with all of them, the worksheet, the
// info card, the scene in words and the help card as text, then the three values a screen
// reader sets directly, as sliders. They read everything they say from the layer's copy of
// the model when asked, and ask for presses and focus moves through it. Built, asked and told on the
// layer's thread only.
#pragma once

#include <atk/atk.h>

#include <memory>
#include <string>

#include "platform/common/AccessibleMirror.h"
#include "platform/sdl/AtspiLayer.h"

// What the objects read and where they send requests; outlives them.
class AtspiSource {
public:
    virtual ~AtspiSource() = default;
    virtual AccessibleScreen screen() const = 0;
    virtual WindowPlace windowPlace() const = 0;
    virtual void request(AccessibleAction action, int control) = 0;
    // The window has the keyboard: true when the start values are to be said now.
    virtual bool sayStartValues() = 0;
    // A screen reader sets a range (AccessibleRange's id) to millimetres.
    virtual void requestValue(int range, double millimetres) = 0;
};

class AtspiTree {
public:
    AtspiTree(const std::string& title, AtspiSource& source);
    ~AtspiTree();
    AtspiTree(const AtspiTree&) = delete;
    AtspiTree& operator=(const AtspiTree&) = delete;

    // The application object, for ATK's root.
    AtkObject* root() const;
    // Emits the signals a screen reader follows for changes (AccessibleChange, or-ed) of the
    // copy: focus and state changes, moved boxes, a new announcement, changed texts.
    void follow(unsigned changes);
    // The window moved, changed size or took or lost the keyboard.
    void placeChanged();

    struct Nodes;

private:
    void followRanges(const AccessibleScreen& before, const AccessibleScreen& now);
    std::unique_ptr<Nodes> nodes_;
};
