#pragma once

#include "app/frame.h"

// Opens the window and animates the orbit until the user closes it; returns
// the process's exit status (0).
int RunAnimation();

// What the frame loop's frames show besides the rate: the defaults, unless
// the web page chooses otherwise.
extern FrameOptions loopPicture;
