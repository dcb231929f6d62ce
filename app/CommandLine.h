#ifndef MOUNDRY_APP_COMMANDLINE_H
#define MOUNDRY_APP_COMMANDLINE_H

#include "scene/PlanSettings.h"

#include <string>
#include <vector>

class Fl_Window;

// The program's command line: moundry [options] [site.moundry.json]. Besides its own
// options it takes the toolkit's standard ones (-display, -geometry, -title,
// -name, -iconic, -scheme, -bg, -fg, -bg2, -tooltips, ...), which the window
// gets when it is shown.
class CommandLine {
public:
    enum Action {
        Run,      // show the window (or write a picture or a recording)
        Help,     // -h, --help
        Version,  // --version
        Check,    // --check FILE: the clearance between the machines, no window
        Chain,    // --chain NAME [FILE]: a machine's transform chain, no window
        Zones,    // --zones FILE: every machine's tail swing and reach, no window
        Plan,     // --plan OUT FILE: the site's plan drawing, no window
        Wrong     // an unknown option, a missing value, a second site file
    };

    // A recording's frames a second: the default and the range --fps takes.
    static constexpr int DefaultFps = 30;
    static constexpr int MinimumFps = 1;
    static constexpr int MaximumFps = 240;

    static CommandLine parse(int argc, char** argv);
    // The usage text, naming the program as it was called.
    static std::string usage(const std::string& program);
    // The line after a wrong command line's problem, pointing to the usage
    // instead of printing it all: "Try 'moundry --help' for more."
    static std::string tryHelp(const std::string& program);

    // For Help, Version and Wrong: prints what the action prints (to
    // standard output, or the problem and tryHelp's line to standard error)
    // and returns the exit status (0, or 2 for Wrong).
    int answer() const;
    // Shows the window, with the toolkit's options when any were given, and
    // with the plain show() otherwise: the form with arguments also takes the
    // desktop's colours and scheme, which a start without options leaves out.
    void show(Fl_Window* window);
    // The size of the picture --screenshot writes of a view of `viewWidth` x
    // `viewHeight`: the view's own size, --size WxH exactly, or --size N: the
    // largest that fits in N x N with the view's aspect (at least 1 a side).
    void pictureSize(int viewWidth, int viewHeight, int& width, int& height) const;

    Action action = Run;
    std::string program = "moundry";
    std::string siteFile;    // empty: the start site
    std::string screenshot;  // --screenshot FILE: the picture to write
    std::string check;       // --check FILE: the site file to check
    double margin = -1;      // --margin D: with --check, nearer counts as a clash; <0: none
    std::string chain;       // --chain NAME: the machine whose chain to print
    bool json = false;       // --json: --chain prints JSON
    bool atGiven = false;    // --at SECONDS: --chain at that time of the motion
    double at = 0;
    std::string zones;        // --zones FILE: the site file whose zones to print
    std::string plan;         // --plan OUT: the drawing to write (.dxf, .svg, .pdf)
    bool paperGiven = false;  // --paper A4|A3|Letter: the sheets' paper
    Paper paper;
    std::string record;    // --record OUT: the recording to write
    std::string exportTo;  // --export OUT: the glTF file to write
    int fps = DefaultFps;  // --fps N: the recording's frames a second
    bool recover = false;  // --recover: start with the newest kept site
    int sizeWidth = 0;     // --size WxH, or N as N x 0; 0 x 0: not given
    int sizeHeight = 0;
    std::string geometry;     // -geometry's value, when given
    bool titleGiven = false;  // -title TEXT: the window keeps that title
    std::string problem;      // for Wrong

private:
    std::vector<std::string> toolkitArguments;
};

#endif
