/*
 * Talks to an X server over its own connection to find a window, copy its pixels and send it
 * input. The searches walk the window tree again and again until a match is viewable or time runs
 * out. Windows can vanish at any point in between, so failed requests surface as 0, a zero size or
 * an empty picture, which callers can simply retry.
 */
#include "support/x_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstring>

#include <stdexcept>
#include <thread>

namespace {

// Windows may vanish between a query and a request; such errors are expected
// and must not end the test process, as Xlib's default handler would.
int IgnoreError(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

// Returns -1 when the property is absent or not a single 32-bit cardinal; no real process has that
// id, so such a window never matches.
int WindowPid(Display* display, Window window) {
    const Atom property = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    int pid = -1;
    // Success alone is not enough: the call also succeeds when the property does not exist or has
    // another type, and then `count` is 0.
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &remaining, &data) == Success &&
        data != nullptr && format == 32 && count == 1) {
        // Xlib hands 32-bit properties back as longs.
        long value = 0;
        std::memcpy(&value, data, sizeof value);
        pid = static_cast<int>(value);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

// A window without a name never matches, not even an empty `title`.
bool HasTitle(Display* display, Window window, const std::string& title) {
    char* name = nullptr;
    const bool match = XFetchName(display, window, &name) != 0 && name != nullptr && title == name;
    if (name != nullptr) {
        XFree(name);
    }
    return match;
}

// Searches depth first, because a window manager may wrap a program's window in a frame of its
// own, which leaves it deeper than the root's direct children. A parent that has vanished counts
// as having no children.
Window Find(Display* display, Window parent, const std::string& title, int pid) {
    Window root = 0;
    Window parentOut = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &parentOut, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        // `attributes` is filled only if XGetWindowAttributes succeeds, so that call has to
        // precede the map_state test. IsViewable requires the ancestors to be mapped too.
        if (HasTitle(display, children[i], title) && WindowPid(display, children[i]) == pid &&
            XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            found = children[i];
        } else {
            found = Find(display, children[i], title, pid);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

}  // namespace

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (display_ == nullptr) {
        throw std::runtime_error("cannot open X display " + display);
    }
    // The handler belongs to the whole process, not to this connection, and it stays installed
    // after the object is gone.
    XSetErrorHandler(IgnoreError);
}

XClient::~XClient() { XCloseDisplay(display_); }

unsigned long XClient::WaitForWindow(const std::string& title, int pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const Window window = Find(display_, DefaultRootWindow(display_), title, pid);
        if (window != 0) {
            return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

// Looks only at direct children of the root, in the bottom-to-top order that XQueryTree gives, and
// does not check title or process.
unsigned long XClient::WaitForTopLevelWindow(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) != 0) {
            for (unsigned i = 0; i < count && found == 0; ++i) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
                    attributes.map_state == IsViewable) {
                    found = children[i];
                }
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (found != 0) {
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

// Both results are 0 if the window no longer exists.
void XClient::Size(unsigned long window, int* width, int* height) {
    XWindowAttributes attributes;
    *width = 0;
    *height = 0;
    if (XGetWindowAttributes(display_, window, &attributes) != 0) {
        *width = attributes.width;
        *height = attributes.height;
    }
}

// Returns an empty vector if the image cannot be read. MatchSweepFrame answers -1 for a picture of
// the wrong size, so the polling functions treat this as one more failed try.
std::vector<std::uint32_t> XClient::Capture(unsigned long window) {
    int width = 0;
    int height = 0;
    Size(window, &width, &height);
    std::vector<std::uint32_t> pixels;
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return pixels;
    }
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixel (x, y) lands at x + y * width. The mask leaves 24 bits, the same ones that
            // MatchSweepFrame compares.
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFU);
        }
    }
    XDestroyImage(image);
    return pixels;
}

void XClient::MovePointer(unsigned long window, int count) {
    for (int i = 0; i < count; ++i) {
        // The first six positions are (100,100), (150,140), (100,180), (150,100), (100,140) and
        // (150,180), then they repeat. x changes on every step, so no warp lands where the pointer
        // already is.
        XWarpPointer(display_, None, window, 0, 0, 0, 0, 100 + (i % 2) * 50, 100 + (i % 3) * 40);
    }
    // Waits until the server has handled the requests, so the pointer has moved when this returns.
    XSync(display_, False);
}

void XClient::MovePointerTo(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XSync(display_, False);
}

void XClient::RequestClose(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(display_, window, False, NoEventMask, &event);
    // Xlib buffers requests; without the flush the message could stay here while the caller waits
    // for the program to exit.
    XFlush(display_);
}
