// The card of one origin on the home (and on the origins screen): the
// origin's folder pocket (OriginFolderPocket) with up to three thumbnails
// peeking out of it, fanning out while hovered, the origin's title
// on at most two lines and its file count. A focusable button that runs the
// action it is given; focus and hover show only in its fill and border.
// Thumbnails load through the shared thumbnail service, never on the GUI
// thread. GUI thread.
#pragma once

#include "tags/DiscoveredSourceCluster.h"

#include <QAbstractButton>
#include <QImage>
#include <functional>
#include <memory>
#include <vector>

class ThumbnailLoad;

class HomeOriginFolderCard : public QAbstractButton {
    Q_OBJECT
public:
    HomeOriginFolderCard(const DiscoveredSourceCluster& cluster, qint64 itemCount, qint64 totalBytes,
                         const QStringList& previewURLs, std::function<void()> action, QWidget* parent = nullptr);
    ~HomeOriginFolderCard() override;

    // "N files" (no singular form).
    static QString countText(qint64 itemCount);
    // "<title> — <subtitle> (N files[, size])".
    static QString tooltip(const DiscoveredSource& source, qint64 itemCount, qint64 totalBytes);
    // "<title> folder, N files".
    static QString accessibilityLabel(const DiscoveredSource& source, qint64 itemCount);

    const DiscoveredSourceCluster& cluster() const { return m_cluster; }
    const QStringList& previewURLs() const { return m_previewURLs; }
    bool isHovered() const { return m_hovered; }
    // How far the pocket's cards have fanned out, 0 (resting) to 1; it
    // follows the hover in a spring, and stays 0 under reduce motion.
    double spread() const { return m_spread; }
    // The thumbnails asked for: the first three preview files.
    int previewCount() const { return int(m_pictures.size()); }
    // Thumbnails that have arrived and finished fading in.
    int shownPictureCount() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    void paintPocket(QPainter& painter, const QRectF& area);
    void setHovered(bool hovered);
    void loadThumbnail(int index, quint64 run);
    void stopLoading();
    QStringList titleLines(double width) const;

    DiscoveredSourceCluster m_cluster;
    qint64 m_count;
    QStringList m_previewURLs;
    std::function<void()> m_action;
    bool m_hovered = false;
    double m_spread = 0;
    class QVariantAnimation* m_spreadAnimation = nullptr;
    std::vector<QImage> m_pictures;
    // Each thumbnail fades in when it arrives.
    std::vector<double> m_pictureOpacity;
    std::vector<std::shared_ptr<ThumbnailLoad>> m_loads;
    // The thumbnails load while the card is on screen, one run per showing;
    // a run asks only for the previews that have no picture yet.
    quint64 m_loadRun = 0;
    bool m_loading = false;
};
