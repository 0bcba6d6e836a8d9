// The screen text snip: capture, recognition on the thread pool, then the
// copy and the toast back on the GUI thread.
#include "companion/ScreenTextSnip.h"

#include "components/OffGuiThread.h"
#include "components/StringTable.h"
#include "extract/OCR.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "capture/ScreenshotCaptureEngine.h"

#include <QTextBoundaryFinder>

namespace {

constexpr double recognitionTimeoutSeconds = 120.0;

void captureArea(QObject* context, std::function<void(std::optional<QImage>)> done) {
    ScreenshotCaptureEngine::shared().capture(
        QStringLiteral("Area"), true, context,
        [done = std::move(done)](std::optional<ScreenshotCaptureEngine::Capture> capture) {
            done(capture ? std::optional<QImage>(capture->picture) : std::nullopt);
        });
}

QString recogniseText(const QImage& picture) { return OCR::recognizedText(picture, recognitionTimeoutSeconds); }

} // namespace

ScreenTextSnip::ScreenTextSnip(QObject* parent) : ScreenTextSnip(Services{}, parent) {}

ScreenTextSnip::ScreenTextSnip(Services services, QObject* parent) : QObject(parent), m_services(std::move(services)) {
    // Each default fills in on its own, so a caller may replace just one; later calls use both
    // without checking them.
    if (!m_services.capture) m_services.capture = captureArea;
    if (!m_services.recognise) m_services.recognise = recogniseText;
}

qint64 ScreenTextSnip::characterCount(const QString& text) {
    // Counts the steps between grapheme boundaries: "e" plus a combining accent is two UTF-16
    // units but one step, and an empty text gives 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qint64 count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

void ScreenTextSnip::start() {
    if (m_running) return;
    // Set before the capture is asked for: an answer that came at once would reach end() first,
    // and setting the flag afterwards would leave it stuck on.
    m_running = true;
    m_services.capture(this, [this](std::optional<QImage> picture) {
        // Cancelled, failed, or nothing to read: the snip ends silently.
        if (!picture || picture->isNull()) {
            end();
            return;
        }
        recognise(*picture);
    });
}

void ScreenTextSnip::recognise(const QImage& picture) {
    // The worker gets its own copies of the function and the picture, so it never reaches into
    // this object, which belongs to the GUI thread.
    const std::function<QString(const QImage&)> recognise = m_services.recognise;
    OffGuiThread::run<QString>(
        this,
        [recognise, picture]() -> QString {
            // A failed or timed-out recognition reads as no text.
            try {
                // Trimming turns a result of mere whitespace into an empty text, which report()
                // treats as nothing found.
                return recognise(picture).trimmed();
            } catch (...) {
                return QString();
            }
        },
        [this](const QString& text) { report(text); });
}

void ScreenTextSnip::report(const QString& text) {
    if (text.isEmpty()) {
        if (toast)
            toast(StringTable::localized(QStringLiteral("No readable text detected in selected area")),
                  QStringLiteral("text.viewfinder"));
        end();
        return;
    }
    // The same store answers isActive() and is handed to the copy, so both go by one shield.
    const PrivacyShieldStore& shield = m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
    SafeClipboard::copy(text, shield.isActive(), m_services.pasteboard, &shield);
    if (toast)
        toast(StringTable::formatted(QStringLiteral("Extracted %lld characters to clipboard"), {characterCount(text)}),
              QStringLiteral("doc.on.clipboard"));
    end();
}

void ScreenTextSnip::end() {
    // Cleared before the signal, so a slot on finished() can start the next snip at once; the
    // other way round, start() would return without doing anything.
    m_running = false;
    Q_EMIT finished();
}
