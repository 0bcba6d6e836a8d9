// TerminalPassword on Linux: /dev/tty with ECHO cleared through termios,
// restored before returning, when standard input is a terminal; otherwise
// one line of standard input.
#include "Platform/TerminalPassword.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// One line from `fd` without its line end; none at end of input before any byte.
std::optional<QByteArray> readLine(int fd) {
    QByteArray line;
    // Room up front, so that growing never leaves copies of the password behind.
    line.reserve(4096);
    char c = 0;
    while (true) {
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (line.isEmpty()) return std::nullopt;
            break;
        }
        if (c == '\n') break;
        if (line.size() >= 4095) continue;  // an overlong line is cut, never reallocated
        line.append(c);
    }
    if (line.endsWith('\r')) line.chop(1);
    return line;
}

} // namespace

namespace TerminalPassword {

std::optional<QByteArray> read(const QString& prompt) {
    // Piped input is read as it comes; only a terminal gets the prompt.
    if (!isatty(STDIN_FILENO)) return readLine(STDIN_FILENO);
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return readLine(STDIN_FILENO);
    const QByteArray text = prompt.toLocal8Bit();
    (void)!write(tty, text.constData(), size_t(text.size()));
    termios saved {};
    const bool hasTermios = tcgetattr(tty, &saved) == 0;
    if (hasTermios) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    std::optional<QByteArray> line = readLine(tty);
    if (hasTermios) tcsetattr(tty, TCSAFLUSH, &saved);
    close(tty);
    return line;
}

} // namespace TerminalPassword
