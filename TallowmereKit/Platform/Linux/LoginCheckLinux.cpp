// LoginCheck on Linux: pam_start/pam_authenticate/pam_acct_mgmt with a
// conversation that answers the password prompt from memory; the installed
// checker; the password-file stand-in.
#include "Platform/LoginCheck.h"

#include <QFile>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <pwd.h>
#include <security/pam_appl.h>
#include <unistd.h>
#include <vector>

namespace {

// Checks the current user's password, either through PAM or against a private file, behind one
// replaceable Checker. checker() hands out the installed one and creates the PAM checker when
// there is none. On the PAM path verifyPassword passes a pointer to the password through
// Conversation to converse, which PAM calls back for each round of prompts. Both ways of checking
// wipe and empty the caller's password whether or not it was accepted, so a second attempt needs
// it filled in again.
struct Conversation {
    const QByteArray* password;
};

int converse(int count, const struct pam_message** messages, struct pam_response** responses, void* data) {
    if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
    const auto* conversation = static_cast<const Conversation*>(data);
    // calloc leaves each resp null, which is the right reply to messages without a prompt and lets
    // the cleanup below tell which entries were filled.
    auto* replies = static_cast<pam_response*>(calloc(size_t(count), sizeof(pam_response)));
    if (!replies) return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        switch (messages[i]->msg_style) {
        case PAM_PROMPT_ECHO_OFF:
        case PAM_PROMPT_ECHO_ON:
            // PAM frees (and pam_unix wipes) the reply.
            replies[i].resp = strndup(conversation->password->constData(), size_t(conversation->password->size()));
            if (!replies[i].resp) {
                // On failure PAM does not take over the replies, so the copies made so far are
                // wiped and freed here.
                for (int j = 0; j < i; ++j) {
                    if (replies[j].resp) {
                        explicit_bzero(replies[j].resp, strlen(replies[j].resp));
                        free(replies[j].resp);
                    }
                }
                free(replies);
                return PAM_BUF_ERR;
            }
            break;
        default:
            // Informational texts and errors need no answer.
            break;
        }
    }
    *responses = replies;
    return PAM_SUCCESS;
}

class PamChecker : public LoginCheck::Checker {
public:
    LoginCheck::Outcome verify(QByteArray& password) override { return LoginCheck::verifyPassword(password); }
};

class PasswordFileChecker : public LoginCheck::Checker {
public:
    explicit PasswordFileChecker(QString path) : m_path(std::move(path)) {}

    LoginCheck::Outcome verify(QByteArray& password) override
    {
        QByteArray expected = readPrivately();
        // One final newline is dropped, as editors add it: "abc\n" matches "abc", while "abc\n\n"
        // still keeps one newline and does not.
        if (expected.endsWith('\n')) expected.chop(1);
        // Compared in full whatever the first difference, so the time taken
        // tells nothing about how much was right.
        bool same = !expected.isEmpty() && expected.size() == password.size();
        unsigned char difference = 0;
        for (qsizetype i = 0; same && i < expected.size(); ++i)
            difference |= static_cast<unsigned char>(expected[i] ^ password[i]);
        // An empty or unreadable file left same false above, so it never matches, not even an
        // empty password.
        same = same && difference == 0;
        explicit_bzero(expected.data(), size_t(expected.size()));
        explicit_bzero(password.data(), size_t(password.size()));
        password.clear();
        LoginCheck::Outcome outcome;
        outcome.accepted = same;
        outcome.code = same ? PAM_SUCCESS : PAM_AUTH_ERR;
        if (!same) outcome.message = QString::fromLocal8Bit(pam_strerror(nullptr, PAM_AUTH_ERR));
        return outcome;
    }

private:
    // The file's bytes when it is a regular file of the current user that
    // no one else may read or write; empty otherwise.
    QByteArray readPrivately() const
    {
        // O_NOFOLLOW refuses a symbolic link as the last path component. The checks below use the
        // open descriptor, so they describe the very file that is read.
        const int descriptor = open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (descriptor < 0) return {};
        QByteArray bytes;
        struct stat status {};
        if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == getuid() &&
            (status.st_mode & (S_IRWXG | S_IRWXO)) == 0 && status.st_size > 0 && status.st_size < 4096) {
            bytes.resize(qsizetype(status.st_size));
            qsizetype done = 0;
            // read() may return less than asked; the loop collects the rest, and truncate drops
            // the unfilled tail if the file ended early.
            while (done < bytes.size()) {
                const ssize_t got = read(descriptor, bytes.data() + done, size_t(bytes.size() - done));
                if (got <= 0) break;
                done += got;
            }
            bytes.truncate(done);
        }
        close(descriptor);
        return bytes;
    }

    QString m_path;
};

std::mutex& checkerMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<LoginCheck::Checker>& installed()
{
    static std::shared_ptr<LoginCheck::Checker> checker;
    return checker;
}

} // namespace

namespace LoginCheck {

std::shared_ptr<Checker> checker()
{
    std::lock_guard lock(checkerMutex());
    // Installing a null checker therefore brings back PAM at the next call. The returned
    // shared_ptr keeps a checker alive for its caller even if it is replaced meanwhile.
    if (!installed()) installed() = std::make_shared<PamChecker>();
    return installed();
}

void installChecker(std::shared_ptr<Checker> replacement)
{
    std::lock_guard lock(checkerMutex());
    installed() = std::move(replacement);
}

std::shared_ptr<Checker> passwordFileChecker(const QString& path) { return std::make_shared<PasswordFileChecker>(path); }

QString currentUser() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit; 16384 bytes then serve.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    // A user without an entry yields 0 with found null, so both are tested. pw_name points into
    // buffer and has to be copied before returning.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString();
}

Outcome verifyPassword(QByteArray& password) {
    Outcome outcome;
    const QByteArray user = currentUser().toLocal8Bit();
    // Holds only a pointer, so password must stay intact until pam_end; the wipe comes after it.
    Conversation conversation{&password};
    const pam_conv conv{converse, &conversation};
    pam_handle_t* handle = nullptr;
    // Each later step runs only if the one before succeeded. Without a user name no handle is
    // made, and the null handle skips pam_end.
    int result = user.isEmpty() ? PAM_USER_UNKNOWN : pam_start("tallowmere", user.constData(), &conv, &handle);
    if (result == PAM_SUCCESS) result = pam_authenticate(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
    // A correct password is not enough: this step refuses, for example, an expired account.
    if (result == PAM_SUCCESS) result = pam_acct_mgmt(handle, PAM_SILENT);
    outcome.accepted = result == PAM_SUCCESS;
    outcome.code = result;
    if (!outcome.accepted) outcome.message = QString::fromLocal8Bit(pam_strerror(handle, result));
    if (handle) pam_end(handle, result);
    explicit_bzero(password.data(), size_t(password.size()));
    password.clear();
    return outcome;
}

} // namespace LoginCheck
