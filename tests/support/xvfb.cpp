/*
 * Starts an Xvfb server and learns its display number from the server itself. The child gets the
 * write end of a pipe through -displayfd, and the parent reads digits up to a newline.
 * Construction either ends with a display name that clients can use or throws.
 */
#include "support/xvfb.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/exec.h"

Xvfb::Xvfb(bool glx) {
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        close(fds[0]);
        std::vector<std::string> args{"Xvfb",
                                      "-displayfd",
                                      std::to_string(fds[1]),
                                      "-screen",
                                      "0",
                                      "1280x1024x24",
                                      "-nolisten",
                                      "tcp",
                                      "-noreset",
                                      glx ? "+extension" : "-extension",
                                      "GLX"};
        Exec(std::move(args));
    }
    // With the parent's copy closed, an Xvfb that dies early causes end of file at once and not a
    // 20-second wait.
    close(fds[1]);
    // Xvfb writes its display number to the pipe once it accepts clients.
    std::string number;
    pollfd readable{fds[0], POLLIN, 0};
    char c = 0;
    // The limit of 20000 ms applies to each byte. Reading "99" and a newline makes the display
    // ":99".
    while (poll(&readable, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    }
    display_ = ":" + number;
}

Xvfb::~Xvfb() {
    // Unlike SIGKILL, SIGTERM lets the server remove its lock file and socket.
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}
