// InlinePreviewModel: see InlinePreviewModel.h.
#include "integration/InlinePreviewModel.h"

#include "components/OffGuiThread.h"
#include "components/StringTable.h"
#include "components/Thumbnails.h"
#include "integration/InlinePreviewLoaders.h"
#include "previewrender/Previews.h"

#include <QPointer>
#include <cmath>
#include <algorithm>

// Turns a path into something to show, by way of services that tests can replace. `setPath` clears
// the per-file state and `loadAssets` starts the reads the kind needs; each result is stored and
// announced with `changed()`. `m_generation` ties the reads together: it grows with every new path
// or cancel, and a result carrying an older number is dropped. PDF pages are also checked against
// the current page, because paging leaves the generation as it is.
InlinePreviewModel::Services InlinePreviewModel::Services::standard()
{
    Services services;
    services.cachedThumbnail = [](const QString& path, double side, double scale) {
        return Thumbnails::shared().cached(path, side, scale);
    };
    services.loadThumbnail = [](const QString& path, double side, double scale,
                                std::function<void(const QImage&)> done) {
        Thumbnails::shared().load(path, side, scale, std::move(done));
    };
    services.pdfPageCount = &InlinePreviewLoaders::pdfPageCount;
    services.renderPage = [](int page, const QString& path, double pixels) {
        return Previews::page(page, path, pixels, {});
    };
    services.mediaDuration = &InlinePreviewLoaders::mediaDuration;
    services.textSnippet = &InlinePreviewLoaders::textSnippet;
    services.documentText = &InlinePreviewLoaders::documentText;
    return services;
}

QString InlinePreviewModel::unableToDecodeText()
{
    return StringTable::localized(QStringLiteral("Unable to decode text preview."));
}

InlinePreviewModel::InlinePreviewModel(bool isCompact, Services services, QObject* parent)
    : QObject(parent), m_compact(isCompact), m_services(std::move(services))
{
}

// Runs `work` off the GUI thread and hands its result to `apply`, unless the generation has moved
// on by then. `work` must not touch the model, which is why the callers capture copies of the
// service and the path; `apply` may change members freely.
template <typename T>
void InlinePreviewModel::offThread(std::function<T()> work, std::function<void(T)> apply)
{
    const quint64 generation = m_generation;
    OffGuiThread::run<T>(this, std::move(work), [this, generation, apply = std::move(apply)](T value) {
        if (generation != m_generation) return;
        apply(std::move(value));
    });
}

void InlinePreviewModel::setPath(const QString& path)
{
    // Raised before anything is reset, so results still under way for the previous file are
    // already stale. This holds for the same path too, which makes a reload start clean.
    ++m_generation;
    m_path = path;
    m_image = QImage();
    m_pictureFailed = false;
    // No value means the text is still awaited. A failed read stores the "unable to decode"
    // message instead, so waiting and failure stay distinct.
    m_textExcerpt.reset();
    m_documentText.reset();
    m_documentTextAsked = false;
    m_pdfCurrentPage = 1;
    m_pdfTotalPages = 1;
    m_showEmbedded = false;
    // The checkerboard choice and the last sound's length carry over.
    Q_EMIT changed();
    // Started after the reset has been announced, since a cached thumbnail is applied and
    // announced within this very call.
    loadAssets();
}

// Interrupts no read; a running one finishes and its result is ignored.
void InlinePreviewModel::cancelLoads() { ++m_generation; }

void InlinePreviewModel::loadAssets()
{
    const QString path = m_path;
    switch (kind()) {
    case InlinePreviewKind::pdf:
        // The full presentation's document view opens the file itself.
        if (!m_compact) return;
        // The count comes first and the first page is rendered only once it is known. The floor of
        // 1 also covers a replaced service that returns 0.
        offThread<int>([count = m_services.pdfPageCount, path] { return std::max(1, count(path)); },
                       [this](int pages) {
                           m_pdfTotalPages = pages;
                           Q_EMIT changed();
                           loadPage(1);
                       });
        return;
    case InlinePreviewKind::audio:
        offThread<double>([duration = m_services.mediaDuration, path] { return duration(path); },
                          [this](double seconds) {
                              const double value = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
                              // `setPath` keeps the last length, so a second sound of equal length
                              // sends no signal.
                              if (value == m_playbackDuration) return;
                              m_playbackDuration = value;
                              Q_EMIT playbackDurationChanged(value);
                              Q_EMIT changed();
                          });
        return;
    case InlinePreviewKind::text:
        offThread<std::optional<QString>>([snippet = m_services.textSnippet, path] { return snippet(path); },
                                          [this](std::optional<QString> text) {
                                              m_textExcerpt = text ? *text : unableToDecodeText();
                                              Q_EMIT changed();
                                          });
        return;
    case InlinePreviewKind::richDocument:
        loadThumbnail(m_compact ? compactThumbnailSide : fullThumbnailSide);
        // In the full presentation the text is read at once. The compact one waits for
        // `showEmbeddedDocumentPreview`, as `setPath` has just cleared `m_showEmbedded`.
        if (showsDocumentText()) loadDocumentText();
        return;
    case InlinePreviewKind::image:
    case InlinePreviewKind::video:
    case InlinePreviewKind::generic:
        loadThumbnail(m_compact ? compactThumbnailSide : fullThumbnailSide);
        return;
    }
}

// Tries the memory cache first, which avoids an empty frame when the picture is already there, and
// otherwise asks for a load. Either service may be left empty, and its step is then skipped.
void InlinePreviewModel::loadThumbnail(double side)
{
    if (m_services.cachedThumbnail) {
        const QImage cached = m_services.cachedThumbnail(m_path, side, 2);
        if (!cached.isNull()) {
            m_image = cached;
            Q_EMIT changed();
            return;
        }
    }
    if (!m_services.loadThumbnail) return;
    const quint64 generation = m_generation;
    // The service holds the callback for as long as it likes, possibly beyond the model's life, so
    // the pointer is tested before the generation is read through it.
    QPointer<InlinePreviewModel> self(this);
    m_services.loadThumbnail(m_path, side, m_scale, [self, generation](const QImage& image) {
        if (!self || generation != self->m_generation) return;
        if (image.isNull()) {
            self->m_pictureFailed = true;
            Q_EMIT self->changed();
            return;
        }
        self->m_image = image;
        Q_EMIT self->changed();
    });
}

// Renders one page for the compact surface. At a scale of 2 that is 2 * 480 = 960 pixels, and the
// device pixel ratio of 2 set on the result brings it back to 480 points.
void InlinePreviewModel::loadPage(int page)
{
    const QString path = m_path;
    const double pixels = m_scale * compactPageSide;
    // Kept with the request so that the ratio matches the pixels rendered, even if `setScale` is
    // called meanwhile.
    const double scale = m_scale;
    offThread<QImage>([render = m_services.renderPage, page, path, pixels] { return render(page, path, pixels); },
                      [this, page, scale](QImage image) {
                          // A page the user has already paged past is dropped.
                          if (page != m_pdfCurrentPage) return;
                          // A page that fails after another was shown leaves the earlier picture
                          // in place; failure is reported only when there is no picture at all.
                          if (image.isNull()) {
                              if (m_image.isNull()) {
                                  m_pictureFailed = true;
                                  Q_EMIT changed();
                              }
                              return;
                          }
                          image.setDevicePixelRatio(scale);
                          m_image = image;
                          Q_EMIT changed();
                      });
}

void InlinePreviewModel::loadDocumentText()
{
    // One read per file: in the full presentation `loadAssets` has already asked when
    // `showEmbeddedDocumentPreview` comes here again.
    if (m_documentTextAsked) return;
    m_documentTextAsked = true;
    const QString path = m_path;
    offThread<std::optional<QString>>([read = m_services.documentText, path] { return read(path); },
                                      [this](std::optional<QString> text) {
                                          m_documentText = text ? *text : unableToDecodeText();
                                          Q_EMIT changed();
                                      });
}

QString InlinePreviewModel::pageCounterText() const
{
    // The casts give the arguments the 64-bit width that `%lld` names; page 3 of 12 reads "3 /
    // 12".
    return StringTable::formatted(QStringLiteral("%lld / %lld"), {qint64(m_pdfCurrentPage), qint64(m_pdfTotalPages)});
}

void InlinePreviewModel::goToPreviousPage()
{
    if (m_pdfCurrentPage >= 2) setPdfCurrentPage(m_pdfCurrentPage - 1);
}

void InlinePreviewModel::goToNextPage()
{
    if (m_pdfCurrentPage < m_pdfTotalPages) setPdfCurrentPage(m_pdfCurrentPage + 1);
}

// Takes the page as given, without a range check. The previous and next methods keep within 1 and
// `m_pdfTotalPages`; other callers must do so themselves.
void InlinePreviewModel::setPdfCurrentPage(int page)
{
    if (page == m_pdfCurrentPage) return;
    m_pdfCurrentPage = page;
    // Announced before the render starts, so the counter moves at once while the old page stays
    // visible until the new one arrives.
    Q_EMIT changed();
    if (kind() == InlinePreviewKind::pdf && m_compact) loadPage(page);
}

void InlinePreviewModel::toggleCheckerboard()
{
    m_showCheckerboard = !m_showCheckerboard;
    Q_EMIT changed();
}

void InlinePreviewModel::showEmbeddedDocumentPreview()
{
    if (m_showEmbedded) return;
    m_showEmbedded = true;
    Q_EMIT changed();
    if (kind() == InlinePreviewKind::richDocument) loadDocumentText();
}
