#ifndef MOUNDRY_CONTROLS_PLANSETTINGSENTRY_H
#define MOUNDRY_CONTROLS_PLANSETTINGSENTRY_H

#include "controls/EntryBox.h"
#include "scene/PlanSettings.h"

#include <functional>
#include <string>

// A small box inside the main window that takes the site's unit, the zones'
// margin and the drawings' paper on one line: how long a world unit is and
// the unit's name, then optionally the margin in that unit and the paper,
// as "0.25 m 1 A3 landscape". It opens filled with the site's own; Enter
// takes a valid line and closes, anything else gets a message in place of
// the hint and changes nothing. Escape closes it, and so does a click
// outside it.
class PlanSettingsEntry : public EntryBox {
public:
    using Take = std::function<void(const PlanSettings&)>;

    PlanSettingsEntry();

    // Shows the entry with its top-left corner at (x, y) of the window it is
    // in, holding `plan`; `take` receives the settings an accepted line gives.
    void open(const PlanSettings& plan, int x, int y, Take take);

    bool submit() override;

    // Reads `text` over `plan` (the settings as they are): true with the
    // settings it gives, or false with a message for the user. A number
    // typed as plan's text shows it keeps plan's value exactly, and a
    // margin or paper left out keeps plan's.
    static bool parse(const std::string& text, PlanSettings& plan, std::string& message);

    // The settings as the input shows them: "0.25 m 1 A3 landscape"; a site
    // without a unit is offered "1 m 1 A3 landscape".
    static std::string settingsText(const PlanSettings& plan);

private:
    Take take;
    PlanSettings opened;
};

#endif
