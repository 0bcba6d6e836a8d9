// Runs a command-line tool to completion with an argument list (never a shell
// string), a time-out and bounded output. Used by the document reader for old
// Word files (antiword). Blocks the calling thread; any thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ToolRunResult {
    bool started = false;   // false: the program could not be spawned
    bool timedOut = false;  // the tool was killed at the time-out
    int exitCode = -1;      // -1 when it died from a signal or never ran
    QByteArray output;      // standard output, at most maxOutput bytes
    QByteArray errors;      // standard error, at most 64 KiB
    bool outputCut = false; // output went past maxOutput and was cut
};

namespace ToolRun {

// `program` is an absolute path or a name looked up in PATH. The tool's
// standard input is `inputFd` when given (a file the caller opened and
// checked; the tool reads it as /dev/stdin), else /dev/null.
ToolRunResult run(const QString& program, const QStringList& arguments, double timeoutSeconds,
                  qsizetype maxOutput = 64 * 1024 * 1024, int inputFd = -1);

// Absolute path of `name` in PATH, empty when absent.
QString find(const QString& name);

}  // namespace ToolRun
