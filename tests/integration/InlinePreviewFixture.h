// Shared pieces of the inline preview tests: waiting on the event loop, a
// small PDF written by Qt, and model services that answer from tables and
// record what they were asked.
#pragma once

#include "integration/InlinePreviewModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QThreadPool>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>
#include <functional>

inline bool waitUntil(const std::function<bool()>& done, int milliseconds = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return done();
}

inline void spin(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A PDF of `pages` small pages, each with its number written on it.
inline bool writePdf(const QString& path, int pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A6));
    QPainter painter(&writer);
    if (!painter.isActive()) return false;
    QFont font = painter.font();
    font.setPointSize(40);
    painter.setFont(font);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) writer.newPage();
        painter.drawText(QRectF(0, 0, writer.width(), writer.height()), Qt::AlignCenter, QString::number(page));
    }
    return true;
}

// Services answering from tables; every call is recorded.
struct FakePreviewServices {
    QMap<QString, int> pageCounts;
    QMap<QString, QString> snippets;
    QMap<QString, double> durations;
    QImage cached;
    QImage loaded;
    QMutex lock;
    QList<int> renderedPages;
    QList<double> loadSides;
    QList<double> loadScales;
    int cachedAsks = 0;

    // The loads run on the shared pool and call back into these tables: a
    // load still running when a test ends must finish before they go.
    ~FakePreviewServices() { QThreadPool::globalInstance()->waitForDone(); }

    InlinePreviewModel::Services services()
    {
        InlinePreviewModel::Services s;
        s.cachedThumbnail = [this](const QString&, double, double) {
            ++cachedAsks;
            return cached;
        };
        s.loadThumbnail = [this](const QString&, double side, double scale, std::function<void(const QImage&)> done) {
            loadSides << side;
            loadScales << scale;
            const QImage image = loaded;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [done, image] { done(image); }, Qt::QueuedConnection);
        };
        s.pdfPageCount = [this](const QString& path) {
            QMutexLocker locker(&lock);
            return pageCounts.value(path, 1);
        };
        s.renderPage = [this](int page, const QString&, double pixels) {
            {
                QMutexLocker locker(&lock);
                renderedPages << page;
            }
            QImage image(int(pixels * 0.7), int(pixels), QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor::fromHsv((page * 36) % 360, 120, 240));
            return image;
        };
        s.mediaDuration = [this](const QString& path) {
            QMutexLocker locker(&lock);
            return durations.value(path, 0);
        };
        s.textSnippet = [this](const QString& path) -> std::optional<QString> {
            QMutexLocker locker(&lock);
            if (!snippets.contains(path)) return std::nullopt;
            return snippets.value(path);
        };
        s.documentText = [](const QString& path) -> std::optional<QString> {
            return QStringLiteral("Text of ") + path;
        };
        return s;
    }
};
