// vantreel-export: writes frames of the rate sweep as an animated GIF, drawn
// off screen by the same orbit and raster code as the window.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/offscreen.h"
#include "app/orbit.h"
#include "export/gif_writer.h"
#include "export/options.h"
#include "export/progress.h"

namespace {

constexpr int kBadInput = 2;
constexpr int kWriteFailed = 1;

int Complain(int status, const std::string& message) {
    std::fprintf(stderr, "vantreel-export: %s\n", message.c_str());
    return status;
}

// A new file beside `target`, so that renaming it into place is atomic, with
// the permissions a plain new file would get.
int CreateBeside(const std::string& target, std::string* path) {
    *path = target + ".XXXXXX";
    const int fd = mkstemp(path->data());
    if (fd >= 0) {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    return fd;
}

}  // namespace

int main(int argc, char** argv) {
    ExportOptions options;
    std::string error;
    if (!ParseExportOptions(argc, argv, &options, &error)) {
        return Complain(kBadInput, error + " (see --help)");
    }
    if (options.help) {
        std::fputs(ExportUsage(), stdout);
        return 0;
    }

    struct stat existing {};
    if (stat(options.output.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        return Complain(kBadInput, "cannot write " + options.output + ": it is a directory");
    }
    std::string temporary;
    const int fd = CreateBeside(options.output, &temporary);
    if (fd < 0) {
        return Complain(kBadInput, "cannot write " + options.output + ": " + std::strerror(errno));
    }
    // Kept to flush the data to disk before the rename; the writer owns `fd`.
    const int syncFd = dup(fd);

    const int frames = (options.count + options.every - 1) / options.every;
    OffscreenBuffer buffer(kScreenWidth, kScreenHeight, kBackgroundColor);
    GifWriter gif(fd, kScreenWidth, kScreenHeight, GifDelayHundredths(options.delayMs));
    ProgressBar progress(stderr, frames);
    float rate = 0.0F;
    int written = 0;
    for (int index = 0; index < options.first + options.count && gif.Error().empty(); ++index) {
        if (index >= options.first && (index - options.first) % options.every == 0) {
            DrawFrame(rate);
            gif.AddFrame(buffer.Pixels().data());
            progress.Update(++written);
        }
        rate = NextRate(rate);
    }
    progress.Finish();

    const bool complete = gif.Close() && syncFd >= 0 && fsync(syncFd) == 0;
    const std::string reason = !gif.Error().empty() ? gif.Error() : std::strerror(errno);
    if (syncFd >= 0) {
        close(syncFd);
    }
    if (!complete || std::rename(temporary.c_str(), options.output.c_str()) != 0) {
        const std::string why = complete ? std::strerror(errno) : reason;
        unlink(temporary.c_str());
        return Complain(kWriteFailed, "writing " + options.output + " failed: " + why);
    }
    return 0;
}
