// Unlocking the private collection for furrow's verbs: the user's login
// password, read from the terminal without echo (or one line of standard
// input), checked through PAM; never echoed, logged or kept.
#pragma once

#include <QString>

// True when the shared collection is open; otherwise says why on standard error.
bool unlockVault(const QString& verb);
