// Fixtures for the media reader tests, made on the spot: sounds and videos
// from ffmpeg's lavfi sources (run as a child process with an argument
// list), pictures drawn with QPainter. Header-only so each test file of this
// folder can include it.
#pragma once

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace MediaFixtures {

// Runs ffmpeg quietly; true when it wrote the output.
inline bool runFFmpeg(const QStringList& arguments, int timeoutMs = 120000) {
    QProcess process;
    process.setProgram(QStringLiteral("ffmpeg"));
    process.setArguments(QStringList{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"} + arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg failed: " << process.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// A sine tone of `seconds` at `rate` Hz, tagged with `metadata` ("title=Intro").
inline QString tone(const QString& path, double seconds, const QStringList& metadata = {}, int rate = 44100,
                    const QStringList& codec = {}, double volume = 1.0) {
    QStringList arguments{"-f", "lavfi", "-i",
                          QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2").arg(rate).arg(seconds)};
    if (volume != 1.0) arguments << "-af" << QStringLiteral("volume=%1").arg(volume);
    for (const QString& entry : metadata) arguments << "-metadata" << entry;
    arguments << codec << path;
    return runFFmpeg(arguments) ? path : QString();
}

inline QString silence(const QString& path, double seconds) {
    return runFFmpeg({"-f", "lavfi", "-i", QStringLiteral("anullsrc=r=8000:cl=mono"), "-t",
                      QString::number(seconds), path})
               ? path
               : QString();
}

// A small test-pattern video, optionally with a tone.
inline QString video(const QString& path, double seconds, bool withSound, const QString& size = "320x240",
                     int rate = 25) {
    QStringList arguments{"-f", "lavfi", "-i",
                          QStringLiteral("testsrc=size=%1:rate=%2:duration=%3").arg(size).arg(rate).arg(seconds)};
    if (withSound)
        arguments << "-f" << "lavfi" << "-i" << QStringLiteral("sine=frequency=440:duration=%1").arg(seconds);
    arguments << "-c:v" << "mpeg4" << "-pix_fmt" << "yuv420p";
    if (withSound) arguments << "-c:a" << "aac" << "-shortest";
    arguments << path;
    return runFFmpeg(arguments) ? path : QString();
}

// A picture filled with `color`, with an optional second colour covering the
// right half.
inline QImage picture(int width, int height, QColor color, std::optional<QColor> right = std::nullopt,
                      QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(color);
    if (right) {
        QPainter painter(&image);
        painter.fillRect(QRect(width / 2, 0, width - width / 2, height), *right);
    }
    return image;
}

} // namespace MediaFixtures
