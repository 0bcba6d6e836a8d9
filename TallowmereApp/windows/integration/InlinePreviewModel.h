// The state of one inline download preview: the file shown, its preview
// kind, and what the loaders found for it (the thumbnail or PDF page, the
// page count and page shown, the text excerpt, an office document's text,
// a sound's length), with the viewer's switches (checkerboard, embedded
// document). Setting a file resets the per-file state and loads anew; every
// result that comes back is applied only while the model still shows the
// file it was asked for, and a page render only while its page is current.
//
// Lives on the GUI thread; the reads run on the global thread pool through
// the blocking services and come back by queued call. Tests give services
// of their own. The playback of sounds and movies is InlinePreviewPlayback.
#pragma once

#include "integration/InlinePreviewKind.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class InlinePreviewModel : public QObject {
    Q_OBJECT
public:
    struct Services {
        // Memory-cached thumbnail, else a null image (GUI thread, immediate).
        std::function<QImage(const QString& path, double side, double scale)> cachedThumbnail;
        // Loads a thumbnail; `done` runs later on the GUI thread (null image: none).
        std::function<void(const QString& path, double side, double scale, std::function<void(const QImage&)> done)>
            loadThumbnail;
        // Blocking, run off the GUI thread.
        std::function<int(const QString& path)> pdfPageCount;
        std::function<QImage(int page, const QString& path, double pixels)> renderPage;
        std::function<double(const QString& path)> mediaDuration;
        std::function<std::optional<QString>(const QString& path)> textSnippet;
        std::function<std::optional<QString>(const QString& path)> documentText;
        // The application's: thumbnails, page renders and the loaders.
        static Services standard();
    };

    // The text shown when a text file gives nothing to show.
    static QString unableToDecodeText();
    // Thumbnail sides in points: compact and full presentation.
    static constexpr double compactThumbnailSide = 420;
    static constexpr double fullThumbnailSide = 880;
    // A compact PDF page's longer side in points.
    static constexpr double compactPageSide = 480;

    InlinePreviewModel(bool isCompact, Services services, QObject* parent = nullptr);

    bool isCompact() const { return m_compact; }
    const QString& path() const { return m_path; }
    InlinePreviewKind kind() const { return InlinePreviewKinds::kind(m_path); }
    // The display's pixels per point; loads use the value at their start.
    void setScale(double scale) { m_scale = scale > 0 ? scale : 1.0; }
    double scale() const { return m_scale; }

    // Shows `path`: resets the per-file state and loads what its kind needs.
    // The same path again reloads.
    void setPath(const QString& path);
    // The view went away: results still under way are dropped.
    void cancelLoads();

    const QImage& image() const { return m_image; }
    // The picture could not be made (an unreadable PDF or picture): the
    // view shows the file's icon instead of waiting for it.
    bool pictureFailed() const { return m_pictureFailed; }
    int pdfTotalPages() const { return m_pdfTotalPages; }
    int pdfCurrentPage() const { return m_pdfCurrentPage; }
    const std::optional<QString>& textExcerpt() const { return m_textExcerpt; }
    const std::optional<QString>& documentText() const { return m_documentText; }
    bool showCheckerboard() const { return m_showCheckerboard; }
    bool showEmbeddedDocument() const { return m_showEmbedded; }
    double playbackDuration() const { return m_playbackDuration; }

    // The page capsule of the compact PDF surface.
    bool showsPageCapsule() const { return m_pdfTotalPages >= 2; }
    bool canGoToPreviousPage() const { return m_pdfCurrentPage >= 2; }
    bool canGoToNextPage() const { return m_pdfCurrentPage < m_pdfTotalPages; }
    // "<current> / <total>".
    QString pageCounterText() const;
    void goToPreviousPage();
    void goToNextPage();
    void setPdfCurrentPage(int page);

    void toggleCheckerboard();
    // The compact rich-document surface's "Inline Preview": shows the
    // document's text until the file changes.
    void showEmbeddedDocumentPreview();
    // Whether the document's text is what the surface shows (the full
    // presentation, or the compact one after "Inline Preview").
    bool showsDocumentText() const { return !m_compact || m_showEmbedded; }

Q_SIGNALS:
    // Anything shown changed.
    void changed();
    // How long the current sound is, once known.
    void playbackDurationChanged(double seconds);

private:
    template <typename T>
    void offThread(std::function<T()> work, std::function<void(T)> apply);
    void loadAssets();
    void loadPage(int page);
    void loadDocumentText();
    void loadThumbnail(double side);

    bool m_compact;
    Services m_services;
    QString m_path;
    double m_scale = 1.0;
    quint64 m_generation = 0;
    QImage m_image;
    bool m_pictureFailed = false;
    int m_pdfTotalPages = 1;
    int m_pdfCurrentPage = 1;
    std::optional<QString> m_textExcerpt;
    std::optional<QString> m_documentText;
    bool m_documentTextAsked = false;
    bool m_showCheckerboard = false;
    bool m_showEmbedded = false;
    double m_playbackDuration = 0;
};
