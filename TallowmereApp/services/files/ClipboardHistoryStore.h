// The clipboard history of this run: the last copies, newest first, each a
// text, a picture or a set of files. Memory only, gone at quit. While the
// history is wanted (the menu-bar preference "show clipboard history") it
// polls the clipboard's change counter once a second and records what
// changed; the search panel's clipboard mode and the menu-bar companion list
// `items` and write an entry back with `restore`.
//
// Bounds: at most 20 entries and 32 MiB in all; a picture or text above
// 8 MiB is never recorded. Never recorded either: copies marked transient,
// concealed or generated (the org.nspasteboard marker types, and the
// "x-kde-passwordManagerHint: secret" that password managers on Linux set),
// and anything copied while the privacy shield is on. An entry written back
// by `restore` is not recorded again.
//
// Main thread only: the poll timer runs on the main event loop.
#pragma once

#include "files/ClipboardHistoryItem.h"
#include "files/HistoryPasteboard.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

class PrivacyShieldStore;
class QMimeData;

class ClipboardHistoryStore : public QObject {
    Q_OBJECT
public:
    static constexpr int maxItems = 20;
    static constexpr qint64 maxTotalBytes = 32 * 1024 * 1024;
    static constexpr qint64 maxItemBytes = 8 * 1024 * 1024;
    static constexpr int pollMilliseconds = 1000;

    // Over the session clipboard, the menu-bar preference and the shared
    // privacy shield.
    static ClipboardHistoryStore& shared();
    // `isEnabled` empty: reads the menu-bar preference on every call.
    // `shield` null: the shared privacy shield. `now` empty: the wall clock
    // (seconds since 1970).
    ClipboardHistoryStore(HistoryPasteboard& pasteboard, std::function<bool()> isEnabled = {},
                          PrivacyShieldStore* shield = nullptr, std::function<double()> now = {},
                          QObject* parent = nullptr);

    const QList<ClipboardHistoryItem>& items() const { return m_items; }
    bool isEnabled() const { return m_isEnabled(); }
    bool isMonitoring() const { return m_timer.isActive(); }
    int lastChangeCount() const { return m_lastChangeCount; }
    HistoryPasteboard& pasteboard() const { return m_pasteboard; }

    // Starts polling (with one poll at once) when the history is wanted,
    // else stops, empties the list and takes the current change as seen.
    // Called at start and whenever the menu-bar preferences change.
    void updateMonitoring();
    // One poll step; safe at any time (the companion polls when it opens).
    void checkPasteboard();
    // Writes an entry back to the clipboard, with the transient and concealed
    // markers while the shield and its transient-clipboard option are on.
    // The write is taken as seen, so it does not move the entry. False when
    // the entry has no payload or the clipboard refused it.
    bool restore(const ClipboardHistoryItem& item);
    // Empties the history and takes the clipboard as it is now as seen, so
    // the entry on it is not recorded again (the companion's Clear).
    void clearHistory();

    // Whether MIME data carries a marker that keeps it out of the history
    // and the panel's clipboard hints.
    static bool containsSensitiveMarkers(const QMimeData* data);

Q_SIGNALS:
    void itemsChanged();

private:
    void stopMonitoring();
    void setItems(QList<ClipboardHistoryItem> items);

    HistoryPasteboard& m_pasteboard;
    std::function<bool()> m_isEnabled;
    PrivacyShieldStore* m_shield;
    std::function<double()> m_now;
    QList<ClipboardHistoryItem> m_items;
    int m_lastChangeCount = -1;
    QTimer m_timer;
};
