// The application's own preview window: a top-level window that shows one
// file large (a picture, a PDF's page or a video's still through the shared
// thumbnail service; the text of a document or code file) under a header
// with its name and where the result matched. Space and Escape close it.
// QuickLookCoordinator makes it once and points it at each file; it does not
// take the keyboard from the window that opened it, so the search panel's
// keys keep moving the selection, which the preview follows.
//
// GUI thread. Files are read on the thumbnail service's threads or the
// global pool; a reply for a file shown earlier is dropped.
#pragma once

#include "previews/QuickLookPanel.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPlainTextEdit;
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

    const QString& shownURL() const { return m_url; }
    // What the body shows now: "picture", "text", "loading" or "nothing".
    QString shownContent() const;
    // The picture shown at full resolution (null when none).
    const QImage& shownPicture() const { return m_picture; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void load(const QString& url, const std::optional<ResultRow>& row);
    void showPicture(const QImage& image);
    void showText(const QString& text);
    void showNothing();
    void fitPicture();
    void elideTitle();
    bool closesOn(const QKeyEvent& event);

    QString m_url;
    quint64 m_generation = 0;
    QImage m_picture;
    std::shared_ptr<ThumbnailLoad> m_thumbnail;
    QString m_name;
    QLabel* m_title = nullptr;
    QLabel* m_place = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_pictureLabel = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_message = nullptr;
};
