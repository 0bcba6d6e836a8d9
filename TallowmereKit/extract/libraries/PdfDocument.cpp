#include "extract/libraries/PdfDocument.h"

#include "Platform/ReadableFile.h"
#include "extract/libraries/LibraryMessages.h"

#include <poppler-qt6.h>

#include <cmath>

PdfDocument::PdfDocument(const QString& path) {
    // Damaged files are ordinary input here; poppler's complaints about
    // each one go to the log, not between the lines a verb prints.
    LibraryMessages::install();
    // poppler happily "opens" a folder or a missing path and then has no
    // pages; it reads the regular file opened and checked here.
    const ReadableFile file(path);
    if (!file.isOpen()) return;
    m_document = Poppler::Document::load(QString::fromLatin1(file.libraryPath()));
    if (!m_document) return;
    // A locked document answers no page question (poppler crashes counting
    // its pages); only its encryption is known.
    if (m_document->isLocked()) {
        m_status = Status::locked;
        return;
    }
    m_document->setRenderHint(Poppler::Document::Antialiasing);
    m_document->setRenderHint(Poppler::Document::TextAntialiasing);
    m_document->setPaperColor(Qt::white);
    m_status = Status::ok;
}

PdfDocument::~PdfDocument() = default;

int PdfDocument::pageCount() const { return m_status == Status::ok ? std::max(0, m_document->numPages()) : 0; }

std::optional<QString> PdfDocument::title() const {
    if (m_status != Status::ok) return std::nullopt;
    const QString title = m_document->info(QStringLiteral("Title"));
    if (title.isEmpty()) return std::nullopt;
    return title;
}

bool PdfDocument::isEncrypted() const {
    if (m_status == Status::locked) return true;
    return m_status == Status::ok && m_document->isEncrypted();
}

std::optional<QString> PdfDocument::info(const QString& key) const {
    if (m_status != Status::ok || !m_document->infoKeys().contains(key)) return std::nullopt;
    return m_document->info(key);
}

std::optional<QDateTime> PdfDocument::creationDate() const {
    if (m_status != Status::ok) return std::nullopt;
    const QDateTime created = m_document->creationDate();
    if (!created.isValid()) return std::nullopt;
    return created;
}

std::optional<QString> PdfDocument::pageText(int index) const {
    if (index < 0 || index >= pageCount()) return std::nullopt;
    std::unique_ptr<Poppler::Page> page = m_document->page(index);
    if (!page) return std::nullopt;
    return page->text(QRectF());
}

std::optional<QSizeF> PdfDocument::pageSize(int index) const {
    if (index < 0 || index >= pageCount()) return std::nullopt;
    std::unique_ptr<Poppler::Page> page = m_document->page(index);
    if (!page) return std::nullopt;
    return page->pageSizeF();
}

QImage PdfDocument::render(int index, int side) const {
    if (index < 0 || index >= pageCount() || side <= 0) return QImage();
    std::unique_ptr<Poppler::Page> page = m_document->page(index);
    if (!page) return QImage();
    const QSizeF points = page->pageSizeF();
    const double longer = std::max(points.width(), points.height());
    if (!(longer > 0) || !std::isfinite(longer)) return QImage();
    // The longer side does not change with the page's rotation, so one
    // resolution fits the page whichever way it is turned.
    const double dpi = side * 72.0 / longer;
    QImage image = page->renderToImage(dpi, dpi);
    if (!image.isNull() && std::max(image.width(), image.height()) > side)
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

std::optional<PdfDocument::TextLayout> PdfDocument::textLayout(int index) const {
    if (index < 0 || index >= pageCount()) return std::nullopt;
    std::unique_ptr<Poppler::Page> page = m_document->page(index);
    if (!page) return std::nullopt;
    TextLayout layout;
    layout.size = page->pageSizeF();
    const std::vector<std::unique_ptr<Poppler::TextBox>> words = page->textList();
    for (std::size_t at = 0; at < words.size(); ++at) {
        const Poppler::TextBox& word = *words[at];
        const QString text = word.text();
        for (qsizetype unit = 0; unit < text.size(); ++unit) {
            layout.text += text.at(unit);
            // One box per character; one past the last (a surrogate pair's
            // second half) is null and takes the word's box.
            const QRectF rect = word.charBoundingBox(int(unit));
            layout.boxes << (rect.isNull() ? word.boundingBox() : rect);
        }
        if (at + 1 < words.size()) {
            // Pieces of one word follow each other without a blank; the last
            // word of a line is followed by a line break.
            if (!word.nextWord()) {
                layout.text += u'\n';
                layout.boxes << QRectF();
            } else if (word.hasSpaceAfter()) {
                layout.text += u' ';
                layout.boxes << QRectF();
            }
        }
    }
    return layout;
}

QImage PdfDocument::renderRegion(int index, const QRectF& region, double pixelsPerPoint) const {
    if (index < 0 || index >= pageCount() || region.isEmpty() || !(pixelsPerPoint > 0) || !std::isfinite(pixelsPerPoint))
        return QImage();
    std::unique_ptr<Poppler::Page> page = m_document->page(index);
    if (!page) return QImage();
    const double dpi = 72.0 * pixelsPerPoint;
    const int x = int(std::floor(region.x() * pixelsPerPoint));
    const int y = int(std::floor(region.y() * pixelsPerPoint));
    const int width = std::max(1, int(std::floor(region.width() * pixelsPerPoint)));
    const int height = std::max(1, int(std::floor(region.height() * pixelsPerPoint)));
    return page->renderToImage(dpi, dpi, x, y, width, height);
}
