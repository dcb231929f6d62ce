#ifndef MOUNDRY_HOST_SITEHOST_H
#define MOUNDRY_HOST_SITEHOST_H

#include "host/BottomLayout.h"
#include "host/EscapeOrder.h"
#include "host/HostServices.h"
#include "host/ShortcutKeys.h"
#include "host/ViewLayers.h"
#include "host/ViewPointer.h"
#include "scene/Rock.h"
#include "scene/SceneWalk.h"
#include "scene/Signal.h"
#include "scene/Site.h"
#include "scene/SiteState.h"

#include <functional>
#include <string>
#include <vector>

class Fl_Widget;
class Machine;

// What the program's features stand on: the site (what it is, and the one
// signal of its changes), how it is viewed, the keys, the places on screen
// and the signals of the user's keys and clicks, and the services the
// features share. The main window is one; a test's small stand-in is another.
// Every feature is attached to a host with one call, `feature.attach(host)`,
// and reaches the site, the view and the shared services only through it.
class SiteHost {
public:
    virtual ~SiteHost();

    // Chooses the machine exactly as a click on its list line does (its line
    // is printed); a machine not on the list changes nothing.
    virtual void chooseMachine(Machine* machine) = 0;
    // "Add Rock" and "Clear Rocks", exactly as their buttons.
    virtual void addRock() = 0;
    virtual void clearRocks() = 0;

    // How the site is viewed: a viewpoint chosen as a click on its button
    // does it, and the world camera's "reset".
    virtual void setViewpoint(SiteState::Viewpoint viewpoint) = 0;
    // Loads what the world view is seen through: the plan while it is
    // shown, else the world camera (as OrbitCamera::setProjection does, with
    // `loadIdentity` alike). Leaves GL in modelview mode.
    void loadWorldView(bool loadIdentity);
    virtual void resetWorldCamera() = 0;
    // The site view's size in pixels.
    virtual int viewWidth() const = 0;
    virtual int viewHeight() const = 0;
    // The view's widget, beside which a feature opens its entries; null for
    // a host with no window.
    virtual Fl_Widget* viewWidget() = 0;
    // Whether the view is on the screen, with a GL context of its own.
    virtual bool viewShown() const = 0;
    // Makes the view's GL context current (picking, pictures).
    virtual void makeViewCurrent() = 0;
    // Draws one frame of the view as it would be at `width` x `height` (the
    // cameras take that aspect) into the current GL framebuffer, for a
    // picture or a recording: as shown but for the layers that frame leaves
    // out (the notice; in a recording every control over the view). The
    // view keeps its own size and is not redrawn.
    virtual void drawViewFrame(int width, int height, ViewLayers::Frame frame) = 0;

    // Showing what changed: the sliders bound anew to the chosen machine
    // (bounds, labels, tooltips); the bound sliders set to its parameters as
    // they are now; one more draw of the view; a notice over the view. Each
    // asks for a redraw.
    virtual void showSelection() = 0;
    virtual void showParameters() = 0;
    virtual void redrawView() = 0;
    virtual void showNotice(const std::string& text) = 0;
    // A notice the user must not miss: it stays until the user presses a
    // key or a mouse button, or half a minute passes.
    virtual void showLastingNotice(const std::string& text) = 0;

    // The site replaced by data in one step (machines and parameters by name
    // and label, the caller having checked them), shown at once.
    virtual void restoreSite(const SiteState& state) = 0;

    // The toolkit's own close of the window, with no question asked.
    virtual void closeWindow() = 0;
    // A check before the window closes, which may ask the user and returns
    // whether closing may go on.
    void addCloseCheck(std::function<bool()> mayClose);
    // Closes the window once every check agrees (the title bar's close,
    // Escape with nothing open).
    void requestClose();

    // A key press the focused widget did not use: tells the listeners of
    // keyPressed, then offers it to the key table. An open entry keeps every
    // key but Escape and Tab: neither the listeners nor the table see those.
    // Returns whether a binding took it.
    bool pressKey(int key, int state, const char* text);
    // Binds Escape to the Escape order: it closes the innermost thing open,
    // and with nothing open goes on to the toolkit, which closes the window.
    void bindEscapeKey(const KeyHelp& help);

    // Visits the site's scene in the view's drawing order.
    void walkScene(SceneVisitor& visitor);

    // What the site is, and the one way its changes are told.
    Site site;
    ShortcutKeys shortcuts;  // every feature's keys, with their help
    EscapeOrder escape;      // what Escape closes first
    BottomLayout bottom;     // the bands at the bottom of the view
    ViewLayers layers;       // what features draw over the site
    ViewPointer pointer;     // the mouse over the view, before its own handling
    HostServices services;   // what the features share: the history, the keyframes, ...

    // A key was pressed (the toolkit's key and event state), before the key
    // table sees it.
    Signal<int, int> keyPressed;
    // A mouse button was pressed anywhere in the window.
    Signal<> pointerPressed;

private:
    std::vector<std::function<bool()>> closeChecks;
};

#endif
