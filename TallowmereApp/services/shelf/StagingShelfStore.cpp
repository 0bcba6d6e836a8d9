// The staging shelf's list and its rules.
#include "shelf/StagingShelfStore.h"

#include "components/PageUndoHistory.h"

#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "Platform/PathText.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "index/IndexStore.h"
#include "shelf/RememberedFiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

namespace {

// Something is there, links followed (a dangling link is a vanished file);
// folders count.
bool exists(const QString& path) {
    return QFileInfo::exists(path);
}

bool rowsMatch(const ResultRow& a, const ResultRow& b) {
    return a.id == b.id || a.url == b.url;
}

FileKind kindByExtension(const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    static const QStringList images{"png", "jpg", "jpeg", "heic", "webp", "gif"};
    static const QStringList videos{"mp4", "mov", "m4v"};
    static const QStringList audio{"mp3", "m4a", "wav", "aac"};
    if (images.contains(extension)) return FileKind::image;
    if (videos.contains(extension)) return FileKind::video;
    if (audio.contains(extension)) return FileKind::audio;
    if (extension == QLatin1String("pdf")) return FileKind::pdf;
    return FileKind::doc;
}

} // namespace

StagingShelfStore& StagingShelfStore::shared() {
    static StagingShelfStore* store = new StagingShelfStore();
    return *store;
}

StagingShelfStore::StagingShelfStore(QObject* parent) : StagingShelfStore(Services{}, parent) {}

StagingShelfStore::StagingShelfStore(Services services, QObject* parent)
    : QObject(parent), m_services(services) {}

void StagingShelfStore::setRows(QList<ResultRow> rows, bool animated) {
    if (animated) m_animation = StudioAnimation::toast();
    m_rows = std::move(rows);
    Q_EMIT stagedRowsChanged();
}

void StagingShelfStore::hideDropPanelWhenEmpty() {
    if (m_rows.isEmpty()) Q_EMIT dropPanelHideRequested();
}

ResultRow StagingShelfStore::rowForFile(const QString& url) {
    ResultRow row;
    row.id = url;
    row.url = url;
    row.name = QFileInfo(url).fileName();
    row.folder = ResultRow::tildeFolder(url);
    row.kind = kindByExtension(url);
    row.segment = SegmentKind::name;
    row.matchedMeaning = true;
    const QFileInfo info(url);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    row.modified = modified.isValid() ? double(modified.toMSecsSinceEpoch()) / 1000.0
                                      : double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    row.size = info.exists() ? info.size() : 0;
    return row;
}

void StagingShelfStore::stage(const ResultRow& row) {
    validateExistingFiles();
    if (isStaged(row)) return;
    if (!exists(row.url)) return;
    QList<ResultRow> rows = m_rows;
    rows.append(row);
    setRows(std::move(rows), true);
}

void StagingShelfStore::stage(const QString& url) {
    validateExistingFiles();
    if (isStaged(url)) return;
    if (!exists(url)) return;
    stage(rowForFile(url));
}

void StagingShelfStore::unstage(const ResultRow& row) {
    QList<ResultRow> rows;
    for (const ResultRow& each : m_rows)
        if (!rowsMatch(each, row)) rows.append(each);
    setRows(std::move(rows), true);
    hideDropPanelWhenEmpty();
}

void StagingShelfStore::unstage(const QString& url) {
    const QString path = PathText::standardized(url);
    QList<ResultRow> rows;
    for (const ResultRow& each : m_rows)
        if (PathText::standardized(each.url) != path) rows.append(each);
    setRows(std::move(rows), true);
    hideDropPanelWhenEmpty();
}

void StagingShelfStore::toggle(const ResultRow& row) {
    if (isStaged(row)) unstage(row);
    else stage(row);
}

bool StagingShelfStore::isStaged(const ResultRow& row) const {
    for (const ResultRow& each : m_rows)
        if (rowsMatch(each, row)) return true;
    return false;
}

bool StagingShelfStore::isStaged(const QString& url) const {
    const QString path = PathText::standardized(url);
    for (const ResultRow& each : m_rows)
        if (PathText::standardized(each.url) == path) return true;
    return false;
}

void StagingShelfStore::clear() {
    setRows({}, true);
    Q_EMIT dropPanelHideRequested();
}

void StagingShelfStore::clearOfferingUndo(PageUndoHistory* history) {
    if (m_rows.isEmpty()) return;
    const QList<ResultRow> cleared = m_rows;
    clear();
    ToastManager& toasts = m_services.toasts ? *m_services.toasts : ToastManager::shared();
    const QPointer<StagingShelfStore> self(this);
    std::function<void()> undo = [self, cleared] {
        if (!self) return;
        for (const ResultRow& row : cleared) self->stage(row);
    };
    if (history) {
        PageUndoHistory::Entry entry;
        entry.action = StringTable::localized(QStringLiteral("Clear Staging Shelf"));
        entry.undo = std::move(undo);
        undo = history->undoAction(history->push(std::move(entry)));
    }
    toasts.show(StringTable::localized(QStringLiteral("Staging shelf cleared")), QStringLiteral("tray"), std::nullopt,
                StringTable::localized(QStringLiteral("Undo")), undo);
}

void StagingShelfStore::validateExistingFiles() {
    QList<ResultRow> rows;
    for (const ResultRow& each : m_rows)
        if (exists(each.url)) rows.append(each);
    setRows(std::move(rows), false);
    hideDropPanelWhenEmpty();
}

void StagingShelfStore::updatePath(const QString& from, const QString& to) {
    if (m_rows.isEmpty()) return;
    const qsizetype count = m_rows.size();
    for (qsizetype i = 0; i < count && i < m_rows.size(); ++i) {
        const auto moved = IndexStore::remappedPath(m_rows[i].url, from, to);
        if (!moved) continue;
        // One change per replaced row, each seen by the observers.
        m_rows[i] = m_rows[i].renaming(*moved);
        Q_EMIT stagedRowsChanged();
    }
}

void StagingShelfStore::copyAllFiles(bool isPrivacyShieldActive) {
    if (m_rows.isEmpty()) return;
    QList<PasteboardObject> objects;
    for (const ResultRow& row : m_rows) objects << QUrl::fromLocalFile(row.url);
    SafeClipboard::copy(objects, isPrivacyShieldActive, m_services.pasteboard, m_services.shield);
    const qint64 n = m_rows.size();
    const QString message =
        n == 1 ? StringTable::localized(QStringLiteral("Copied 1 file to clipboard (ready to paste)"))
               : StringTable::formatted(QStringLiteral("Copied %lld files to clipboard (ready to paste)"), {n});
    ToastManager& toasts = m_services.toasts ? *m_services.toasts : ToastManager::shared();
    toasts.show(message, QStringLiteral("doc.on.clipboard.fill"));
}

void StagingShelfStore::requestDropPanel(double dismissAfter) {
    Q_EMIT dropPanelShowRequested(dismissAfter);
}
