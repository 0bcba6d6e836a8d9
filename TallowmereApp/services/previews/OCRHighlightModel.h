// The state of the recognised-text overlay over a previewed picture: the
// recognised lines of the picture shown, the pills found in them, the "OCR"
// switch, the hovered line, and the generation counter that keeps a late
// result of an earlier picture from ever replacing a later one.
//
// One recognition run per identity (file, page, picture object): a new
// identity clears lines and pills at once and recognises again on a pool
// thread (the picture is loaded there too when only a path is given). The
// recogniser itself lets one recognition run at a time in the whole process
// and gives up the accurate pass after 120 s. A result comes back to the GUI
// thread and is applied only when its run is still the newest. The state is
// the GUI thread's; the widget (OCRHighlightOverlay) only draws it.
#pragma once

#include "extract/RecognizedTextBlock.h"
#include "previews/ActionableDataPill.h"
#include "previews/DataPillDetector.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <functional>
#include <atomic>
#include <memory>
#include <optional>

class OCRHighlightModel : public QObject {
    Q_OBJECT
public:
    static constexpr double recognitionTimeoutSeconds = 120;

    struct Services {
        // Recognises a picture; any thread, may take long, and should end
        // early once `cancel` is set (the run was superseded or its model
        // dropped, e.g. at quit). Null: OCR::blocks.
        std::function<QList<RecognizedTextBlock>(const QImage& picture, double timeoutSeconds,
                                                 const std::atomic<bool>* cancel)>
            recognize;
        // Loads the picture of a file at its own size; any thread. Null: the
        // project's decoder.
        std::function<QImage(const QString& path)> load;
        // Where a run's work goes. Null: the global thread pool.
        std::function<void(std::function<void()> work)> schedule;
        // The pills' clicks. Null members: the application's.
        DataPillDetector::Actions pillActions;
        // Copies one recognised line with its report. Null: SafeClipboard
        // and the toast manager.
        std::function<void(const QString& text, const QString& message)> copy;
    };

    explicit OCRHighlightModel(Services services = {}, QObject* parent = nullptr);
    ~OCRHighlightModel() override;

    // What the host shows: the file, the picture (preferred over the file),
    // the page (only part of the identity). A new identity starts a run.
    void setSource(const QString& imagePath, const QImage& image, int pageIndex);
    void setDisplaySize(const QSizeF& size);

    // "path:page:picture", "nil" without a path and "none" without a picture.
    static QString taskIdentity(const QString& imagePath, int pageIndex, const QImage& image);
    QString taskIdentity() const { return taskIdentity(m_imagePath, m_pageIndex, m_image); }

    // A normalised box (lower-left origin) in overlay coordinates: placed in
    // the recognised picture's aspect fit inside the display size.
    QRectF rectFor(const QRectF& box) const;
    // rectFor with each side raised to at least 10, about the same centre:
    // the frame a line is drawn and hit in.
    QRectF hitRect(const RecognizedTextBlock& block) const;
    // The line whose frame holds `point`, the last drawn (frontmost) first.
    std::optional<RecognizedTextBlock> blockAt(const QPointF& point) const;

    const QList<RecognizedTextBlock>& blocks() const { return m_blocks; }
    const QList<ActionableDataPill>& pills() const { return m_pills; }
    const std::optional<QString>& hoveredBlockID() const { return m_hovered; }
    bool isHighlightsEnabled() const { return m_highlights; }
    std::optional<QSizeF> sourceImageSize() const { return m_sourceSize; }
    quint64 generation() const { return m_generation; }
    QSizeF displaySize() const { return m_displaySize; }
    bool isRecognizing() const { return m_running; }

    void setHovered(std::optional<QString> blockID);
    void setHighlightsEnabled(bool enabled);
    void toggleHighlights() { setHighlightsEnabled(!m_highlights); }

    // Copies the whole text and reports it, shortened past 28 characters.
    void copyText(const QString& text);
    // The report of a copy: `Copied: "…"`, the text cut to 25 characters and
    // "…" when it has more than 28.
    static QString copiedMessage(const QString& text);

Q_SIGNALS:
    // Lines or pills replaced (a run started or finished).
    void resultChanged();
    void hoveredChanged();
    void highlightsEnabledChanged();

private:
    void startRun();
    void apply(quint64 generation, const QList<RecognizedTextBlock>& blocks, QSizeF pictureSize);

    Services m_services;
    QString m_imagePath;
    QImage m_image;
    int m_pageIndex = 0;
    std::optional<QString> m_identity;
    QSizeF m_displaySize;
    QList<RecognizedTextBlock> m_blocks;
    QList<ActionableDataPill> m_pills;
    std::optional<QString> m_hovered;
    bool m_highlights = false;
    std::optional<QSizeF> m_sourceSize;
    quint64 m_generation = 0;
    bool m_running = false;
    // Set when the run is superseded or the model goes away, so a queued run
    // that has not started yet does no work.
    std::shared_ptr<std::atomic_bool> m_cancelled;
};
