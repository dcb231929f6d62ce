# shellcheck shell=bash
# shellcheck disable=SC2034  # read by the scripts that source this file
# Where a script driving the real program points and clicks: window
# coordinates in the window at its default size, and the site's roster.
# Sourced by soak.sh; PanelLayoutTest checks every entry against the window's
# widgets and the roster, so a change to the panel shows up there.

windowSize="800 600"
# The site view: x y width height.
view="5 5 625 590"
# Middle of lines 1 to 4 of the machine list, and the list's x.
listX=660
listLineY=(15 32 49 66)
# Buttons: a point inside each.
worldButton="660 142"
machineButton="715 142"
driverButton="770 142"
resetButton="660 161"
addRockButton="672 180"
clearRocksButton="755 180"
# Slider i's track runs from sliderLeft (its minimum) to sliderRight (its
# maximum) at height sliderY0 + sliderSpacing * i.
sliderLeft=672
sliderRight=792
sliderY0=210
sliderSpacing=40
# The machines in list order, with how many sliders each binds.
machineNames=(Bulldozer Excavator DumpTruck TruckCrane)
machineSliders=(4 7 4 8)
