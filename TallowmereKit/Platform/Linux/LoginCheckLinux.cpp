// LoginCheck on Linux: pam_start/pam_authenticate/pam_acct_mgmt with a
// conversation that answers the password prompt from memory.
#include "Platform/LoginCheck.h"

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <security/pam_appl.h>
#include <unistd.h>
#include <vector>

namespace {

struct Conversation {
    const QByteArray* password;
};

int converse(int count, const struct pam_message** messages, struct pam_response** responses, void* data) {
    if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
    const auto* conversation = static_cast<const Conversation*>(data);
    auto* replies = static_cast<pam_response*>(calloc(size_t(count), sizeof(pam_response)));
    if (!replies) return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        switch (messages[i]->msg_style) {
        case PAM_PROMPT_ECHO_OFF:
        case PAM_PROMPT_ECHO_ON:
            // PAM frees (and pam_unix wipes) the reply.
            replies[i].resp = strndup(conversation->password->constData(), size_t(conversation->password->size()));
            if (!replies[i].resp) {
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

} // namespace

namespace LoginCheck {

QString currentUser() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString();
}

Outcome verifyPassword(QByteArray& password) {
    Outcome outcome;
    const QByteArray user = currentUser().toLocal8Bit();
    Conversation conversation{&password};
    const pam_conv conv{converse, &conversation};
    pam_handle_t* handle = nullptr;
    int result = user.isEmpty() ? PAM_USER_UNKNOWN : pam_start("tallowmere", user.constData(), &conv, &handle);
    if (result == PAM_SUCCESS) result = pam_authenticate(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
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
