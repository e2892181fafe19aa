#include "support/weston.h"

#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): mkdtemp is POSIX, not in <cstdlib>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "app/orbit.h"

namespace {

constexpr const char* kSocket = "vantreel-test";

}  // namespace

Weston::Weston(const std::string& display) {
    std::string dir = "/tmp/vantreel-wayland-XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) {
        throw std::runtime_error("cannot create a runtime folder for Weston");
    }
    runtimeDir_ = dir;
    weston_ = std::make_unique<ChildProcess>(
        "weston",
        std::vector<std::string>{"--backend=x11-backend.so", "--use-pixman", "--shell=kiosk-shell.so",
                                 "--width=" + std::to_string(kScreenWidth),
                                 "--height=" + std::to_string(kScreenHeight),
                                 std::string("--socket=") + kSocket, "--idle-time=0"},
        ChildProcess::Environment{{"DISPLAY", display},
                                  {"XDG_RUNTIME_DIR", runtimeDir_},
                                  {"WAYLAND_DISPLAY", std::nullopt},
                                  {"WAYLAND_SOCKET", std::nullopt}});
    // Weston takes its lock file, then opens the socket that clients connect to.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const std::filesystem::path socket = std::filesystem::path(runtimeDir_) / kSocket;
    while (!std::filesystem::exists(socket)) {
        if (!weston_->Running() || std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("Weston did not start (is the weston package installed?)\n" +
                                     weston_->Stderr());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

Weston::~Weston() {
    weston_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(runtimeDir_, ignored);
}

ChildProcess::Environment Weston::ClientEnvironment() const {
    return {{"DISPLAY", std::nullopt}, {"XDG_RUNTIME_DIR", runtimeDir_}, {"WAYLAND_DISPLAY", kSocket}};
}
