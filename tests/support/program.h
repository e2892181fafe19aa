#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/x_client.h"

// The environment for the program under test on `display` (nullopt: no
// display at all), with SDL left to pick its own drivers whatever the test
// runner's environment holds, plus `extra`.
ChildProcess::Environment ProgramEnvironment(const std::optional<std::string>& display,
                                             const ChildProcess::Environment& extra = {});

// Starts vantreel with `args` in ProgramEnvironment(display, extra): the one
// this build made, or the one that VANTREEL_PROGRAM names.
std::unique_ptr<ChildProcess> StartProgram(const std::optional<std::string>& display,
                                           const std::vector<std::string>& args = {},
                                           const ChildProcess::Environment& extra = {});

// The sweep index of the first read-back of `window` that is frame `atLeast`
// of the sweep or a later one, or -1 if none is within `timeout`. The
// read-back itself goes to `picture` when given.
int WaitForSweepFrame(XClient& x, unsigned long window, std::chrono::milliseconds timeout, int atLeast = 0,
                      std::vector<std::uint32_t>* picture = nullptr);

// The window titled `title` of process `pid` once a read-back of it satisfies
// `accept`, or 0 after `timeout`. The window is looked up afresh on every try:
// SDL replaces the window it first shows when it makes an OpenGL renderer.
unsigned long WaitForPicture(XClient& x, const std::string& title, int pid, std::chrono::milliseconds timeout,
                             const std::function<bool(const std::vector<std::uint32_t>&)>& accept);

// vantreel's window once it shows a frame of the sweep (0 after `timeout`),
// and that frame's sweep index in `*index`.
unsigned long WaitForFirstFrame(XClient& x, int pid, std::chrono::milliseconds timeout, int* index);

// Counts the frames shown between read-backs of the sweep. Read-backs must be
// less than half a sweep apart for the count to be unambiguous.
class SweepCounter {
public:
    explicit SweepCounter(int firstIndex) : last_(firstIndex) {}
    // Adds the frames from the previous index to `index`; returns how many.
    int Advance(int index);
    [[nodiscard]] long Frames() const { return frames_; }

private:
    int last_;
    long frames_ = 0;
};

// A memory figure of process `pid` in KiB from /proc/PID/status, such as
// "VmRSS" (resident now) or "VmHWM" (resident at peak); -1 if unreadable.
long StatusKiB(int pid, const std::string& field);
