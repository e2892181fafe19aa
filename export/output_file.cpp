#include "export/output_file.h"

#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

int CreateBeside(const std::string& target, std::string* path) {
    *path = target + ".XXXXXX";
    const int fd = mkstemp(path->data());
#ifndef _WIN32
    // mkstemp makes the file private to its owner; give it what the umask allows.
    if (fd >= 0) {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
#endif
    return fd;
}

bool SyncToDisk(int fd) {
#ifdef _WIN32
    return _commit(fd) == 0;
#else
    return fsync(fd) == 0;
#endif
}
