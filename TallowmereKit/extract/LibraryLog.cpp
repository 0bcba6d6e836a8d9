// The decoding libraries' log file; see LibraryLog.h.
#include "extract/LibraryLog.h"

#include "Platform/TerminalText.h"

#include <QByteArray>
#include <QFile>
#include <QTime>
#include <QtGlobal>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

std::mutex fileLock;
std::unique_ptr<QFile> file;  // under fileLock
// Lets isOpen answer without taking the lock, so callers pay little while no file is set.
std::atomic<bool> open{false};
// The handler that was active before ours; it stays null until writeTo first opens a file.
QtMessageHandler messagesElsewhere = nullptr;

// Compares the first 14 characters, so subcategories such as "qt.gui.imageio.jpeg" match too.
bool fromPicturePlugin(const QMessageLogContext& context) {
    return context.category && std::strncmp(context.category, "qt.gui.imageio", 14) == 0;
}

void routePictureMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (fromPicturePlugin(context)) {
        LibraryLog::line(QString::fromLatin1(context.category), message);
        return;
    }
    if (messagesElsewhere) messagesElsewhere(type, context, message);
}

} // namespace

namespace LibraryLog {

void writeTo(const QString& path) {
    auto opened = std::make_unique<QFile>(path);
    // Created private, as the application creates it for the helper.
    if (!opened->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return;
    {
        const std::lock_guard<std::mutex> hold(fileLock);
        // Replacing the pointer closes a file set earlier; the lock keeps that from happening
        // during another thread's write.
        file = std::move(opened);
        open = true;
    }
    // Installed once only: a second installation would return our own handler as the previous one,
    // and forwarding would then call itself without end.
    static std::once_flag installed;
    std::call_once(installed, [] { messagesElsewhere = qInstallMessageHandler(routePictureMessages); });
}

bool isOpen() { return open.load(std::memory_order_relaxed); }

void line(const QString& library, const QString& text) {
    if (!isOpen()) return;
    QString body = text;
    while (body.endsWith(u'\n') || body.endsWith(u'\r')) body.chop(1);
    if (body.trimmed().isEmpty()) return;
    // The line is built before the lock is taken and written in one call, so lines from different
    // threads do not mix.
    const QByteArray bytes = (QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) + u' '
                              + TerminalText::printable(library) + QStringLiteral(": ")
                              + TerminalText::printable(body) + u'\n')
                                 .toUtf8();
    const std::lock_guard<std::mutex> hold(fileLock);
    if (file) file->write(bytes);
}

} // namespace LibraryLog
