#include "recovery/RecoveryStore.h"

#include "site/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <utility>

namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Makes each missing folder of the path, as `mkdir -p` does.
bool makeFolders(const std::string& path) {
    // Starts at 1 to pass over the leading slash: "/a/b" makes "/a", then the whole path once no
    // slash is left. A folder that exists already is no failure.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

long long nanosecondsOf(const struct timespec& time) {
    return (long long)time.tv_sec * 1000000000LL + time.tv_nsec;
}

// The names in the folder that end with `end`, with their change times.
std::vector<std::pair<std::string, long long>> filesEndingWith(const std::string& folder,
                                                               const std::string& end) {
    std::vector<std::pair<std::string, long long>> files;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return files;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.compare(0, 5, "site-") != 0 || !endsWith(name, end)) continue;
        struct stat info;
        const std::string path = folder + "/" + name;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        files.emplace_back(path, nanosecondsOf(info.st_mtim));
    }
    ::closedir(listing);
    // Newest first; the name (time of start, then process) breaks ties.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first > b.first;
    });
    return files;
}

// Cuts at the last dot, so that "site-x.lock" and "site-x.json" lead to the same stem.
std::string stemOf(const std::string& path) {
    return path.substr(0, path.rfind('.'));
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Whether the program that made the lock `stem` has ended: the lock's name,
// site-<start>-<pid>[-<count>], holds its process id. A name that holds none
// is taken for a running program's.
bool programGone(const std::string& stem) {
    const std::string name = stem.substr(stem.rfind('/') + 1);
    std::size_t at = 0;
    for (int dash = 0; dash < 3; ++dash) {
        at = name.find('-', at);
        if (at == std::string::npos) return false;
        ++at;
    }
    const char* digits = name.c_str() + at;
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(digits, &end, 10);
    if (end == digits || (*end != '\0' && *end != '-') || errno != 0 || pid <= 0 || pid > INT_MAX)
        return false;
    // EPERM: the process runs, under another user.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

long long changeTime(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? nanosecondsOf(info.st_mtim) : 0;
}

}  // namespace

std::string RecoveryStore::defaultFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // The XDG base directory rules: a relative path is to be ignored.
    if (state && state[0] == '/') return std::string(state) + "/moundry/recovery";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/state/moundry/recovery";
}

RecoveryStore::RecoveryStore(std::string folder) : folder(std::move(folder)) {
}

// Closing the descriptor frees the lock but leaves the lock file; without a close() before, the
// next program takes this for an unclean end.
RecoveryStore::~RecoveryStore() {
    if (lock >= 0) ::close(lock);
}

bool RecoveryStore::open() {
    if (!makeFolders(folder)) {
        problem = folder + ": " + std::strerror(errno);
        return false;
    }
    // The locks nobody holds: programs that ended without closing.
    const long long now = (long long)std::time(nullptr) * 1000000000LL;
    for (const auto& file : filesEndingWith(folder, ".lock")) {
        const std::string stem = stemOf(file.first);
        // A lock just made may not be held yet: its program is starting,
        // unless that program has ended already (a kill, SIGTERM or the
        // like, soon after its start).
        const bool young = now - file.second < StaleSeconds * 1000000000LL;
        if (heldByARunningProgram(stem) || (young && !programGone(stem))) continue;
        if (isRegularFile(stem + ".json")) leftByUncleanEnd.push_back(stem + ".json");
        ::unlink(file.first.c_str());
    }
    // The files that closes kept, each told of once.
    for (const auto& file : filesEndingWith(folder, ".kept")) {
        const std::string stem = stemOf(file.first);
        if (isRegularFile(stem + ".json")) leftByUncleanEnd.push_back(stem + ".json");
        ::unlink(file.first.c_str());
    }
    std::sort(leftByUncleanEnd.begin(), leftByUncleanEnd.end(),
              [](const std::string& a, const std::string& b) {
                  const long long aTime = changeTime(a), bTime = changeTime(b);
                  return aTime != bTime ? aTime > bTime : a > b;
              });
    char stamp[32];
    const std::time_t started = std::time(nullptr);
    std::tm local;
    ::localtime_r(&started, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The time of start and the process, and a count for a second store of
    // the same process.
    static int opened = 0;
    std::string stem = folder + "/site-" + stamp + "-" + std::to_string(::getpid());
    if (opened++ > 0) stem += "-" + std::to_string(opened);
    lockName = stem + ".lock";
    lock = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        problem = lockName + ": " + std::strerror(errno);
        return false;
    }
    own = stem + ".json";
    return true;
}

void RecoveryStore::write(const std::string& text) {
    if (!own.empty()) writeFileAtomically(own, text);
}

void RecoveryStore::discard() {
    if (!own.empty()) ::unlink(own.c_str());
}

void RecoveryStore::close(bool keepOwnFile) {
    if (!keepOwnFile) discard();
    // The next start says what was kept, as after a crash. Without the mark
    // the file is still kept, only not told of.
    if (keepOwnFile && !own.empty() && isRegularFile(own)) {
        const int mark = ::open((stemOf(own) + ".kept").c_str(),
                                O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (mark >= 0) ::close(mark);
    }
    if (lock >= 0) {
        ::unlink(lockName.c_str());
        ::close(lock);
        lock = -1;
    }
    // This program's file, kept, now counts among the kept files.
    lockName.clear();
    own.clear();
    removeBeyondTheNewest();
}

// A file without a lock file counts as free. Any failure to take an existing lock counts as held,
// so that a file in doubt is left alone.
bool RecoveryStore::heldByARunningProgram(const std::string& stem) const {
    const std::string name = stem + ".lock";
    if (name == lockName) return true;
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    // The lock belongs to this opening of the file, so a second store in the same process is seen
    // as a holder too. If the try succeeds, closing the descriptor gives the lock straight back.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

std::vector<std::string> RecoveryStore::keptFiles() const {
    std::vector<std::string> kept;
    for (const auto& file : filesEndingWith(folder, ".json"))
        if (file.first != own && !heldByARunningProgram(stemOf(file.first)))
            kept.push_back(file.first);
    return kept;
}

void RecoveryStore::removeBeyondTheNewest() const {
    const std::vector<std::string> kept = keptFiles();
    // The list is newest first: of nine kept files, those at 7 and 8 are removed.
    for (std::size_t i = KeptFiles; i < kept.size(); ++i) ::unlink(kept[i].c_str());
}

std::string RecoveryStore::moveAside(const std::string& path) const {
    // The new ending takes the file out of keptFiles(), which looks for ".json", so it is neither
    // offered nor trimmed again. An earlier file of that name is replaced.
    const std::string aside = path + ".unreadable";
    if (::rename(path.c_str(), aside.c_str()) != 0)
        throw std::runtime_error("cannot move " + path + " aside: " + std::strerror(errno));
    return aside;
}
