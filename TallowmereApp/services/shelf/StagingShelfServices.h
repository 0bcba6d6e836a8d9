// What the staging shelf's view models reach outside themselves: the shelf,
// toasts, clipboard and shield, the thumbnails, the text recogniser, delayed
// work, and the desktop (open, reveal, mail, the floating reference panel,
// the similar-items search). Every member left empty is the application's
// own; tests fill in fakes. `resolved()` gives a copy with every empty
// member filled. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QImage>
#include <QStringList>
#include <functional>
#include <memory>

class Pasteboard;
class PrivacyShieldStore;
class StagingShelfStore;
class ThumbnailLoad;
class ToastManager;

struct StagingShelfServices {
    StagingShelfStore* shelf = nullptr;    // null: the shared one
    ToastManager* toasts = nullptr;        // null: the shared one
    Pasteboard* pasteboard = nullptr;      // null: the general pasteboard
    PrivacyShieldStore* shield = nullptr;  // null: the shared one

    // Runs `work` on the GUI thread `seconds` from now.
    std::function<void(double seconds, std::function<void()> work)> later;
    // The memory-cached thumbnail (side 68, scale 2), or a null image.
    std::function<QImage(const QString& path)> cachedThumbnail;
    // Loads the thumbnail; `done` runs once on the GUI thread (null image:
    // none). The handle cancels it.
    std::function<std::shared_ptr<ThumbnailLoad>(const QString& path, std::function<void(const QImage&)> done)>
        loadThumbnail;
    // Off the GUI thread: the text recognised in a picture file, and whether
    // a file is a screenshot.
    std::function<QString(const QString& path)> recognise;
    std::function<bool(const QString& path)> isScreenshot;
    // Whether the desktop has a mail composer (asked off the GUI thread,
    // once per run), and sending files with it (false: it did not start).
    std::function<bool()> findMailComposer;
    std::function<bool(const QStringList& paths)> mailFiles;
    std::function<void(const QString& path)> open;
    std::function<void(const QStringList& paths)> reveal;
    std::function<void(const ResultRow& row)> pin;
    std::function<void(const ResultRow& row)> searchSimilar;

    StagingShelfServices resolved() const;
    // Hands the files to `mailFiles` off the GUI thread (starting a program
    // forks) and says so by toast when it could not start. Resolved only.
    void sendByMail(const QStringList& paths) const;
    StagingShelfStore& shelfStore() const;
    ToastManager& toastManager() const;
    PrivacyShieldStore& shieldStore() const;
};
