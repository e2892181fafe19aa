#pragma once

#include <string>
#include <vector>

#include "sdl/color.h"

struct GifFileType;

// Writes an endlessly looping animated GIF of black-and-white frames to an
// open file descriptor, which it takes over. Each frame after the first is
// stored as the smallest rectangle that covers its changes from the frame
// before, drawn over that frame.
class GifWriter {
public:
    GifWriter(int fd, int width, int height, int delayHundredths);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // `pixels` is width × height, row-major; white pixels are written white,
    // all others black. False once anything has failed.
    bool AddFrame(const CColor* pixels);
    // Writes the trailer and closes the file. False if anything failed.
    bool Close();
    // Why the last failure happened.
    [[nodiscard]] const std::string& Error() const { return error_; }

private:
    bool Fail(int gifError);

    GifFileType* gif_ = nullptr;
    int width_;
    int height_;
    int delay_;
    std::vector<unsigned char> previous_;  // colour indices of the last frame
    std::vector<unsigned char> current_;
    bool first_ = true;
    std::string error_;
};

// Milliseconds to a GIF frame delay in hundredths of a second, rounded to the
// nearest, halves up.
int GifDelayHundredths(int milliseconds);
