#ifndef MOUNDRY_MACHINES_WHEELED_TRUCKWHEEL_H
#define MOUNDRY_MACHINES_WHEELED_TRUCKWHEEL_H

// A colour as the trucks pass it to glColor3d.
struct WheelColour {
    double r, g, b;
};

// One truck wheel centred on the current origin, its axle along Z, in model
// units: a tyre of radius 1.2 and half width 0.3 with a disc on each side,
// and a hub disc of radius 0.5 standing 0.01 outside each rim disc.
// 1. tyre colour; the outer rim disc (z = 0.3), the inner one (z = -0.3);
// 2. the tyre: one strip per rim angle, from that angle to the next;
// 3. hub colour; the outer hub disc (z = 0.31), the inner one (z = -0.31).
// Every normal is normalLength long. The current colour is left at the hub
// colour and the modelview matrix as it was found.
void drawTruckWheel(float normalLength, const WheelColour& tyre, const WheelColour& hub);

#endif
