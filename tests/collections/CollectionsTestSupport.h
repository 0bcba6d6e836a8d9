// Shared by the collections tests: a scratch folder, a store over it whose
// log lines and toasts are kept, and rows at a moment or a page.
#pragma once

#include "collections/CollectionsStore.h"
#include "components/ResultRow.h"
#include "components/ToastManager.h"
#include "Platform/UserDefaults.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/SecretVaultManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

struct CollectionsScratch {
    QTemporaryDir dir;
    QString path(const QString& relative) const { return dir.path() + u'/' + relative; }
    QString make(const QString& relative, const QByteArray& bytes = "data") const {
        const QString full = path(relative);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile file(full);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return full;
    }
    QByteArray read(const QString& relative) const {
        QFile file(path(relative));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
};

// A store over "<scratch>/store" with its own shield (off) and a locked
// private collection in "<scratch>/vault".
struct StoreFixture {
    CollectionsScratch files;
    ToastManager toasts;
    QStringList logLines;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PrivacyShieldStore> shield;
    std::unique_ptr<SecretVaultManager> vault;
    std::unique_ptr<CollectionsStore> store;

    StoreFixture() {
        defaults = std::make_unique<UserDefaults>(QStringLiteral("CollectionsTest"), files.path("defaults"));
        shield = std::make_unique<PrivacyShieldStore>(*defaults);
        vault = std::make_unique<SecretVaultManager>(files.path("vault"), true);
        reopen();
    }
    RememberedFilesServices services() {
        RememberedFilesServices s;
        s.toasts = &toasts;
        s.shield = shield.get();
        s.vault = vault.get();
        s.log = [this](const QString& line) { logLines.append(line); };
        return s;
    }
    // A fresh store over the same folder, as at the next start.
    CollectionsStore& reopen() {
        if (store) store->flushSynchronously();
        store.reset();
        store = std::make_unique<CollectionsStore>(files.path("store"), services());
        return *store;
    }
    QByteArray collectionsFile() {
        store->flushSynchronously();
        return files.read("store/collections.json");
    }
};

inline ResultRow videoRowAt(const QString& path, std::optional<double> moment) {
    ResultRow row = ResultRow::fromFile(path, FileKind::video);
    if (moment) {
        row.segment = SegmentKind::frame;
        row.loc = moment;
    }
    return row;
}

inline ResultRow pdfRowAt(const QString& path, int page) {
    ResultRow row = ResultRow::fromFile(path, FileKind::pdf);
    row.segment = SegmentKind::page;
    row.loc = page;
    return row;
}
