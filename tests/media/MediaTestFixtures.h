// Fixtures of the exporter tests: videos and sounds from ffmpeg's lavfi
// sources, ffprobe's view of a written file, and waiting on an exporter.
#pragma once

#include "media/VideoExporter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

namespace ExportFixtures {

inline bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " timed out";
        return false;
    }
    if (output) *output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

inline bool ffmpeg(const QStringList& arguments) {
    return run(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"} + arguments);
}

// A test-pattern video with a key frame every second and, optionally, a stereo tone.
inline QString video(const QString& path, double seconds, const QString& size = "320x240", int rate = 25,
                     bool sound = true, const QString& source = "testsrc2") {
    // `source` may carry options of its own ("color=c=white"); the rest follow with ":".
    const QString separator = source.contains(QLatin1Char('=')) ? QStringLiteral(":") : QStringLiteral("=");
    QStringList arguments{"-f", "lavfi", "-i",
                          QStringLiteral("%1%2size=%3:rate=%4:duration=%5").arg(source, separator, size).arg(rate).arg(seconds)};
    if (sound)
        arguments << "-f" << "lavfi" << "-i"
                  << QStringLiteral("aevalsrc=0.1*sin(2*PI*440*t)|0.1*sin(2*PI*440*t):s=48000:d=%1").arg(seconds);
    arguments << "-c:v" << "libx264" << "-preset" << "ultrafast" << "-g" << QString::number(rate) << "-pix_fmt" << "yuv420p";
    if (sound) arguments << "-c:a" << "aac";
    arguments << path;
    return ffmpeg(arguments) ? path : QString();
}

// A sound of `expression` (aevalsrc, channels split by "|") at 48 kHz, as 16-bit WAV.
inline QString sound(const QString& path, const QString& expression, double seconds, int rate = 48000) {
    return ffmpeg({"-f", "lavfi", "-i", QStringLiteral("aevalsrc=%1:s=%2:d=%3").arg(expression).arg(rate).arg(seconds),
                   "-c:a", "pcm_s16le", path})
               ? path
               : QString();
}

struct Probe {
    QJsonObject format;
    QList<QJsonObject> streams;
    double duration() const { return format.value("duration").toString().toDouble(); }
    std::optional<QJsonObject> stream(const QString& type) const {
        for (const QJsonObject& s : streams)
            if (s.value("codec_type").toString() == type) return s;
        return std::nullopt;
    }
};

inline Probe ffprobe(const QString& path) {
    QByteArray out;
    Probe probe;
    if (!run(QStringLiteral("ffprobe"), {"-v", "error", "-show_streams", "-show_format", "-of", "json", path}, &out))
        return probe;
    const QJsonObject root = QJsonDocument::fromJson(out).object();
    probe.format = root.value("format").toObject();
    for (const QJsonValue& s : root.value("streams").toArray()) probe.streams.append(s.toObject());
    return probe;
}

// The top-level box types of an MP4/QuickTime file, in order.
inline QStringList topBoxes(const QString& path) {
    QFile file(path);
    QStringList boxes;
    if (!file.open(QIODevice::ReadOnly)) return boxes;
    qint64 at = 0;
    while (at + 8 <= file.size()) {
        file.seek(at);
        const QByteArray head = file.read(16);
        quint64 size = (quint64(quint8(head[0])) << 24) | (quint64(quint8(head[1])) << 16) |
                       (quint64(quint8(head[2])) << 8) | quint64(quint8(head[3]));
        boxes << QString::fromLatin1(head.mid(4, 4));
        if (size == 1 && head.size() >= 16) {
            size = 0;
            for (int i = 8; i < 16; ++i) size = (size << 8) | quint8(head[i]);
        } else if (size == 0) {
            break;
        }
        if (size < 8) break;
        at += qint64(size);
    }
    return boxes;
}

// Runs events until `done` holds or `seconds` pass.
template <class Condition>
bool waitUntil(Condition done, int seconds = 240) {
    QDeadlineTimer deadline(seconds * 1000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Not a spin: the exporter's threads need the core.
        QThread::msleep(1);
    }
    return true;
}

// Watches one exporter run from before its start: wait() returns once
// runFinished came (also when it came during the start call itself).
class RunWatcher {
public:
    explicit RunWatcher(VideoExporter& exporter) {
        m_connection = QObject::connect(&exporter, &VideoExporter::runFinished, [this] { m_finished = true; });
    }
    ~RunWatcher() { QObject::disconnect(m_connection); }
    bool wait(int seconds = 240) {
        return waitUntil([this] { return m_finished; }, seconds);
    }

private:
    bool m_finished = false;
    QMetaObject::Connection m_connection;
};

} // namespace ExportFixtures
