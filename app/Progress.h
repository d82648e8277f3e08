#pragma once

// A progress bar on standard error while a long run goes on, drawn only on a terminal.
class Progress {
public:
    explicit Progress(int total);
    // One more item done.
    void step();
    // Ends the bar's line.
    void finish();

private:
    void draw();

    int total_;
    int done_ = 0;
    int drawnPercent_ = -1;
    bool visible_;
};
