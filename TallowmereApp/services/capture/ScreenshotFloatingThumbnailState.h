// The floating screenshot card's shared state: the file it shows, its
// picture, whether the pointer is over it, the text recognised in it and
// whether the file carries the permanent mark. The controller writes it, the
// card view draws it, the card's actions read it. A change signal fires only
// when a value really changes. GUI thread.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <optional>

class ScreenshotFloatingThumbnailState : public QObject {
    Q_OBJECT
public:
    static ScreenshotFloatingThumbnailState& shared();
    explicit ScreenshotFloatingThumbnailState(QObject* parent = nullptr) : QObject(parent) {}

    const QString& imageURL() const { return m_imageURL; }
    const QImage& image() const { return m_image; }
    bool isHovered() const { return m_isHovered; }
    const std::optional<QString>& ocrText() const { return m_ocrText; }
    bool isPermanent() const { return m_isPermanent; }

    void setImageURL(const QString& value);
    // Pictures compare as objects (Qt's cache key), not pixel by pixel.
    void setImage(const QImage& value);
    void setIsHovered(bool value);
    void setOcrText(const std::optional<QString>& value);
    void setIsPermanent(bool value);

Q_SIGNALS:
    void imageURLChanged();
    void imageChanged();
    void isHoveredChanged(bool hovered);
    void ocrTextChanged();
    void isPermanentChanged(bool permanent);

private:
    QString m_imageURL;
    QImage m_image;
    bool m_isHovered = false;
    std::optional<QString> m_ocrText;
    bool m_isPermanent = false;
};
