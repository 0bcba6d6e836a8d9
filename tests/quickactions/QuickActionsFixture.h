// What the quick-action tests share: rows of each kind over real scratch
// files, a privacy shield over private defaults, an in-memory clipboard,
// toasts on a fake clock, a file service whose Trash is a scratch folder,
// a private shelf and pin store, and services that record what the panel
// would have been asked to do; and the choosing of one menu item.
#pragma once

#include "Platform/NotificationCenter.h"
#include "Platform/Trash.h"
#include "Platform/UserDefaults.h"
#include "components/FakeScheduler.h"
#include "components/ResultRow.h"
#include "components/ToastManager.h"
#include "files/FileOperationManager.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/Pasteboard.h"
#include "quickactions/QuickActionMenu.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/StagingShelfStore.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

inline ResultRow quickRow(const QString& path, FileKind kind, std::optional<QString> excerpt = std::nullopt)
{
    ResultRow row;
    row.id = path;
    row.url = path;
    row.name = QFileInfo(path).fileName();
    row.folder = QFileInfo(path).path();
    row.kind = kind;
    row.excerpt = excerpt;
    row.isFolder = QFileInfo(path).isDir();
    return row;
}

inline bool waitUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
    return done();
}

inline QStringList ids(const std::vector<QuickActionItem>& items)
{
    QStringList list;
    for (const QuickActionItem& item : items) list << item.id;
    return list;
}

// Runs the action of the item of `menu` with `id`, as choosing it does; a
// failure of the test when the menu has none.
inline void runMenuItem(const QuickActionMenu& menu, const QString& id)
{
    for (const QuickActionItem& item : menu.flatItems())
        if (item.id == id) {
            item.action();
            return;
        }
    FAIL() << "no item " << id.toStdString();
}

inline QStringList sectionIDs(const std::vector<QuickActionSection>& sections)
{
    QStringList list;
    for (const QuickActionSection& section : sections) list << section.id;
    return list;
}

struct QuickRig {
    QuickRig()
    {
        const QString trash = temp.file(QStringLiteral("Trash"));
        files = std::make_unique<FileOperationManager>(
            [trash](const QString& path) { return Trash::moveToTrash(path, trash, true).trashedPath; });
        toasts = std::make_unique<ToastManager>(std::make_unique<FakeScheduler>());
        QObject::connect(toasts.get(), &ToastManager::announced, [this](const QString& text) { announced << text; });
        shelf = std::make_unique<StagingShelfStore>(StagingShelfStore::Services{toasts.get(), &pasteboard, &shield});
        RememberedFilesServices remembered;
        remembered.toasts = toasts.get();
        remembered.defaults = &defaults;
        remembered.shield = &shield;
        remembered.log = [](const QString&) {};
        pins = std::make_unique<PinnedFilesStore>(temp.file(QStringLiteral("store")), remembered);
    }

    // Every service set, each recording its call.
    QuickActionServices services()
    {
        QuickActionServices s;
        s.files = files.get();
        s.toasts = toasts.get();
        s.shield = &shield;
        s.pasteboard = &pasteboard;
        s.shelf = shelf.get();
        s.pins = pins.get();
        s.open = [this](const ResultRow& row) { calls << "open " + row.url; };
        s.reveal = [this](const QString& path) { calls << "reveal " + path; };
        s.quickLook = [this](const ResultRow& row) { calls << "quickLook " + row.url; };
        s.findSimilar = [this](const ResultRow& row) { calls << "findSimilar " + row.url; };
        s.openInTerminal = [this](const QString& folder) { calls << "terminal " + folder; };
        s.setDesktopPicture = [this](const QString& path) { calls << "desktop " + path; };
        s.trashed = [this](const ResultRow& row) { calls << "trashed " + row.id; };
        s.finished = [this] { ++finished; };
        return s;
    }

    // The menu for `row`; `sheets`: the panel offers all four sheets.
    QuickActionMenu menu(const ResultRow& row, bool shieldOn = false, bool sheets = true, double height = 400)
    {
        auto record = [this](QString what) -> std::function<void()> { return [this, what] { calls << what; }; };
        const std::function<void()> none;
        return QuickActionMenu(row, shieldOn, height, record("dismiss"), sheets ? record("rename") : none,
                               sheets ? record("move") : none, sheets ? record("bin") : none,
                               sheets ? record("pdfCut") : none, services());
    }

    QString lastMessage() const { return announced.isEmpty() ? QString() : announced.last(); }
    QString clipboardText() const { return pasteboard.mimeData().text(); }

    TempFolder temp;
    UserDefaults defaults{QStringLiteral("QuickActions"), temp.file(QStringLiteral("defaults"))};
    NotificationCenter center;
    PrivacyShieldStore shield{defaults, center};
    MimePasteboard pasteboard;
    std::unique_ptr<FileOperationManager> files;
    std::unique_ptr<ToastManager> toasts;
    std::unique_ptr<StagingShelfStore> shelf;
    std::unique_ptr<PinnedFilesStore> pins;
    QStringList announced;
    QStringList calls;
    int finished = 0;
};
