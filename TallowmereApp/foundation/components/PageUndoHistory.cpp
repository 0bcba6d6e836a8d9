// PageUndoHistory: the entries, their order and the lookup from a widget.
#include "components/PageUndoHistory.h"

#include "components/StringTable.h"
#include "components/ToastManager.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* historyProperty = "tallowmerePageUndoHistory";
}

PageUndoHistory::PageUndoHistory(QObject* parent, ToastManager* toasts)
    : QObject(parent), m_toasts(toasts ? toasts : &ToastManager::shared())
{
}

quint64 PageUndoHistory::nextStamp()
{
    static quint64 stamp = 0;
    return ++stamp;
}

quint64 PageUndoHistory::push(Entry entry)
{
    const quint64 id = m_nextId++;
    m_entries.push_back({id, nextStamp(), std::move(entry)});
    while (m_entries.size() > std::size_t(limit)) m_entries.pop_front();
    Q_EMIT changed();
    return id;
}

QString PageUndoHistory::undoTitle() const
{
    if (m_entries.empty()) return say("Undo");
    return says("Undo %@", {m_entries.back().entry.action});
}

bool PageUndoHistory::undoNewest()
{
    if (m_entries.empty()) return false;
    Stored newest = std::move(m_entries.back());
    m_entries.pop_back();
    run(std::move(newest));
    return true;
}

bool PageUndoHistory::undoEntry(quint64 id)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->id != id) continue;
        Stored found = std::move(*it);
        m_entries.erase(it);
        run(std::move(found));
        return true;
    }
    return false;
}

std::function<void()> PageUndoHistory::undoAction(quint64 id)
{
    QPointer<PageUndoHistory> self(this);
    return [self, id] {
        if (self) self->undoEntry(id);
    };
}

void PageUndoHistory::clear()
{
    if (m_entries.empty()) return;
    m_entries.clear();
    Q_EMIT changed();
}

void PageUndoHistory::run(Stored stored)
{
    // The entry leaves before its undo runs: an undo that fails reports
    // itself, and one that cannot start is not offered again.
    Q_EMIT changed();
    const QString obstacle = stored.entry.obstacle ? stored.entry.obstacle() : QString();
    if (!obstacle.isEmpty()) {
        if (m_toasts)
            m_toasts->show(says("Can’t undo %@: %@", {stored.entry.action, obstacle}),
                           QStringLiteral("exclamationmark.triangle"));
        return;
    }
    if (stored.entry.undo) stored.entry.undo();
}

void PageUndoHistory::attach(QWidget* page, PageUndoHistory* history)
{
    if (page) page->setProperty(historyProperty, QVariant::fromValue(QPointer<PageUndoHistory>(history)));
}

namespace {
PageUndoHistory* heldBy(const QWidget* widget)
{
    const QVariant held = widget->property(historyProperty);
    return held.isValid() ? held.value<QPointer<PageUndoHistory>>().data() : nullptr;
}
} // namespace

PageUndoHistory* PageUndoHistory::of(const QWidget* widget)
{
    const QWidget* top = nullptr;
    for (const QWidget* each = widget; each; each = each->parentWidget()) {
        if (PageUndoHistory* history = heldBy(each)) return history;
        top = each;
    }
    // A sheet is opened on the window, not on the page inside it that asked
    // for it: a window without a history of its own has its page's.
    return top ? ownedBy(top) : nullptr;
}

PageUndoHistory* PageUndoHistory::ownedBy(const QWidget* page)
{
    if (!page) return nullptr;
    if (PageUndoHistory* history = heldBy(page)) return history;
    for (const QWidget* inside : page->findChildren<QWidget*>())
        if (PageUndoHistory* history = heldBy(inside); history && inside->isVisibleTo(page)) return history;
    return nullptr;
}
