/*
 * Starts the program under test in a controlled environment and observes it from outside, through
 * window read-backs and /proc. The waiting functions poll until a deadline: capture the window,
 * judge the picture, sleep briefly and try again. WaitForFirstFrame yields the window and the
 * index a SweepCounter starts from; indices from later WaitForSweepFrame calls go to Advance.
 */
#include "support/program.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include "support/sweep_frames.h"

ChildProcess::Environment ProgramEnvironment(const std::optional<std::string>& display,
                                             const ChildProcess::Environment& extra) {
    ChildProcess::Environment environment{{"DISPLAY", display},
                                          {"WAYLAND_DISPLAY", std::nullopt},
                                          {"SDL_VIDEODRIVER", std::nullopt},
                                          {"SDL_RENDER_DRIVER", std::nullopt}};
#ifdef VANTREEL_PRELOAD
    environment["LD_PRELOAD"] = VANTREEL_PRELOAD;
#endif
    // Applied last, so an entry in `extra` wins over the defaults above, DISPLAY included.
    for (const auto& [name, value] : extra) {
        environment[name] = value;
    }
    return environment;
}

std::unique_ptr<ChildProcess> StartProgram(const std::optional<std::string>& display,
                                           const std::vector<std::string>& args,
                                           const ChildProcess::Environment& extra) {
    // VANTREEL_PROGRAM points the tests at another build of the program, such
    // as the one a package installed.
    const char* program = std::getenv("VANTREEL_PROGRAM");
    // An empty VANTREEL_PROGRAM counts as unset.
    return std::make_unique<ChildProcess>(program != nullptr && *program != '\0' ? program : VANTREEL_EXE,
                                          args, ProgramEnvironment(display, extra));
}

int WaitForSweepFrame(XClient& x, unsigned long window, std::chrono::milliseconds timeout, int atLeast,
                      std::vector<std::uint32_t>* picture) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::vector<std::uint32_t> shown = x.Capture(window);
        const int index = MatchSweepFrame(shown);
        // A picture that matches no frame has index -1, so any `atLeast` from 0 up rejects it and
        // the loop tries again.
        if (index >= atLeast) {
            if (picture != nullptr) {
                *picture = std::move(shown);
            }
            return index;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

unsigned long WaitForPicture(XClient& x, const std::string& title, int pid, std::chrono::milliseconds timeout,
                             const std::function<bool(const std::vector<std::uint32_t>&)>& accept) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // Each lookup gets only 100 ms, so control keeps returning to this loop; the last try can
        // overrun `timeout` by a little.
        const unsigned long window = x.WaitForWindow(title, pid, std::chrono::milliseconds(100));
        if (window != 0 && accept(x.Capture(window))) {
            return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

unsigned long WaitForFirstFrame(XClient& x, int pid, std::chrono::milliseconds timeout, int* index) {
    *index = -1;
    // Each rejected picture sets `*index` back to -1, so it is also -1 when the wait times out.
    return WaitForPicture(x, "Vantreel", pid, timeout, [index](const std::vector<std::uint32_t>& picture) {
        *index = MatchSweepFrame(picture);
        return *index >= 0;
    });
}

int SweepCounter::Advance(int index) {
    // Adding kSweepLength keeps the left side of % from going negative when the sweep wraps: from
    // kSweepLength - 2 to 1 is 3 frames. The same index twice gives 0, which callers treat as a
    // stall; a whole sweep between two calls would look the same.
    const int advanced = (index - last_ + kSweepLength) % kSweepLength;
    frames_ += advanced;
    last_ = index;
    return advanced;
}

long StatusKiB(int pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == field + ":") {
            long kib = -1;
            status >> kib;
            return kib;
        }
        // Drops the rest of the line, so that the next word read is a field name and not a value
        // or unit.
        status.ignore(1 << 16, '\n');
    }
    return -1;
}
