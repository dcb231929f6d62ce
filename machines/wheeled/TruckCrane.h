#ifndef MOUNDRY_MACHINES_WHEELED_TRUCKCRANE_H
#define MOUNDRY_MACHINES_WHEELED_TRUCKCRANE_H

#include "machines/Machine.h"

// The ten-wheeled mobile crane: a red chassis with cab, a grey turntable on
// the deck, a yellow boom of three nested telescoping sections and a red hook
// block hanging plumb on a cable from the boom's tip. Parameters 3 to 7 are
// "Spin" and "Arm" (degrees), "Extention 1" and "Extention 2" (how far each
// inner section slides out, model units) and "Drop" (cable length, model
// units). Its tool is the hook; it has a chase view and a driver's view.
class TruckCrane : public Machine {
public:
    TruckCrane(const char* name, float x, float z, float heading, float spinAngle, float arm,
               float extension1, float extension2, float drop);

    void draw() override;
    bool getToolPosition(float& x, float& y, float& z) override;
    void setupMachineView(float aspect) override;
    bool setupDriverView(float aspect) override;

private:
    void drawTruckCrane(float x, float y, float z, float heading, float spinAngle, float arm,
                        float extension1, float extension2, float drop);
    void drawTurntable(float spinAngle, float arm, float extension1, float extension2, float drop,
                       float normalLength);
    void drawBoom(float arm, float extension1, float extension2, float drop, float normalLength);
    void drawBoomSection1(float extension2, float normalLength);
    void drawBoomSection2(float normalLength);
    void drawHook(float drop, float arm);
    void drawWheel(float normalLength);
};

#endif
