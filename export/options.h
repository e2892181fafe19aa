#pragma once

#include <string>

// What vantreel-export was asked to do.
struct ExportOptions {
    std::string output;  // the GIF to write
    int first = 0;       // sweep index of the first frame, 0 … 1999
    int count = -1;      // sweep frames from `first` on; -1: the rest of the sweep
    int every = 1;       // keep every `every`-th of them
    int delayMs = 16;    // per GIF frame
    bool help = false;
};

// Reads argv into `options`. On bad input returns false with a one-line
// reason in `error`. A valid result has `count` resolved and its range inside
// the sweep.
bool ParseExportOptions(int argc, char** argv, ExportOptions* options, std::string* error);

// The usage text for --help.
const char* ExportUsage();
