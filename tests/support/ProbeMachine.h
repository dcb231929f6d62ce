#ifndef MOUNDRY_TESTS_PROBEMACHINE_H
#define MOUNDRY_TESTS_PROBEMACHINE_H

#include "machines/Machine.h"

#include <FL/gl.h>
#include <GL/glu.h>

#include <string>

// A stand-in machine for the window and the site view: any parameter count,
// a tool and a driver's view that can be switched on, and a record of how it
// was called. Its parameters from index 3 on are "joint 3", "joint 4", ...
// with range (-10 i, 10 i) and start value i + 0.5.
//
// Its views are easy to tell apart from the world camera's: the chase view is
// a 40 degree perspective with the eye at (1, 2, 3), the driver's view a 70
// degree perspective with the eye at (4, 5, 6), neither turned.
class ProbeMachine final : public Machine {
public:
    ProbeMachine(const char* name, unsigned count, int marker = 1)
        : Machine(name, count), marker(marker) {
        for (unsigned i = 3; i < count; ++i) {
            parameterNames[i] = "joint " + std::to_string(i);
            parameterRanges[i] = {-10.0f * float(i), 10.0f * float(i)};
            parameters[i] = float(i) + 0.5f;
        }
    }

    // Marks its place in a GL trace with glLineWidth(marker) and notes the
    // state it was drawn under.
    void draw() override {
        ++draws;
        glLineWidth(float(marker));
        glGetIntegerv(GL_MATRIX_MODE, &matrixModeAtDraw);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelviewAtDraw);
        litAtDraw = glIsEnabled(GL_LIGHTING) && glIsEnabled(GL_LIGHT0) && glIsEnabled(GL_LIGHT1) &&
                    glIsEnabled(GL_LIGHT2) && glIsEnabled(GL_COLOR_MATERIAL);
        depthAndStencilAtDraw = glIsEnabled(GL_DEPTH_TEST) && glIsEnabled(GL_STENCIL_TEST);
    }

    bool getToolPosition(float& x, float& y, float& z) override {
        if (!hasTool) return false;
        x = tool[0];
        y = tool[1];
        z = tool[2];
        return true;
    }

    void setupMachineView(float aspect) override {
        ++machineViews;
        aspectSeen = aspect;
        loadView(40, aspect, 1, 2, 3);
    }

    bool setupDriverView(float aspect) override {
        ++driverViewCalls;
        aspectSeen = aspect;
        if (!hasDriverView) return false;
        loadView(70, aspect, 4, 5, 6);
        return true;
    }

    int marker;
    bool hasTool = false;
    float tool[3] = {0, 0, 0};
    bool hasDriverView = false;

    int draws = 0;
    int machineViews = 0;
    int driverViewCalls = 0;
    float aspectSeen = 0;
    GLint matrixModeAtDraw = 0;
    GLfloat modelviewAtDraw[16] = {};
    bool litAtDraw = false;
    bool depthAndStencilAtDraw = false;

private:
    static void loadView(double fieldOfView, float aspect, float x, float y, float z) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(fieldOfView, aspect, 0.1, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(-x, -y, -z);
    }
};

#endif
