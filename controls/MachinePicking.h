#ifndef MOUNDRY_CONTROLS_MACHINEPICKING_H
#define MOUNDRY_CONTROLS_MACHINEPICKING_H

class Machine;
class SiteHost;

// The machine drawn nearest the eye under the view's pixel (x, y) (the
// toolkit's event coordinates in the site view) through the world camera (the plan while it is shown), or
// null where the ground, a rock or the sky is nearest. What counts as under
// the pixel is what the 3 x 3 pixel square about it touches, as GL's
// selection mode counts it; the machines are their drawn triangles, kept in
// the host's machine solids (read once, and again for a machine whose
// parameters changed), the floor and the rocks their squares and cubes. Draws
// nothing: the shown picture and every GL state stay as they were.
Machine* machineAt(SiteHost& host, int x, int y);

// A left click in the world view: chooses the machine under (x, y) exactly
// as a click on its list line does; elsewhere nothing changes. When the
// machines' shapes cannot be read, nothing is chosen and the view's notice
// says why.
void pickMachine(SiteHost& host, int x, int y);

#endif
