/*
 * Draws a 40-column bar in place on standard error, again only when the whole percent changes or
 * the last item is done.
 */
#include "Progress.h"

#include <cstdio>
#include <unistd.h>

// A total of 0 hides the bar as well, which keeps draw() from dividing by zero.
Progress::Progress(int total) : total_(total), visible_(total > 1 && isatty(STDERR_FILENO)) {}

void Progress::step() {
    ++done_;
    draw();
}

void Progress::draw() {
    if (!visible_)
        return;
    const int percent = done_ * 100 / total_;
    if (percent == drawnPercent_ && done_ != total_)
        return;
    drawnPercent_ = percent;
    constexpr int width = 40;
    const int filled = percent * width / 100;
    // 7 of 20 gives 35%: 14 signs and 26 blanks.
    std::fprintf(stderr, "\r[%.*s%*s] %3d%% %d/%d", filled,
                 "########################################", width - filled, "", percent, done_,
                 total_);
    std::fflush(stderr);
}

void Progress::finish() {
    if (visible_)
        std::fputc('\n', stderr);
}
