// The recognised-text overlay's state and its recognition runs.
#include "previews/OCRHighlightModel.h"

#include "appcore/GuiThread.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "extract/ImageExtractor.h"
#include "extract/OCR.h"
#include "extract/TextUnits.h"
#include "previews/NormalisedBox.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace {
// The least width and height of the area that reacts to the pointer around a block; see hitRect().
constexpr double minimumSide = 10;
// The hosts rebuild their picture preview on every resize and row change, and
// each build makes a new overlay: the last few results are kept by identity
// (a picture object, never a bare path, whose file could have changed) so a
// rebuilt overlay over the same picture does not recognise it again.
constexpr qsizetype rememberedResults = 8;

// One finished recognition, found again by the text taskIdentity() makes. The picture's size is
// kept too, because rectFor() needs it to place the blocks.
struct RememberedResult {
    QString identity;
    QList<RecognizedTextBlock> blocks;
    QSizeF pictureSize;
};
// GUI thread only, as every model is.
QList<RememberedResult>& rememberedResultsList() {
    static QList<RememberedResult> list;
    return list;
}
// Two limits, so that the ellipsis saves something: 28 characters are quoted whole, while 29
// become 25 and an ellipsis.
constexpr qsizetype longestQuoted = 28;
constexpr qsizetype shortenedTo = 25;
} // namespace

// Any service left empty gets the application's own, so a caller can replace just one of them.
// After this all are set, and the other methods call them without checking.
OCRHighlightModel::OCRHighlightModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_cancelled(std::make_shared<std::atomic_bool>(false)) {
    if (!m_services.recognize)
        m_services.recognize = [](const QImage& picture, double timeout, const std::atomic<bool>* cancel) {
            return OCR::blocks(picture, timeout, cancel);
        };
    if (!m_services.load) m_services.load = [](const QString& path) { return ImageExtractor::decode(path); };
    if (!m_services.schedule)
        m_services.schedule = [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); };
    const DataPillDetector::Actions application = DataPillDetector::applicationActions();
    if (!m_services.pillActions.copy) m_services.pillActions.copy = application.copy;
    if (!m_services.pillActions.open) m_services.pillActions.open = application.open;
    if (!m_services.copy) m_services.copy = application.copy;
}

// Only signals the worker and does not wait for it. The worker shares ownership of the flag, so
// reading it after the model is gone is valid.
OCRHighlightModel::~OCRHighlightModel() { *m_cancelled = true; }

// The cache key stands for the image's contents, so a different picture under the same path and
// page counts as new. A path alone gives, for example, "/a.png:0:none".
QString OCRHighlightModel::taskIdentity(const QString& imagePath, int pageIndex, const QImage& image) {
    return (imagePath.isEmpty() ? QStringLiteral("nil") : imagePath) + QLatin1Char(':') + QString::number(pageIndex) +
           QLatin1Char(':') + (image.isNull() ? QStringLiteral("none") : QString::number(image.cacheKey()));
}

void OCRHighlightModel::setSource(const QString& imagePath, const QImage& image, int pageIndex) {
    m_imagePath = imagePath;
    m_image = image;
    m_pageIndex = pageIndex;
    const QString identity = taskIdentity();
    // Repeated calls with the same source keep the current run and its results. The first call
    // always passes, since m_identity is still unset.
    if (m_identity == identity) return;
    m_identity = identity;
    startRun();
}

void OCRHighlightModel::setDisplaySize(const QSizeF& size) { m_displaySize = size; }

void OCRHighlightModel::startRun() {
    // The previous run, whether queued or recognising, is superseded: its
    // result is dropped by the generation check, and if it has not started
    // it does nothing at all.
    *m_cancelled = true;
    // A new flag, not the old one set back to false: the earlier run still holds the old one and
    // would otherwise carry on.
    m_cancelled = std::make_shared<std::atomic_bool>(false);
    m_blocks.clear();
    m_pills.clear();
    m_hovered.reset();
    const quint64 generation = ++m_generation;
    m_running = true;
    // A hit is applied at once and sends a single resultChanged. Otherwise the signal below tells
    // the views that the old blocks are cleared while the run is under way.
    for (const RememberedResult& known : std::as_const(rememberedResultsList()))
        if (known.identity == *m_identity) {
            // A copy: applying moves the entry to the front of the list.
            const RememberedResult result = known;
            apply(generation, result.blocks, result.pictureSize);
            return;
        }
    Q_EMIT resultChanged();

    // The worker gets copies and touches no member, because the model may change or be destroyed
    // on the GUI thread meanwhile.
    const QImage image = m_image;
    const QString path = m_imagePath;
    const auto cancelled = m_cancelled;
    const auto load = m_services.load;
    const auto recognize = m_services.recognize;
    QPointer<OCRHighlightModel> self(this);
    m_services.schedule([=] {
        const auto finish = [&](const QList<RecognizedTextBlock>& blocks, QSizeF size) {
            // The model is tested and used on the GUI thread, inside the posted call, and not on
            // the worker.
            GuiThread::post([self, generation, blocks, size] {
                if (self) self->apply(generation, blocks, size);
            });
        };
        if (*cancelled) return;
        QImage picture = image;
        if (picture.isNull() && !path.isEmpty()) picture = load(path);
        // No picture, or one that cannot be read: the overlay stays empty.
        if (picture.isNull() || *cancelled) return finish({}, QSizeF());
        finish(recognize(picture, recognitionTimeoutSeconds, cancelled.get()), picture.deviceIndependentSize());
    });
}

// Takes results from both the worker and the remembered list. An empty size means no picture could
// be read: the run ends, nothing is remembered, and the blocks stay cleared.
void OCRHighlightModel::apply(quint64 generation, const QList<RecognizedTextBlock>& blocks, QSizeF pictureSize) {
    if (generation != m_generation) return;  // a newer run has started
    m_running = false;
    if (pictureSize.isEmpty()) {
        Q_EMIT resultChanged();
        return;
    }
    // Results from a path alone are not kept. Removing the same identity before prepending avoids
    // duplicates and keeps the list ordered by latest use, so the last entry is the one to drop.
    if (!m_image.isNull() && m_identity) {
        QList<RememberedResult>& remembered = rememberedResultsList();
        remembered.removeIf([&](const RememberedResult& known) { return known.identity == *m_identity; });
        remembered.prepend({*m_identity, blocks, pictureSize});
        if (remembered.size() > rememberedResults) remembered.removeLast();
    }
    m_sourceSize = pictureSize;
    m_blocks = blocks;
    m_pills = DataPillDetector::pills(blocks, m_services.pillActions);
    Q_EMIT resultChanged();
}

// Boxes are placed on demand from the current display size, so a resize needs no new recognition.
// The size of the recognised picture comes first, then that of the given image, then the display
// size itself.
QRectF OCRHighlightModel::rectFor(const QRectF& box) const {
    QSizeF source = m_displaySize;
    if (m_sourceSize) source = *m_sourceSize;
    else if (!m_image.isNull()) source = m_image.deviceIndependentSize();
    const QRectF frame = NormalisedBox::aspectFit(source, QRectF(QPointF(0, 0), m_displaySize));
    return NormalisedBox::toView(box, frame);
}

// Grows around the centre: a line placed 40 by 4 reacts over 40 by 10, 3 more above and below.
QRectF OCRHighlightModel::hitRect(const RecognizedTextBlock& block) const {
    const QRectF placed = rectFor(block.boundingBox);
    const QSizeF size(std::max(minimumSide, placed.width()), std::max(minimumSide, placed.height()));
    return QRectF(placed.center().x() - size.width() / 2, placed.center().y() - size.height() / 2, size.width(), size.height());
}

// Searches from the end, so where grown areas overlap the later block wins.
std::optional<RecognizedTextBlock> OCRHighlightModel::blockAt(const QPointF& point) const {
    for (auto it = m_blocks.crbegin(); it != m_blocks.crend(); ++it)
        if (hitRect(*it).contains(point)) return *it;
    return std::nullopt;
}

void OCRHighlightModel::setHovered(std::optional<QString> blockID) {
    // Pointer moves within one block send no further signals.
    if (blockID == m_hovered) return;
    m_hovered = std::move(blockID);
    Q_EMIT hoveredChanged();
}

void OCRHighlightModel::setHighlightsEnabled(bool enabled) {
    if (enabled == m_highlights) return;
    m_highlights = enabled;
    Q_EMIT highlightsEnabledChanged();
}

QString OCRHighlightModel::copiedMessage(const QString& text) {
    const QString shown = TextUnits::count(text) > longestQuoted ? TextUnits::left(text, shortenedTo) + QChar(0x2026) : text;
    return StringTable::formatted(QStringLiteral("Copied: \"%@\""), {shown});
}

void OCRHighlightModel::copyText(const QString& text) { m_services.copy(text, copiedMessage(text)); }
