#include "app/SiteRoster.h"

#include "app/MoundryWindow.h"
#include "machines/Machine.h"

#include <FL/Fl_Browser.H>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The site's four machines are listed in a fixed order with their start poses;
// choosing line N must give the machine the list shows on that line.
TEST(SiteRoster, ListsTheFourMachinesInOrderWithTheirStartPoses) {
    struct Row {
        const char* name;
        std::vector<float> startValues;
        std::vector<std::string> ownLabels;
    };
    const Row roster[] = {
        {"Bulldozer", {10, -70, 90, 0}, {"Blade"}},
        {"Excavator", {70, 10, 180, 0, 45, 100, 50}, {"Spin", "Arm", "Elbow", "Bucket"}},
        {"DumpTruck", {-70, 0, 270, 0}, {"Bucket"}},
        {"TruckCrane",
         {0, 70, 180, 0, 0, 0.5f, 0.5f, 4},
         {"Spin", "Arm", "Extention 1", "Extention 2", "Drop"}},
    };

    // As in the program, the window and its machines live until the process
    // ends: the machines are never deleted.
    static MoundryWindow* site = new MoundryWindow(50, 50);
    MoundryWindow& window = *site;
    addSiteMachines(&window);

    ASSERT_EQ(window.site.machines().size(), std::size(roster));
    ASSERT_EQ(window.machineList->size(), int(std::size(roster)));
    EXPECT_EQ(window.site.chosen(), nullptr);
    for (std::size_t i = 0; i < std::size(roster); ++i) {
        const Row& row = roster[i];
        Machine* machine = window.site.machines()[i];
        const int line = int(i) + 1;
        EXPECT_EQ(machine->name, row.name);
        EXPECT_STREQ(window.machineList->text(line), row.name);
        EXPECT_EQ(window.machineList->data(line), machine);
        EXPECT_EQ(machine->owner, &window);
        EXPECT_EQ(machine->parameters, row.startValues) << row.name;
        const std::vector<std::string> ownLabels(machine->parameterNames.begin() + 3,
                                                 machine->parameterNames.end());
        EXPECT_EQ(ownLabels, row.ownLabels) << row.name;
    }
}
