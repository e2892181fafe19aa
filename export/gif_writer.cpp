#include "export/gif_writer.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr unsigned char kBlack = 0;
constexpr unsigned char kWhite = 1;
constexpr std::uint32_t kWhiteWord = 0xFFFFFFFFU;

// The bounds of the pixels that differ between two frames, inclusive.
struct Box {
    int left;
    int top;
    int right;
    int bottom;
};

Box ChangedBox(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int width,
               int height) {
    Box box{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        const unsigned char* rowA = a.data() + static_cast<std::size_t>(y) * width;
        const unsigned char* rowB = b.data() + static_cast<std::size_t>(y) * width;
        if (std::memcmp(rowA, rowB, static_cast<std::size_t>(width)) == 0) {
            continue;
        }
        box.top = std::min(box.top, y);
        box.bottom = y;
        int x = 0;
        while (rowA[x] == rowB[x]) {
            ++x;
        }
        box.left = std::min(box.left, x);
        x = width - 1;
        while (rowA[x] == rowB[x]) {
            --x;
        }
        box.right = std::max(box.right, x);
    }
    if (box.bottom < 0) {
        return Box{0, 0, 0, 0};  // unchanged: a one-pixel frame still carries the delay
    }
    return box;
}

}  // namespace

int GifDelayHundredths(int milliseconds) { return (milliseconds + 5) / 10; }

GifWriter::GifWriter(int fd, int width, int height, int delayHundredths)
    : width_(width),
      height_(height),
      delay_(delayHundredths),
      previous_(static_cast<std::size_t>(width) * height),
      current_(previous_.size()) {
    int gifError = 0;
    gif_ = EGifOpenFileHandle(fd, &gifError);
    if (gif_ == nullptr) {
        close(fd);
        Fail(gifError);
        return;
    }
    EGifSetGifVersion(gif_, true);  // GIF89a: needed for delays and looping
    GifColorType colors[2] = {{0, 0, 0}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colors);
    const int put = EGifPutScreenDesc(gif_, width_, height_, 1, kBlack, map);
    GifFreeMapObject(map);
    // The Netscape application extension: loop forever.
    static const char kNetscape[] = "NETSCAPE2.0";
    const unsigned char loopForever[3] = {1, 0, 0};
    if (put == GIF_ERROR || EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, 11, kNetscape) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, 3, loopForever) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
        Fail(gif_->Error);
    }
}

GifWriter::~GifWriter() {
    if (gif_ != nullptr) {
        int ignored = 0;
        EGifCloseFile(gif_, &ignored);
    }
}

bool GifWriter::Fail(int gifError) {
    if (error_.empty()) {
        // giflib reports a failed write as such; errno says why (a full disk, say).
        const char* reason = GifErrorString(gifError);
        error_ = reason != nullptr ? reason : "GIF error";
        if (gifError == E_GIF_ERR_WRITE_FAILED && errno != 0) {
            error_ += std::string(": ") + std::strerror(errno);
        }
    }
    return false;
}

bool GifWriter::AddFrame(const CColor* pixels) {
    if (!error_.empty()) {
        return false;
    }
    std::transform(pixels, pixels + current_.size(), current_.begin(),
                   [](CColor c) { return c.Packed() == kWhiteWord ? kWhite : kBlack; });
    const Box box =
        first_ ? Box{0, 0, width_ - 1, height_ - 1} : ChangedBox(previous_, current_, width_, height_);
    const int boxWidth = box.right - box.left + 1;
    const int boxHeight = box.bottom - box.top + 1;

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;  // later frames draw over this one
    control.UserInputFlag = false;
    control.DelayTime = delay_;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    errno = 0;
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_ERROR ||
        EGifPutImageDesc(gif_, box.left, box.top, boxWidth, boxHeight, false, nullptr) == GIF_ERROR) {
        return Fail(gif_->Error);
    }
    for (int y = box.top; y <= box.bottom; ++y) {
        GifPixelType* row = current_.data() + static_cast<std::size_t>(y) * width_ + box.left;
        if (EGifPutLine(gif_, row, boxWidth) == GIF_ERROR) {
            return Fail(gif_->Error);
        }
    }
    previous_.swap(current_);
    first_ = false;
    return true;
}

bool GifWriter::Close() {
    if (gif_ == nullptr) {
        return false;
    }
    int gifError = 0;
    errno = 0;
    const int closed = EGifCloseFile(gif_, &gifError);
    gif_ = nullptr;
    if (closed == GIF_ERROR) {
        Fail(gifError);
    }
    return error_.empty();
}
