#include "app/MoundryWindow.h"

#include "app/DesktopWindow.h"
#include "app/MachineList.h"
#include "app/SiteDisplay.h"
#include "app/SiteSnapshot.h"
#include "controls/ParameterSlider.h"
#include "controls/PlanSettingsEntry.h"
#include "controls/ValueEntry.h"
#include "machines/Machine.h"
#include "pose/ToolTargetEntry.h"
#include "site/SiteFormat.h"
#include "timeline/KeyframeTimeEntry.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

Fl_Button* makeViewpointButton(int x, int width, const char* label, MoundryWindow* window) {
    Fl_Button* button = new Fl_Button(x, 132, width, 20, label);
    button->type(FL_RADIO_BUTTON);
    button->selection_color(FL_YELLOW);
    button->callback(viewModeCallback, window);
    return button;
}

// Gives a slider a new label. The label is drawn below the slider, outside
// it, where the toolkit repaints only the new text's extent: the old text's
// extent is repainted first, so a longer old label leaves no letters behind.
void relabel(Fl_Valuator* slider, const char* text) {
    slider->redraw_label();
    slider->label(text);
}

// Escape's line in the help.
constexpr KeyHelp EscapeHelp{"Keys", "Escape", "hide this help; else close the window"};

void closeCallback(Fl_Widget*, void* window) {
    static_cast<MoundryWindow*>(window)->requestClose();
}

}  // namespace

MoundryWindow::MoundryWindow(int x, int y)
    : Fl_Double_Window(x, y, 800, 600, "Moundry"),
      selectedMachine(nullptr),
      valueEntry(nullptr),
      editor(*this),
      player(*this, keyframes) {
    panel = new Fl_Group(w() - PanelWidth, 0, PanelWidth, h() - 2 * ViewMargin);

    machineList = new MachineList(635, 5, 160, 105, "select machine", shortcuts);
    machineList->type(FL_HOLD_BROWSER);
    panel->resizable(machineList);
    machineList->callback(machineChosenCallback, this);

    addRockButton = new Fl_Button(635, 170, 75, 20, "Add Rock");
    clearRocksButton = new Fl_Button(715, 170, 80, 20, "Clear Rocks");
    addRockButton->callback(addRockCallback, this);
    clearRocksButton->callback(clearRocksCallback, this);

    for (int i = 0; i < SliderCount; ++i) {
        ParameterSlider* slider = new ParameterSlider(635, 200 + 40 * i, 160, 20, "unused");
        sliders.push_back(slider);
        slider->type(FL_HOR_SLIDER);
        slider->minimum(-100.0);
        slider->maximum(100.0);
        slider->step(1);
        slider->deactivate();
        slider->callback(sliderCallback, this);
    }

    worldButton = makeViewpointButton(635, 50, "world", this);
    worldButton->value(1);
    worldButton->tooltip(
        "World camera (W): right-drag over the view turns it, Alt+right-drag pans, "
        "the wheel zooms");
    machineButton = makeViewpointButton(685, 60, "machine", this);
    machineButton->tooltip(
        "Chase view (M): follows the selected machine (the mouse does not "
        "move it)");
    driverButton = makeViewpointButton(745, 50, "driver", this);
    driverButton->tooltip(
        "Driver's view (D): from the selected machine's seat (the mouse does not "
        "move it)");

    Fl_Button* resetButton = new Fl_Button(635, 152, 50, 18, "reset");
    resetButton->callback(resetCallback, this);
    resetButton->tooltip(
        "Puts the world camera back at its tilted start view (R); in the world "
        "view a right double-click over the view gives the untilted one");
    panel->end();

    view = new SiteDisplay(ViewMargin, ViewMargin, w() - PanelWidth - ViewMargin,
                           h() - 2 * ViewMargin, nullptr);
    view->window = this;
    end();

    viewpointButtons = ViewpointButtons(worldButton, machineButton, driverButton);
    site.standOver({&machines, &rocks, &selectedMachine, &keyframes.keyframes, &view->camera,
                    &viewpointButtons});

    callback(closeCallback, this);
    // The notice over the bottom of the view, left out of its pictures.
    const BottomLayout::Place noticePlace = bottom.add(ViewNotice::BottomRank, [this] {
        return view->notice.shown() ? ViewNotice::BandHeight : 0;
    });
    layers.add(
        ViewLayers::Bottom, [this] { return view->notice.shown(); },
        [this, noticePlace](int width, int height) {
            view->notice.draw(width, height, bottom.band(noticePlace, width).y);
        },
        false);
    // A lasting notice goes at the user's next key or click, before what
    // the key or the click does (which may show a notice of its own).
    keyPressed.connect([this](int, int) { view->notice.userActed(); });
    pointerPressed.connect([this] { view->notice.userActed(); });

    // What the features share, which each takes from the host as it is
    // attached: no feature is handed another.
    services.offer(editor);
    services.offer(editor.history);
    services.offer(keyframes);
    services.offer(player);
    services.offer(siteFile);
    services.offer(view->notice);
    services.offer(*this);  // the panel's widgets, for the window's own keys and tips

    // Each feature attached once, all in one way; the help lists their keys
    // in this order.
    controlKeys.attach(*this);
    siteFile.attach(*this);
    pictureCommands.attach(*this);
    siteExport.attach(*this);
    planDrawing.attach(*this);
    overlays.attach(*this);
    chainPanel.attach(*this);
    chainPanel.markedChanged.connect([this] { markChainSliders(); });
    motionKeys.attach(*this);
    recording.attach(*this);
    posing.attach(*this);
    planSettings.attach(*this);
    tape.attach(*this);
    moving.attach(*this);
    timeline.attach(*this);
    cameraKeys.attach(*this);
    planView.attach(*this);
    clearance.attach(*this);
    zones.attach(*this);
    recovery.attach(*this);
    siteTitle.attach(*this);
    desktopKeys.attach(*this);
    help.attach(*this);
    sliderKeys.attach(*this);
    bindEscapeKey(EscapeHelp);
    panelTips.attach(*this);
}

MoundryWindow::~MoundryWindow() {
    // Hiding sends the site view its last event, and the view's handler reads
    // this window's viewpoint buttons: hide while the window is still whole,
    // not later in the toolkit's own destructor.
    hide();
    if (valueEntry) remove(valueEntry);
    delete valueEntry;
}

int MoundryWindow::handle(int event) {
    if (event == FL_PUSH) pointerPressed.emit();
    // A key press reaches the window as FL_KEYBOARD when the focused widget
    // passed it up, or as FL_SHORTCUT when no widget has the focus.
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) &&
        pressKey(Fl::event_key(), Fl::event_state(), Fl::event_text()))
        return 1;
    return Fl_Double_Window::handle(event);
}

void MoundryWindow::draw() {
    Fl_Double_Window::draw();
    // A slider or the list drawn again on its own (a playback moves it)
    // paints over an entry lying on it: the entries go on top again.
    if (damage() & FL_DAMAGE_ALL) return;
    if (valueEntry && valueEntry->visible()) draw_child(*valueEntry);
    if (posing.entry && posing.entry->visible()) draw_child(*posing.entry);
    if (planSettings.entry && planSettings.entry->visible()) draw_child(*planSettings.entry);
    if (timeline.entry && timeline.entry->visible()) draw_child(*timeline.entry);
}

void MoundryWindow::resize(int x, int y, int w, int h) {
    // The layout below places the children. The toolkit's own scaling of
    // them (which -geometry asks for by making the window its own
    // resizable for a moment) would stretch the panel first.
    // A window the user may resize is never smaller than its smallest size,
    // not even when -geometry asks for less: below it the view would have
    // no pixels left beside the panel.
    if (userResizable) {
        w = std::max(w, MinWidth);
        h = std::max(h, MinHeight);
    }
    const bool newSize = w != this->w() || h != this->h();
    Fl_Widget* resizing = resizable();
    resizable(nullptr);
    Fl_Double_Window::resize(x, y, w, h);
    resizable(resizing);
    // Without a resizable, the toolkit fixes the size range at any size the
    // program sets (-geometry, leaving full screen): a window the user may
    // resize gets its own range back.
    if (userResizable && newSize) size_range(MinWidth, MinHeight);
    layOutSiteWindow(this);
}

void MoundryWindow::addMachine(Machine* machine) {
    machines.push_back(machine);
    machineList->add(machine->name.c_str(), machine);
    machine->owner = this;
    siteFile.machineAdded(*machine);
    editor.rememberStartPose(machine);
}

void MoundryWindow::markChainSliders() {
    // The orange of the chosen row's parameters in the chain panel.
    const Fl_Color marked = fl_rgb_color(200, 100, 0);
    const std::vector<std::string>& names = chainPanel.markedParameters();
    for (Fl_Valuator* slider : sliders) {
        const bool isMarked = slider->active() && slider->label() &&
                              std::find(names.begin(), names.end(), slider->label()) != names.end();
        const Fl_Color colour = isMarked ? marked : FL_FOREGROUND_COLOR;
        if (slider->labelcolor() == colour) continue;
        slider->labelcolor(colour);
        slider->redraw_label();
    }
}

void MoundryWindow::selectMachine(Machine* machine) {
    if (machine) {
        const int n = boundSliderCount(*machine);
        const std::vector<float>* start = editor.startPose(machine);
        for (int i = 0; i < n; ++i) {
            Fl_Valuator* slider = sliders[i];
            if (start) static_cast<ParameterSlider*>(slider)->startValue((*start)[std::size_t(i)]);
            slider->activate();
            slider->bounds(machine->parameterRanges[i].first, machine->parameterRanges[i].second);
            // The label points at the machine's own text, which never changes.
            relabel(slider, machine->parameterNames[i].c_str());
            slider->value(machine->parameters[i]);
            // New bounds move the knob even when the value stays the same.
            slider->redraw();
        }
        for (int i = n; i < SliderCount; ++i) {
            relabel(sliders[i], "unused");
            sliders[i]->deactivate();
        }
    } else {
        for (Fl_Valuator* slider : sliders) slider->deactivate();
    }
    const bool newChoice = machine != selectedMachine;
    selectedMachine = machine;
    markChainSliders();  // the labels are the new machine's
    showSliderTips(*this);
    redrawView();
    if (newChoice) site.hasChanged({SiteChange::Chosen});
}

void MoundryWindow::showSelection() {
    selectMachine(selectedMachine);
}

void MoundryWindow::chooseMachine(Machine* machine) {
    for (int line = 1; line <= machineList->size(); ++line) {
        if (machineList->data(line) != machine) continue;
        machineList->select(line);
        machineList->do_callback();
    }
}

void MoundryWindow::addRock() {
    addRockButton->do_callback();
}

void MoundryWindow::clearRocks() {
    clearRocksButton->do_callback();
}

void MoundryWindow::setViewpoint(SiteState::Viewpoint chosen) {
    // Pressed as a click on it does; chosen already, nothing happens.
    if (site.viewpoint() == chosen) return;
    site.showViewpoint(chosen);
    viewpointButtons.button(chosen)->do_callback();
}

void MoundryWindow::resetWorldCamera() {
    resetCallback(nullptr, this);
}

int MoundryWindow::viewWidth() const {
    return view->w();
}

int MoundryWindow::viewHeight() const {
    return view->h();
}

void MoundryWindow::makeViewCurrent() {
    view->make_current();
}

Fl_Widget* MoundryWindow::viewWidget() {
    return view;
}

bool MoundryWindow::viewShown() const {
    return view->shown();
}

void MoundryWindow::drawViewFrame(int width, int height, ViewLayers::Frame frame) {
    view->drawFrameAt(width, height, frame);
}

void MoundryWindow::showNotice(const std::string& text) {
    view->notice.show(text);
}

void MoundryWindow::showLastingNotice(const std::string& text) {
    view->notice.showUntilActed(text);
}

void MoundryWindow::restoreSite(const SiteState& state) {
    ::restoreSite(*this, state);
}

void MoundryWindow::closeWindow() {
    // The toolkit's own close: hiding the window.
    Fl::atclose(this, user_data());
}

int MoundryWindow::boundSliderCount(const Machine& machine) const {
    return int(std::min(sliders.size(), machine.parameters.size()));
}

void MoundryWindow::showParameters() {
    if (selectedMachine) {
        // A slider whose value changes draws its knob again.
        const int n = boundSliderCount(*selectedMachine);
        for (int i = 0; i < n; ++i) sliders[i]->value(selectedMachine->parameters[i]);
    }
    redrawView();
}

void MoundryWindow::redrawView() {
    view->damage(FL_DAMAGE_CHILD);
}

void machineChosenCallback(Fl_Widget*, void* data) {
    MoundryWindow* window = static_cast<MoundryWindow*>(data);
    const int line = window->machineList->value();
    // Choosing a machine stops the keyframes where they are.
    window->player.stop();
    if (line == 0) {
        window->selectMachine(nullptr);
        return;
    }
    Machine* machine = static_cast<Machine*>(window->machineList->data(line));
    std::printf("Selected Machine %d '%s'\n", line, machine->name.c_str());
    std::fflush(stdout);  // a pipe or file reader sees the line at once
    window->selectMachine(machine);
}

void sliderCallback(Fl_Widget* widget, void* data) {
    MoundryWindow* window = static_cast<MoundryWindow*>(data);
    Machine* machine = window->selectedMachine;
    if (!machine) return;
    // Every bound slider is copied, not only the one that moved.
    std::vector<float> before = machine->parameters;
    const int n = window->boundSliderCount(*machine);
    for (int i = 0; i < n; ++i) machine->parameters[i] = float(window->sliders[i]->value());
    window->editor.slidersMoved(machine, std::move(before), widget);
    window->redrawView();
}

void viewModeCallback(Fl_Widget*, void* data) {
    MoundryWindow* window = static_cast<MoundryWindow*>(data);
    window->redrawView();
    window->site.hasChanged({SiteChange::Viewpoint});
}

void addRockCallback(Fl_Widget*, void* data) {
    MoundryWindow* window = static_cast<MoundryWindow*>(data);
    if (!window->selectedMachine) return;
    float x, y, z;
    if (!window->selectedMachine->getToolPosition(x, y, z)) return;
    // A site holds no more rocks than a site file does, so it can always be
    // saved.
    if (window->rocks.size() >= SiteFormat::MaxRocks) {
        window->showNotice("No rock added: a site holds at most " +
                           std::to_string(SiteFormat::MaxRocks) + " rocks");
        return;
    }
    window->rocks.push_back(Rock(x, y, z));
    window->editor.rockAdded();
    window->redrawView();
}

void clearRocksCallback(Fl_Widget*, void* data) {
    MoundryWindow* window = static_cast<MoundryWindow*>(data);
    window->editor.clearRocks();
    window->redrawView();
}

void resetCallback(Fl_Widget*, void* data) {
    MoundryWindow* window = static_cast<MoundryWindow*>(data);
    window->view->resetCamera();
    window->redrawView();
}
