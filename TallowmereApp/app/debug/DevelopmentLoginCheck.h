// "-debugLoginPasswordFile PATH": a development run of a development build
// checks login passwords against a file of its own (LoginCheck's password
// file stand-in) instead of PAM, so the end-to-end checks can unlock the
// private collection on machines where the account has no password to type.
// Release builds ignore the argument and always ask PAM. Main thread, at
// launch, before anything unlocks.
#pragma once

namespace DevelopmentLoginCheck {

// Installs the stand-in when the argument is given and this build allows
// it; writes one launch line to the log either way.
void installIfAsked();

} // namespace DevelopmentLoginCheck
