#ifndef MOUNDRY_CONTROLS_CONTROLKEYS_H
#define MOUNDRY_CONTROLS_CONTROLKEYS_H

class SiteHost;

// Binds a key to every control of the panel and names the view's mouse in
// the help: 1 to 9 the list lines, W, M and D the viewpoints, R "reset", A
// "Add Rock", Delete "Clear Rocks", H and Shift+H the start poses (steps of
// the host's SiteEditor), Ctrl+Z undo, Ctrl+Shift+Z and Ctrl+Y redo.
class ControlKeys {
public:
    void attach(SiteHost& host);
};

// Chooses the machine on this line of the list (counted from 1) exactly as a
// click on the line does; a line the list does not have changes nothing.
void chooseListLine(SiteHost& host, int line);

#endif
