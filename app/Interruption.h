#pragma once

// Ctrl+C during a run of documents: while an instance lives, SIGINT does not end the program but
// asks the run to stop, which it does between documents.
class Interruption {
public:
    Interruption();
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

    // True once SIGINT arrived.
    static bool requested();
};

// The exit status of a program that SIGINT stopped.
inline constexpr int ExitInterrupted = 130;
