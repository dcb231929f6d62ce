# Sourced by run.sh and test.sh: installs the Debian packages a step needs
# when they are missing, with sudo when not root.
need_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# What building the program needs.
BUILD_PACKAGES=(cmake make g++ libfltk1.3-dev libgl1-mesa-dev libglu1-mesa-dev libx11-dev nlohmann-json3-dev)
# What showing it needs on a machine with Mesa's software GL.
RUN_PACKAGES=(libgl1-mesa-dri libglx-mesa0)
# What recording needs: libwebp's animation encoder in the program, and
# FFmpeg's libraries for the video module it loads when a video is recorded.
RECORDING_PACKAGES=(pkg-config libwebp-dev libavcodec-dev libavformat-dev libswscale-dev libavutil-dev)
BUILD_PACKAGES+=("${RECORDING_PACKAGES[@]}")
# What the recording tests check the files with (webpinfo, ffprobe).
RECORDING_CHECK_PACKAGES=(webp ffmpeg)
