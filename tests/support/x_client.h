#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's name behind Display

// A test's own connection to an X server: finds a window by title, reads its
// picture back and plays the user (pointer motion, the close button).
class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // The viewable window titled `title` of process `pid` (its _NET_WM_PID),
    // or 0 after `timeout`. Going by the process keeps a window of an earlier
    // run that the server has not yet destroyed from being taken for it.
    unsigned long WaitForWindow(const std::string& title, int pid, std::chrono::milliseconds timeout);
    // The first viewable top-level window, or 0 after `timeout`: on a private
    // server with a single client, that client's window.
    unsigned long WaitForTopLevelWindow(std::chrono::milliseconds timeout);
    void Size(unsigned long window, int* width, int* height);
    // The window's pixels as 0xRRGGBB words, row-major.
    std::vector<std::uint32_t> Capture(unsigned long window);
    // Moves the pointer inside the window `count` times, between a few spots.
    void MovePointer(unsigned long window, int count);
    // Moves the pointer to (x, y) of the screen as a mouse would (through the
    // XTest extension), so that the window under it sees real motion.
    void MovePointerTo(int x, int y);
    // Sends what a window manager sends when the close button is clicked.
    void RequestClose(unsigned long window);

private:
    _XDisplay* display_;
};
