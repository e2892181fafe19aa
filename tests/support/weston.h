#pragma once

#include <memory>
#include <string>

#include "support/child_process.h"
#include "support/scratch_dir.h"

// A Weston compositor for the life of the object, nested in the X server
// `display` as one window of exactly the program's size, with its kiosk shell
// (which gives the program's window the whole output) and the pixman
// renderer. It listens in a runtime folder of its own.
class Weston {
public:
    explicit Weston(const std::string& display);
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    // What a Wayland client needs to find this compositor, and nothing of X.
    [[nodiscard]] ChildProcess::Environment ClientEnvironment() const;

private:
    ScratchDir runtimeDir_;  // declared first, so removed after Weston is stopped
    std::unique_ptr<ChildProcess> weston_;
};
