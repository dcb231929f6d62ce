#ifndef MOUNDRY_CONTROLS_CONTROLKEYS_H
#define MOUNDRY_CONTROLS_CONTROLKEYS_H

class MoundryWindow;

// Binds a key to every control of the window (called by its constructor):
// 1 to 9 the list lines, W, M and D the viewpoints, R "reset", A "Add Rock",
// Delete "Clear Rocks", H and Shift+H the start poses, Ctrl+Z undo,
// Ctrl+Shift+Z and Ctrl+Y redo, F1 and ? the help, Escape hides the help.
// A focused slider also takes Home, End, Page Up, Page Down and Enter.
void addControlKeys(MoundryWindow& window);

// Chooses the machine on this line of the list (counted from 1) exactly as a
// click on the line does; a line the list does not have changes nothing.
void chooseListLine(MoundryWindow& window, int line);

#endif
