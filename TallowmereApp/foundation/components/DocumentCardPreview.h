// The face of a document in a card of the results grid: the rendered picture
// stacked like paper when the document has several pages, the file's icon
// when there is no picture, or for text and code files a small code card
// with a language pill, line numbers and the first lines of the matched
// excerpt or of the file itself (read once, off the GUI thread, through
// CardTextReader). The host frames it. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "prefs/PreferenceValues.h"

#include <QImage>
#include <QWidget>

class DocumentCardPreview : public QWidget {
    Q_OBJECT
public:
    enum class Presentation { picture, icon, text };

    DocumentCardPreview(ResultRow row, QImage image, GridCardStyle style, QWidget* parent = nullptr);

    // Parsed "pages" (optional sign and digits), else 1.
    static qint64 pageCount(const ResultRow& row);
    static bool isTextBased(const ResultRow& row);
    static Presentation presentation(const ResultRow& row, bool hasImage, GridCardStyle style);
    // The body text: the excerpt when it has more than white space, else the snippet.
    static std::optional<QString> bodyText(const ResultRow& row, const std::optional<QString>& snippet);
    // Gutter numbers 1…L: the non-blank lines of the text, within 1…5.
    static int gutterLines(const QString& text);
    // "%lld lines", else the file-style size, else nothing.
    static std::optional<QString> headerNote(const ResultRow& row);
    // The pill's label: the upper-cased extension, "TXT" without one.
    static QString pillLabel(const ResultRow& row);
    // Where the page count's badge of `size` sits: on the corner of the
    // drawn `page` (with the sheet behind it), inside `bounds`.
    static QRectF pageBadgeRect(const QRectF& page, const QRectF& bounds, const QSizeF& size);

    Presentation presentation() const { return presentation(m_row, !m_image.isNull(), m_style); }
    const std::optional<QString>& fileSnippet() const { return m_snippet; }
    bool isLoadingSnippet() const { return m_loading; }
    // Hands in opening lines read elsewhere (a painted grid reads them once
    // per file); no read of its own follows.
    void setSnippet(std::optional<QString> snippet);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void loadSnippet();
    void paintPicture(QPainter& painter);
    void paintIcon(QPainter& painter);
    void paintText(QPainter& painter);

    ResultRow m_row;
    QImage m_image;
    GridCardStyle m_style;
    std::optional<QString> m_snippet;
    bool m_loading = false;
};
