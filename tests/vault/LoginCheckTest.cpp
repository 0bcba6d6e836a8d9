// The login-password checker the private collection unlocks through, and the
// sheet that asks for the password: the
// password-file stand-in that development runs install instead of PAM
// (exact text, one trailing line break, a private file of the user only,
// PAM's refusal wording, the typed password wiped), installing and removing
// it, and the collection's authenticator going through whichever is in use.
#include "Platform/LoginCheck.h"
#include "components/LoginPasswordPrompt.h"
#include "prefs/VaultAuthenticator.h"
#include "prefs/VaultError.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <security/pam_appl.h>
#include <sys/stat.h>
#include <atomic>
#include <functional>
#include <thread>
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

namespace {

bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 20000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace

// The prompt as the unlocking worker meets it: a sheet with a short title and
// the reason as its heading, the keyboard in the password field, Return to
// unlock; Escape cancels.
TEST(LoginPasswordPrompt, ASheetWithTheReasonTakesTheTypedPassword) {
    const QString reason = QStringLiteral("Open the Private Collection");
    for (const bool unlock : {true, false}) {
        std::optional<QByteArray> answer;
        std::atomic<bool> done{false};
        // The sheet runs its own event loop: what a person does to it is
        // done from inside that loop, once it is on screen.
        QString title, heading;
        bool fieldHasKeys = false, hidden = false;
        QTimer person;
        person.setInterval(20);
        QObject::connect(&person, &QTimer::timeout, [&] {
            auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!sheet || !sheet->isVisible()) return;
            person.stop();
            title = sheet->windowTitle();
            if (auto* label = sheet->findChild<QLabel*>(QStringLiteral("reason"))) heading = label->text();
            auto* field = qobject_cast<QLineEdit*>(sheet->focusWidget());
            fieldHasKeys = field != nullptr;
            if (!field) return sheet->reject();
            hidden = field->echoMode() == QLineEdit::Password;
            for (const QChar c : QStringLiteral("pass word")) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(field, &press);
            }
            QKeyEvent key(QEvent::KeyPress, unlock ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(field, &key);
        });
        person.start();
        std::thread worker([&] {
            answer = LoginPasswordPrompt::ask(reason);
            done = true;
        });
        ASSERT_TRUE(waitFor([&] { return done.load(); }));
        worker.join();
        EXPECT_EQ(title, QStringLiteral("Unlock Private Collection"));
        EXPECT_EQ(heading, reason);
        EXPECT_TRUE(fieldHasKeys) << "the password field has the keyboard";
        EXPECT_TRUE(hidden);
        if (unlock) EXPECT_EQ(answer, QByteArray("pass word"));
        else EXPECT_EQ(answer, std::nullopt);
    }
}
