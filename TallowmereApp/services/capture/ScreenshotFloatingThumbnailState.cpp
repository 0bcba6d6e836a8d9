// See ScreenshotFloatingThumbnailState.h.
#include "capture/ScreenshotFloatingThumbnailState.h"

// Keeps one set of values for the card, created on first use and never deleted. Each setter
// compares, stores, then signals, so a slot that reads the getter finds the new value.
ScreenshotFloatingThumbnailState& ScreenshotFloatingThumbnailState::shared() {
    static auto* state = new ScreenshotFloatingThumbnailState;
    return *state;
}

void ScreenshotFloatingThumbnailState::setImageURL(const QString& value) {
    if (m_imageURL == value) return;
    m_imageURL = value;
    Q_EMIT imageURLChanged();
}

void ScreenshotFloatingThumbnailState::setImage(const QImage& value) {
    // Two null pictures count as equal and copies share a cache key, but the same file loaded
    // twice counts as a change.
    if (m_image.isNull() == value.isNull() && m_image.cacheKey() == value.cacheKey()) return;
    m_image = value;
    Q_EMIT imageChanged();
}

void ScreenshotFloatingThumbnailState::setIsHovered(bool value) {
    if (m_isHovered == value) return;
    m_isHovered = value;
    Q_EMIT isHoveredChanged(value);
}

void ScreenshotFloatingThumbnailState::setOcrText(const std::optional<QString>& value) {
    if (m_ocrText == value) return;
    m_ocrText = value;
    Q_EMIT ocrTextChanged();
}

void ScreenshotFloatingThumbnailState::setIsPermanent(bool value) {
    if (m_isPermanent == value) return;
    m_isPermanent = value;
    Q_EMIT isPermanentChanged(value);
}
