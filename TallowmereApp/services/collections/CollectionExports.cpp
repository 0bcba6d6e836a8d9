// The timeline exports and the clip batch of a collection.
#include "collections/CollectionExports.h"

#include "appcore/GuiThread.h"
#include "collections/CollectionsStore.h"
#include "collections/VideoClipExporter.h"
#include "collections/FilePicker.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "documents/EDLExporter.h"
#include "documents/FCPXMLExporter.h"
#include "index/Model.h"
#include "index/SafeSpecManager.h"
#include "Platform/WriteReplacing.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/SecretVaultManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

using StringTable::formatted;
using StringTable::localized;

// Writes a collection out as an editing timeline or as a batch of MP4 clips and reports the
// outcome in toasts. A timeline is built first, written on a pool thread, and its result posted
// back to the GUI thread. A batch runs one clip at a time: exportAllVideos fills a Batch and
// queues nextClip, each clip's answer queues nextClip again, and finishBatch ends the run. A set
// m_batch means a run is under way and blocks a second one; cancelBatch leaves a flag in it that
// nextClip reads.
struct CollectionExports::Batch {
    std::vector<CollectionItem> videos;
    QString folder;
    // Names already handed out in this run; clipFileName avoids them as well as the files on disk.
    QSet<QString> given;
    // Index of the clip to start next. It moves on before the export begins, so a failed clip is
    // not tried again.
    std::size_t next = 0;
    qint64 exported = 0;
    std::vector<std::pair<QString, QString>> failures;  // file name, message
    bool cancelled = false;
};

CollectionExports::CollectionExports(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

// Stops a clip still being rendered. An answer that arrives once this object is gone finds its
// QPointer null and does nothing.
CollectionExports::~CollectionExports() {
    if (m_currentExporter) m_currentExporter->cancel();
}

ToastManager& CollectionExports::toasts() const {
    return m_services.toasts ? *m_services.toasts : ToastManager::shared();
}

FilePicker& CollectionExports::picker() const {
    return m_services.picker ? *m_services.picker : FilePicker::system();
}

QString CollectionExports::menuTitle(qsizetype clipCount) {
    return formatted(QStringLiteral("Export (%lld)"), {qint64(clipCount)});
}

// Tests the kind alone, not the moment. A video without a moment still brings up the menu entry,
// and exportAllVideos then answers with a toast if no clip qualifies.
bool CollectionExports::offersClips(const std::vector<CollectionItem>& exportableClips) {
    return std::any_of(exportableClips.begin(), exportableClips.end(), [](const CollectionItem& item) {
        return FileKinds::fromTitleOrRaw(item.kind) == FileKind::video;
    });
}

// Rounded down, so two of three clips done reads 66%, not 67%.
QString CollectionExports::percentText() const {
    return QString::number(int(std::floor(m_progress * 100))) + u'%';
}

// Starts 2 seconds before the moment but not before 0, and ends at the given end or 3 seconds
// after the moment. A moment at 10 gives 8 to 13, one at 1 gives 0 to 4, and one at 10 ending at
// 12 gives 8 to 12.
std::pair<double, double> CollectionExports::clipBounds(double moment, std::optional<double> momentEnd) {
    return {std::max(0.0, moment - 2), momentEnd.value_or(moment + 3)};
}

// Cuts the seconds to whole numbers and counts up until the name is free both in this run and on
// disk. For talk.mov from 8.4 to 13.9 the name is talk_clip_8s_13s.mp4, then
// talk_clip_8s_13s_(1).mp4. Different stretches can share a stem after the cut, which is why the
// counter matters even in an empty folder.
QString CollectionExports::clipFileName(const QString& sourcePath, double start, double end, const QString& folder,
                                        const QSet<QString>& given, const std::function<bool(const QString&)>& exists) {
    const QString base = QFileInfo(sourcePath).completeBaseName();
    const auto whole = [](double seconds) { return QString::number(qint64(std::trunc(seconds))); };
    const QString stem = base + QStringLiteral("_clip_") + whole(start) + QStringLiteral("s_") + whole(end) + u's';
    QString candidate = stem + QStringLiteral(".mp4");
    for (int k = 1; given.contains(candidate) || exists(QDir(folder).filePath(candidate)); ++k)
        candidate = stem + QStringLiteral("_(") + QString::number(k) + QStringLiteral(").mp4");
    return candidate;
}

// MARK: timelines

void CollectionExports::exportTimeline(const ProjectCollection& collection, Timeline format) {
    CollectionsStore& store = m_services.store ? *m_services.store : CollectionsStore::shared();
    // Built once, before the dialog: what is written is what was asked for.
    const TimelineSequence timeline = store.timelineSequence(collection, 24, true);
    // Checked before the dialog, so the user is not asked for a place to save a timeline without
    // clips.
    if (timeline.clips.isEmpty()) {
        toasts().show(localized(QStringLiteral("No video clips with moments found in this collection")),
                      QStringLiteral("exclamationmark.triangle"));
        return;
    }
    const bool xml = format == Timeline::fcpxml;
    FilePickerRequest request;
    request.title = localized(xml ? QStringLiteral("Export Final Cut Pro XML")
                                  : QStringLiteral("Export CMX 3600 EDL (Premiere / Resolve)"));
    request.prompt = localized(QStringLiteral("Export"));
    const QString extension = xml ? QStringLiteral("fcpxml") : QStringLiteral("edl");
    // A "/" in the collection's name would name a folder.
    QString name = collection.name;
    name.replace(u'/', u'-');
    request.suggestedName = name + u'.' + extension;
    request.nameFilters = {xml ? QStringLiteral("Final Cut Pro XML (*.fcpxml)") : QStringLiteral("EDL (*.edl)")};
    request.defaultSuffix = extension;
    const std::optional<QString> target = picker().chooseSaveLocation(request);
    if (!target || target->isEmpty()) return;
    // The path is announced before the write is queued, so that it is already registered when the
    // file appears.
    if (m_services.suppress) m_services.suppress(*target);
    else SafeSpecManager::shared().suppress(*target, 30);

    // This object may be destroyed while the worker runs, so it is held weakly. The toast manager
    // is looked up now, because the outcome is shown even when this object is gone; it has to
    // outlive the task.
    QPointer<CollectionExports> self(this);
    ToastManager* toastsAtStart = &toasts();
    QThreadPool::globalInstance()->start([self, toastsAtStart, timeline, xml, path = *target] {
        QString failure;
        // An exception must not leave the pool thread's task, so its text is carried to the GUI
        // thread instead. An empty text stands for success.
        try {
            const QString text = xml ? FCPXMLExporter::generateXML(timeline) : EDLExporter::generateEDL(timeline);
            writeReplacing(text.toUtf8(), path);
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        GuiThread::post(
            [self, toastsAtStart, xml, path, failure] {
                if (failure.isEmpty())
                    toastsAtStart->show(formatted(xml ? QStringLiteral("Exported Final Cut Pro timeline: %@")
                                                      : QStringLiteral("Exported Premiere EDL timeline: %@"),
                                                  {QFileInfo(path).fileName()}),
                                        xml ? QStringLiteral("film") : QStringLiteral("doc.text"));
                else
                    toastsAtStart->show(formatted(QStringLiteral("Export failed: %@"), {failure}),
                                        QStringLiteral("exclamationmark.triangle"));
                // Emitted after success and failure alike, but not when the method returned early
                // for want of clips or a chosen path.
                if (self) Q_EMIT self->timelineFinished();
            });
    });
}

// MARK: the clip batch

void CollectionExports::exportAllVideos(const ProjectCollection& collection) {
    if (m_batch) return;  // one batch at a time
    CollectionsStore& store = m_services.store ? *m_services.store : CollectionsStore::shared();
    PrivacyShieldStore& shield = m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
    // Both conditions matter later: nextClip dereferences the moment without testing it.
    const auto isMomentVideo = [](const CollectionItem& item) {
        return FileKinds::fromTitleOrRaw(item.kind) == FileKind::video && item.moment.has_value();
    };
    // The visibility rule already leaves out files of the locked private
    // collection, so the lock is tested on the collection's own entries:
    // the user learns why a video is missing instead of getting fewer clips.
    SecretVaultManager& vault = m_services.vault ? *m_services.vault : SecretVaultManager::shared();
    const bool vaulted = std::any_of(collection.items.begin(), collection.items.end(), [&](const CollectionItem& item) {
        return isMomentVideo(item) && vault.isVaulted(item.filePath);
    });
    // The whole batch is refused, even if other videos in the collection are not vaulted.
    if (vaulted && !vault.isUnlocked()) {
        toasts().show(localized(QStringLiteral("Unlock Private Collection in Tallow before exporting vaulted items")),
                      QStringLiteral("lock.fill"));
        return;
    }
    auto batch = std::make_shared<Batch>();
    // The list is fixed here. Changes to the collection during the run do not alter which clips
    // are exported or the total they are counted against.
    for (const CollectionItem& item : store.visibleItems(collection.items, shield.isActive()))
        if (isMomentVideo(item)) batch->videos.push_back(item);
    if (batch->videos.empty()) {
        toasts().show(localized(QStringLiteral("No video clips with moments found in this collection")),
                      QStringLiteral("exclamationmark.triangle"));
        return;
    }
    FilePickerRequest request;
    request.title = localized(QStringLiteral("Choose Destination Folder for Exported Clips"));
    request.prompt = localized(QStringLiteral("Export Here"));
    const std::optional<QString> folder = picker().chooseFolder(request);
    if (!folder || folder->isEmpty()) return;
    batch->folder = *folder;
    // Set only after the folder is chosen, so the early returns above leave no half-started run
    // behind.
    m_batch = batch;
    m_isExporting = true;
    m_progress = 0;
    m_status = localized(QStringLiteral("Preparing batch export…"));
    Q_EMIT batchChanged();
    // Queued, so this call returns and the banner can show the preparing text before the first
    // clip starts.
    QTimer::singleShot(0, this, &CollectionExports::nextClip);
}

void CollectionExports::nextClip() {
    // The local pointer keeps the batch, and the item referred to below, alive through the signals
    // emitted here.
    const std::shared_ptr<Batch> batch = m_batch;
    if (!batch) return;
    // The one place where a run ends, whether the clips are used up or the user cancelled. A
    // cancel that comes between two clips, when no exporter exists, is caught here too.
    if (batch->cancelled || batch->next >= batch->videos.size()) {
        finishBatch();
        return;
    }
    const std::size_t index = batch->next++;
    const CollectionItem& item = batch->videos[index];
    const qsizetype total = qsizetype(batch->videos.size());
    const auto [start, end] = clipBounds(*item.moment, item.momentEnd);
    m_status = formatted(QStringLiteral("Exporting clip %lld of %lld: %@…"),
                         {qint64(index + 1), qint64(total), item.fileName});
    // Counts the clips finished before this one: the first of four shows 0% and the last 75%, and
    // the value does not move while a clip renders.
    m_progress = double(index) / double(total);
    Q_EMIT batchChanged();

    const auto exists = m_services.exists ? m_services.exists : [](const QString& path) { return QFileInfo::exists(path); };
    const QString name = clipFileName(item.filePath, start, end, batch->folder, batch->given, exists);
    batch->given.insert(name);  // taken even when this clip fails
    const QString destination = QDir(batch->folder).filePath(name);
    if (m_services.suppress) m_services.suppress(destination);
    else SafeSpecManager::shared().suppress(destination, 30);

    // A fresh exporter for each clip, kept in a member so that cancelBatch and the destructor can
    // reach it.
    m_currentExporter = m_services.makeExporter ? m_services.makeExporter() : std::make_unique<VideoClipExporter>();
    QPointer<CollectionExports> self(this);
    const QString fileName = item.fileName;
    m_currentExporter->exportSegment(item.filePath, start, end, destination,
                                     [self, batch, fileName](const ClipExportResult& result) {
        // An answer is ignored when this object is gone or the batch it belongs to is no longer
        // the current one.
        if (!self || self->m_batch != batch) return;
        // The exporter may be answering from inside its own call: it is
        // released once that call has returned.
        std::shared_ptr<ClipExporter> finished(self->m_currentExporter.release());
        QTimer::singleShot(0, self, [finished] {});
        // A cancelled result counts neither as exported nor as failed.
        if (result.status == ClipExportResult::Status::success) ++batch->exported;
        else if (result.status == ClipExportResult::Status::failed) batch->failures.emplace_back(fileName, result.message);
        // Queued rather than called directly, so an exporter that answers at once does not nest
        // one clip inside another.
        QTimer::singleShot(0, self, &CollectionExports::nextClip);
    });
}

void CollectionExports::finishBatch() {
    // m_batch is emptied before batchChanged is emitted, so listeners already see the run as over.
    // The local pointer keeps the counts for the toast.
    const std::shared_ptr<Batch> batch = std::exchange(m_batch, nullptr);
    m_currentExporter.reset();
    m_isExporting = false;
    Q_EMIT batchChanged();
    if (!batch) return;
    const qint64 total = qint64(batch->videos.size());
    const qint64 exported = batch->exported;
    // cleanPath removes a trailing slash, which would otherwise make the file name empty:
    // /movies/out/ gives out.
    const QString folderName = QFileInfo(QDir::cleanPath(batch->folder)).fileName();
    // Cancellation is tested first, so a stopped run is reported as stopped whatever its counts
    // are. After that the order runs from one clip, to all, to none, to some: 3 of 5 with two
    // errors reads as 3 of 5 exported, 2 failed.
    if (batch->cancelled) {
        toasts().show(formatted(QStringLiteral("Batch export stopped (%lld of %lld clips exported)"), {exported, total}),
                      QStringLiteral("xmark.circle"));
    } else if (exported == total && total == 1) {
        toasts().show(formatted(QStringLiteral("Exported 1 clip to %@"), {folderName}),
                      QStringLiteral("checkmark.circle.fill"));
    } else if (exported == total) {
        toasts().show(formatted(QStringLiteral("Exported %lld clips to %@"), {exported, folderName}),
                      QStringLiteral("checkmark.circle.fill"));
    } else if (exported == 0) {
        // The list can be empty here if the exporter reported cancelled without cancelBatch having
        // been called.
        const QString first = batch->failures.empty() ? localized(QStringLiteral("Unknown export error"))
                                                      : batch->failures.front().second;
        toasts().show(formatted(QStringLiteral("Batch export failed: %@"), {first}),
                      QStringLiteral("exclamationmark.triangle"));
    } else {
        toasts().show(formatted(QStringLiteral("Exported %lld of %lld clips (%lld failed)"),
                                {exported, total, qint64(batch->failures.size())}),
                      QStringLiteral("exclamationmark.triangle"));
    }
}

// Stops the current clip but leaves m_batch set, so no new run can start until nextClip has ended
// this one. Setting the flag after cancel() is enough, because even an answer given inside that
// call only queues nextClip. The user gets this toast at once and the one with the counts from
// finishBatch.
void CollectionExports::cancelBatch() {
    if (!m_batch) return;
    if (m_currentExporter) m_currentExporter->cancel();
    m_batch->cancelled = true;
    m_isExporting = false;  // the banner goes at once; the run ends when the clip returns
    Q_EMIT batchChanged();
    toasts().show(localized(QStringLiteral("Batch export cancelled")), QStringLiteral("xmark.circle"));
}
