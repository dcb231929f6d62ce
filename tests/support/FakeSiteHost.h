#ifndef MOUNDRY_TESTS_SUPPORT_FAKESITEHOST_H
#define MOUNDRY_TESTS_SUPPORT_FAKESITEHOST_H

#include "host/SiteHost.h"
#include "render/OrbitCamera.h"

#include <string>
#include <vector>

// A host with no window and no display: the site is plain data, and each
// call a feature makes to show something is counted, so a feature's logic
// can be tested on its own. The camera is never set up; the view is 600 x
// 400 and never shown.
class FakeSiteHost : public SiteHost {
public:
    // The host's site stands over the members below.
    FakeSiteHost();

    void chooseMachine(Machine* machine) override;
    void addRock() override;
    void clearRocks() override { rocks.clear(); }
    void setViewpoint(SiteState::Viewpoint viewpoint) override { shownViewpoint = viewpoint; }
    void resetWorldCamera() override { ++cameraResets; }
    int viewWidth() const override { return 600; }
    int viewHeight() const override { return 400; }
    bool viewShown() const override { return false; }
    void makeViewCurrent() override {}
    Fl_Widget* viewWidget() override { return nullptr; }
    void drawViewFrame(int, int, ViewLayers::Frame) override {}
    void showSelection() override { ++selectionsShown; }
    void showParameters() override { ++parametersShown; }
    void redrawView() override { ++redraws; }
    void showNotice(const std::string& text) override { notices.push_back(text); }
    void showLastingNotice(const std::string& text) override { notices.push_back(text); }
    // The site set from data, and the selection shown.
    void restoreSite(const SiteState& state) override;
    void closeWindow() override { closed = true; }
    // The site's keyframes are kept in `kept` from now on (a test's own
    // keyframe track), as the window's are in its track.
    void keepKeyframesIn(std::vector<Keyframe>& kept);

    std::vector<Machine*> machines;
    std::vector<Rock> rocks;
    Machine* chosen = nullptr;
    SiteState::Viewpoint shownViewpoint = SiteState::World;
    OrbitCamera camera;
    std::vector<Keyframe> keyframes;

    int cameraResets = 0;
    int selectionsShown = 0;
    int parametersShown = 0;
    int redraws = 0;
    std::vector<std::string> notices;
    bool closed = false;

private:
    // The viewpoint as `shownViewpoint` keeps it.
    struct ShownViewpoint : ViewpointChoice {
        explicit ShownViewpoint(SiteState::Viewpoint& kept) : kept(kept) {}
        SiteState::Viewpoint chosen() const override { return kept; }
        void show(SiteState::Viewpoint viewpoint) override { kept = viewpoint; }
        SiteState::Viewpoint& kept;
    } viewpointKept{shownViewpoint};
};

#endif
