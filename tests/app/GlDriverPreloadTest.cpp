#include "app/GlDriverPreload.h"

#include <FL/Fl.H>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int VendorFlags = RTLD_LAZY | RTLD_LOCAL;
constexpr int DriverFlags = RTLD_NOW | RTLD_GLOBAL;

bool loaded(const std::string& file) {
    void* handle = ::dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
}

// Folders of which some hold a driver file ("with", "also") and some do not.
class DriverFolders : public ::testing::Test {
protected:
    void SetUp() override {
        top = fs::temp_directory_path() / ("moundry-driver-test-" + std::to_string(::getpid()));
        fs::remove_all(top);
        for (const char* name : {"with", "also", "without"}) fs::create_directories(top / name);
        std::ofstream(top / "with" / "swrast_dri.so");
        std::ofstream(top / "also" / "swrast_dri.so");
    }
    void TearDown() override { fs::remove_all(top); }

    std::string folder(const char* name) const { return (top / name).string(); }

    fs::path top;
};

}  // namespace

// Which libraries the window's start loads early: the vendor library, then the driver from the
// path's folders in order or else the default folder, never the default
// after a path; nothing for another vendor's GL.
TEST_F(DriverFolders, TheLibrariesAreMesasOwnFromItsOwnFolders) {
    const std::string with = folder("with"), also = folder("also"), without = folder("without");
    const GlDriverPreload::Library vendor{"libGLX_mesa.so.0", VendorFlags};
    struct Case {
        const char* vendorName;
        std::string driversPath;
        std::string defaultFolder;
        std::vector<GlDriverPreload::Library> expected;
    };
    const std::vector<Case> cases = {
        {nullptr, "", with, {vendor, {with + "/swrast_dri.so", DriverFlags}}},
        {"mesa", "", with, {vendor, {with + "/swrast_dri.so", DriverFlags}}},
        {"", "", with, {vendor, {with + "/swrast_dri.so", DriverFlags}}},
        {nullptr, "", without, {vendor}},
        {nullptr,
         without + ":" + also + ":" + with,
         with,
         {vendor, {also + "/swrast_dri.so", DriverFlags}}},
        {nullptr, "::" + with + ":", without, {vendor, {with + "/swrast_dri.so", DriverFlags}}},
        {nullptr, without, with, {vendor}},
        {"nvidia", "", with, {}},
        {"nvidia", with, with, {}},
    };
    for (const Case& c : cases) {
        const auto libraries = GlDriverPreload::mesaLibraries(
            c.vendorName, c.driversPath.empty() ? nullptr : c.driversPath.c_str(), c.defaultFolder);
        ASSERT_EQ(libraries.size(), c.expected.size())
            << "vendor " << (c.vendorName ? c.vendorName : "unset") << ", path " << c.driversPath;
        for (std::size_t i = 0; i < libraries.size(); ++i) {
            EXPECT_EQ(libraries[i].file, c.expected[i].file) << "path " << c.driversPath;
            EXPECT_EQ(libraries[i].flags, c.expected[i].flags) << libraries[i].file;
        }
    }
}

// The folder the program was built with is where this system's Mesa keeps
// its driver: a wrong one would load nothing early, which no other test
// would notice.
TEST(GlDriverPreload, TheBuiltInFolderHoldsThisSystemsDriver) {
    if (::secure_getenv("LIBGL_DRIVERS_PATH")) GTEST_SKIP() << "LIBGL_DRIVERS_PATH is set";
    if (fs::exists("/proc/driver/nvidia")) GTEST_SKIP() << "NVIDIA's driver runs here";
    const auto libraries = GlDriverPreload::mesaLibraries();
    ASSERT_EQ(libraries.size(), 2u);
    EXPECT_EQ(fs::path(libraries[1].file).filename(), "swrast_dri.so");
}

// After wait() the libraries are loaded, a missing one passed over, and the
// toolkit's fatal error is its own again.
TEST(GlDriverPreload, WaitReturnsWithTheLibrariesLoaded) {
    ASSERT_FALSE(loaded("libGLX_mesa.so.0")) << "this test needs a process without GL";
    void (*toolkitFatal)(const char*, ...) = Fl::fatal;
    GlDriverPreload preload(
        {{"/nonexistent/swrast_dri.so", DriverFlags}, {"libGLX_mesa.so.0", VendorFlags}});
    preload.wait();
    EXPECT_TRUE(loaded("libGLX_mesa.so.0"));
    EXPECT_EQ(Fl::fatal, toolkitFatal);
    preload.wait();  // a second wait returns at once
}

// A fatal error while the load runs (no display) still says what the toolkit
// says and ends the process as it does.
TEST(GlDriverPreloadDeathTest, AFatalErrorDuringTheLoadEndsAsTheToolkitsOwn) {
    EXPECT_EXIT(
        {
            GlDriverPreload preload(GlDriverPreload::mesaLibraries());
            Fl::fatal("Can't open display: %s", ":99");
        },
        ::testing::ExitedWithCode(1), "^Can't open display: :99\n$");
}
