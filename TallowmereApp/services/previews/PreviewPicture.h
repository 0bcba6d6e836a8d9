// The large visual preview of one result: the matched passage or code
// lines of a text match, the audio moment of a sound, the picture of an
// image or screenshot, the matched PDF page with the found words marked (and
// a page bar for documents of several pages), a still of a video at its
// moment, or the file's icon while nothing better is at hand. The place of
// the match is badged on the picture. While the privacy shield asks for it,
// the preview is blurred under a card that offers to reveal it.
//
// Pictures come from Previews; the PDF page on screen is remembered in
// PDFPreviewState. Video plays nowhere here: the preview shows the still
// (the pane swaps in the inline video card while the shared player holds
// it). Over the picture lie the page bar of a PDF of several pages and, while
// the pointer is over the preview, the corner controls (copy the recognised
// text, the backdrop of transparent pictures). The window's "[" and "]"
// (stepPDFPage) and page jumps (jumpToPDFPage) page it too.
//
// Built for one row by the preview pane; GUI thread. Only memory caches are
// read while building, everything slower arrives later. One load runs per
// view: a newer one (another page) leaves the older one's result unused.
#pragma once

#include "Platform/NotificationCenter.h"
#include "components/ResultRow.h"
#include "extract/RecognizedTextBlock.h"
#include "previews/PreviewCanvasMode.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <atomic>
#include <functional>
#include <optional>

class OCRHighlightOverlay;
class PreviewCornerControls;
class PreviewPageBar;
class QGraphicsOpacityEffect;
class QPushButton;
class QVariantAnimation;

class PreviewPicture : public QWidget {
    Q_OBJECT
public:
    enum class Content { audioMoment, codeLines, passage, picture, icon };

    // Where pictures and page counts come from: the shared renderer, or a
    // test's fake that answers in any order. Each reply runs on the GUI
    // thread, once, unless the context is gone by then.
    using ImageReply = std::function<void(const QImage&)>;
    using CountReply = std::function<void(std::optional<int>)>;
    struct Source {
        std::function<void(const ResultRow&, double side, double scale, QObject* context, ImageReply)> load;
        std::function<void(const ResultRow&, int page, double side, double scale, QObject* context, ImageReply)> loadPage;
        // The page count of a PDF (at least 1), none when it cannot be opened.
        std::function<void(const QString& path, double modified, QObject* context, CountReply)> countPages;
        // Recognises the text of the picture shown for the recognised-text
        // overlay (any thread, slow; ends early once `cancel` is set); without
        // it no overlay is laid over.
        std::function<QList<RecognizedTextBlock>(const QImage& picture, double timeoutSeconds,
                                                 const std::atomic<bool>* cancel)>
            recognize;
    };
    static Source sharedSource();
    // Replaces the source of every picture built afterwards (tests); an empty
    // source restores the shared one.
    static void setSource(Source source);

    PreviewPicture(const ResultRow& row, QSize size, bool isPrivacyShieldActive, std::function<void()> open,
                   QWidget* parent = nullptr);

    // What shows for a row: text kinds first, then the picture once there
    // is one, else the icon.
    static Content content(const ResultRow& row, bool hasImage);
    // Shield on, not revealed, and either visual previews hidden (pictures
    // and screenshots) or every thumbnail blurred.
    static bool shouldBlur(const ResultRow& row, bool isPrivacyShieldActive, bool isRevealed);
    // "p. N" on a PDF of one page with a matched page; the row's place for
    // every other row; nothing otherwise.
    static std::optional<QString> badgeText(const ResultRow& row, int totalPages);
    // A page target kept within 1 and the page count.
    static int clampedPage(int target, int totalPages);
    // The fixed height: the box's, or at most 150 for audio.
    static int fixedHeight(const ResultRow& row, QSize size);
    // The backdrop behind transparent pictures. One choice for every
    // preview: the hosts build a new picture for each row, and a backdrop
    // chosen on one picture stays for the next.
    static PreviewCanvasMode canvasMode();
    static void setCanvasMode(PreviewCanvasMode mode);
    // Whether the backdrop is drawn for the row: pictures and screenshots only.
    static bool drawsBackdrop(const ResultRow& row);

    Content shownContent() const { return content(m_row, !m_image.isNull()); }
    const QImage& image() const { return m_image; }
    bool isLoaded() const { return m_loaded; }
    bool isBlurred() const { return shouldBlur(m_row, m_shield, m_revealed); }
    int activePage() const { return m_activePage; }
    int totalPages() const { return m_totalPages; }
    // The text view of a passage or code row, if that is what shows.
    QWidget* textView() const { return m_text; }
    // The page bar and the corner controls, null while not shown.
    PreviewPageBar* pageBar() const { return m_pager; }
    PreviewCornerControls* cornerControls() const { return m_corner; }
    // The recognised-text overlay over a picture or PDF page; null while the
    // preview shows something else or is cloaked.
    OCRHighlightOverlay* textOverlay() const { return m_ocr; }
    // The overlay's frame: the box the picture is fitted into, centred.
    QRectF frameRect() const;
    // Points the overlay's pill bar leaves free for the preview's own bottom
    // controls: 40 under a page bar or a place caption, else 8.
    double overlayBottomClearance() const;
    bool isHovering() const { return m_hovering; }
    // The corner controls' opacity now (they fade in while hovered).
    double cornerOpacity() const;
    bool isShowingPDFCutSheet() const { return m_showingCutSheet; }

    // The page bar's and the window's paging: a step or a jump, ignored
    // unless this is a PDF of two pages or more.
    void stepPage(int step);
    void jumpToPage(int page);
    void reveal();
    // The canvas button: the next backdrop, for this and later previews.
    void cycleCanvasMode();
    void setHovering(bool hovering);

Q_SIGNALS:
    void activePageChanged(int page);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    double side() const;
    void quickLookup();
    void startLoad();
    void countPages();
    void setActivePage(int page);
    void updateCloak();
    void openCutSheet();
    void observePaging();
    void arrange();
    // The place badge (and a video's moment bar) over the picture.
    void updateBadges();
    // Lays the recognised-text overlay over the picture, or removes it.
    void updateTextOverlay();
    QRectF pictureRect() const;

    ResultRow m_row;
    QSize m_size;
    bool m_shield;
    std::function<void()> m_open;
    QImage m_image;
    QPixmap m_icon;  // the file type's icon, looked up once
    bool m_loaded = false;
    bool m_revealed = false;
    int m_activePage = 1;
    int m_loadedPage = 0;  // the page m_image shows (PDF)
    int m_totalPages = 1;
    QWidget* m_text = nullptr;
    QWidget* m_badges = nullptr;
    PreviewPageBar* m_pager = nullptr;
    PreviewCornerControls* m_corner = nullptr;
    QGraphicsOpacityEffect* m_cornerFade = nullptr;
    QVariantAnimation* m_hoverAnimation = nullptr;
    QWidget* m_cloak = nullptr;
    OCRHighlightOverlay* m_ocr = nullptr;
    Source m_source;
    quint64 m_loadRun = 0;  // the load whose result is wanted
    bool m_hovering = false;
    bool m_showingCutSheet = false;
    ObserverToken m_stepObserver;
    ObserverToken m_jumpObserver;
    QPoint m_pressAt;
    bool m_pressed = false;
};
