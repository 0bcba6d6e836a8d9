// The application's own preview window: a top-level window that shows one
// file large under a header with its name and where the result matched: the
// whole text of a document or code file, else the preview column's
// PreviewPicture at the window's size (a picture, the matched PDF page with
// its words marked and a page bar, a video's still, an audio moment), else
// the file's thumbnail. A recording or video plays in the window's own player
// (paused at first; it asks every other player to stop when it starts and
// pauses when another one starts or the window closes). The coordinator moves
// it to a result's page or moment. Space and Escape close it.
// QuickLookCoordinator makes it once and points it at each file; it does not
// take the keyboard from the window that opened it, so the search panel's
// keys keep moving the selection, which the preview follows.
//
// GUI thread. Files are read on the thumbnail service's threads or the
// global pool; a reply for a file shown earlier is dropped.
#pragma once

#include "Platform/NotificationCenter.h"
#include "previews/QuickLookPanel.h"

#include <QWidget>
#include <memory>

class PlayerView;
class PlaybackBackend;
class QLabel;
class QPlainTextEdit;
class PreviewPicture;
class QStackedWidget;
class ThumbnailLoad;

class QuickLookWindow final : public QWidget, public QuickLookPanel {
    Q_OBJECT
public:
    explicit QuickLookWindow(QWidget* parent = nullptr);
    ~QuickLookWindow() override;

    // QuickLookPanel
    bool isVisible() const override { return QWidget::isVisible(); }
    void present(const QString& url, const std::optional<ResultRow>& row) override;
    void close() override { hide(); }
    QString currentItemPath() const override { return m_url; }
    void setDisplayState(const QString& key, double value) override;

    const QString& shownURL() const { return m_url; }
    // What the body shows now: "picture", "text", "media", "loading" or "nothing"
    // (a preview picture counts as loading until its picture has come).
    QString shownContent() const;
    // The picture shown at full resolution (null when none).
    const QImage& shownPicture() const;
    // The preview column's picture showing a result row (rebuilt on resizes).
    PreviewPicture* previewPicture() const { return m_preview; }
    // The window's own player, while a recording or video shows (tests).
    PlaybackBackend* mediaBackend() const { return m_media.get(); }
    PlayerView* mediaView() const { return m_mediaView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void load(const QString& url, const std::optional<ResultRow>& row);
    void showPicture(const QImage& image);
    void showText(const QString& text);
    void showNothing();
    void showPreviewPicture();
    void showMedia(const QString& url);
    void fitPicture();
    void elideTitle();
    bool closesOn(const QKeyEvent& event);

    QString m_url;
    std::optional<ResultRow> m_row;  // the row of a PreviewPicture showing
    quint64 m_generation = 0;
    PreviewPicture* m_preview = nullptr;
    QSize m_previewSize;
    QImage m_picture;
    std::shared_ptr<ThumbnailLoad> m_thumbnail;
    QString m_name;
    QLabel* m_title = nullptr;
    QLabel* m_place = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_pictureLabel = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_message = nullptr;
    std::unique_ptr<PlaybackBackend> m_media;
    PlayerView* m_mediaView = nullptr;
    bool m_postingExclusive = false;
    ObserverToken m_stopObserver;
};
