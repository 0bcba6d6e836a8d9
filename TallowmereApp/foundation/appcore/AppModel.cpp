// AppModel: the status texts, recomputed on every read.
#include "appcore/AppModel.h"

#include "appcore/FolderHealth.h"

#include "Platform/StringTable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSet>
#include <cmath>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("AppModel", text);
}

const QString dot = QStringLiteral(" \u00B7 ");

// A counted text of the string table ("%lld files indexed") with its number
// grouped by the locale; a count of 1 takes the table's singular form.
QString counted(const char* key, qint64 count, const QLocale& locale) {
    const QString text = QString::fromUtf8(key);
    if (count == 1) return StringTable::formatted(text, {count});
    // The text is looked up with "%lld" still in it, as that is part of the key, and the number
    // goes in afterwards: 12345 in US English gives "12,345 files indexed".
    return StringTable::localized(text).replace(QStringLiteral("%lld"), locale.toString(count));
}

// Rounds down, so unfinished work doesn't read as 100%: 999 of 1000 gives 99. A total below 1
// gives 0 instead of a division by zero.
int percentOf(qint64 done, qint64 total) {
    if (total < 1) return 0;
    return int(std::floor(double(done) / double(total) * 100.0));
}

// Takes seconds since 1970 and gives the local time of day in the default locale's short form.
QString shortTime(double seconds) {
    return QLocale().toString(QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000)).time(), QLocale::ShortFormat);
}

} // namespace

AppModel::AppModel(const AppSettings& settings, FolderHealth* health, QObject* parent)
    : QObject(parent), m_settings(settings), m_health(health ? health : &FolderHealth::shared()) {
    // A folder check that comes back can change unavailableRoots() and the status line while
    // m_status stays the same, so it is passed on as a status change.
    connect(m_health, &FolderHealth::changed, this, &AppModel::statusChanged);
}

// The change is made on a copy: listeners hear of it only if something differs, and they already
// read the new settings when the signal arrives. If `change` throws, the current settings stay as
// they were.
void AppModel::editSettings(const std::function<void(AppSettings&)>& change) {
    AppSettings next = m_settings;
    change(next);
    if (next == m_settings) return;
    m_settings = std::move(next);
    Q_EMIT settingsChanged();
}

// Unlike editSettings, this signals even when the settings are equal to the current ones.
void AppModel::setSettings(const AppSettings& settings) {
    m_settings = settings;
    Q_EMIT settingsChanged();
}

void AppModel::setStatus(const IndexStatus& status) {
    // Equal reports are dropped, so listeners don't recompute their texts for nothing.
    if (status == m_status) return;
    m_status = status;
    Q_EMIT statusChanged();
}

// Several fields can be changed in one call with a single signal, so listeners don't see a
// half-made status.
void AppModel::editStatus(const std::function<void(IndexStatus&)>& change) {
    IndexStatus next = m_status;
    change(next);
    if (next == m_status) return;
    m_status = std::move(next);
    Q_EMIT statusChanged();
}

void AppModel::setHotkey(const std::optional<QString>& display) {
    if (display == m_hotkey) return;
    m_hotkey = display;
    Q_EMIT hotkeyChanged();
}

void AppModel::setDownload(const DownloadState& download) {
    if (download == m_download) return;
    m_download = download;
    Q_EMIT downloadChanged();
}

void AppModel::setUpdateAvailable(const std::optional<QString>& version) {
    if (version == m_updateAvailable) return;
    m_updateAvailable = version;
    Q_EMIT updateAvailableChanged();
}

// Unknown (not checked yet) counts as a folder: the line follows the engine
// until the check comes back.
bool AppModel::isDirectory(const QString& path) const {
    const auto answer = m_health->answer(path);
    return !answer || answer->isDirectory;
}

// Keeps the order and any duplicates of the configured roots, so callers can compare its size with
// that of the roots to learn that none is usable. Roots still being checked count as available
// unless the engine reports them unreadable.
QStringList AppModel::unavailableRoots() const {
    const QSet<QString> unreadable(m_status.unreadableRoots.begin(), m_status.unreadableRoots.end());
    QStringList result;
    for (const QString& root : m_settings.roots)
        if (!isDirectory(root) || unreadable.contains(root)) result << root;
    return result;
}

// Waiting to retry counts as active, so the badge and the progress stay up while the network is
// away.
bool AppModel::downloadActive() const {
    using P = DownloadState::Phase;
    return m_download.phase == P::retrying || m_download.phase == P::downloading || m_download.phase == P::verifying;
}

// An unknown total gives 100, in step with progress(), which gives 1.0. Otherwise the share is
// capped at 1 and cut to a whole number: 999 of 1000 bytes gives 99.
int AppModel::downloadPercent() const {
    if (m_download.total <= 0) return 100;
    const double fraction = std::min(1.0, double(m_download.received) / double(m_download.total));
    return int(fraction * 100.0);
}

QString AppModel::formatDuration(double seconds) {
    if (seconds < 45) return tr("less than a minute remaining");
    if (seconds < 90) return tr("about 1 minute remaining");
    if (seconds < 3600)
        return tr("about %1 minutes remaining").arg(qint64(std::round(seconds / 60.0)));
    return tr("about %1 hours remaining").arg(QString::asprintf("%.1f", seconds / 3600.0));
}

// No value means the download has nothing to say, and statusLine() goes on to the code index and
// the file counts.
std::optional<QString> AppModel::downloadLine() const {
    using P = DownloadState::Phase;
    switch (m_download.phase) {
    case P::retrying: return tr("Model download: waiting for the network");
    case P::failed: return tr("The model download stopped");
    case P::verifying: return tr("Checking the model download\u2026");
    case P::ready: return std::nullopt;
    case P::downloading: {
        QString text = tr("Downloading the model \u00B7 %1%").arg(downloadPercent());
        if (m_download.secondsLeft) text += dot + formatDuration(*m_download.secondsLeft);
        return text;
    }
    case P::needed:
        // A missing model is mentioned only while files wait to be indexed.
        if (m_status.pending >= 1) return tr("The model isn't downloaded yet");
        return std::nullopt;
    }
    return std::nullopt;
}

// The order of the checks is the priority: folder problems, then what the engine is doing, the
// model download, the code index, and last the file counts. Moving a check changes which text wins
// when several apply.
QString AppModel::statusLine() const {
    using K = IndexActivity::Kind;
    if (m_settings.roots.isEmpty()) return tr("No folders chosen yet");
    // The roots aren't empty here, so equal sizes mean that every one is unavailable; a single
    // usable folder lets the normal status through.
    if (unavailableRoots().size() == m_settings.roots.size())
        return tr("Folders unavailable \u00B7 choose a folder to search");
    const IndexActivity& activity = m_status.activity;
    const qint64 n = m_status.pending;
    const auto waiting = m_status.waitingFor ? std::optional<QString>(StringTable::localized(*m_status.waitingFor))
                                             : std::nullopt;
    switch (activity.kind) {
    case K::indexing: {
        QString text = tr("Indexing %1% \u00B7 %2 of %3")
                           .arg(percentOf(activity.done, activity.total))
                           .arg(m_locale.toString(activity.done), m_locale.toString(activity.total));
        std::optional<double> seconds;
        // While the model downloads, its remaining time, if known, is shown in place of the index
        // estimate.
        if (downloadActive() && m_download.secondsLeft) seconds = m_download.secondsLeft;
        else seconds = m_status.estimatedSecondsRemaining;
        if (seconds) text += dot + formatDuration(*seconds);
        return text;
    }
    case K::finishing: {
        // Without a file count the text speaks of "long files" with no number.
        const QString what = activity.files < 1 ? tr("long files") : StringTable::formatted(QStringLiteral("%lld long files"), {activity.files});
        return tr("Reading the rest of %1 \u00B7 %2%").arg(what).arg(percentOf(activity.done, activity.total));
    }
    case K::failed: return activity.message;
    case K::starting: return tr("Starting\u2026");
    case K::syncing: return tr("Checking folders\u2026");
    case K::upgrading: return tr("Upgrading the index \u00B7 %1%").arg(percentOf(activity.done, activity.total));
    // Only an idle engine gets past this switch, so everything below describes waiting or finished
    // work.
    case K::idle: break;
    }
    if (const auto line = downloadLine()) return *line;
    const CodeIndexStatus& code = m_status.code;
    // A missing or zero total means no code indexing to report; a missing done count is shown as
    // 0.
    if (code.progressTotal && *code.progressTotal >= 1)
        return tr("Indexing code %1% \u00B7 %2 of %3")
            .arg(percentOf(code.progressDone.value_or(0), *code.progressTotal))
            .arg(m_locale.toString(code.progressDone.value_or(0)), m_locale.toString(*code.progressTotal));
    // Being paused outranks a start time and a waiting reason, since neither applies until
    // indexing is resumed.
    if (n >= 1 && m_status.paused) return tr("Paused \u00B7 ") + counted("%lld files waiting", n, m_locale);
    if (m_status.heldUntil && !m_status.paused) {
        const QString held = tr("indexing from %1").arg(shortTime(*m_status.heldUntil));
        // With files waiting the held line counts those; with none it counts the searchable files
        // and still gives the start time.
        if (n >= 1) return counted("%lld files waiting", n, m_locale) + dot + held;
        return counted("%lld files indexed", m_status.searchable, m_locale) + dot + held;
    }
    if (n >= 1 && waiting) return counted("%lld files waiting", n, m_locale) + dot + *waiting;
    if (n >= 1) return counted("%lld files waiting to be indexed", n, m_locale);
    // No files are pending from here on, so long files left to finish are mentioned only once the
    // queue is empty.
    if (m_status.unfinished >= 1 && m_status.paused)
        return tr("Paused \u00B7 ") + counted("%lld long files to finish", m_status.unfinished, m_locale);
    if (m_status.unfinished >= 1 && waiting) return counted("%lld long files to finish", m_status.unfinished, m_locale) + dot + *waiting;
    if (m_status.paused) return counted("%lld files indexed", m_status.searchable, m_locale) + tr(" \u00B7 paused");
    return counted("%lld files indexed", m_status.searchable, m_locale);
}

// The model download outranks indexing, and no value means no badge. Indexing without a total gets
// no badge, while statusLine() shows it as 0%.
std::optional<QString> AppModel::activityBadge() const {
    if (downloadActive()) return tr("Downloading model \u00B7 %1%").arg(downloadPercent());
    const IndexActivity& activity = m_status.activity;
    if (activity.kind == IndexActivity::Kind::indexing && activity.total >= 1)
        return tr("Indexing %1%").arg(int(double(activity.done) / double(activity.total) * 100.0));
    if (m_status.paused && m_status.pending >= 1) return tr("Indexing paused");
    return std::nullopt;
}

// Depends on the download phase alone: a failed or not yet started download gives the plain text,
// an active one adds its percentage.
std::optional<QString> AppModel::meaningUnavailable() const {
    if (m_download.phase == DownloadState::Phase::ready) return std::nullopt;
    if (downloadActive())
        return tr("Matching words only until the model has downloaded (%1%)").arg(downloadPercent());
    return tr("Matching words only: the model isn't downloaded");
}

// Gives the first reason that applies why results may fall short: no model, then indexing under
// way, then files still waiting. No value means none of these.
std::optional<QString> AppModel::resultsCaveat() const {
    if (auto text = meaningUnavailable()) return text;
    const IndexActivity& activity = m_status.activity;
    if (activity.kind == IndexActivity::Kind::indexing && activity.total >= 1)
        return tr("Still indexing (%1%): some files aren't in yet")
            .arg(int(double(activity.done) / double(activity.total) * 100.0));
    if (m_status.pending >= 1) return StringTable::formatted(QStringLiteral("%lld files aren't indexed yet"), {m_status.pending});
    return std::nullopt;
}

// A fraction for a progress bar, or no value when there is nothing to measure. The model download
// comes first, as in activityBadge().
std::optional<double> AppModel::progress() const {
    if (downloadActive()) {
        // An unknown size shows a full bar, matching the 100 of downloadPercent().
        if (m_download.total <= 0) return 1.0;
        return std::min(1.0, double(m_download.received) / double(m_download.total));
    }
    const IndexActivity& activity = m_status.activity;
    if (activity.kind == IndexActivity::Kind::indexing || activity.kind == IndexActivity::Kind::finishing
        || activity.kind == IndexActivity::Kind::upgrading) {
        // Without a total there is no fraction to give, and dividing would be by zero.
        if (activity.total < 1) return std::nullopt;
        return double(activity.done) / double(activity.total);
    }
    // Code indexing shows only while the main engine is idle, so the two don't compete for one
    // bar.
    if (activity.kind == IndexActivity::Kind::idle && m_status.code.progressTotal && *m_status.code.progressTotal > 0)
        return double(m_status.code.progressDone.value_or(0)) / double(*m_status.code.progressTotal);
    return std::nullopt;
}

bool AppModel::isLibraryReady() const {
    if (m_status.searchable < 1) return false;
    // The test for empty roots is needed: without it 0 unavailable of 0 roots would count as all
    // unavailable, although files already indexed can be searched.
    if (!m_settings.roots.isEmpty() && unavailableRoots().size() == m_settings.roots.size()) return false;
    return m_status.activity.kind != IndexActivity::Kind::failed;
}

IndexBreakdown AppModel::indexBreakdown() const {
    IndexBreakdown b;
    const QSet<QString> unreadable(m_status.unreadableRoots.begin(), m_status.unreadableRoots.end());
    const QSet<QString> missing(m_status.missingRoots.begin(), m_status.missingRoots.end());
    // A root with several problems counts once. Missing roots count here too, though
    // unavailableRoots() doesn't look at them, so the two numbers can differ.
    for (const QString& root : m_settings.roots)
        if (!isDirectory(root) || unreadable.contains(root) || missing.contains(root)) ++b.attentionFolders;
    b.totalFolders = m_settings.roots.size();
    b.accessibleFolders = std::max<qint64>(0, b.totalFolders - b.attentionFolders);
    b.discoveredFiles = m_status.files;
    b.searchableFiles = m_status.searchable;
    b.pendingFiles = m_status.pending;
    // The code index adds to the totals only while code folders are configured, so figures left in
    // the status after the last one is removed aren't counted.
    if (!m_settings.codeRoots.isEmpty()) {
        b.discoveredFiles += m_status.code.files;
        b.searchableFiles += m_status.code.searchable;
        b.pendingFiles += m_status.code.pending;
    }
    // Skipped files are what remains: 1000 discovered, 900 searchable and 60 pending leave 40. The
    // floor of 0 covers counts that together exceed the discovered files.
    b.skippedFiles = std::max<qint64>(0, b.discoveredFiles - b.searchableFiles - b.pendingFiles);
    // An empty index isn't healthy, nor is one with long files to finish or an engine at work,
    // even with nothing pending.
    b.isSearchableHealthy = b.searchableFiles >= 1 && b.pendingFiles == 0 && m_status.unfinished == 0
                            && m_status.activity.kind == IndexActivity::Kind::idle;
    // Having no folders at all isn't healthy either, though none needs attention.
    b.isFoldersHealthy = b.attentionFolders == 0 && b.totalFolders >= 1;
    return b;
}
