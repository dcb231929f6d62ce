#ifndef MOUNDRY_APP_MOUNDRYWINDOW_H
#define MOUNDRY_APP_MOUNDRYWINDOW_H

#include "app/DesktopKeys.h"
#include "app/PanelTips.h"
#include "app/SiteTitle.h"
#include "app/SliderKeys.h"
#include "app/ViewpointButtons.h"
#include "clearance/ClearanceView.h"
#include "clearance/ZoneView.h"
#include "controls/ControlKeys.h"
#include "controls/HelpPanel.h"
#include "controls/PlanSettingsEditor.h"
#include "drawing/PlanDrawingCommand.h"
#include "edit/SiteEditor.h"
#include "export/SiteExport.h"
#include "host/SiteHost.h"
#include "motion/KeyframePlayer.h"
#include "motion/KeyframeTrack.h"
#include "motion/MotionKeys.h"
#include "overlays/ChainPanel.h"
#include "overlays/SiteOverlays.h"
#include "picture/PictureCommands.h"
#include "plan/PlanView.h"
#include "pose/MachineMoving.h"
#include "pose/MeasuringTape.h"
#include "pose/ToolPosing.h"
#include "recording/ViewRecording.h"
#include "recovery/SiteRecovery.h"
#include "scene/Rock.h"
#include "site/SiteDocument.h"
#include "timeline/Timeline.h"
#include "viewing/CameraKeys.h"

#include <FL/Fl_Double_Window.H>

#include <vector>

class Fl_Browser;
class Fl_Button;
class Fl_Group;
class Fl_Valuator;
class Fl_Widget;
class Machine;
class SiteDisplay;
class ValueEntry;

// The main window: the site view on the left, the control panel on the right
// (machine list, viewpoint buttons, "reset", rock buttons and ten parameter
// sliders). It keeps the registered machines (not owned) and the rocks, is
// the host every feature is attached to, offers the pieces the features
// share (the undo history, the keyframes and their playback, the site file)
// and keeps each feature.
class MoundryWindow : public Fl_Double_Window, public SiteHost {
public:
    static constexpr int SliderCount = 10;
    // The control panel's width at the right edge, and the view's margin
    // on its other three sides, at any window size.
    static constexpr int PanelWidth = 170;
    static constexpr int ViewMargin = 5;

    MoundryWindow(int x, int y);
    ~MoundryWindow() override;

    // Lists the machine and makes this window its owner; selects nothing.
    void addMachine(Machine* machine);
    // Binds the machine's first ten parameters to the sliders (null unbinds
    // them all) and asks the view to redraw.
    void selectMachine(Machine* machine);
    // How many of the machine's parameters the sliders show when it is
    // chosen: its first SliderCount, or all of them when it has fewer.
    int boundSliderCount(const Machine& machine) const;
    // Offers each key press that the focused widget did not use to the
    // host's keys before the toolkit's own handling; tells the host of every
    // mouse press.
    int handle(int event) override;
    // Draws the window; an open value entry is drawn over the sliders it
    // covers even when only they changed.
    void draw() override;
    // The view takes the window's new size but the panel's width; the panel
    // keeps its size at the right edge.
    void resize(int x, int y, int w, int h) override;

    // The host, as the window and its widgets make it; its site stands over
    // the window's machines, rocks and chosen machine, the view's camera, the
    // keyframes and the viewpoint buttons.
    void chooseMachine(Machine* machine) override;
    void addRock() override;
    void clearRocks() override;
    void setViewpoint(SiteState::Viewpoint viewpoint) override;
    void resetWorldCamera() override;
    int viewWidth() const override;
    int viewHeight() const override;
    void makeViewCurrent() override;
    Fl_Widget* viewWidget() override;
    bool viewShown() const override;
    void drawViewFrame(int width, int height, ViewLayers::Frame frame) override;
    void showSelection() override;
    // Sets the bound sliders to the chosen machine's parameters as they are
    // now and asks the view to redraw. The bounds, labels and tooltips stay:
    // for a chosen machine whose parameters changed (keyframe playback).
    void showParameters() override;
    void redrawView() override;
    void showNotice(const std::string& text) override;
    void showLastingNotice(const std::string& text) override;
    void restoreSite(const SiteState& state) override;
    void closeWindow() override;

    SiteDisplay* view;
    Fl_Group* panel;
    Fl_Browser* machineList;
    std::vector<Fl_Valuator*> sliders;
    Fl_Button* worldButton;
    Fl_Button* machineButton;
    Fl_Button* driverButton;
    Fl_Button* addRockButton;
    Fl_Button* clearRocksButton;
    std::vector<Machine*> machines;
    Machine* selectedMachine;
    std::vector<Rock> rocks;
    ValueEntry* valueEntry;      // made when first opened, over the panel
    bool userResizable = false;  // a desktop window, which the user may resize

private:
    // Marks the labels of the sliders the chain panel's chosen row is driven
    // by, and unmarks every other.
    void markChainSliders();
    // The toolkit's callbacks of the panel's widgets turn the user's
    // actions into the window's changes.
    friend void machineChosenCallback(Fl_Widget* widget, void* window);
    friend void sliderCallback(Fl_Widget* widget, void* window);
    friend void addRockCallback(Fl_Widget* widget, void* window);
    friend void clearRocksCallback(Fl_Widget* widget, void* window);

    ViewpointButtons viewpointButtons{nullptr, nullptr, nullptr};
    // The features, each attached once in the constructor. The shared ones
    // are offered in `services`, and each feature with a state of its own
    // offers itself there as it is attached: the rest of the program and
    // the tests find a feature by its type through the host, not here.
    SiteEditor editor;                // the window's changes as undo steps
    HelpPanel help;                   // the keys and gestures over the view (F1)
    SiteOverlays overlays;            // joint frames and reach envelopes
    ChainPanel chainPanel;            // the chosen machine's transform chain (X)
    KeyframeTrack keyframes;          // the machines' keyframed poses, in rising time
    KeyframePlayer player;            // plays `keyframes` on the toolkit's timeout
    Timeline timeline;                // the keyframes in time over the view (L)
    SiteDocument siteFile;            // the open site file, saving and opening
    ToolPosing posing;                // posing the chosen machine by its tool point
    MeasuringTape tape;               // lengths measured on the ground (Q)
    MachineMoving moving;             // machines moved and turned on the ground by the mouse
    PlanSettingsEditor planSettings;  // the unit, the margin and the paper (U)
    ViewRecording recording;          // Ctrl+F12's recording of the keyframes
    ClearanceView clearance;          // how far apart the machines are (C, Shift+C)
    ZoneView zones;                   // the machines' zones on the ground (Z, Shift+Z)
    SiteRecovery recovery;            // unsaved work kept for a crash or a close
    SiteTitle siteTitle;              // the title: the site's file, and whether it changed
    SiteExport siteExport;            // the site in 3D, a glTF file (Ctrl+E, --export)
    // The features that keep nothing but their keys, tips and listeners.
    ControlKeys controlKeys;
    PictureCommands pictureCommands;
    PlanDrawingCommand planDrawing;
    MotionKeys motionKeys;
    CameraKeys cameraKeys;
    PlanView planView;
    DesktopKeys desktopKeys;
    SliderKeys sliderKeys;
    PanelTips panelTips;
};

// Toolkit callbacks; each takes the main window as its user data.
void machineChosenCallback(Fl_Widget* widget, void* window);
void sliderCallback(Fl_Widget* widget, void* window);
void viewModeCallback(Fl_Widget* widget, void* window);
void addRockCallback(Fl_Widget* widget, void* window);
void clearRocksCallback(Fl_Widget* widget, void* window);
void resetCallback(Fl_Widget* widget, void* window);

#endif
