#pragma once

#include <chrono>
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

// Starts the built vantreel with `args` in ProgramEnvironment(display, extra).
std::unique_ptr<ChildProcess> StartProgram(const std::optional<std::string>& display,
                                           const std::vector<std::string>& args = {},
                                           const ChildProcess::Environment& extra = {});

// The sweep index of the first read-back of `window` that is a whole frame of
// the sweep, or -1 if none is within `timeout`.
int WaitForSweepFrame(XClient& x, unsigned long window, std::chrono::milliseconds timeout);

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

// Resident memory of process `pid` in KiB, from /proc; -1 if unreadable.
long ResidentKiB(int pid);
