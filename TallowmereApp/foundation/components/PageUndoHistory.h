// The undo history of one page of a window: the browsing window's views,
// each full page (the duplicate cleaner, the stale cleaners, the organizer,
// the private collection, the collections), the staging shelf and the
// search panel. Every action a page performs on files, tags, collections or
// the shelf pushes one entry here, named for Edit ▸ Undo ("Rename" reads
// "Undo Rename"); the toast's Undo, Ctrl+Z and Edit ▸ Undo all end in
// `undoNewest` or `undoEntry` of the page the user sees, so an undo never
// reaches another page's action. An entry that can no longer be undone (its
// file changed or went since) says why in a toast and is dropped.
//
// A page makes its history known on its top widget with `attach`; code that
// acts from inside the page (a sheet, a chip, a bar) finds it with `of`,
// which walks up from any widget. The shell asks the page on screen.
//
// GUI thread. A few dozen entries per page at most (the oldest go past
// `limit`); every push and undo is one user action.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>

class QWidget;
class ToastManager;

class PageUndoHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int limit = 20;

    struct Entry {
        // The action as Edit ▸ Undo names it after "Undo ": "Rename",
        // "Move to Trash".
        QString action;
        // Why the entry can no longer be undone ("“a.txt” is no longer in
        // the Trash"); empty while it can. Null: it always can.
        std::function<QString()> obstacle;
        // Puts things back and reports how that went. Runs once.
        std::function<void()> undo;
    };

    // Null toasts: the application's.
    explicit PageUndoHistory(QObject* parent = nullptr, ToastManager* toasts = nullptr);

    // Adds an entry on top and gives its id (never 0).
    quint64 push(Entry entry);
    bool canUndo() const { return !m_entries.empty(); }
    int size() const { return int(m_entries.size()); }
    // "Undo Rename" for the newest entry; "Undo" with none.
    QString undoTitle() const;
    // The order stamp of the newest entry; 0 with none. Stamps come from
    // `nextStamp`, shared with the text fields' edits (see there).
    quint64 newestStamp() const { return m_entries.empty() ? 0 : m_entries.back().stamp; }
    // Ctrl+Z and Edit ▸ Undo: undoes the newest entry; false with none.
    bool undoNewest();
    // A toast's Undo: undoes that toast's entry; false when it is gone
    // (undone already, or dropped past the limit).
    bool undoEntry(quint64 id);
    // The toast action that undoes entry `id` of this history.
    std::function<void()> undoAction(quint64 id);
    void clear();

    // One order for the page's entries and the text fields' edits, so the
    // shortcut can tell which of them came last.
    static quint64 nextStamp();

    // Makes `history` the one of `page` and everything inside it.
    static void attach(QWidget* page, PageUndoHistory* history);
    // The history of the nearest page holding `widget`; null when none.
    static PageUndoHistory* of(const QWidget* widget);
    // The history of `page` itself or of the page shown inside it (never
    // one of a page around it); null when none.
    static PageUndoHistory* ownedBy(const QWidget* page);

Q_SIGNALS:
    // An entry came or went.
    void changed();

private:
    struct Stored {
        quint64 id = 0;
        quint64 stamp = 0;
        Entry entry;
    };
    void run(Stored stored);

    QPointer<ToastManager> m_toasts;
    std::deque<Stored> m_entries;  // oldest first
    quint64 m_nextId = 1;
};
