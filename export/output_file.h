#pragma once

#include <string>

// The few file operations that differ between POSIX and Windows, for writing
// the output beside its target and renaming it into place once complete.

// Creates a new file beside `target` (so that renaming it into place is
// atomic) with the permissions a plain new file would get; returns its
// descriptor and its name in `*path`, or -1 with errno set.
int CreateBeside(const std::string& target, std::string* path);

// Flushes what was written through descriptor `fd` to the disk; false with
// errno set if that failed.
bool SyncToDisk(int fd);
