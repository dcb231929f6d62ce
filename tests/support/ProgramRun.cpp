/*
 * Runs the program under test as a child process and gathers its exit and output. startProgram
 * sends the output to two files in `folder`, and finishProgram waits for the end and reads them,
 * so both need the same folder. The file names are fixed: runs that overlap need folders of their
 * own.
 */
#include "support/ProgramRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

pid_t startProgram(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                   const std::vector<std::string>& environment) {
    const std::filesystem::path out = folder / "stdout", err = folder / "stderr";
    const pid_t child = ::fork();
    if (child == 0) {
        // O_TRUNC empties what an earlier run in this folder left, so it cannot pass for this
        // run's output.
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        // The program keeps unsaved work beside its output, never in the
        // home of the user running the tests.
        ::setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
        // Applied after XDG_STATE_HOME is set, so a test can override that too. The split is at
        // the first equals sign: "A=b=c" sets A to "b=c".
        for (const std::string& change : environment) {
            const std::size_t equals = change.find('=');
            if (equals == std::string::npos)
                ::unsetenv(change.c_str());
            else
                ::setenv(change.substr(0, equals).c_str(), change.c_str() + equals + 1, 1);
        }
        std::vector<char*> argv{const_cast<char*>(MOUNDRY_PROGRAM)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(MOUNDRY_PROGRAM, argv.data());
        ::_exit(127);
    }
    return child;
}

ProgramRun finishProgram(pid_t program, const std::filesystem::path& folder) {
    int status = 0;
    ::waitpid(program, &status, 0);
    // The files are read only after the wait, when the program has finished writing. An exit with
    // 3 gives status 3 and signal 0; an end by SIGKILL gives status -1 and signal 9. A program
    // that could not be executed gives 127.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(folder / "stdout"),
            readFile(folder / "stderr"), WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

ProgramRun runProgram(const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder,
                      const std::vector<std::string>& environment) {
    return finishProgram(startProgram(arguments, folder, environment), folder);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // An empty file puts the stream in a failed state, but str() still returns "".
    text << in.rdbuf();
    return text.str();
}
