// What an item row of the collections drawer does to its file: select,
// open, reveal, find similar and copy the path, each refused with one lock
// toast while the file lies in the locked private collection; and the
// labels a row shows (kind, size). Relink, move and remove are the detail
// pane's and need no check. GUI thread.
#pragma once

#include "collections/CollectionRecords.h"

#include <functional>
#include <optional>

class Pasteboard;
class PrivacyShieldStore;
class SecretVaultManager;
class ToastManager;

struct CollectionItemActionServices {
    ToastManager* toasts = nullptr;        // null: the shared one
    SecretVaultManager* vault = nullptr;   // null: the shared one
    PrivacyShieldStore* shield = nullptr;  // null: the shared one
    Pasteboard* pasteboard = nullptr;      // null: the general pasteboard
    std::function<void(const QString&)> open;                // null: the desktop's default application
    std::function<void(const QString&)> reveal;              // null: the file manager
    std::function<void(const CollectionItem&)> findSimilar;  // null: post searchStagedImage
};

class CollectionItemActions {
public:
    using Services = CollectionItemActionServices;
    explicit CollectionItemActions(Services services = {}) : m_services(std::move(services)) {}

    // False (after the lock toast) while the file is in the locked private collection.
    bool verifyVaultUnlocked(const CollectionItem& item) const;
    void select(const CollectionItem& item, const std::function<void()>& onSelect) const;
    void open(const CollectionItem& item) const;
    void reveal(const CollectionItem& item) const;
    void findSimilar(const CollectionItem& item) const;
    void copyPath(const CollectionItem& item) const;

    // "PDF" for "pdf"; a text naming no kind is shown as stored.
    static QString kindLabel(const QString& kind);
    // The file-style size, none for no size or less than 1 byte.
    static std::optional<QString> sizeText(const std::optional<qint64>& cachedSize);
    // The name as the row shows it (masked while the shield masks titles).
    QString shownName(const CollectionItem& item) const;

private:
    ToastManager& toasts() const;
    Services m_services;
};
