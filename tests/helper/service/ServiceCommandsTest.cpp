// index-service's command reader ends with its owner: once the commands
// object is gone, its thread has let go of the handler (so no command is
// handled or queued into objects that went with the service) and input that
// comes later is left unread; commands read before that were handled and
// queued in order.
#include "service/ServiceCommands.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace {

// Standard input of this program replaced by a pipe the test writes.
class InputPipe {
public:
    InputPipe() {
        if (pipe2(m_ends, O_CLOEXEC) != 0) return;
        m_saved = dup(STDIN_FILENO);
        dup2(m_ends[0], STDIN_FILENO);
    }
    ~InputPipe() {
        if (m_saved >= 0) {
            dup2(m_saved, STDIN_FILENO);
            close(m_saved);
        }
        for (int end : m_ends)
            if (end >= 0) close(end);
    }
    bool ready() const { return m_saved >= 0; }
    void write(const QByteArray& bytes) { ASSERT_EQ(::write(m_ends[1], bytes.constData(), size_t(bytes.size())), bytes.size()); }
    void closeWriting() {
        close(m_ends[1]);
        m_ends[1] = -1;
    }
    // What nobody else read, up to the end (after closeWriting()).
    QByteArray unread() {
        QByteArray bytes;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(m_ends[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
        return bytes;
    }

private:
    int m_ends[2] = {-1, -1};
    int m_saved = -1;
};

struct Heard {
    std::mutex lock;
    QStringList texts;
};

} // namespace

TEST(ServiceCommands, TheReaderEndsWithItsOwnerAndReadsNothingAfter) {
    InputPipe input;
    ASSERT_TRUE(input.ready());
    auto heard = std::make_shared<Heard>();
    {
        ServiceCommands commands;
        commands.start([heard](const ServiceCommands::Command& command) {
            std::lock_guard guard(heard->lock);
            heard->texts << command.text;
        });
        input.write("sync \r\nbackfill on\nsync co");
        input.write("de\n");
        for (const char* expected : {"sync", "backfill on", "sync code"}) {
            const std::optional<ServiceCommands::Command> command = commands.take(true);
            ASSERT_TRUE(command);
            EXPECT_EQ(command->text, QString::fromLatin1(expected));
        }
    }
    EXPECT_EQ(heard.use_count(), 1) << "the reading thread outlived the commands object";
    input.write("stop\n");
    input.closeWriting();
    EXPECT_EQ(input.unread(), QByteArray("stop\n"));
    std::lock_guard guard(heard->lock);
    EXPECT_EQ(heard->texts, (QStringList{"sync", "backfill on", "sync code"}));
}
