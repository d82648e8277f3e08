#include "Interruption.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t interrupted = 0;
struct sigaction previous {};

void onInterrupt(int) {
    interrupted = 1;
}

} // namespace

Interruption::Interruption() {
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // Calls under way (a statement, a write) go on; the run looks at the request between them.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previous);
}

Interruption::~Interruption() {
    sigaction(SIGINT, &previous, nullptr);
}

bool Interruption::requested() {
    return interrupted != 0;
}
