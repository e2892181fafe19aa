/*
 * Redraws a bar on one terminal line, and only when the whole percentage changes, so frequent
 * updates cost little output.
 */
#include "export/progress.h"

#include <unistd.h>

#include <string>

ProgressBar::ProgressBar(std::FILE* out, int total)
    : out_(out), total_(total), shown_(isatty(fileno(out)) != 0) {}

void ProgressBar::Update(int done) {
    if (!shown_ || total_ <= 0) {
        return;
    }
    // Multiplies in 64 bits before dividing, which rounds down: 999 of 1000 shows 99%.
    const int percent = static_cast<int>(100LL * done / total_);
    if (percent == lastPercent_) {
        return;
    }
    lastPercent_ = percent;
    constexpr int kWidth = 40;
    const int filled = kWidth * percent / 100;
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(kWidth - filled), ' ');
    std::fprintf(out_, "\r[%s] %3d%%  %d/%d frames", bar.c_str(), percent, done, total_);
    std::fflush(out_);
}

void ProgressBar::Finish() {
    // lastPercent_ stays at -1 until a bar has been drawn.
    if (shown_ && lastPercent_ >= 0) {
        std::fputc('\n', out_);
    }
}
