// One PDF document opened with poppler-qt6: its pages' text layers, page
// renders, title and info attributes. Every PDF path opens documents here, so
// a locked (password-protected) document is always seen before any page
// question is asked. Used by PDF pages, text recognition of a PDF's first
// page, segment previews, the metadata inspector and estimates. One instance per call, on the caller's thread
// (poppler documents must not be shared between threads).
#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

namespace Poppler {
class Document;
}

class PdfDocument {
public:
    enum class Status { ok, cantOpen, locked };

    explicit PdfDocument(const QString& path);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    Status status() const { return m_status; }
    int pageCount() const;
    // The document's title attribute; nothing when it has none.
    std::optional<QString> title() const;
    // Whether the document is encrypted (locked or opened without a password).
    bool isEncrypted() const;
    // An attribute of the info dictionary, when the document carries it (even
    // empty); nothing when it has none or is locked.
    std::optional<QString> info(const QString& key) const;
    // The document's own creation date (its CreationDate attribute), when valid.
    std::optional<QDateTime> creationDate() const;
    // The page's text layer (empty when it has none); nothing when there is no
    // page at `index`.
    std::optional<QString> pageText(int index) const;
    // The page's size in points as displayed; nothing when there is no page
    // at `index`.
    std::optional<QSizeF> pageSize(int index) const;
    // The page drawn to fit `side` × `side` pixels (media box, its rotation
    // applied, white paper); a null image when there is no page or picture.
    QImage render(int index, int side) const;

    // A page's words as laid out: the words joined by one blank (or a line
    // break where a line ends), and for every UTF-16 unit of that text the
    // box it covers in points from the page's top-left corner as displayed
    // (rotation applied); the separators have empty boxes.
    struct TextLayout {
        QSizeF size;
        QString text;
        QList<QRectF> boxes;
    };
    // Nothing when there is no page at `index`; a page without a text layer
    // gives an empty text.
    std::optional<TextLayout> textLayout(int index) const;
    // The part `region` (points, top-left origin, as displayed) of the page
    // drawn at `pixelsPerPoint` on white paper; a null image when there is
    // no page or the region is empty.
    QImage renderRegion(int index, const QRectF& region, double pixelsPerPoint) const;

private:
    std::unique_ptr<Poppler::Document> m_document;
    Status m_status = Status::cantOpen;
};
