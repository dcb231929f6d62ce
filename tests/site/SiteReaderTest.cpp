/*
 * Feeds site texts to SiteFormat::read and checks the values read, the refusal messages and the
 * heap used. The global new and delete are replaced, so plain allocations pass through allocate()
 * and release(), which keep a running total and its highest value. refuse() resets that peak, runs
 * the reader and returns its message with the peak's rise; the size test checks both, the other
 * refusal tests only the message. Two tests also write what they read and read it again, to show
 * that nothing is lost. The counters are shared by the whole program, so refusals are measured one
 * at a time.
 */
#include "site/SiteFileError.h"
#include "site/SiteFormat.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

// Every heap block this program takes is counted, so a test can see the most
// the reader held at once while it read a file.
namespace {

// Initialized at compile time, so the counters are ready before a static object such as Head
// allocates. Atomic, because any thread may call new.
std::atomic<std::size_t> heldBytes{0};
// Only rises between resets; refuse() sets it back to the bytes held at that moment.
std::atomic<std::size_t> peakBytes{0};

// Sits just before each block and remembers its size, since a plain delete is told only the
// address. The alignment makes the header's own size a multiple of the strictest ordinary
// alignment, so the address after it suits any type that plain new serves.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t size;
};

// Takes one malloc block for header and contents and returns the address after the header. A size
// of 0 still gives a distinct address that is not null, as new must. Only the size asked for is
// counted, not the header.
void* allocate(std::size_t size) {
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (!header) throw std::bad_alloc();
    header->size = size;
    // The atomic += gives the total with this block included, even when other threads allocate at
    // the same time.
    const std::size_t held = heldBytes += size;
    std::size_t peak = peakBytes.load();
    // A failed exchange reloads peak, so the loop ends once held is stored or another thread has
    // stored as much or more. With held 700 and peak 500 it stores 700; with peak 900 it does
    // nothing.
    while (held > peak && !peakBytes.compare_exchange_weak(peak, held)) {
    }
    return header + 1;
}

// Steps back from the block to its header to find the size and the address malloc gave. Only
// blocks from allocate() may come here, or null, which delete allows.
void release(void* block) {
    if (!block) return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    heldBytes -= header->size;
    std::free(header);
}

}  // namespace

// Replacing these at global scope covers the standard containers and the reader too. New and
// delete must be replaced together: the library's own delete would free an address that malloc
// never returned, as the header lies before it.
void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
// The size passed in is ignored, because the header already holds it.
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}

namespace {

// Left open after a comma, so a test adds its members and the closing brace.
const std::string Head = "{\"format\": \"moundry-site\", \"version\": 1, ";

// The machines and parameters a text may name, all at 0. The order matters to the tests: Arm is
// parameter 2 of machine 0. Three is the most parameters a machine has here.
SiteState startSite() {
    SiteState site;
    site.machines = {{"Excavator", {{"X", 0}, {"Spin", 0}, {"Arm", 0}}},
                     {"DumpTruck", {{"X", 0}, {"Bucket", 0}}}};
    return site;
}

// The message of the reader's refusal, and the most it held above what was
// held before it started.
struct Refusal {
    // "read" when the reader took the file without throwing.
    std::string message;
    std::size_t peak;
};

// The start is built before the bytes are counted and the text belongs to the caller, so neither
// adds to the peak. An exception of another type passes through and fails the test.
Refusal refuse(const std::string& text) {
    const SiteState start = startSite();
    const std::size_t before = heldBytes;
    // Without this the peak would keep the height of earlier cases. As it starts at before and
    // only rises, the unsigned difference below cannot wrap.
    peakBytes = before;
    try {
        SiteFormat::read(text, start);
    } catch (const SiteFileError& error) {
        return {error.what(), peakBytes - before};
    }
    return {"read", peakBytes - before};
}

// Adds whole pieces, so the result may run over by less than one piece: 4194304 bytes of the
// 3-character "{}," give 4194306. Reserving room for the overrun keeps the text in one block while
// it grows.
std::string repeated(const std::string& piece, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes) text += piece;
    return text;
}

}  // namespace

// A file is refused where it is first known bad, having held no more than a
// few times its own size: bad shapes at their first value, broken JSON after
// a long good stretch with only the site's own values held.
TEST(SiteReaderTest, RefusedFilesCostAFewTimesTheirSizeAtMost) {
    // 4194304 bytes, far above the 4096 some cases may hold, so a reader that built the whole
    // value before checking it would fail there.
    const std::size_t size = 4 << 20;
    struct Case {
        const char* what;
        std::string text;
        // Empty where the wording is not compared, only that the file is refused.
        std::string message;
        std::size_t mostHeld;
    };
    // In the broken rocks text the stray brace follows Head's 41 characters, the 10 of "rocks": [
    // and the rocks. Columns count from 1, hence the 11. The 16-character piece fills 4194304
    // exactly, so the column is 4194356.
    const Case cases[] = {
        {"open brackets", repeated("[", size), "expected a site (a JSON object), found an array",
         4096},
        {"objects for rocks", Head + "\"rocks\": [" + repeated("{},", size) + "{}]}",
         "rocks[0]: expected an array, found an object", 4096},
        {"nesting in a rock", Head + "\"rocks\": [[" + repeated("[", size),
         "rocks[0][0]: expected a number, found an array", 4096},
        {"rocks, then broken JSON",
         Head + "\"rocks\": [" + repeated("[1.5, 2.5, 3.5],", size) + "}",
         "line 1, column " +
             std::to_string(Head.size() + 11 + repeated("[1.5, 2.5, 3.5],", size).size()) +
             ": syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal",
         2 * size},
        {"keyframes, then one out of order",
         Head + "\"keyframes\": [" +
             [&] {
                 std::string keyframes;
                 // Seconds rise from 1, so the keyframes are in order until the 0 that follows
                 // them. The loop watches the text's size because the pieces grow longer with
                 // their numbers.
                 for (int i = 1; keyframes.size() < size; ++i)
                     keyframes += "{\"seconds\": " + std::to_string(i) + "},";
                 return keyframes;
             }() +
             "{\"seconds\": 0}]}",
         "", 4 * size},
        {"parameters with no machine's name",
         Head + "\"machines\": [{\"parameters\": {" + repeated("\"Arm\": 1, ", size) + "}}]}",
         "machines[0].parameters: more parameters than any machine has", 4096 * 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Refusal refusal = refuse(c.text);
        if (!c.message.empty()) {
            EXPECT_EQ(refusal.message, c.message);
        }
        // For a case with an empty message, this alone notices that the file was accepted.
        EXPECT_NE(refusal.message, "read");
        // The texts were held before refuse() began, so the bound covers what the reader adds, its
        // message included.
        EXPECT_LE(refusal.peak, c.mostHeld) << "a file of " << c.text.size() << " bytes";
    }
}

// What the reader checks as it goes still reads as before: members in any
// order, parameters before their machine's name, and a member given twice is
// refused rather than one of the two taken.
TEST(SiteReaderTest, MembersInAnyOrderAndNoneTwice) {
    // Arm is 0 in the start, so a 7 can only come from the text.
    const SiteState site = SiteFormat::read(
        "{\"machines\": [{\"parameters\": {\"Arm\": 7}, \"name\": \"Excavator\"}],"
        " \"keyframes\": [{\"seconds\": 0}], \"selected\": \"DumpTruck\","
        " \"version\": 1, \"format\": \"moundry-site\"}",
        startSite());
    EXPECT_EQ(site.machines[0].parameters[2].second, 7);
    // The keyframe names no machines, so its 7 comes from the site's own machines and not from the
    // start.
    EXPECT_EQ(site.keyframes.at(0).machines[0].parameters[2].second, 7);
    EXPECT_EQ(site.selected, "DumpTruck");

    // The double Arm is tried with the machine's name before and after the parameters, and both
    // must give the same message. Blade also comes before the name, yet its message names
    // Excavator, so that check has to wait until the name is known.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {Head + "\"rocks\": [], \"rocks\": [[1, 2, 3]]}", "rocks: the member is given twice"},
        {Head + "\"camera\": {\"distance\": 5, \"distance\": 6}}",
         "camera.distance: the member is given twice"},
        {Head +
             "\"machines\": [{\"name\": \"Excavator\", \"parameters\": {\"Arm\": 9, \"Arm\": 7}}]}",
         "machines[0].parameters.Arm: the parameter is given twice"},
        {Head +
             "\"machines\": [{\"parameters\": {\"Arm\": 9, \"Arm\": 7}, \"name\": \"Excavator\"}]}",
         "machines[0].parameters.Arm: the parameter is given twice"},
        {Head + "\"keyframes\": [{\"seconds\": 0, \"machines\": [{\"name\": \"DumpTruck\", "
                "\"parameters\": {\"X\": 1, \"Bucket\": 2, \"X\": 3}}]}]}",
         "keyframes[0].machines[0].parameters.X: the parameter is given twice"},
        {Head + "\"machines\": [{\"parameters\": {\"Blade\": 1}, \"name\": \"Excavator\"}]}",
         "machines[0].parameters.Blade: Excavator has no parameter called \"Blade\""},
        {Head + "\"rocks\": [[1, 2, 3, 4]]}", "rocks[0]: expected 3 numbers, found more"},
        {"{\"version\": 1}", "format: not a site file (expected \"moundry-site\")"},
        {Head + "\"camera\": {\"rotation\": [0, 0, [], 0]}}",
         "camera.rotation[2]: expected a number, found an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(refuse(c.text).message, c.message);
    }
}

// The unit, the site's place on the ground, the margin and the paper read
// and are written back bit for bit; a site without them writes none of them.
TEST(SiteReaderTest, UnitOriginNorthMarginAndPaperSurviveASave) {
    SiteState plain = startSite();
    plain.camera.distance = 100;
    const std::string plainText = SiteFormat::write(plain);
    EXPECT_EQ(plainText.find("unit"), std::string::npos);
    EXPECT_EQ(SiteFormat::write(SiteFormat::read(plainText, plain)), plainText);

    const SiteState site = SiteFormat::read(
        Head +
            "\"unit\": {\"length\": 0.3, \"name\": \"ft\"}, \"origin\": [512345.25, -0.0],"
            " \"north\": -12.5, \"margin\": 0, \"paper\": \"letter portrait\"}",
        plain);
    EXPECT_EQ(site.plan.unit.name(), "ft");
    EXPECT_EQ(site.plan.unit.length(), 0.3);
    EXPECT_EQ(site.plan.easting, 512345.25);
    // -0.0 compares equal to 0.0, so only the sign bit shows that it was kept.
    EXPECT_TRUE(std::signbit(site.plan.northing));
    EXPECT_EQ(site.plan.north, -12.5);
    // A margin of 0 counts as set, unlike a margin left out.
    EXPECT_TRUE(site.plan.marginSet());
    EXPECT_EQ(site.plan.paper.size, Paper::Letter);
    EXPECT_FALSE(site.plan.paper.landscape);

    const std::string text = SiteFormat::write(site);
    // The text read said "letter portrait"; the writer uses its own spelling.
    EXPECT_NE(text.find("\"paper\": \"Letter portrait\""), std::string::npos) << text;
    const SiteState back = SiteFormat::read(text, plain);
    EXPECT_TRUE(back == site);
    // Comparing the texts also catches a lost sign on zero, which comparing numbers by value would
    // miss.
    EXPECT_EQ(SiteFormat::write(back), text);
}

// A malformed unit, origin, north, margin, paper or plan view is refused
// with the value's line and column in the file (a member given twice: the
// second) and its path, and the message says what was wanted. Other
// members, "units" among them, are told by their path alone, as before.
TEST(SiteReaderTest, BadUnitsAndPlacesAreRefused) {
    const struct {
        std::string members;
        std::string message;
    } cases[] = {
        {"\"unit\": {\"name\": \"m\", \"length\": 0}",
         "line 2, column 35: unit.length: expected a length above 0"},
        {"\"unit\": {\"name\": \"m\", \"length\": -2}",
         "line 2, column 35: unit.length: expected a length above 0"},
        {"\"unit\": {\"name\": \"m\", \"length\": \"2\"}",
         "line 2, column 35: unit.length: expected a number, found a string"},
        {"\"unit\": {\"name\": \"m\", \"length\": 1e7}",
         "line 2, column 35: unit.length: the number is too large (at most 1000000.0 here)"},
        {"\"unit\": {\"name\": \"\", \"length\": 1}",
         "line 2, column 20: unit.name: expected m, cm, mm, ft or in, found \"\""},
        {"\"unit\": {\"name\": \"yd\", \"length\": 1}",
         "line 2, column 20: unit.name: expected m, cm, mm, ft or in, found \"yd\""},
        {"\"unit\": {\"name\": \"m\"}", "line 2, column 11: unit: the unit has no \"length\""},
        {"\"unit\": {\"length\": 1}", "line 2, column 11: unit: the unit has no \"name\""},
        {"\"unit\": {\"name\": \"m\", \"length\": 1, \"size\": 2}",
         "line 2, column 46: unit.size: unknown member"},
        {"\"unit\": \"m\"", "line 2, column 11: unit: expected an object, found a string"},
        {"\"origin\": [1]", "line 2, column 13: origin: expected 2 numbers, found 1"},
        {"\"origin\": [1, 2, 3]", "line 2, column 13: origin: expected 2 numbers, found more"},
        {"\"origin\": [1, null]", "line 2, column 17: origin[1]: expected a number, found null"},
        {"\"north\": 400",
         "line 2, column 12: north: the number is too large (at most 360.0 here)"},
        {"\"margin\": -0.5", "line 2, column 13: margin: expected a margin of 0 or more"},
        {"\"paper\": \"A5\"",
         "line 2, column 12: paper: expected A4, A3 or Letter, then landscape or portrait, found "
         "\"A5\""},
        {"\"paper\": \"A4 sideways\"",
         "line 2, column 12: paper: expected A4, A3 or Letter, then landscape or portrait, found "
         "\"A4 sideways\""},
        {"\"planView\": [0, 0, 0]",
         "line 2, column 22: planView[2]: expected a span from 0.5 to 20000.0, found 0"},
        {"\"margin\": 1, \"margin\": 2", "line 2, column 26: margin: the member is given twice"},
        {"\"unit\": {\n    \"name\": \"m\",\n    \"length\": 0\n  }",
         "line 4, column 15: unit.length: expected a length above 0"},
        {"\"units\": {}", "units: unknown member"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members);
        EXPECT_EQ(refuse(Head + "\n  " + c.members + "\n}").message, c.message);
    }
}

// The tape's dimension lines read in their order and are written back bit
// for bit; a site without any writes no "dimensions".
TEST(SiteReaderTest, DimensionLinesSurviveASave) {
    SiteState plain = startSite();
    plain.camera.distance = 100;
    EXPECT_EQ(SiteFormat::write(plain).find("dimensions"), std::string::npos);
    const SiteState site = SiteFormat::read(
        Head + "\"dimensions\": [[1.5, -2, 30, 4.25], [-0.0, 0.1, 7, 1e-3]]}", plain);
    // Stops the test here if a line is missing, before the indexing below goes out of range.
    ASSERT_EQ(site.plan.dimensions.size(), 2u);
    const DimensionLine first = site.plan.dimensions[0];
    EXPECT_EQ(first.x1, 1.5f);
    EXPECT_EQ(first.z1, -2.0f);
    EXPECT_EQ(first.x2, 30.0f);
    EXPECT_EQ(first.z2, 4.25f);
    EXPECT_TRUE(std::signbit(site.plan.dimensions[1].x1));
    // 0.1 and 1e-3 have no exact binary form, so the round trip also shows that enough digits are
    // written.
    const std::string text = SiteFormat::write(site);
    const SiteState back = SiteFormat::read(text, plain);
    EXPECT_TRUE(back == site);
    EXPECT_EQ(SiteFormat::write(back), text);
}

// A wrong count is placed at the line's opening bracket, column 18 for the first line, and a bad
// number at the number itself. In the fourth case 4e7 stands at column 28 and is over the limit of
// 10000000.
TEST(SiteReaderTest, BadDimensionLinesAreRefused) {
    const struct {
        std::string members;
        std::string message;
    } cases[] = {
        {"\"dimensions\": [[1, 2, 3]]",
         "line 2, column 18: dimensions[0]: expected 4 numbers, found 3"},
        {"\"dimensions\": [[1, 2, 3, 4, 5]]",
         "line 2, column 18: dimensions[0]: expected 4 numbers, found more"},
        {"\"dimensions\": [[1, 2, 3, 4], [1, \"2\", 3, 4]]",
         "line 2, column 36: dimensions[1][1]: expected a number, found a string"},
        {"\"dimensions\": [[1, 2, 3, 4e7]]",
         "line 2, column 28: dimensions[0][3]: the number is too large (at most 10000000.0 here)"},
        {"\"dimensions\": [{}]",
         "line 2, column 18: dimensions[0]: expected an array, found an object"},
        {"\"dimensions\": 3", "line 2, column 17: dimensions: expected an array, found a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members);
        EXPECT_EQ(refuse(Head + "\n  " + c.members + "\n}").message, c.message);
    }
}
