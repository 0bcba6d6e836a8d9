// Starting another program on the user's behalf (opening a file the desktop's
// way, showing it in the file manager, sharing it by mail, opening a terminal
// or a chosen application) and the one way its failure is told: a toast in
// the window with the reason and what the user can do. A failure must never
// end as a line on standard error while the window shows nothing.
//
// The desktop's helpers (xdg-open, xdg-email, gio) start at once and only
// then find out that no program handles the file; their exit status is the
// answer, so the launch watches them to their end. Programs that are the
// application itself (a terminal, an editor) are judged by their start only.
// Any thread; reports reach the GUI thread.
#pragma once

#include <QString>
#include <QStringList>

namespace ProgramLaunch {

enum class Purpose { open, reveal, share, openWith, terminal };

// Starts `arguments` (the first looked up in PATH) detached. False when it
// could not start (not reported: callers with another way to try go on);
// a desktop helper that ends with a failure status is reported.
bool start(const QStringList& arguments, Purpose purpose, const QString& subject);

// What the toast says for a failed launch of `program` for `subject`
// (a file name, or an application's name for openWith).
QString failureText(Purpose purpose, const QString& subject, const QString& program);

// Shows failureText() as a warning toast, from any thread.
void report(Purpose purpose, const QString& subject, const QString& program);

// Hand-overs whose answer is still to come: a desktop helper being watched
// to its end, or a question on the bus with a helper to fall back on. Each
// hold() is matched by one release(), on the GUI thread once what the
// answer shows (a toast) is shown. A scripted run ends only after them.
void hold();
void release();
int inFlight();

// Whether `program` is one of the desktop's helpers judged by exit status.
bool isDesktopHelper(const QString& program);
// Whether a helper's exit status says it found nothing to do the job.
bool isFailureStatus(const QString& program, int status);

} // namespace ProgramLaunch
