// What the floating reference panel shows for a pinned picture, screenshot,
// PDF, document or code file: a large preview (the picture, the matched PDF
// page with its found words marked, the code lines, or a card with the
// file's icon, name and excerpt) above a slim bar naming the file and the
// place of the match, with a button that opens the file. It draws its own
// window buttons and is dragged by its background; a double click there
// opens the file. While the privacy shield cloaks it, the preview is
// blurred under a card from which the user reveals it.
//
// The picture comes from the preview renderer at 800 points (1600 pixels),
// loaded once per load key; pictures, screenshots and PDFs show a spinner
// until it arrives (for as long as none comes), code shows its lines and
// other documents the card meanwhile. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QImage>
#include <QWidget>
#include <optional>

class ActivitySpinner;
class CodeLines;
class FloatingReferenceController;
class FloatingReferenceView;
class WindowButtonsView;
class PreviewCloakCard;
class QToolButton;
class QVariantAnimation;
class WindowDragTouchArea;

class FloatingReferencePinView : public QWidget {
    Q_OBJECT
public:
    FloatingReferencePinView(const ResultRow& row, FloatingReferenceController& controller, FloatingReferenceView& root,
                             QWidget* parent = nullptr);

    // What the preview area shows now.
    enum class Face { picture, spinner, codeLines, documentCard };
    Face face() const;
    // "<path>:<moment, e.g. 0.0 or 12.5>:<page or 0>".
    static QString loadKey(const ResultRow& row);
    bool shouldBlur() const;
    // The blur radius the preview is drawn with now (22 for a picture, 18
    // for the card, 0 for code or when not cloaked).
    double blurRadius() const;
    QString displayTitle() const;
    std::optional<QString> displayExcerpt() const;
    // The bar's place text, e.g. "(p. 3)"; empty without a place.
    QString placeText() const;
    bool isCloakCardShown() const;
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);

    QRectF openButtonRect() const;
    QRectF previewRect() const;
    WindowButtonsView* windowButtons() const { return m_windowButtons; }
    PreviewCloakCard* cloakCard() const { return m_card; }
    WindowDragTouchArea* dragArea() const { return m_drag; }
    QToolButton* openButton() const { return m_open; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    // A picture, a screenshot or a PDF: the spinner stands until its picture loads.
    bool waitsForPicture() const;
    void refresh();
    void reveal();
    void paintPreview(QPainter& painter);
    void paintBar(QPainter& painter);
    QImage documentCard(const QSize& size) const;

    ResultRow m_row;
    FloatingReferenceController& m_controller;
    FloatingReferenceView& m_root;
    QImage m_image;
    // The picture load ended without one: the card shows the file instead.
    bool m_pictureFailed = false;
    double m_cloak = 1;  // 1 cloaked, 0 revealed (animates between)
    WindowDragTouchArea* m_drag;
    WindowButtonsView* m_windowButtons;
    PreviewCloakCard* m_card;
    ActivitySpinner* m_spinner;
    CodeLines* m_code = nullptr;
    QToolButton* m_open;
    QVariantAnimation* m_revealAnimation;
};
