// ProgramLaunch: see ProgramLaunch.h.
#include "components/ProgramLaunch.h"

#include "Platform/ChildProcess.h"
#include "appcore/GuiThread.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <atomic>

namespace ProgramLaunch {
namespace {

// A long name is cut in its middle, so that the reason and the advice after
// it still fit the toast.
QString shortened(const QString& text)
{
    constexpr qsizetype longest = 40;
    return text.size() <= longest ? text : text.left(24) + QChar(0x2026) + text.right(longest - 24 - 1);
}

std::atomic<int>& heldCount()
{
    static std::atomic<int> count{0};
    return count;
}

QString quoted(const QString& text) { return QStringLiteral("“") + shortened(text) + QStringLiteral("”"); }

} // namespace

bool isDesktopHelper(const QString& program)
{
    const QString name = QFileInfo(program).fileName();
    return name == QLatin1String("xdg-open") || name == QLatin1String("xdg-email") || name == QLatin1String("gio") ||
           name == QLatin1String("kde-open") || name == QLatin1String("kde-open5") || name == QLatin1String("exo-open");
}

bool isFailureStatus(const QString& program, int status)
{
    // xdg-open and xdg-email may run the chosen program in the foreground and
    // end with its status; only their own failures count (2: no such file,
    // 3: no program for it, 4: it could not be started). The others hand
    // the file over and end; a signal (a status of 128 and more) is no
    // answer about the file.
    const QString name = QFileInfo(program).fileName();
    if (name.startsWith(QLatin1String("xdg-"))) return status >= 2 && status <= 4;
    return status != 0 && status < 128;
}

QString failureText(Purpose purpose, const QString& subject, const QString& program)
{
    const bool missing = !program.isEmpty() && ChildProcess::findExecutable(program).isEmpty();
    switch (purpose) {
    case Purpose::open:
        return says("Couldn't open %@: no application on this computer opens this kind of file. Choose one with Open "
                    "With, or install one.",
                    {quoted(subject)});
    case Purpose::reveal:
        return says("Couldn't show %@ in the file manager: no file manager is set up. Install one, or open the folder "
                    "from your desktop.",
                    {quoted(subject)});
    case Purpose::share:
        if (missing)
            return says("Couldn't share %@: xdg-email is not installed. Install the xdg-utils package and a mail "
                        "program, or attach the file in your mail program.",
                        {quoted(subject)});
        return says("Couldn't share %@: no mail program is set up. Install one or choose one as the default, or "
                    "attach the file in your mail program.",
                    {quoted(subject)});
    case Purpose::openWith:
        return says("Couldn't start %@. It may have been removed; choose another application with Open With.",
                    {shortened(subject)});
    case Purpose::terminal:
        return says("Couldn't open a terminal: none was found. Install one, or name yours in the TERMINAL "
                    "environment variable.",
                    {});
    }
    return {};
}

void report(Purpose purpose, const QString& subject, const QString& program)
{
    const QString text = failureText(purpose, subject, program);
    GuiThread::post(
        [text] { ToastManager::shared().showWhole(text, QStringLiteral("exclamationmark.triangle")); });
}

void hold() { ++heldCount(); }

void release() { --heldCount(); }

int inFlight() { return heldCount().load(); }

bool start(const QStringList& arguments, Purpose purpose, const QString& subject)
{
    if (arguments.isEmpty()) return false;
    const QString program = arguments.first();
    if (!isDesktopHelper(program)) return ChildProcess::startDetached(arguments);
    hold();
    const bool started = ChildProcess::startDetached(arguments, [purpose, subject, program](int status) {
        if (isFailureStatus(program, status)) report(purpose, subject, program);
        // Posted after the report's toast, so it runs once the toast is up.
        GuiThread::post([] { release(); });
    });
    if (!started) release();
    return started;
}

} // namespace ProgramLaunch
