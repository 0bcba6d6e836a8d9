// ClipboardHistoryStore: polling, capture rules, bounds and restore.
#include "files/ClipboardHistoryStore.h"

#include "prefs/clipboard/Pasteboard.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "prefs/MenuBarPreferences.h"
#include "prefs/PrivacyShieldStore.h"

#include <QDateTime>
#include <QMimeData>
#include <QUrl>

namespace {

const QString gnomeCopiedFilesType = QStringLiteral("x-special/gnome-copied-files");
const QString tiffType = QStringLiteral("image/tiff");

// Local files only, in clipboard order: the URI list, else the form GNOME's
// file manager writes ("copy" or "cut", then one URI per line).
QStringList copiedFiles(const QMimeData& data) {
    QStringList paths;
    // The early return needs at least one local path. A URI list of web links alone falls through
    // to the GNOME format.
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls())
            if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths << url.toLocalFile();
        if (!paths.isEmpty()) return paths;
    }
    if (data.hasFormat(gnomeCopiedFilesType)) {
        const QStringList lines = QString::fromUtf8(data.data(gnomeCopiedFilesType)).split(QLatin1Char('\n'));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QUrl url(lines[i].trimmed());
            if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths << url.toLocalFile();
        }
    }
    return paths;
}

} // namespace

ClipboardHistoryStore& ClipboardHistoryStore::shared() {
    // Allocated once and never deleted, so no destructor runs for it at exit.
    static ClipboardHistoryStore* store = new ClipboardHistoryStore(SystemHistoryPasteboard::general());
    return *store;
}

// The pasteboard is kept by reference and the shield by pointer; neither is owned, so both must
// outlive the store.
ClipboardHistoryStore::ClipboardHistoryStore(HistoryPasteboard& pasteboard, std::function<bool()> isEnabled,
                                             PrivacyShieldStore* shield, std::function<double()> now, QObject* parent)
    : QObject(parent), m_pasteboard(pasteboard), m_isEnabled(std::move(isEnabled)),
      m_shield(shield ? shield : &PrivacyShieldStore::shared()), m_now(std::move(now)) {
    // An empty std::function throws when called, and both functions are called without a check
    // elsewhere, so the defaults are filled in here.
    if (!m_isEnabled) m_isEnabled = [] { return MenuBarPreferences::showClipboardHistory(); };
    if (!m_now) m_now = [] { return QDateTime::currentMSecsSinceEpoch() / 1000.0; };
    m_timer.setInterval(pollMilliseconds);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ClipboardHistoryStore::checkPasteboard);
}

// The marker types count by their name alone, whatever bytes they carry. The password manager hint
// counts only when its value is "secret", so the same format with another value does not keep a
// copy out.
bool ClipboardHistoryStore::containsSensitiveMarkers(const QMimeData* data) {
    if (!data) return false;
    const QStringList formats = data->formats();
    for (const QString& format : formats)
        if (SafeClipboard::sensitiveTypes().contains(format)) return true;
    // Password managers on Linux mark their copies this way.
    return formats.contains(MimePasteboard::kdePasswordHintType)
        && data->data(MimePasteboard::kdePasswordHintType).trimmed() == "secret";
}

void ClipboardHistoryStore::updateMonitoring() {
    if (!m_isEnabled()) {
        stopMonitoring();
        return;
    }
    // A repeated call while polling neither polls again nor restarts the interval.
    if (m_timer.isActive()) return;
    // The count starts at -1, so a first call can also record what was on the clipboard before
    // polling began.
    checkPasteboard();
    // The poll above may have found the history switched off meanwhile.
    if (m_isEnabled()) m_timer.start();
}

void ClipboardHistoryStore::stopMonitoring() {
    m_timer.stop();
    setItems({});
    // The content present at this moment counts as seen, so switching the history back on does not
    // record it again.
    m_lastChangeCount = m_pasteboard.changeCount();
}

void ClipboardHistoryStore::checkPasteboard() {
    // The switch is read on every poll as well, so turning it off empties the list even if
    // updateMonitoring() was not called.
    if (!m_isEnabled()) {
        stopMonitoring();
        return;
    }
    const int changeCount = m_pasteboard.changeCount();
    // An unchanged counter ends the poll here, before any clipboard data is read.
    if (changeCount == m_lastChangeCount) return;
    // From here the change counts as seen, whatever comes of it.
    m_lastChangeCount = changeCount;

    // Nothing copied while the shield is on is kept, not even for later.
    if (m_shield->isActive()) return;
    const QMimeData* data = m_pasteboard.contents();
    if (!data || containsSensitiveMarkers(data)) return;

    ClipboardHistoryItem candidate;
    // One copy may offer several forms at once. Files win over a picture and a picture over text,
    // and only the winning form is stored.
    const QStringList files = copiedFiles(*data);
    if (!files.isEmpty()) {
        candidate.fileURLs = files;
    } else {
        std::optional<QString> pictureType;
        // PNG is preferred when both are offered. The type found is stored with the bytes, because
        // restore() writes them back under it.
        for (const QString& type : {Pasteboard::pngType, tiffType})
            if (data->hasFormat(type)) {
                pictureType = type;
                break;
            }
        const QByteArray picture = pictureType ? data->data(*pictureType) : QByteArray();
        if (!picture.isEmpty()) {
            // An oversized picture is skipped whole, without its text.
            if (picture.size() > maxItemBytes) return;
            candidate.imageData = picture;
            candidate.imageType = pictureType;
        } else {
            if (!data->hasText()) return;
            const QString text = data->text();
            // The limit is applied to the UTF-8 length, the same measure
            // ClipboardHistoryItem::size() adds to the total. Blank text is dropped, but other
            // text is stored untrimmed.
            if (text.trimmed().isEmpty() || text.toUtf8().size() > maxItemBytes) return;
            candidate.text = text;
        }
    }
    candidate.id = QUuid::createUuid();
    candidate.date = m_now();
    // The clipboard changed while it was read: the next poll takes the new content.
    if (m_pasteboard.changeCount() != changeCount) return;

    // The list is rebuilt with the candidate first and older entries of equal content left out, so
    // copying something again moves it to the top under a new id and date. With A, B, C stored,
    // copying C gives C, A, B.
    QList<ClipboardHistoryItem> items;
    items.reserve(m_items.size() + 1);
    items.append(candidate);
    for (const ClipboardHistoryItem& item : m_items)
        if (!item.hasSameContent(candidate)) items.append(item);
    if (items.size() > maxItems) items.resize(maxItems);
    qint64 total = 0;
    qsizetype kept = 0;
    // `kept` counts the leading entries whose sizes fit together. With five pictures of 8 MiB,
    // four reach exactly 32 MiB and stay; the fifth makes 40 and ends the loop at 4. Everything
    // older goes too, even small entries. The new copy itself fits, since one item is at most 8
    // MiB.
    for (; kept < items.size(); ++kept) {
        total += items[kept].size();
        if (total > maxTotalBytes) break;
    }
    items.resize(kept);
    setItems(std::move(items));
}

bool ClipboardHistoryStore::restore(const ClipboardHistoryItem& item) {
    auto data = std::make_unique<QMimeData>();
    bool hasPayload = true;
    if (!item.fileURLs.isEmpty()) {
        QList<QUrl> urls;
        QStringList lines{QStringLiteral("copy")};
        for (const QString& path : item.fileURLs) {
            urls << QUrl::fromLocalFile(path);
            lines << urls.last().toString(QUrl::FullyEncoded);
        }
        data->setUrls(urls);
        data->setData(gnomeCopiedFilesType, lines.join(QLatin1Char('\n')).toUtf8());
    } else if (item.imageData && item.imageType) {
        data->setData(*item.imageType, *item.imageData);
    } else if (item.text) {
        data->setText(*item.text);
    } else {
        hasPayload = false;
    }
    // Stays false for an entry without payload, and the clipboard is then left untouched.
    bool written = false;
    if (hasPayload) {
        // Both the shield and its option must be on. The hint gets the value
        // containsSensitiveMarkers() tests for, while the other two markers are set without bytes.
        if (m_shield->isActive() && m_shield->transientClipboard()) {
            data->setData(SafeClipboard::transientType, QByteArray());
            data->setData(SafeClipboard::concealedType, QByteArray());
            data->setData(MimePasteboard::kdePasswordHintType, QByteArrayLiteral("secret"));
        }
        written = m_pasteboard.write(std::move(data));
    }
    // Our own write is never captured as a new copy.
    m_lastChangeCount = m_pasteboard.changeCount();
    return written;
}

void ClipboardHistoryStore::clearHistory() {
    // Without this, the next poll could put a copy not yet seen into the list just emptied.
    m_lastChangeCount = m_pasteboard.changeCount();
    setItems({});
}

void ClipboardHistoryStore::setItems(QList<ClipboardHistoryItem> items) {
    // Equality here includes id and date, so copying the newest entry again still signals, while
    // clearing an empty list does not. The new list is in place before the signal, so a slot
    // reading items() sees it.
    if (items == m_items) return;
    m_items = std::move(items);
    Q_EMIT itemsChanged();
}
