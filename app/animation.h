#pragma once

// Opens the window and animates the orbit until the user closes it; returns
// the process's exit status (0).
int RunAnimation();
