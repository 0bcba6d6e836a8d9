// Checks the current user's own login password through PAM (service
// "tallowmere", which falls back to the system's "other" rules when no file
// of that name is installed). The password is handed to PAM only and the
// caller's buffer is wiped afterwards; nothing is logged. Blocks while PAM
// works (pam_unix may delay a wrong answer by about two seconds), so call it
// off the main thread. Any thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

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

// What checks a typed login password. Everything that unlocks asks
// checker(), which is PAM (verifyPassword) unless a development run of a
// development build installed another. Any thread.
class Checker {
public:
    virtual ~Checker() = default;
    // Wipes `password` before returning, like verifyPassword.
    virtual Outcome verify(QByteArray& password) = 0;
};

// The checker in use: PAM unless one was installed.
std::shared_ptr<Checker> checker();
// Installs `replacement` for every later check; null puts PAM back.
void installChecker(std::shared_ptr<Checker> replacement);

// A stand-in for PAM that development runs and tests use, so they can unlock
// without the machine's real password: it accepts exactly the text of the
// file at `path` (one trailing line break ignored), read afresh at each check.
// The file must belong to the current user and be readable by no one else;
// a missing, shared or empty file refuses every password. A refusal reads
// like PAM's ("Authentication failure"). It holds no password of its own.
std::shared_ptr<Checker> passwordFileChecker(const QString& path);

} // namespace LoginCheck
