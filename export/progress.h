#pragma once

#include <cstdio>

// A one-line progress bar, redrawn in place on a terminal. Draws nothing
// when `out` is not a terminal.
class ProgressBar {
public:
    ProgressBar(std::FILE* out, int total);
    void Update(int done);
    // Ends the line, if a bar was drawn.
    void Finish();

private:
    std::FILE* out_;
    int total_;
    bool shown_;
    int lastPercent_ = -1;
};
