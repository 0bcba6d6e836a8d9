// What the preview tests share: rows of each kind, a privacy shield over
// private defaults, an in-memory clipboard, toasts on a fake clock, a file
// service whose Trash is a scratch folder, and a recorder of the window-wide
// notifications the previews post on the default centre.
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
#include "previews/PreviewActions.h"
#include "previews/PreviewFileActions.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <memory>

inline ResultRow previewRow(const QString& path, FileKind kind, std::optional<QString> excerpt = std::nullopt)
{
    ResultRow row;
    row.id = path;
    row.url = path;
    row.name = QFileInfo(path).fileName();
    row.folder = QFileInfo(path).path();
    row.kind = kind;
    row.excerpt = excerpt;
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

// Every notification posted on the default centre while it lives.
struct PostedNotifications {
    PostedNotifications()
    {
        token = NotificationCenter::defaultCenter().addObserver(
            QString(), [this](const QString& name, const NotificationCenter::Payload& payload) {
                names << name;
                payloads << payload;
            });
    }
    QStringList names;
    QList<NotificationCenter::Payload> payloads;
    ObserverToken token;
};

struct PreviewServicesRig {
    PreviewServicesRig()
    {
        const QString trash = temp.file(QStringLiteral("Trash"));
        files = std::make_unique<FileOperationManager>(
            [trash](const QString& path) { return Trash::moveToTrash(path, trash, true).trashedPath; });
        toasts = std::make_unique<ToastManager>(std::make_unique<FakeScheduler>());
        QObject::connect(toasts.get(), &ToastManager::announced, [this](const QString& text) { announced << text; });
        services.files = files.get();
        services.toasts = toasts.get();
        services.shield = &shield;
        services.pasteboard = &pasteboard;
    }
    // The latest toast: its message and icon.
    QString lastMessage() const { return announced.isEmpty() ? QString() : announced.last(); }
    QString clipboardText() const { return pasteboard.mimeData().text(); }

    TempFolder temp;
    UserDefaults defaults{QStringLiteral("Previews"), temp.file(QStringLiteral("defaults"))};
    NotificationCenter center;
    PrivacyShieldStore shield{defaults, center};
    MimePasteboard pasteboard;
    std::unique_ptr<FileOperationManager> files;
    std::unique_ptr<ToastManager> toasts;
    PreviewFileActions::Services services;
    QStringList announced;
};
