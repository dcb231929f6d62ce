#include "support/ProgramRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

pid_t startProgram(const std::vector<std::string>& arguments, const fs::path& folder) {
    const fs::path out = folder / "stdout", err = folder / "stderr";
    const pid_t child = ::fork();
    if (child == 0) {
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        std::vector<char*> argv{const_cast<char*>(MOUNDRY_PROGRAM)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(MOUNDRY_PROGRAM, argv.data());
        ::_exit(127);
    }
    return child;
}

ProgramRun finishProgram(pid_t program, const fs::path& folder) {
    int status = 0;
    ::waitpid(program, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            WIFSIGNALED(status) ? WTERMSIG(status) : 0, fileBytes(folder / "stdout"),
            fileBytes(folder / "stderr")};
}

ProgramRun runProgram(const std::vector<std::string>& arguments, const fs::path& folder) {
    return finishProgram(startProgram(arguments, folder), folder);
}
