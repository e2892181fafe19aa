/*
 * Runs a program in a forked child whose output goes to temporary files, so the child never blocks
 * on a full pipe and its output can be read at any moment. Its end is found by polling: Running
 * reaps the child and stores the decoded status, and both WaitExit and the destructor go through
 * Running.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/exec.h"

namespace {

// mkstemp fills in the X characters in place, so `path` ends up as the real name. The descriptor
// is closed because the child opens the file by name.
std::string TempFile(const char* tag) {
    std::string path = std::string("/tmp/vantreel-test-") + tag + "-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        throw std::runtime_error("cannot create a temporary file");
    }
    close(fd);
    return path;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Exit code 3 gives 3; death by SIGKILL (9) gives 128 + 9 = 137.
int Decode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const Environment& changes)
    : stdoutPath_(TempFile("stdout")), stderrPath_(TempFile("stderr")) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        for (const auto& [name, value] : changes) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        // No O_CREAT is needed, since TempFile has already made both files.
        const int out = open(stdoutPath_.c_str(), O_WRONLY | O_TRUNC);
        const int err = open(stderrPath_.c_str(), O_WRONLY | O_TRUNC);
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        Exec(argv);
    }
}

ChildProcess::~ChildProcess() {
    if (Running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    unlink(stdoutPath_.c_str());
    unlink(stderrPath_.c_str());
}

bool ChildProcess::Running() {
    // Once reaped, the pid no longer belongs to this child, so later calls answer from the stored
    // status and do not wait again.
    if (status_) {
        return false;
    }
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = Decode(status);
        return false;
    }
    return true;
}

void ChildProcess::Signal(int signal) const { kill(pid_, signal); }

std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Running()) {
        // The deadline is looked at after Running, so even a zero timeout checks the process once.
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return status_;
}

std::string ChildProcess::Stdout() const { return ReadFile(stdoutPath_); }

std::string ChildProcess::Stderr() const { return ReadFile(stderrPath_); }
