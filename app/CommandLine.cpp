/*
 * Turns argv into a CommandLine, answers the actions that need no site, and later applies the
 * picture size and the toolkit's options. parse() works in two passes: a loop reads the words one
 * by one into fields, then a run of checks, made once the words are all known, refuses options
 * that do not go together and sets the action. The first problem ends parsing with the action
 * Wrong, which answer() turns into a message and status 2. Words the toolkit accepts are kept in
 * toolkitArguments, in order, for show() to pass on.
 */
#include "app/CommandLine.h"

#include "drawing/PlanFile.h"
#include "export/SiteExport.h"
#include "recording/RecordTarget.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifndef MOUNDRY_VERSION
#define MOUNDRY_VERSION "unknown"
#endif

namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The value of option `name` given as "--name VALUE" or "--name=VALUE", with
// `i` stepped over it; false when there is none.
bool optionValue(const std::string& name, int argc, char** argv, int& i, std::string& value) {
    const std::string arg = argv[i];
    // The next word is the value whatever it looks like: in "--chain --json" the machine's name is
    // "--json".
    if (arg == name) {
        if (i + 1 == argc) return false;
        value = argv[++i];
    } else {
        // Cuts the name and its '='; the caller must have matched the word with isOption() first,
        // or this could cut in the wrong place.
        value = arg.substr(name.size() + 1);
    }
    return !value.empty();
}

// The '=' is part of the match, so "--planes" is not taken for "--plan" and ends as an unknown
// option.
bool isOption(const std::string& arg, const std::string& name) {
    return arg == name || startsWith(arg, name + "=");
}

// The largest side --size takes, the largest picture GL draws anywhere.
constexpr int LargestSide = 16384;

// A side of --size: digits only, 1 to LargestSide; 0 when not.
int pictureSide(const std::string& text) {
    // Five digits hold LargestSide and keep the sum below at 99999 or less, so it cannot overflow
    // an int.
    if (text.empty() || text.size() > 5) return 0;
    int side = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        side = side * 10 + (c - '0');
    }
    return side <= LargestSide ? side : 0;
}

// Whether the toolkit reads `option` as -geometry: it takes any
// abbreviation down to -g.
bool isGeometryOption(const std::string& option) {
    // There must be a character other than '-' in the option, or substr() would throw; parse()
    // calls this only for words that start with one dash and go on. "-geo" leaves "geo", which
    // equals the first three letters of "geometry".
    const std::string name = option.substr(option.find_first_not_of('-'));
    return !name.empty() && std::string("geometry").compare(0, name.size(), name) == 0;
}

// Whether the toolkit reads `option` as -title: it takes any abbreviation
// down to -ti.
bool isTitleOption(const std::string& option) {
    const std::string name = option.substr(option.find_first_not_of('-'));
    // One letter is not enough, since "t" also begins the toolkit's -tooltips.
    return name.size() >= 2 && std::string("title").compare(0, name.size(), name) == 0;
}

}  // namespace

CommandLine CommandLine::parse(int argc, char** argv) {
    CommandLine command;
    // argv may be empty, or its first word null or empty; the default name stays then. Otherwise
    // messages use the part after the last slash: "/usr/bin/moundry" gives "moundry".
    if (argc > 0 && argv[0] && *argv[0]) {
        command.program = argv[0];
        const std::size_t slash = command.program.rfind('/');
        if (slash != std::string::npos) command.program.erase(0, slash + 1);
    }
    // Slot 0 holds the program's name, as in any argv, so the toolkit's options start at 1 and a
    // size of 1 means there are none.
    command.toolkitArguments.push_back(argc > 0 && argv[0] ? argv[0] : "moundry");

    // Returns a copy of the command as filled so far, marked Wrong, so that a check can end
    // parse() in one statement.
    auto wrong = [&](const std::string& problem) {
        command.action = Wrong;
        command.problem = problem;
        return command;
    };
    bool optionsEnd = false;
    bool fpsGiven = false;
    bool marginGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // After "--" each word is a name, even one with a dash in front, and a lone "-" is a name
        // anywhere. An empty word lands here too, as it does not start with a dash.
        if (optionsEnd || arg == "-" || !startsWith(arg, "-")) {
            // An empty name names no file; taken as none, it would start on
            // the start site or open the other name given.
            if (arg.empty()) return wrong("the site file's name is empty");
            if (!command.siteFile.empty())
                return wrong("one site file at most ('" + command.siteFile + "' and '" + arg +
                             "' given)");
            command.siteFile = arg;
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "-h" || arg == "--help") {
            // Ends parsing at once: words after --help or --version are not looked at, but a
            // mistake before them is reported instead.
            command.action = Help;
            return command;
        } else if (arg == "--version") {
            command.action = Version;
            return command;
        } else if (arg == "--recover") {
            command.recover = true;
        } else if (arg == "--screenshot" || startsWith(arg, "--screenshot=")) {
            if (arg == "--screenshot") {
                if (i + 1 == argc) return wrong("--screenshot needs the picture's file name");
                command.screenshot = argv[++i];
            } else {
                command.screenshot = arg.substr(std::string("--screenshot=").size());
            }
            if (command.screenshot.empty())
                return wrong("--screenshot needs the picture's file name");
        } else if (isOption(arg, "--check")) {
            if (!optionValue("--check", argc, argv, i, command.check))
                return wrong("--check needs the site file's name");
        } else if (isOption(arg, "--margin")) {
            std::string value;
            const bool given = optionValue("--margin", argc, argv, i, value);
            char* end = nullptr;
            // strtod() sets `end` to where the number stops, and only a number that fills the
            // whole value passes: "2.5m" stops at the m. It also reads "inf" and "nan", which
            // isfinite() turns away. Negative lengths are refused, as a margin below 0 stands for
            // none. `end` stays null without a value, so !given is tested first.
            const double margin = given ? std::strtod(value.c_str(), &end) : -1;
            if (!given || end != value.c_str() + value.size() || !std::isfinite(margin) ||
                !(margin >= 0))
                return wrong("--margin takes a length of 0 or more in the site's unit, not '" +
                             value + "'");
            command.margin = margin;
            marginGiven = true;
        } else if (isOption(arg, "--chain")) {
            if (!optionValue("--chain", argc, argv, i, command.chain) || command.chain.empty())
                return wrong("--chain needs the machine's name");
        } else if (arg == "--json") {
            command.json = true;
        } else if (isOption(arg, "--at")) {
            std::string value;
            const bool given = optionValue("--at", argc, argv, i, value);
            std::size_t end = 0;
            double seconds = 0;
            try {
                // stod() throws for text with no number and for one out of range; the catch sets
                // `end` to 0, which the test below takes as a failure. "1.5s" reads 3 of its 4
                // characters and is refused, while a negative time passes.
                seconds = given ? std::stod(value, &end) : 0;
            } catch (const std::exception&) {
                end = 0;
            }
            if (!given || end == 0 || end != value.size() || !std::isfinite(seconds))
                return wrong("--at takes a time in seconds, not '" + value + "'");
            command.at = seconds;
            command.atGiven = true;
        } else if (isOption(arg, "--zones")) {
            if (!optionValue("--zones", argc, argv, i, command.zones))
                return wrong("--zones needs the site file's name");
        } else if (isOption(arg, "--plan")) {
            if (!optionValue("--plan", argc, argv, i, command.plan))
                return wrong("--plan needs the drawing's file name");
            if (PlanFile::formOf(command.plan) == PlanFile::Unknown)
                return wrong(std::string("--plan writes ") + PlanFile::formNames() + ", not '" +
                             command.plan + "'");
        } else if (isOption(arg, "--paper")) {
            std::string value;
            if (!optionValue("--paper", argc, argv, i, value) ||
                !Paper::fromName(value, command.paper))
                return wrong("--paper takes A4, A3 or Letter, not '" + value + "'");
            // Kept apart from the paper itself, which has a value even when --paper is not given
            // and so cannot tell.
            command.paperGiven = true;
        } else if (isOption(arg, "--record")) {
            if (!optionValue("--record", argc, argv, i, command.record))
                return wrong("--record needs the recording's file or folder name");
            if (recordFormOf(command.record) == RecordForm::Unknown)
                return wrong(
                    "--record writes NAME.webp, NAME.mp4, NAME.csv or a folder NAME/ of "
                    "PNG frames, not '" +
                    command.record + "'");
        } else if (isOption(arg, "--export")) {
            if (!optionValue("--export", argc, argv, i, command.exportTo))
                return wrong("--export needs the 3D file's name");
            if (!SiteExport::knownType(command.exportTo))
                return wrong("--export writes NAME.glb or NAME.gltf, not '" + command.exportTo +
                             "'");
        } else if (isOption(arg, "--fps")) {
            std::string value;
            const bool given = optionValue("--fps", argc, argv, i, value);
            std::size_t end = 0;
            long fps = 0;
            try {
                fps = given ? std::stol(value, &end) : 0;
            } catch (const std::exception&) {
                end = 0;
            }
            // stol() skips leading blanks and takes a sign, so the first character must be a
            // digit: "+30" is refused. value[0] is read only after `given` has shown the value not
            // empty, and the range is tested on the long, before the cast to int.
            if (!given || !std::isdigit(static_cast<unsigned char>(value[0])) ||
                end != value.size() || fps < MinimumFps || fps > MaximumFps)
                return wrong("--fps takes a whole number of frames a second from 1 to 240, not '" +
                             value + "'");
            command.fps = int(fps);
            fpsGiven = true;
        } else if (arg == "--size" || startsWith(arg, "--size=")) {
            std::string size;
            if (arg == "--size") {
                if (i + 1 == argc) return wrong("--size needs N or WxH");
                size = argv[++i];
            } else {
                size = arg.substr(std::string("--size=").size());
            }
            // "800x600" splits at index 3 into 800 and 600; a plain "800" leaves the height 0, the
            // mark for N. With an x present a height of 0 is a mistake, so "800x" and "800x600x2"
            // are refused.
            const std::size_t x = size.find('x');
            command.sizeWidth = pictureSide(size.substr(0, x));
            command.sizeHeight = x == std::string::npos ? 0 : pictureSide(size.substr(x + 1));
            if (command.sizeWidth == 0 || (x != std::string::npos && command.sizeHeight == 0))
                return wrong("--size takes N or WxH, whole pixels from 1 to " +
                             std::to_string(LargestSide) + " ('" + size + "' given)");
        } else if (!startsWith(arg, "--")) {
            // The toolkit's own options; it notes their values for show().
            const int first = i;
            // Fl::arg() moves `i` past the words it takes and returns 0 for an option it does not
            // know or whose value is bad.
            if (Fl::arg(argc, argv, i) == 0)
                return wrong("unknown option '" + arg + "', or its value is missing or wrong");
            for (int k = first; k < i; ++k) command.toolkitArguments.push_back(argv[k]);
            // Two words taken mean an option with a value. In "-geometry 800x600 a.json" with
            // first = 1, `i` comes back as 3, words 1 and 2 are kept, and argv[2] is the geometry.
            if (i - first == 2 && isGeometryOption(arg)) command.geometry = argv[first + 1];
            if (i - first == 2 && isTitleOption(arg)) command.titleGiven = true;
            // From 3 back to 2 in that example; without it the loop would skip a.json.
            --i;  // the loop steps over the last word the toolkit took
        } else {
            return wrong("unknown option '" + arg + "'");
        }
    }
    // These checks wait until the words are all read, so the options' order does not matter. Each
    // mode's block refuses the modes tested before it, so of two that clash the later block
    // reports it: --check sets Check here, then --chain finds it given and refuses.
    if (!command.check.empty()) {
        if (!command.siteFile.empty())
            return wrong("--check takes the site file as its value ('" + command.siteFile +
                         "' given besides)");
        if (!command.screenshot.empty() || !command.record.empty())
            return wrong("--check goes with no --screenshot or --record");
        command.action = Check;
    }
    if (!command.chain.empty()) {
        if (!command.check.empty() || !command.screenshot.empty() || !command.record.empty())
            return wrong("--chain goes with no --check, --screenshot or --record");
        command.action = Chain;
    } else if (command.json || command.atGiven) {
        return wrong(std::string(command.json ? "--json" : "--at") + " is for --chain");
    }
    if (!command.zones.empty()) {
        if (!command.siteFile.empty())
            return wrong("--zones takes the site file as its value ('" + command.siteFile +
                         "' given besides)");
        if (!command.check.empty() || !command.chain.empty() || !command.screenshot.empty() ||
            !command.record.empty())
            return wrong("--zones goes with no --check, --chain, --screenshot or --record");
        command.action = Zones;
    }
    if (!command.plan.empty()) {
        if (!command.check.empty() || !command.chain.empty() || !command.zones.empty() ||
            !command.screenshot.empty() || !command.record.empty())
            return wrong("--plan goes with no --check, --chain, --zones, --screenshot or --record");
        if (command.siteFile.empty()) return wrong("--plan needs the site file to draw");
        if (command.recover) return wrong("--plan draws the site file given, not --recover's");
        if (command.paperGiven && PlanFile::formOf(command.plan) == PlanFile::Dxf)
            return wrong("--paper is for an SVG or PDF drawing; a DXF is drawn 1:1");
        command.action = Plan;
    } else if (command.paperGiven) {
        return wrong("--paper is for --plan");
    }
    // The windowless modes above have each changed the action by now, so one test against Run
    // covers all four; --export itself leaves it at Run.
    if (!command.exportTo.empty() &&
        (command.action != Run || !command.screenshot.empty() || !command.record.empty()))
        return wrong(
            "--export goes with no --check, --chain, --zones, --plan, --screenshot or --record");
    if (!command.record.empty() && !command.screenshot.empty())
        return wrong("--record and --screenshot cannot be given together");
    // "--fps 30" equals the default, so only the flag tells that it was given.
    if (fpsGiven && command.record.empty()) return wrong("--fps is for --record");
    if (marginGiven && command.check.empty()) return wrong("--margin is for --check");
    if (command.sizeWidth != 0 && command.screenshot.empty() && command.record.empty())
        return wrong("--size goes with --screenshot or --record");
    return command;
}

// Each option parse() takes should have its entry here. The range and default of --fps are written
// out as numbers, and the range again in parse()'s message, so a change to the constants means
// changing these texts too.
std::string CommandLine::usage(const std::string& program) {
    return "Usage: " + program +
           " [options] [site.moundry.json]\n"
           "Shows a work site with four machines; opens the site file when one is given.\n"
           "\n"
           "Options:\n"
           "  -h, --help           print this help and exit\n"
           "  --version            print the program's version and exit\n"
           "  --screenshot FILE    draw the site in the window, write the view's picture\n"
           "                       to FILE as a PNG and exit; with no display it draws\n"
           "                       offscreen\n"
           "  --size N             with --screenshot or --record: the picture fits in\n"
           "                       N x N pixels, with the view's aspect\n"
           "  --size WxH           with --screenshot or --record: the picture is W x H\n"
           "                       pixels\n"
           "  --record OUT         record the site's keyframes from the first to the last\n"
           "                       and exit; OUT.webp is an animated WebP, OUT.mp4 a video,\n"
           "                       OUT.csv a table of the poses, a folder OUT/ PNG frames\n"
           "  --fps N              the recording's frames a second, 1 to 240 (default 30)\n"
           "  --export OUT         write the site in 3D and exit: OUT.glb a binary glTF\n"
           "                       file, OUT.gltf glTF's JSON with its data inside; each\n"
           "                       machine a tree of its joints, the keyframes animated\n"
           "  --check FILE         print the clearance between every two machines of the\n"
           "                       site file, over its whole keyframed motion, and exit:\n"
           "                       status 0 when nothing clashes, 3 when something does\n"
           "  --margin D           with --check: two machines nearer than D (in the site\n"
           "                       file's unit) count as a clash\n"
           "  --chain NAME         print the machine NAME's transform chain at the site\n"
           "                       file's pose and exit: each operation with its level\n"
           "                       and parameter, the matrix from the world after it, the\n"
           "                       drawn chain's end and the tool point\n"
           "  --json               with --chain: print it as JSON\n"
           "  --at SECONDS         with --chain: at that time of the keyframed motion\n"
           "  --zones FILE         print each machine's tail swing and working reach\n"
           "                       radius in the site file's unit, one line a machine,\n"
           "                       and exit\n"
           "  --plan OUT FILE      write the site file's plan drawing and exit: OUT.dxf\n"
           "                       for CAD (1:1 in the site's unit, at its origin and\n"
           "                       north), OUT.svg or OUT.pdf on paper at a standard scale\n"
           "  --paper SIZE         with --plan: an SVG or PDF on A4, A3 or Letter paper\n"
           "                       (landscape; add \" portrait\" to turn it), instead of\n"
           "                       the site's own\n"
           "  --recover            start with the newest site kept for recovery (a site\n"
           "                       file given as well is opened instead)\n"
           "\n"
           "The toolkit's standard options:\n"
           "  -display HOST:N.S    the X display to use\n"
           "  -geometry WxH+X+Y    the window's size and place\n"
           "  -title TEXT          the window's title\n"
           "  -name CLASS          the window's class (for the desktop)\n"
           "  -iconic              start minimised\n"
           "  -scheme NAME         the widgets' look: none, plastic, gtk+ or gleam\n"
           "  -bg, -fg, -bg2 COLOR the background, text and field colours\n"
           "  -tooltips, -notooltips, -kbd, -nokbd, -dnd, -nodnd\n";
}

std::string CommandLine::tryHelp(const std::string& program) {
    return "Try '" + program + " --help' for more.";
}

// Help and version go to standard output as the answer asked for; a problem goes to standard
// error, apart from what a pipe would read. Other actions print nothing here and give 0.
int CommandLine::answer() const {
    switch (action) {
    case Help: std::fputs(usage(program).c_str(), stdout); return 0;
    case Version: std::printf("%s %s\n", program.c_str(), MOUNDRY_VERSION); return 0;
    case Wrong:
        std::fprintf(stderr, "%s: %s\n%s\n", program.c_str(), problem.c_str(),
                     tryHelp(program).c_str());
        return 2;
    default: return 0;
    }
}

void CommandLine::pictureSize(int viewWidth, int viewHeight, int& width, int& height) const {
    if (sizeWidth == 0) {
        width = viewWidth;
        height = viewHeight;
    } else if (sizeHeight != 0) {
        width = sizeWidth;
        height = sizeHeight;
    } else {
        // The longer side takes N, the other its share, rounded.
        const int box = sizeWidth;
        // Integer rounding to the nearest: twice the product plus the divisor, over twice the
        // divisor. N = 1000 for a 1280 x 720 view gives (1440000 + 1280) / 2560 = 563 for the
        // exact 562.5. The 64-bit product keeps a large box times side from overflowing an int. A
        // very flat view would round to 0, as 2000 x 1 in 100 does, so max() keeps 1 pixel.
        const auto share = [box](int side, int longer) {
            return std::max(1, int((std::int64_t(box) * side * 2 + longer) / (2 * longer)));
        };
        width = viewWidth >= viewHeight ? box : share(viewWidth, viewHeight);
        height = viewWidth >= viewHeight ? share(viewHeight, viewWidth) : box;
    }
}

void CommandLine::show(Fl_Window* window) {
    if (toolkitArguments.size() == 1) {
        window->show();
        return;
    }
    std::vector<char*> words;
    // The pointers lead into the strings of toolkitArguments themselves, writable and kept as long
    // as this object, so the list must not change during show().
    for (std::string& word : toolkitArguments) words.push_back(&word[0]);
    words.push_back(nullptr);
    window->show(int(words.size()) - 1, words.data());
}
