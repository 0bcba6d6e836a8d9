// The state of the visual compare: two files decoded as pictures (a video's
// first frame, a PDF's first page, a drawing, a photo, else the desktop's
// thumbnail), their pixel difference, the chosen mode, the slider's divider,
// blinking and the texts of the metadata bar. The duplicate cleaner opens it
// on a keeper and one other copy ("Keeping", "Extra Copy", with an action
// that keeps the other copy); the browsing window and the search panel on
// two chosen files ("Version A", "Version B").
//
// Widget-free: the sheet (MediaDiffSheet) only draws it. Decoding and the
// difference run on pool threads, one load at a time; a newer load or the
// sheet going away makes an older one stale, so it writes nothing. GUI thread.
#pragma once

#include "cleanup/DuplicateItem.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

class PlatformFlags;
class PrivacyShieldStore;

class MediaDiffModel : public QObject {
    Q_OBJECT
public:
    // The four ways of comparing, in the picker's order; the text is the title.
    enum class DiffMode { split, sideBySide, flicker, diffHeatmap };
    static QString rawValue(DiffMode mode);
    static std::optional<DiffMode> diffMode(const QString& rawValue);
    static const QList<DiffMode>& allModes();

    // One file as a picture, with the pixel size to report for the file
    // (0 when unknown, as for drawings).
    struct DecodedMedia {
        QImage image;
        int pixelWidth = 0;
        int pixelHeight = 0;
    };
    // The pool half of one load, in one of three shapes: both pictures and
    // their difference; both pictures and the difference's failure; or the
    // failure to decode a file alone.
    struct ComparisonOutcome {
        std::optional<QImage> imageA;
        std::optional<QImage> imageB;
        std::optional<QSize> sizeA;
        std::optional<QSize> sizeB;
        std::optional<QImage> diff;
        std::optional<QString> error;
    };
    using Decoder = std::function<std::optional<DecodedMedia>(const QString& path)>;

    // The decode caps: photos, video frames, drawings and thumbnails, pages.
    static constexpr int pictureCap = 2048;
    static constexpr QSize videoCap{1920, 1080};
    static constexpr int vectorCap = 1400;
    static constexpr int pageCap = 2048;

    // Decodes one file by its extension (any case). Blocking; any thread
    // but the GUI thread. Nothing when no route gives a picture.
    static std::optional<DecodedMedia> decode(const QString& path);
    // The drawing route and the fallback route on their own (tests).
    static QImage renderVector(const QString& path, int maxPixels);
    static QImage renderFallback(const QString& path, int maxPixels);
    // |A − B| per channel with B stretched to A's size on each axis, opaque,
    // black where the two agree; null when either is null.
    static QImage computeDiff(const QImage& a, const QImage& b);
    // Decodes A, then B (not opened when A fails), then the difference.
    static ComparisonOutcome compare(const QString& pathA, const QString& pathB, const Decoder& decoder);

    static QString loadFailureMessage();
    static QString diffFailureMessage();
    static QString diffUnavailableMessage();

    // Whether a file's picture may have transparent parts (by extension).
    static bool mayCarryTransparency(const QString& path);
    // The largest rectangle of `reference`'s aspect ratio inside `bounds`,
    // centred; `bounds` itself when the reference is empty.
    static QRectF fitRect(const QSizeF& reference, const QRectF& bounds);
    // The slider's divider for a drag at `x`: the fraction across the
    // picture (the plain offset when it is under a point wide), kept
    // within 0.02 to 0.98.
    static double dragRatio(double x, const QRectF& picture);
    // "W×H" from the item's own size, else the decoded one; never 0×0.
    static std::optional<QString> formattedDims(const DuplicateItem& item, const std::optional<QSize>& decoded);

    MediaDiffModel(DuplicateItem itemA, DuplicateItem itemB, QString labelA, QString labelB,
                   PrivacyShieldStore& privacy, PlatformFlags& flags, QObject* parent = nullptr);
    ~MediaDiffModel() override;

    // Tests and benchmarks replace the decoder (default: `decode`).
    void setDecoder(Decoder decoder) { m_decoder = std::move(decoder); }
    // The home folder the folder labels are named from (default: the user's).
    void setHomeDirectory(const QString& home) { m_home = home; }

    const DuplicateItem& itemA() const { return m_itemA; }
    const DuplicateItem& itemB() const { return m_itemB; }
    const QString& labelA() const { return m_labelA; }
    const QString& labelB() const { return m_labelB; }

    DiffMode mode() const { return m_mode; }
    void setMode(DiffMode mode);
    double splitRatio() const { return m_splitRatio; }
    void setSplitRatio(double ratio);
    const QImage& imageA() const { return m_imageA; }
    const QImage& imageB() const { return m_imageB; }
    const QImage& diffImage() const { return m_diffImage; }
    const std::optional<QSize>& decodedSizeA() const { return m_decodedSizeA; }
    const std::optional<QSize>& decodedSizeB() const { return m_decodedSizeB; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    bool hasPictures() const { return !m_imageA.isNull() && !m_imageB.isNull(); }

    // Starts a load of both files (shown, "Try Again"); an earlier one goes stale.
    void loadImages();
    // The sheet went away: the load goes stale and blinking stops.
    void disappear();

    // --- Privacy ---
    bool shouldBlurPreviews() const;
    QString shownName(bool sideB) const;
    QString folderLabel(bool sideB) const;
    // Size, dimensions and folder joined by " · ".
    QString detailsLine(bool sideB) const;
    // "Keeping: name".
    QString titleLine(bool sideB) const;

    // --- Blink ---
    bool flickerShowB() const { return m_flickerShowB; }
    bool flickerAutoPlay() const { return m_flickerAutoPlay; }
    bool isFlickerTimerRunning() const { return m_flickerTimer.isActive(); }
    // Reduce Motion or Low Power Mode holds automatic blinking back.
    bool holdsBackMotion() const;
    // A click on the blink picture.
    void toggleShownSide();
    // The Auto-Blink button.
    void pressAutoBlink();
    void startFlickerTimer();
    // After a display-options or power-state change.
    void checkSuppression();
    // The blink view appears (resumes a running blink) or goes away.
    void blinkViewAppeared();
    void blinkViewDisappeared();
    QString showingText() const;
    QString autoBlinkTitle() const;
    QString autoBlinkTooltip() const;

Q_SIGNALS:
    void modeChanged();
    // Pictures, sizes, loading or the message changed.
    void loadChanged();
    void splitRatioChanged();
    // The shown side, auto-play or the timer changed.
    void blinkChanged();
    // The privacy shield changed what is masked or blurred.
    void privacyChanged();

private:
    void applyOutcome(const ComparisonOutcome& outcome, quint64 load);
    void stopTimer();

    DuplicateItem m_itemA;
    DuplicateItem m_itemB;
    QString m_labelA;
    QString m_labelB;
    PrivacyShieldStore& m_privacy;
    PlatformFlags& m_flags;
    Decoder m_decoder;
    QString m_home;

    DiffMode m_mode = DiffMode::split;
    double m_splitRatio = 0.5;
    QImage m_imageA;
    QImage m_imageB;
    QImage m_diffImage;
    std::optional<QSize> m_decodedSizeA;
    std::optional<QSize> m_decodedSizeB;
    bool m_flickerShowB = false;
    bool m_flickerAutoPlay = false;
    QTimer m_flickerTimer;
    bool m_isLoading = true;
    std::optional<QString> m_errorMessage;
    quint64 m_load = 0;  // the current load; an outcome of another is stale
};
