/*
 * Starts a nested Weston, waits until clients can find its socket, and gives them the environment
 * that leads there. The socket's name and the runtime folder are shared by the launch, the wait
 * and the client's settings, so they must agree.
 */
#include "support/weston.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "app/orbit_picture.h"

namespace {

constexpr const char* kSocket = "vantreel-test";

}  // namespace

Weston::Weston(const std::string& display) {
    weston_ = std::make_unique<ChildProcess>(
        "weston",
        std::vector<std::string>{"--backend=x11-backend.so", "--use-pixman", "--shell=kiosk-shell.so",
                                 "--width=" + std::to_string(kScreenWidth),
                                 "--height=" + std::to_string(kScreenHeight),
                                 std::string("--socket=") + kSocket, "--idle-time=0"},
        ChildProcess::Environment{{"DISPLAY", display},
                                  {"XDG_RUNTIME_DIR", runtimeDir_.Path().string()},
                                  {"WAYLAND_DISPLAY", std::nullopt},
                                  {"WAYLAND_SOCKET", std::nullopt}});
    // Weston takes its lock file, then opens the socket that clients connect to.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const std::filesystem::path socket = runtimeDir_.Path() / kSocket;
    // Polls every 20 ms for up to 20 s, but gives up at once if Weston exits. The throw still
    // destroys the members, which stops a Weston that is running.
    while (!std::filesystem::exists(socket)) {
        if (!weston_->Running() || std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("Weston did not start (is the weston package installed?)\n" +
                                     weston_->Stderr());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// WAYLAND_DISPLAY holds a bare name, which clients look up inside XDG_RUNTIME_DIR, so both are
// needed. Removing DISPLAY keeps a client from falling back to X.
ChildProcess::Environment Weston::ClientEnvironment() const {
    return {{"DISPLAY", std::nullopt},
            {"XDG_RUNTIME_DIR", runtimeDir_.Path().string()},
            {"WAYLAND_DISPLAY", kSocket}};
}
