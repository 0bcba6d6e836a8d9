// Rows to clips, the sequence and its document, the file names, the drag
// file and the save.
#include "tools/NLEExportModel.h"

#include "Platform/WriteReplacing.h"
#include "collections/FilePicker.h"
#include "components/GuiThreadInbox.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "documents/EDLExporter.h"
#include "documents/FCPXMLExporter.h"
#include "index/SafeSpecManager.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <cmath>

using StringTable::formatted;
using StringTable::localized;

namespace {

constexpr double fallbackClipSeconds = 5;
// Keeps a clip from having zero or negative length when the row's end is not after its start.
constexpr double shortestClipSeconds = 0.1;
constexpr double suppressSeconds = 30;
// Counts UTF-8 bytes, not characters, and covers the whole name with its extension.
constexpr int fileNameBytes = 255;

// Whole seconds of a time, safe to convert: not a number or infinite is 0
// (as a missing moment is),
// and nothing runs past the writers' longest clip.
qint64 wholeSeconds(double seconds) {
    if (!std::isfinite(seconds)) return 0;
    return qint64(std::trunc(std::clamp(seconds, -TimelineClip::longestSeconds, TimelineClip::longestSeconds)));
}

double bounded(double seconds) {
    return std::isfinite(seconds) ? std::clamp(seconds, -TimelineClip::longestSeconds, TimelineClip::longestSeconds) : 0;
}

// The longest start of `text` whose UTF-8 fits `bytes`, cut between characters.
QString fitBytes(const QString& text, int bytes) {
    // Measured in UTF-8 because one QChar can take up to three bytes: "é" is one QChar but two
    // bytes.
    if (text.toUtf8().size() <= bytes) return text;
    QString cut = text;
    while (!cut.isEmpty() && cut.toUtf8().size() > bytes) {
        cut.chop(1);
        // A character outside the basic plane is two QChars. Once its low half is chopped, the
        // high half left at the end must go too, or the name would end in a broken character.
        if (!cut.isEmpty() && cut.back().isHighSurrogate()) cut.chop(1);
    }
    return cut;
}

} // namespace

QString NLEExportModel::rawValue(NLEFormat format) {
    return format == NLEFormat::fcpxml ? QStringLiteral("Final Cut Pro XML (.fcpxml)")
                                       : QStringLiteral("CMX 3600 EDL (.edl)");
}

// The text must match a rawValue exactly, case included; anything else gives nullopt.
std::optional<NLEExportModel::NLEFormat> NLEExportModel::nleFormat(const QString& text) {
    for (NLEFormat format : allFormats())
        if (rawValue(format) == text) return format;
    return std::nullopt;
}

const QList<NLEExportModel::NLEFormat>& NLEExportModel::allFormats() {
    static const QList<NLEFormat> formats{NLEFormat::fcpxml, NLEFormat::edl};
    return formats;
}

QString NLEExportModel::extension(NLEFormat format) {
    return format == NLEFormat::fcpxml ? QStringLiteral("fcpxml") : QStringLiteral("edl");
}

const QList<double>& NLEExportModel::supportedFrameRates() {
    static const QList<double> rates{23.976, 24, 25, 29.97, 30, 50, 59.94, 60};
    return rates;
}

QString NLEExportModel::frameRateLabel(double rate) {
    // Every rate told apart: 23.976 and 24, 29.97 and 30 read differently.
    return QString::number(rate, 'g', 6) + QStringLiteral(" fps");
}

// Turns a row's optional moments into a clip whose end is after its start. A row at 12 with no end
// runs 12 to 17; one that starts and ends at 12 runs 12 to 12.1; one with neither runs 0 to 5.
TimelineClip NLEExportModel::clip(const ResultRow& row) {
    const double loc = bounded(row.loc.value_or(0));
    const double start = (loc < 0 || std::isnan(loc)) ? 0 : loc;
    // The fallback counts from the unclamped moment, so a row at -2 with no end becomes 0 to 3,
    // not 0 to 5.
    const double candidate = row.locEnd ? bounded(*row.locEnd) : loc + fallbackClipSeconds;
    const double end = candidate > start ? candidate : start + shortestClipSeconds;
    // Each call makes a new id, so the same row gets a different one every time the sequence is
    // built. The name stands in for a missing excerpt.
    return TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile(row.url), row.name, start, end,
                        row.excerpt ? std::optional<QString>(*row.excerpt) : std::optional<QString>(row.name));
}

QString NLEExportModel::formatDuration(double seconds) {
    const double value = bounded(seconds);
    const qint64 whole = wholeSeconds(value);
    if (whole < 60) return QString::asprintf("%.1fs", value);
    // Whole seconds only, with the fraction dropped: 125.9 reads "2m 5s".
    return QStringLiteral("%1m %2s").arg(whole / 60).arg(whole % 60);
}

QString NLEExportModel::formatTime(double seconds) {
    const double value = bounded(seconds);
    const qint64 whole = wholeSeconds(value);
    // Tenths are cut, not rounded; the small allowance keeps 10.1, which a
    // double holds as 10.0999…, from reading as 10.0.
    const int tenths = std::min(9, int(std::trunc((value - std::trunc(value)) * 10 + 1e-9)));
    // Minutes are not carried into hours: 3725.5 reads "62:05.5".
    return QString::asprintf("%02lld:%02lld.%d", whole / 60, whole % 60, tenths);
}

NLEExportModel::NLEExportModel(std::vector<ResultRow> selectedRows, QObject* parent)
    : QObject(parent), m_rows(std::move(selectedRows)), m_sequenceName(QStringLiteral("Tallow Rough Cut")) {
    // Reaches the shared inbox at construction, ahead of the workers this model starts, which post
    // their results to it.
    GuiThreadInbox::shared();
}

NLEExportModel::~NLEExportModel() = default;

// The three setters follow one pattern: an equal value returns early, so a prepared drag file
// stays valid; a real change raises the generation before the signal, so a listener that asks for
// dragFilePath already finds the old file out of date.
void NLEExportModel::setSequenceName(const QString& name) {
    if (name == m_sequenceName) return;
    m_sequenceName = name;
    ++m_generation;
    Q_EMIT changed();
}

void NLEExportModel::setFormat(NLEFormat format) {
    if (format == m_format) return;
    m_format = format;
    ++m_generation;
    Q_EMIT changed();
}

void NLEExportModel::setFrameRate(double rate) {
    if (rate == m_frameRate) return;
    m_frameRate = rate;
    ++m_generation;
    Q_EMIT changed();
}

// Copies the audio and video rows in their selected order, which becomes the clip order of the
// sequence.
std::vector<ResultRow> NLEExportModel::mediaRows() const {
    std::vector<ResultRow> media;
    for (const ResultRow& row : m_rows)
        if (row.kind == FileKind::audio || row.kind == FileKind::video) media.push_back(row);
    return media;
}

TimelineSequence NLEExportModel::sequence() const {
    QList<TimelineClip> clips;
    for (const ResultRow& row : mediaRows()) clips.append(clip(row));
    return TimelineSequence(m_sequenceName, m_frameRate, 1920, 1080, clips);
}

QString NLEExportModel::documentText() const {
    const TimelineSequence timeline = sequence();
    return m_format == NLEFormat::fcpxml ? FCPXMLExporter::generateXML(timeline) : EDLExporter::generateEDL(timeline);
}

QString NLEExportModel::scratchFileName() const {
    // A blank name would write a hidden ".fcpxml" that the scratch folder's
    // flush keeps; the document itself is named "Tallow Timeline" then.
    QString base = m_sequenceName.trimmed().isEmpty() ? QStringLiteral("Tallow Timeline") : m_sequenceName;
    base.replace(u'/', u'-');
    const QString suffix = u'.' + extension(m_format);
    // The suffix is taken off the budget first and added after the cut, so a long name never loses
    // its extension: ".fcpxml" leaves 248 bytes for the base, ".edl" leaves 251.
    return fitBytes(base, fileNameBytes - int(suffix.toUtf8().size())) + suffix;
}

FilePickerRequest NLEExportModel::saveRequest() const {
    FilePickerRequest request;
    request.title = formatted(QStringLiteral("Save %@"), {rawValue(m_format)});
    request.prompt = localized(QStringLiteral("Save Sequence"));
    request.suggestedName = m_sequenceName + u'.' + extension(m_format);
    request.nameFilters = {m_format == NLEFormat::fcpxml ? QStringLiteral("Final Cut Pro XML (*.fcpxml)")
                                                         : QStringLiteral("CMX 3600 EDL (*.edl)")};
    request.defaultSuffix = extension(m_format);
    return request;
}

// Writes the document on a pool thread and reports through dragFileReady, which also fires when
// the write failed. A failure leaves no file stored, so the next call tries again.
void NLEExportModel::prepareDragFile() {
    const quint64 generation = m_generation;
    if (m_dragFile && m_dragGeneration == generation) return;
    QPointer<NLEExportModel> self(this);
    // The text, name and folder are taken before the task starts, so the worker uses its own
    // copies and never reads the model while a setter changes it.
    const QString text = documentText();
    const QString name = scratchFileName();
    const QString folder = m_scratchFolder;
    QThreadPool::globalInstance()->start([self, text, name, folder, generation] {
        std::optional<QString> written;
        try {
            const QString directory = folder.isEmpty() ? SafeSpecManager::shared().scratchDirectory() : folder;
            QDir().mkpath(directory);
            const QString path = QDir(directory).filePath(name);
            // Asked for before the write, so that it is already in place when the file appears.
            SafeSpecManager::shared().suppress(path, suppressSeconds);
            writeReplacing(text.toUtf8(), path);
            written = path;
        } catch (const std::exception&) {
            // The drag then carries nothing.
        }
        GuiThreadInbox::shared().post([self, written, generation] {
            // The null test must come first, since the model may be gone by now. A result from an
            // older generation is dropped without a signal: if a rename moves 4 to 5 during the
            // write, the file made for 4 is not stored.
            if (!self || generation != self->m_generation) return;
            self->m_dragFile = written;
            self->m_dragGeneration = generation;
            Q_EMIT self->dragFileReady();
        });
    });
}

std::optional<QString> NLEExportModel::dragFilePath() const {
    // A file is handed out only while its generation is current, so any setter change hides it
    // until prepareDragFile has run again.
    if (m_dragFile && m_dragGeneration == m_generation) return m_dragFile;
    return std::nullopt;
}

void NLEExportModel::save(FilePicker& picker, std::function<void(bool saved)> finished) {
    const std::optional<QString> target = picker.chooseSaveLocation(saveRequest());
    // A cancelled picker ends here, and `finished` is not called.
    if (!target || target->isEmpty()) return;
    const QString text = documentText();
    const QString path = *target;
    QPointer<NLEExportModel> self(this);
    QThreadPool::globalInstance()->start([self, text, path, finished] {
        // Stays empty on success; the toast and the value passed to `finished` both follow from
        // it.
        QString failure;
        try {
            SafeSpecManager::shared().suppress(path, suppressSeconds);
            writeReplacing(text.toUtf8(), path);
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        GuiThreadInbox::shared().post([self, path, failure, finished] {
            if (failure.isEmpty())
                ToastManager::shared().show(formatted(QStringLiteral("Exported timeline to %@"), {QFileInfo(path).fileName()}),
                                            QStringLiteral("film"));
            else
                ToastManager::shared().show(formatted(QStringLiteral("Export failed: %@"), {failure}),
                                            QStringLiteral("exclamationmark.triangle"));
            // The toast shows even if the model was deleted during the write, but `finished` runs
            // only while the model is alive.
            if (self && finished) finished(failure.isEmpty());
        });
    });
}
