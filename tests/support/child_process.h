#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A program started for a test, with its standard output and error kept in
// files. Environment entries mapped to nullopt are removed. Killed on
// destruction if it is still running.
class ChildProcess {
public:
    using Environment = std::map<std::string, std::optional<std::string>>;

    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const Environment& changes);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] int Pid() const { return pid_; }
    bool Running();
    void Signal(int signal) const;
    // The exit status once the process has exited within `timeout`; a death
    // by signal n is reported as 128 + n.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout);
    [[nodiscard]] std::string Stdout() const;
    [[nodiscard]] std::string Stderr() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string stdoutPath_;
    std::string stderrPath_;
};
