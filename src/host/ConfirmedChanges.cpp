/*
 * Keeps one process-wide flag, which the letters window copies once when it opens.
 */
#include "ConfirmedChanges.h"

namespace {
bool commitConfirmed = false;
} // namespace

void SetCommitConfirmedChanges(bool commit) {
    commitConfirmed = commit;
}

bool CommitConfirmedChanges() {
    return commitConfirmed;
}
