// The painted card frame shared by the companion panel's media and download
// cards: a 50-point tile with the thumbnail (or a kind symbol), a type badge
// in its top-right corner and, while hovered, round action buttons in its
// bottom-left corner; the name (middle-truncated) and the age below. A click
// opens the file, a drag carries it out as a file URL, the buttons copy its
// recognised text, copy the file or show it in the file manager.
//
// The privacy shield holds here as everywhere: while it is on, thumbnails
// are blurred and names masked as its options say, and copies carry its
// clipboard markers.
//
// Thumbnails come from the memory cache at once (side 80 at the screen's
// pixel ratio) and otherwise from an asynchronous load that is cancelled
// with the card. Text recognition runs on the global pool and finishes
// even when the panel has closed. GUI thread.
#pragma once

#include "components/DesignTokens.h"

#include <QDateTime>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

class Pasteboard;
class PrivacyShieldStore;
class ThumbnailLoad;
class ToastManager;

class MenuBarCard : public QWidget {
    Q_OBJECT
public:
    enum class Button { recognisedText, copyFile, reveal };

    // What the card reaches outside itself; null or empty members mean the
    // application's shared ones.
    struct Services {
        Pasteboard* pasteboard = nullptr;
        PrivacyShieldStore* shield = nullptr;
        ToastManager* toasts = nullptr;
        // The recognised text of a picture file; runs off the GUI thread.
        std::function<QString(const QString& path)> recognise;
        bool loadsThumbnails = true;
    };

    // What differs between the media and the download card.
    struct Face {
        QString fallbackBadge;
        QString placeholderSymbol;
        TokenColor placeholderColour;
        QList<Button> buttons;
    };

    static constexpr double thumbnailSide = 80;
    static constexpr double padding = 3.5;
    static constexpr double tileHeight = 50;
    static constexpr double buttonDiameter = 17;  // a 9-point symbol with 4 points around it

    MenuBarCard(const QString& path, const QString& name, const QDateTime& modified, double cardWidth, Face face,
                std::function<void()> onOpen, std::function<void()> onReveal, Services services,
                QWidget* parent = nullptr);
    ~MenuBarCard() override;

    // "Just now" up to 59 seconds (and for dates in the future), then whole
    // minutes, hours below a day, else days: "5m ago", "2h ago", "3d ago".
    static QString timeAgo(const QDateTime& date, const QDateTime& now = QDateTime::currentDateTimeUtc());
    // The extension in capitals when it has one to four letters, else `fallback`.
    static QString badge(const QString& path, const QString& fallback);
    static QString symbol(Button button);
    static QString tooltip(Button button);

    const QString& path() const { return m_path; }
    QString badgeText() const { return badge(m_path, m_face.fallbackBadge); }
    const Face& face() const { return m_face; }
    // The name as drawn: masked while the shield masks titles.
    QString shownName() const;
    // The buttons drawn now: none unless hovered.
    QList<Button> visibleButtons() const;
    QRectF buttonRect(int index) const;
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);
    const QImage& thumbnail() const { return m_thumbnail; }
    void setThumbnail(const QImage& image);
    // Whether the thumbnail is drawn blurred (the shield asks for it).
    bool blursThumbnail() const;

    // What a click on the card does (also the accessible press).
    void open();
    // The button actions, as a click on them runs them.
    void copyFile();
    void copyRecognisedText();
    void trigger(Button button);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    PrivacyShieldStore& shield() const;
    ToastManager& toasts() const;
    QRectF tileRect() const;
    std::optional<int> buttonAt(const QPointF& position) const;
    void paintTile(QPainter& painter, const QRectF& tile) const;
    void shieldChanged();

    QString m_path;
    QString m_name;
    QDateTime m_modified;
    double m_cardWidth;
    Face m_face;
    std::function<void()> m_onOpen;
    std::function<void()> m_onReveal;
    Services m_services;
    QImage m_thumbnail;
    mutable QImage m_blurred;  // made once per thumbnail while the shield blurs
    bool m_hovered = false;
    std::optional<QPoint> m_pressedAt;
    std::optional<int> m_pressedButton;
    bool m_dragged = false;
    std::shared_ptr<ThumbnailLoad> m_load;
};
