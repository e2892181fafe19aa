/*
 * Builds the null-terminated pointer array that execvp needs from a vector of strings.
 */
#include "support/exec.h"

#include <unistd.h>

#include <algorithm>

void Exec(std::vector<std::string> argv) {
    std::vector<char*> raw(argv.size() + 1, nullptr);
    std::transform(argv.begin(), argv.end(), raw.begin(), [](std::string& a) { return a.data(); });
    execvp(raw[0], raw.data());
    // _exit skips the exit handlers and stdio buffers inherited from the parent.
    _exit(127);
}
