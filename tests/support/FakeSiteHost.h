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
    const std::vector<Machine*>& siteMachines() const override { return machines; }
    std::vector<Rock>& siteRocks() override { return rocks; }
    Machine* chosenMachine() const override { return chosen; }
    void chooseMachine(Machine* machine) override;
    void addRock() override;
    void clearRocks() override { rocks.clear(); }
    SiteState::Viewpoint viewpoint() const override { return shownViewpoint; }
    void setViewpoint(SiteState::Viewpoint viewpoint) override { shownViewpoint = viewpoint; }
    OrbitCamera& worldCamera() override { return camera; }
    void resetWorldCamera() override { ++cameraResets; }
    int viewWidth() const override { return 600; }
    int viewHeight() const override { return 400; }
    bool viewShown() const override { return false; }
    void makeViewCurrent() override {}
    void drawViewFrame(int, int) override {}
    void showSelection() override { ++selectionsShown; }
    void showParameters() override { ++parametersShown; }
    void redrawView() override { ++redraws; }
    void showNotice(const std::string& text) override { notices.push_back(text); }
    // The machines' poses, the rocks, the chosen machine, the viewpoint and
    // the camera; the keyframes are left out.
    SiteState captureSite() const override;
    void restoreSite(const SiteState& site) override;
    void closeWindow() override { closed = true; }

    std::vector<Machine*> machines;
    std::vector<Rock> rocks;
    Machine* chosen = nullptr;
    SiteState::Viewpoint shownViewpoint = SiteState::World;
    OrbitCamera camera;

    int cameraResets = 0;
    int selectionsShown = 0;
    int parametersShown = 0;
    int redraws = 0;
    std::vector<std::string> notices;
    bool closed = false;
};

#endif
