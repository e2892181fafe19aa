#pragma once

#include <string>
#include <vector>

// In a forked child: replaces the process with argv[0] (looked up on PATH
// when it has no slash) run with `argv`; exits 127 if that fails.
[[noreturn]] void Exec(std::vector<std::string> argv);
