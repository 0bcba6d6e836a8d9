// Segment loading: the sources in their order, each tried only while nothing
// was found.
#include "documents/ForensicInspector.h"

#include "documents/DocumentText.h"
#include "documents/ForensicText.h"
#include "extract/OCR.h"
#include "extract/libraries/PdfDocument.h"
#include "extract/ImageExtractor.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QStringList>

namespace ForensicInspector {

QList<DocumentSegment> loadSegments(const QUrl& fileURL, std::optional<double> loc, const std::optional<QString>& excerpt) {
    const QString path = fileURL.toLocalFile();
    const QString type = QFileInfo(path).suffix().toLower();
    QList<DocumentSegment> segments;
    const auto single = [&](const QString& text, std::optional<double> timecode = std::nullopt) {
        segments << DocumentSegment{fileURL, 1, timecode, text};
    };

    if (type == QLatin1String("pdf")) {
        PdfDocument document(path);
        if (document.status() == PdfDocument::Status::ok) {
            qsizetype kept = 0;
            for (int i = 0; i < document.pageCount() && kept <= DocumentText::largestWholeText; ++i) {
                const QString text = ForensicText::trimmed(document.pageText(i).value_or(QString()));
                if (text.isEmpty()) continue;
                kept += text.size();
                segments << DocumentSegment{fileURL, i + 1, std::nullopt, DocumentText::capped(text)};
            }
        }
    }
    static const QStringList documents = {"docx", "doc", "odt", "rtf", "html", "htm", "txt", "md"};
    if (segments.isEmpty() && documents.contains(type)) {
        try {
            const QString text = DocumentText::wholeText(path);
            if (!text.isEmpty()) single(text);
        } catch (const std::exception&) {
            // A failing reader hands over to the next source.
        }
    }
    if (segments.isEmpty() && DocumentText::isPicture(path)) {
        // Decoded no larger than recognition needs, so a huge picture costs bounded memory.
        const QImage picture = ImageExtractor::decode(path, 6000);
        if (!picture.isNull()) {
            const QString text = OCR::recognizedText(picture, 120);
            if (!text.isEmpty()) single(text);
        }
    }
    if (segments.isEmpty() && excerpt && !excerpt->isEmpty()) {
        QString text = *excerpt;
        text.remove(QChar(0x00AB)).remove(QChar(0x00BB));
        single(text, loc);
    }
    // A PDF is read by its pages' text only: its raw bytes as text would be
    // compressed streams, and quotes "verified" against them meaningless.
    if (segments.isEmpty() && type != QLatin1String("pdf")) {
        try {
            const QString text = DocumentText::plainText(path);
            if (!text.isEmpty()) single(text);
        } catch (const std::exception&) {
        }
    }
    return segments;
}

}  // namespace ForensicInspector
