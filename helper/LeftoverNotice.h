// The verbs that move files settle what killed runs left half done before
// their own first move (cross-volume moves, clone consolidations, safety
// snapshots; InterruptedWork) and say on standard error what they did.
#pragma once

void settleInterruptedWork();
