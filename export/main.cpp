// vantreel-export: writes frames of the rate sweep as an animated GIF, drawn
// off screen by the same orbit and raster code as the window.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/frame.h"
#include "app/offscreen.h"
#include "app/orbit_picture.h"
#include "export/gif_writer.h"
#include "export/options.h"
#include "export/output_file.h"
#include "export/progress.h"
#include "maps/orbit.h"

namespace {

constexpr int kBadInput = 2;
constexpr int kWriteFailed = 1;

// The message with its control characters written as escapes (\n, \t, \r,
// \xHH), so that a file name or an argument holding them cannot break the
// one line apart or drive the terminal.
std::string Printable(const std::string& message) {
    std::string shown;
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else {
            constexpr const char* kHex = "0123456789abcdef";
            shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        }
    }
    return shown;
}

int Complain(int status, const std::string& message) {
    std::fprintf(stderr, "vantreel-export: %s\n", Printable(message).c_str());
    return status;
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

    std::error_code ignored;
    if (std::filesystem::is_directory(options.output, ignored)) {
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
            DrawFrame(rate, OrbitFrame(Map::Logistic()));
            gif.AddFrame(buffer.Pixels().data());
            progress.Update(++written);
        }
        rate = NextRate(rate);
    }
    progress.Finish();

    const bool complete = gif.Close() && syncFd >= 0 && SyncToDisk(syncFd);
    const std::string reason = !gif.Error().empty() ? gif.Error() : std::strerror(errno);
    if (syncFd >= 0) {
        close(syncFd);
    }
    std::error_code renamed;
    if (complete) {
        // Replaces an existing file, on Windows too.
        std::filesystem::rename(temporary, options.output, renamed);
    }
    if (!complete || renamed) {
        const std::string why = complete ? renamed.message() : reason;
        std::filesystem::remove(temporary, ignored);
        return Complain(kWriteFailed, "writing " + options.output + " failed: " + why);
    }
    return 0;
}
