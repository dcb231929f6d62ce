/*
 * Ties the shared parts of a host together: a key press goes past the open entry to the keyPressed
 * listeners and then the key table, and a close runs its checks before closeWindow().
 */
#include "host/SiteHost.h"

#include "render/OrbitCamera.h"
#include "render/PlanSight.h"

#include <FL/Enumerations.H>

#include <utility>

SiteHost::~SiteHost() = default;

void SiteHost::loadWorldView(bool loadIdentity) {
    const PlanSight& plan = site.planSight();
    if (plan.shown)
        plan.load(viewWidth(), viewHeight(), site.plan().north, loadIdentity);
    else
        site.camera().setProjection(loadIdentity);
}

void SiteHost::addCloseCheck(std::function<bool()> mayClose) {
    closeChecks.push_back(std::move(mayClose));
}

void SiteHost::requestClose() {
    // The checks run in the order added; the first to refuse ends the loop, so the later ones ask
    // the user nothing.
    for (const auto& mayClose : closeChecks)
        if (!mayClose()) return;
    closeWindow();
}

bool SiteHost::pressKey(int key, int state, const char* text) {
    if (key != FL_Escape && key != FL_Tab && escape.entryOpen()) return false;
    keyPressed.emit(key, state);
    return shortcuts.run(key, state, text);
}

void SiteHost::bindEscapeKey(const KeyHelp& help) {
    shortcuts.addOptional(FL_Escape, 0, help, [this] { return escape.closeInnermost(); });
}

void SiteHost::walkScene(SceneVisitor& visitor) {
    ::walkScene(site.rocks(), site.machines(), visitor);
}
