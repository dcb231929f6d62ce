# shellcheck shell=bash
# Sourced by the scripts: the Debian packages each step needs, and
# need_packages, which installs the missing ones with apt-get (with sudo when
# not root).
#
# Every package a step uses is named here, even one that another package
# brings along today: a fresh Debian 12 has only what is named.

# Installs the packages given that are not installed yet, without the
# packages they only recommend: many machines leave those out, so nothing
# may rely on one, and a fresh root that gets none of them shows it.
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
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

# Installs node and npm unless both are there: a Node.js from elsewhere
# than Debian (NodeSource's) brings its own npm and refuses Debian's.
need_node_packages() {
    command -v node >/dev/null && command -v npm >/dev/null && return 0
    need_packages "${NODE_CHECK_PACKAGES[@]}"
}

# Libraries and tools that features being built now use; named ahead so
# that a fresh machine has them, whichever feature comes first.
# Collision between machines.
COLLISION_PACKAGES=(libfcl-dev)
# Machines' footprints: the union of their triangles seen from above.
FOOTPRINT_PACKAGES=(libpolyclipping-dev)
# The 3D export: the glTF library, in the glTF module.
EXPORT_PACKAGES=(libtinygltf-dev)
# Recordings of the view (WebP pictures, video through FFmpeg; libwebp-dev
# has the pkg-config modules libwebp, libwebpmux and libwebpdemux).
RECORDING_PACKAGES=(pkg-config libwebp-dev libavcodec-dev libavformat-dev libswscale-dev
    libavutil-dev)
# What the recording tests check the files with (webpinfo, ffprobe).
RECORDING_CHECK_PACKAGES=(webp ffmpeg)
# The plan drawings: DXF through dxflib, SVG and PDF through cairo.
DRAWING_PACKAGES=(libdxflib-dev libcairo2-dev)
# What the drawing tests read the files back with (ezdxf's audit, pdftotext).
DRAWING_CHECK_PACKAGES=(python3-ezdxf poppler-utils)
# The tools users open the drawings with, which the drawing tests run:
# LibreCAD prints the DXF (its dxf2pdf command, on Qt's offscreen platform).
DRAWING_VIEWER_PACKAGES=(librecad)
# A browser for the tests that look at what the program writes as a web page
# shows it: headless Chromium, on its software renderer.
BROWSER_PACKAGES=(chromium)
# What the 3D export's tests read its files with: node and npm, which
# install the Khronos glTF validator, glTF-Transform and three.js from
# tests/export/js's lockfile (need_node_packages), and python3, which serves
# the page Chromium (BROWSER_PACKAGES) shows them on.
NODE_CHECK_PACKAGES=(nodejs npm)
EXPORT_CHECK_PACKAGES=(python3)
# Drawing with no X display: EGL's surfaceless platform (Mesa's EGL is in
# RUN_PACKAGES).
OFFSCREEN_PACKAGES=(libegl-dev)
FEATURE_PACKAGES=("${COLLISION_PACKAGES[@]}" "${FOOTPRINT_PACKAGES[@]}" "${EXPORT_PACKAGES[@]}" "${RECORDING_PACKAGES[@]}"
    "${OFFSCREEN_PACKAGES[@]}" "${DRAWING_PACKAGES[@]}")

# What building the program needs (libc6-dev: the C library's headers and
# threads, which CMake's FindThreads looks for; zlib1g-dev: CMake's FindPNG
# looks for zlib as well; binutils: the gold linker, which lays out the
# functions the start runs side by side), the features' libraries above
# included.
BUILD_PACKAGES=(cmake make g++ binutils libc6-dev libfltk1.3-dev libgl1-mesa-dev libglu1-mesa-dev
    libx11-dev nlohmann-json3-dev libpng-dev zlib1g-dev "${FEATURE_PACKAGES[@]}")
# What showing it needs on a machine with Mesa's software GL (GLX for the
# window, EGL for pictures drawn with no display), and a font for the
# toolkit's labels.
RUN_PACKAGES=(libgl1-mesa-dri libglx-mesa0 libegl-mesa0 fonts-dejavu-core)

# What the test command needs beyond the build: the test and benchmark
# libraries, a private X server, git (the layout check lists the tracked
# files), the one clang-format whose layout the code keeps, a window
# manager for the full-screen test (openbox) and GTK 2, whose file chooser
# the toolkit uses where it is installed, as on most desktops, for the
# chooser's test.
CLANG_FORMAT=clang-format-14
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth git "$CLANG_FORMAT" openbox
    libgtk2.0-0)
# The sanitizer build: clang++ with its sanitizer runtimes, llvm-symbolizer
# for the reports' function names, and the dynamic loader's debugging
# symbols, without which the leak suppressions of tests/sanitizer/lsan.supp
# cannot name the loader's functions. Also what fuzzing builds on.
SANITIZER_PACKAGES=(clang libclang-rt-14-dev llvm libc6-dbg)

# What the scripts that drive the real program use (benchmarks, soak run,
# the documentation's pictures).
DRIVE_PACKAGES=(xvfb xauth x11-utils xdotool imagemagick)
# What bench/start-functions.sh watches the start with: Valgrind's
# callgrind, which counts every function the program runs.
PROFILE_PACKAGES=(valgrind xvfb xauth)

# The Debian package and its checks (scripts/desktop-check.sh): CPack's DEB
# generator reads the program's library dependencies with dpkg-shlibdeps and
# strips it; lintian, appstreamcli, desktop-file-validate and man check what
# it installs; the installed file type, the desktop entry and the thumbnailer
# are asked of xdg-mime, GIO and GNOME's thumbnail factory (run under
# bubblewrap, as the file manager runs it, from Python); pgrep (procps, which
# a minimal Debian lacks) finds the program `gio open` started.
PACKAGE_PACKAGES=(dpkg-dev file binutils lintian appstream desktop-file-utils man-db)
DESKTOP_CHECK_PACKAGES=(shared-mime-info xdg-utils libfile-mimeinfo-perl libglib2.0-bin
    bubblewrap python3 python3-gi gir1.2-gnomedesktop-3.0 gir1.2-gdkpixbuf-2.0 procps xvfb xauth)

# What the fresh-root check needs on the host: debootstrap to make the root,
# Xvfb for the run command's picture, git to hand the committed HEAD over.
FRESH_CHECK_PACKAGES=(debootstrap xvfb git)
