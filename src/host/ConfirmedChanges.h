#pragma once

// Whether the letters window commits the session after each letter it stores: the host's choice,
// off by default (the windows then commit nothing of their own, and the host decides after the
// call).
void SetCommitConfirmedChanges(bool commit);
bool CommitConfirmedChanges();
