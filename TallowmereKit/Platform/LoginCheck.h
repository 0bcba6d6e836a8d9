// Checks the current user's own login password through PAM (service
// "tallowmere", which falls back to the system's "other" rules when no file
// of that name is installed). The password is handed to PAM only and the
// caller's buffer is wiped afterwards; nothing is logged. Blocks while PAM
// works (pam_unix may delay a wrong answer by about two seconds), so call it
// off the main thread. Any thread.
#pragma once

#include <QByteArray>
#include <QString>

namespace LoginCheck {

struct Outcome {
    bool accepted = false;
    int code = 0;        // the PAM result code
    QString message;     // PAM's description of a refusal or failure
};

// The name of the user running this process, from the password database.
QString currentUser();
// Verifies `password` for the current user (authentication and account
// checks); wipes `password` before returning.
Outcome verifyPassword(QByteArray& password);

} // namespace LoginCheck
