// The login-password checker the private collection unlocks through: the
// password-file stand-in that development runs install instead of PAM
// (exact text, one trailing line break, a private file of the user only,
// PAM's refusal wording, the typed password wiped), installing and removing
// it, and the collection's authenticator going through whichever is in use.
#include "Platform/LoginCheck.h"
#include "prefs/VaultAuthenticator.h"
#include "prefs/VaultError.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <security/pam_appl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct InstalledChecker {
    explicit InstalledChecker(std::shared_ptr<LoginCheck::Checker> checker) { LoginCheck::installChecker(std::move(checker)); }
    ~InstalledChecker() { LoginCheck::installChecker(nullptr); }
};

} // namespace

TEST(LoginCheck, PasswordFileAcceptsOnlyItsOwnTextFromAPrivateFile)
{
    TempFolder folder;
    struct Case {
        const char* name;
        QByteArray content;  // none: no file
        mode_t mode;
        QByteArray typed;
        bool accepted;
    };
    const Case cases[] = {
        {"exact, with a line break", "open sesame\n", 0600, "open sesame", true},
        {"exact, without", "open sesame", 0600, "open sesame", true},
        {"owner read only", "open sesame", 0400, "open sesame", true},
        {"a prefix", "open sesame\n", 0600, "open sesam", false},
        {"longer", "open sesame", 0600, "open sesame!", false},
        {"the line break typed", "open sesame", 0600, "open sesame\n", false},
        {"other case", "open sesame", 0600, "Open sesame", false},
        {"nothing typed", "open sesame", 0600, "", false},
        {"group may read", "open sesame", 0640, "open sesame", false},
        {"anyone may read", "open sesame", 0644, "open sesame", false},
        {"empty file", "", 0600, "", false},
        {"only a line break", "\n", 0600, "", false},
        {"no file", QByteArray(), 0, "anything", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.file(QStringLiteral("password-%1").arg(n++));
        if (!c.content.isNull()) {
            folder.write(path.section(u'/', -1), c.content);
            ASSERT_EQ(chmod(QFile::encodeName(path).constData(), c.mode), 0);
        }
        QByteArray typed = c.typed;
        const LoginCheck::Outcome outcome = LoginCheck::passwordFileChecker(path)->verify(typed);
        EXPECT_EQ(outcome.accepted, c.accepted);
        EXPECT_TRUE(typed.isEmpty());  // wiped either way
        if (c.accepted) {
            EXPECT_EQ(outcome.code, PAM_SUCCESS);
            EXPECT_TRUE(outcome.message.isEmpty());
        } else {
            EXPECT_EQ(outcome.code, PAM_AUTH_ERR);
            EXPECT_EQ(outcome.message, QStringLiteral("Authentication failure"));
        }
    }

    // A link to a private file is not followed; the file is read afresh at each check.
    const QString real = folder.write(QStringLiteral("real"), "open sesame");
    ASSERT_EQ(chmod(QFile::encodeName(real).constData(), 0600), 0);
    const QString link = folder.file(QStringLiteral("link"));
    ASSERT_EQ(symlink(QFile::encodeName(real).constData(), QFile::encodeName(link).constData()), 0);
    QByteArray typed("open sesame");
    EXPECT_FALSE(LoginCheck::passwordFileChecker(link)->verify(typed).accepted);
    const auto checker = LoginCheck::passwordFileChecker(real);
    typed = "open sesame";
    EXPECT_TRUE(checker->verify(typed).accepted);
    folder.write(QStringLiteral("real"), "changed");
    typed = "open sesame";
    EXPECT_FALSE(checker->verify(typed).accepted);
}

TEST(LoginCheck, TheCollectionsAuthenticatorAsksTheInstalledChecker)
{
    const std::shared_ptr<LoginCheck::Checker> pam = LoginCheck::checker();
    ASSERT_TRUE(pam);
    TempFolder folder;
    const QString path = folder.write(QStringLiteral("password"), "open sesame\n");
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0600), 0);
    const std::shared_ptr<LoginCheck::Checker> file = LoginCheck::passwordFileChecker(path);
    {
        InstalledChecker installed(file);
        EXPECT_EQ(LoginCheck::checker(), file);
        QByteArray answer;
        LoginPasswordAuthenticator authenticator([&](const QString& reason) -> std::optional<QByteArray> {
            EXPECT_EQ(reason, QStringLiteral("Open Tallow Private Collection"));
            if (answer.isNull()) return std::nullopt;
            return answer;
        });
        // Dismissed: a refusal without an error.
        EXPECT_FALSE(authenticator.authenticate(QStringLiteral("Open Tallow Private Collection")));
        answer = "open sesame";
        EXPECT_TRUE(authenticator.authenticate(QStringLiteral("Open Tallow Private Collection")));
        answer = "wrong";
        try {
            authenticator.authenticate(QStringLiteral("Open Tallow Private Collection"));
            ADD_FAILURE() << "a wrong password was accepted";
        } catch (const VaultError& error) {
            EXPECT_EQ(error.domain(), VaultError::authenticationDomain);
            EXPECT_EQ(error.code(), PAM_AUTH_ERR);
            EXPECT_STREQ(error.what(), "Authentication failure");
        }
    }
    // Removing it puts PAM back.
    ASSERT_NE(LoginCheck::checker(), nullptr);
    EXPECT_NE(LoginCheck::checker(), file);
}
