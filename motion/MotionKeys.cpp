#include "motion/MotionKeys.h"

#include "edit/EditHistory.h"
#include "host/SiteHost.h"
#include "machines/Machine.h"
#include "motion/KeyframePlayer.h"
#include "motion/KeyframeTrack.h"

#include <FL/Enumerations.H>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr KeyHelp KeyframeHelp{"Keys", "K, Shift+K", "add a keyframe, remove every keyframe"};
constexpr KeyHelp PlayHelp{"Keys", "P, Shift+P", "play keyframes once, in a loop; pause"};

// Replaces the keyframes as one step of the undo history.
void replaceKeyframes(EditHistory& history, KeyframeTrack& track, KeyframePlayer& player,
                      std::vector<Keyframe> keyframes, const std::string& name) {
    // The history puts the keyframes back; the next playback starts from
    // the first keyframe after the step, its undo and its redo alike.
    player.rewind();
    EditStep step;
    OtherEdits& other = step.others();
    other.keyframes.reset(new KeyframeEdit{track.keyframes, keyframes});
    track.keyframes = std::move(keyframes);
    other.undoOther = other.redoOther = [&player] { player.rewind(); };
    history.record(std::move(step), name);
}

// "keyframe 3 at 2.0 s", for the notice after K.
std::string keyframeAdded(const KeyframeTrack& track) {
    char text[64];
    std::snprintf(text, sizeof text, "keyframe %zu at %.1f s", track.keyframes.size(),
                  track.endSeconds());
    return text;
}

}  // namespace

void MotionKeys::attach(SiteHost& host) {
    EditHistory& history = host.services.get<EditHistory>();
    KeyframeTrack& track = host.services.get<KeyframeTrack>();
    KeyframePlayer& player = host.services.get<KeyframePlayer>();
    host.shortcuts.add('k', 0, KeyframeHelp, [&] {
        KeyframeTrack added = track;
        added.add(host.site.machines());
        replaceKeyframes(history, track, player, std::move(added.keyframes), "keyframe");
        // The machines stand in the added keyframe's pose: the time shown is
        // its time, while the next play still starts from the first.
        player.position = track.endSeconds();
        host.showNotice(keyframeAdded(track));
    });
    host.shortcuts.add('k', FL_SHIFT, KeyframeHelp, [&] {
        const std::size_t count = track.keyframes.size();
        if (count == 0) return;
        replaceKeyframes(history, track, player, {}, "keyframes removed");
        host.showNotice(std::to_string(count) + (count == 1 ? " keyframe" : " keyframes") +
                        " removed");
    });
    // A playback, from its start to its end, a pause or a stop, is one step
    // of the history: the machines' poses before it, which an undo gives
    // back.
    auto before = std::make_shared<std::vector<std::vector<float>>>();
    auto play = [&host, &player, before](bool looping) {
        if (!player.playing()) {
            before->clear();
            for (const Machine* machine : host.site.machines())
                before->push_back(machine->parameters);
        }
        player.playOrPause(looping);
    };
    host.shortcuts.add(PlayKey, 0, PlayHelp, [play] { play(false); });
    host.shortcuts.add(PlayKey, FL_SHIFT, PlayHelp, [play] { play(true); });
    player.ended = [&host, &history, before] {
        const std::vector<Machine*>& machines = host.site.machines();
        EditStep step;
        for (std::size_t i = 0; i < before->size() && i < machines.size(); ++i)
            if ((*before)[i] != machines[i]->parameters)
                step.parameters.push_back({machines[i], (*before)[i], machines[i]->parameters});
        before->clear();
        if (!step.parameters.empty()) history.record(std::move(step), "playback");
    };

    // Only what changes the site stops the keyframes where they are: a
    // change recorded, undone or redone (ending the playback's own step
    // first), and a site opened, which keeps no step of the one it replaced.
    // Keys that change only what is shown leave the playback running.
    host.site.aboutToChange.connect([&player] { player.stop(); });
    host.site.replaced.connect([&player, before] {
        before->clear();
        player.stop();
    });
}
