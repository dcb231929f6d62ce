#include "recording/Mp4Writer.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#ifndef MOUNDRY_LIBRARY_FOLDER
#define MOUNDRY_LIBRARY_FOLDER "lib/moundry"
#endif

namespace {

// The folder the running program lies in.
std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    const std::string program(path, std::size_t(n));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? "." : program.substr(0, slash);
}

MakeMp4Encoder loadModule() {
    const std::string folder = programFolder();
    const std::vector<std::string> places = {
        folder + "/" + Mp4Writer::ModuleName,
        folder + "/../" MOUNDRY_LIBRARY_FOLDER "/" + Mp4Writer::ModuleName};
    std::string reasons;
    for (const std::string& place : places) {
        if (::access(place.c_str(), F_OK) != 0) continue;
        void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            reasons += std::string("; ") + ::dlerror();
            continue;
        }
        if (void* make = ::dlsym(module, MakeMp4EncoderSymbol))
            return reinterpret_cast<MakeMp4Encoder>(make);
        reasons += "; " + place + " is not the video module";
    }
    throw std::runtime_error(std::string("the video module ") + Mp4Writer::ModuleName +
                             " is missing" + reasons);
}

}  // namespace

std::unique_ptr<Mp4Encoder> Mp4Writer::makeEncoder() {
    // Loaded once and kept: FFmpeg's libraries are not made to be unloaded.
    static const MakeMp4Encoder make = loadModule();
    return std::unique_ptr<Mp4Encoder>(make());
}

Mp4Writer::Mp4Writer(const std::string& target, int fps)
    : file(target), fps(fps), encoder(makeEncoder()) {
}

void Mp4Writer::add(const RecordedFrame& frame) {
    const ViewPicture& picture = frame.picture;
    try {
        if (!opened) {
            width = picture.width;
            height = picture.height;
            encoder->open(file.path(), width, height, fps);
            opened = true;
        }
        if (picture.width != width || picture.height != height)
            throw std::runtime_error("a frame changed size");
        encoder->add(picture.rgb.data());
    } catch (const std::runtime_error& error) {
        failToWrite(file.target, error.what());
    }
}

void Mp4Writer::finish() {
    if (!opened) failToWrite(file.target, "no frames");
    try {
        encoder->finish();
    } catch (const std::runtime_error& error) {
        failToWrite(file.target, error.what());
    }
    file.commit();
}
