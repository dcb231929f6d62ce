#ifndef MOUNDRY_CONTROLS_MACHINEPICKING_H
#define MOUNDRY_CONTROLS_MACHINEPICKING_H

class Machine;
class SiteHost;

// The machine drawn nearest the eye under the view's pixel (x, y) (the
// toolkit's event coordinates in the site view) through the world camera, or
// null where the ground, a rock or the sky is nearest. Draws the site's scene
// in GL's selection mode, which draws nothing: the shown picture and every
// GL state stay as they were.
Machine* machineAt(SiteHost& host, int x, int y);

// A left click in the world view: chooses the machine under (x, y) exactly
// as a click on its list line does; elsewhere nothing changes.
void pickMachine(SiteHost& host, int x, int y);

#endif
