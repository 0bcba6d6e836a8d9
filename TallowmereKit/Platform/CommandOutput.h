// Runs a short-lived program to its end and collects its standard output:
// an argument list (never a shell string), exactly the environment given,
// standard input and standard error on the null device, a time-out after
// which the child is killed, and a cap on the bytes kept. Used for git's file
// listing during a crawl. Any thread; blocks the caller until the child ends.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

struct CommandOutput {
    enum class Failure { launch, timedOut, tooLarge, readError };

    int exitStatus = -1;  // the exit code; -1 when a signal ended the child
    QByteArray output;

    // None with `failure` set when the child could not run to its end.
    static std::optional<CommandOutput> run(const QString& executable, const QStringList& arguments,
                                            const QMap<QString, QString>& environment, double timeoutSeconds,
                                            qint64 maximumBytes, Failure* failure = nullptr);
};
