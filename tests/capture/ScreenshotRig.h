// A screenshot watcher over fakes: a folder stream the test fires by hand,
// a fake clock, power and clipboard counter, recorders for the origins
// store, the shelf, the card and the toasts, and retention rules answered
// from a table (trash moves the file into a "trashed" folder). Preferences
// live in a private defaults store. The fakes the sweep and the hand-off
// call from worker threads take a lock.
#pragma once

#include "capture/OriginsSink.h"
#include "cleanup/ScreenshotRetentionManager.h"
#include "capture/ScreenshotWatcher.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PreferenceStorage.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <atomic>
#include <map>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>

struct RecordingOrigins : OriginsSink {
    QStringList enqueued;
    QStringList removed;
    QStringList* log = nullptr;
    void enqueueChangedPaths(const QStringList& paths, bool) override {
        enqueued << paths;
        if (log) *log << "origins";
    }
    int removePaths(const QStringList& paths) override {
        removed << paths;
        return int(paths.size());
    }
};

// Waits for `done`, running the event loop; generous for a loaded machine.
template <typename Predicate>
bool eventually(Predicate done, int milliseconds = 30'000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class ScreenshotRig : public ::testing::Test {
public:
    ScreenshotRig()
        : defaults("Tallowmere", folder.file("config")), screenCapture("com.apple.screencapture", folder.file("config")),
          override(defaults, center, &screenCapture) {
        QDir().mkpath(shots());
        QDir().mkpath(trashed());
        services.openStream = [this](const QString& folderPath, std::function<void(const QStringList&)> handler,
                                     std::function<void()> rescan) -> std::shared_ptr<void> {
            ++streamsOpened;
            streamFolder = folderPath;
            if (!streamsWork) return nullptr;
            deliver = std::move(handler);
            rescanRequired = std::move(rescan);
            auto token = std::make_shared<int>(0);
            liveStream = token;
            return token;
        };
        services.screenshotDirectory = [this] {
            std::lock_guard guard(lock);
            return directory;
        };
        services.isSafeDirectory = [](const QString& path) { return QFileInfo(path).isDir(); };
        services.isScreenshot = [](const QString& path) { return QFileInfo(path).fileName().startsWith("Screenshot"); };
        services.isSuppressed = [this](const QString& path) { return suppressed.count(path) > 0; };
        services.now = [this] { return now.load(); };
        services.power = [this] {
            std::lock_guard guard(lock);
            return power;
        };
        services.origins = &origins;
        services.isPrivacyShieldActive = [] { return false; };
        services.autoStageScreenshots = [this] { return autoStage; };
        services.stage = [this](const ResultRow& row) { reactions << "stage:" + row.name; };
        services.unstage = [this](const QString& path) { unstaged << path; };
        services.showCard = [this](const QString& path) { reactions << "card:" + QFileInfo(path).fileName(); };
        services.clipboardUsable = [this] { return clipboardUsable; };
        services.clipboardChangeCount = [this] {
            reactions << "clipboard";
            return changeCount;
        };
        services.copyPicture = [this](const QImage& picture) {
            copied.push_back(picture);
            return copyWorks;
        };
        services.toast = [this](const QString& message, const QString&) { toasts << message; };
        services.evaluate = [this](const QString& path, ScreenshotRetentionHorizon, bool, bool, double) {
            std::lock_guard guard(lock);
            ++evaluations[QFileInfo(path).fileName()];
            const auto found = verdicts.find(QFileInfo(path).fileName());
            return found == verdicts.end() ? RetentionDecision::expired(1000) : found->second;
        };
        services.canStillSafelyTrash = [this](const QString&, std::optional<double>, std::optional<qint64>, bool) {
            return stillSafe.load();
        };
        services.trash = [this](const QString& path) {
            if (trashFails) throw std::runtime_error("refused");
            QFile::rename(path, trashed() + "/" + QFileInfo(path).fileName());
        };
        services.isPermanent = [this](const QString& path) {
            std::lock_guard guard(lock);
            return permanent.count(path) > 0;
        };
        services.isFileInActiveSession = [](const QString&) { return false; };
        services.handOffDelayMilliseconds = 0;
        services.sweepPauseSeconds = 0;
        origins.log = &reactions;
        directory = shots();
        now = double(QDateTime::currentSecsSinceEpoch());
    }

    // Workers of a sweep or a hand-off may still hold the fakes.
    ~ScreenshotRig() override { QThreadPool::globalInstance()->waitForDone(); }

    QString shots() const { return folder.file("Pictures/Screenshots"); }
    QString trashed() const { return folder.file("trashed"); }

    // A PNG picture in the screenshot folder, dated `age` seconds before the
    // fake now (a few hundred bytes more than the size floor unless `bytes`).
    QString screenshot(const QString& name, double age = 1, int bytes = 0) {
        const QString path = shots() + "/" + name;
        if (bytes > 0) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray(bytes, 'x'));
        } else {
            QImage picture(64, 48, QImage::Format_RGB32);
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
            picture.save(path, "PNG");
        }
        setAge(path, age);
        return path;
    }
    void setAge(const QString& path, double age) {
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::fromMSecsSinceEpoch(qint64((now.load() - age) * 1000)),
                         QFileDevice::FileModificationTime);
    }

    // Dates the file `age` seconds before the fake now with a nanosecond part
    // the way a real screenshot tool leaves it, not a whole millisecond.
    void setAgeToTheNanosecond(const QString& path, double age, long nanoseconds) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(now.load() - age), nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
    // The application's own last look before a trash, on the real file.
    void useTheRealLastLook() {
        services.canStillSafelyTrash = [](const QString& path, std::optional<double> date,
                                          std::optional<qint64> size, bool protectModified) {
            return ScreenshotRetentionManager::canStillSafelyTrash(path, date, size, protectModified);
        };
    }

    std::unique_ptr<ScreenshotWatcher> makeWatcher() { return std::make_unique<ScreenshotWatcher>(services); }

    TempFolder folder;
    UserDefaults defaults;
    UserDefaults screenCapture;
    NotificationCenter center;
    PreferenceStorage::Override override;

    std::mutex lock;
    ScreenshotServices services;
    QString directory;
    int streamsOpened = 0;
    bool streamsWork = true;
    QString streamFolder;
    std::weak_ptr<void> liveStream;
    std::function<void(const QStringList&)> deliver;
    std::function<void()> rescanRequired;
    std::set<QString> suppressed;
    std::atomic<double> now{0};
    PowerConditions power;
    RecordingOrigins origins;
    bool autoStage = true;
    QStringList reactions;
    QStringList unstaged;
    bool clipboardUsable = true;
    int changeCount = 7;
    bool copyWorks = true;
    std::vector<QImage> copied;
    QStringList toasts;
    std::map<QString, RetentionDecision> verdicts;
    std::map<QString, int> evaluations;
    std::atomic<bool> stillSafe{true};
    std::atomic<bool> trashFails{false};
    std::set<QString> permanent;
};
