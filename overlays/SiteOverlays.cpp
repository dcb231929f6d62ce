#include "overlays/SiteOverlays.h"

#include "host/SiteHost.h"
#include "machines/Machine.h"
#include "overlays/OverlayDrawing.h"
#include "overlays/OverlayKeys.h"

#include <FL/gl.h>

namespace {

// Whether an overlay shown for `scope` is drawn for the machine.
bool shows(SiteOverlays::Scope scope, const SiteHost& host, const Machine* machine) {
    return scope == SiteOverlays::EveryMachine ||
           (scope == SiteOverlays::ChosenMachine && machine == host.site.chosen());
}

}  // namespace

void SiteOverlays::attach(SiteHost& host) {
    written = &host.services.shared<WrittenTexts>();
    bindOverlayKeys(host, *this);
    // Offered to the host, where whatever needs this feature finds it by type.
    host.services.offer(*this);
}

void SiteOverlays::toggleJointFrames(SiteHost& host, Scope scope) {
    jointFramesShown = jointFramesShown == scope ? Hidden : scope;
    recordJoints(host);
    host.redrawView();
}

void SiteOverlays::toggleEnvelopes(SiteHost& host, Scope scope) {
    envelopesShown = envelopesShown == scope ? Hidden : scope;
    if (envelopesShown == Hidden && written) written->boxes.clear();
    // Worked out now rather than in the next draw pass.
    for (Machine* machine : host.site.machines())
        if (shows(envelopesShown, host, machine)) envelopeOf(*machine);
    host.redrawView();
}

void SiteOverlays::recordJoints(SiteHost& host) {
    for (Machine* machine : host.site.machines()) {
        machine->drawing.recordJoints = jointFramesShown != Hidden;
        if (jointFramesShown == Hidden) machine->drawing.jointFrames.clear();
    }
}

const ReachEnvelope* SiteOverlays::envelopeOf(Machine& machine) {
    auto found = computed.find(&machine);
    if (found == computed.end())
        found = computed.emplace(&machine, ReachEnvelope::of(machine)).first;
    return found->second ? &*found->second : nullptr;
}

void SiteOverlays::draw(SiteHost& host) {
    // 1. Envelopes, each at its machine's base as it stands now; their
    // labels are written after every outline, over the view.
    pass.setUnit(host.site.unit());
    for (Machine* machine : host.site.machines()) {
        if (!shows(envelopesShown, host, machine)) continue;
        if (const ReachEnvelope* envelope = envelopeOf(*machine))
            pass.addEnvelope(*envelope, machine->parameters[0], machine->parameters[1],
                             machine->parameters[2], EnvelopeTolerancePixels);
    }

    // 2. Joint frames as the machines recorded them in this pass. A machine
    // listed after the frames were turned on records from its next draw.
    if (jointFramesShown != Hidden) {
        recordJoints(host);
        float camera[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, camera);
        for (Machine* machine : host.site.machines()) {
            // A machine whose draw marks no joints shows no frames.
            if (!shows(jointFramesShown, host, machine) || machine->drawing.jointFrames.empty())
                continue;
            float x, y, z;
            const bool hasTool = machine->getToolPosition(x, y, z);
            const Point3 tool{x, y, z};
            worldFrames(machine->drawing.jointFrames, camera, machineFrames);
            pass.addJointFrames(machineFrames, hasTool ? &tool : nullptr);
        }
    }

    // 3. All of it drawn together.
    pass.draw();
    if (written) written->boxes = pass.labelBoxes;
}
