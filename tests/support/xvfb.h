#pragma once

#include <sys/types.h>

#include <string>

// A private Xvfb server on a free display number, with or without GLX, for
// the life of the object.
class Xvfb {
public:
    explicit Xvfb(bool glx);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    [[nodiscard]] const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};
