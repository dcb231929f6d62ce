#ifndef MOUNDRY_MACHINES_WHEELED_TRUCKWHEEL_H
#define MOUNDRY_MACHINES_WHEELED_TRUCKWHEEL_H

// A colour as the trucks pass it to glColor3d.
struct WheelColour {
    double r, g, b;
};

// One truck wheel centred on the current origin with its axle along Z, in
// the truck's model units: a tyre of radius 1.2 and width 0.6, closed by a
// disc on each side in the tyre colour, and a hub disc of radius 0.5 just
// outside each of them in the hub colour. Every normal is normalLength long.
// Leaves the hub colour current and the modelview matrix as it was found.
void drawTruckWheel(float normalLength, const WheelColour& tyre, const WheelColour& hub);

#endif
