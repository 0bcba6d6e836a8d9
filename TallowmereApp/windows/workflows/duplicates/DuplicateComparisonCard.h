// One copy of a duplicate group on the comparison stage. A header row with
// the role badge ("Keeping" or "Will Trash") and, on the kept copy, the
// recommendation tag or, on the other copy, "Keep Instead"; the preview; the
// name, the folder that tells it apart and the facts row (size, picture size,
// date). The edge follows the role, focus and hover. Draws values; GUI thread.
#pragma once

#include "cleanup/DuplicateItem.h"
#include "workflows/duplicates/DuplicateCardPreview.h"
#include "workflows/duplicates/DuplicatePreviewLoader.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

class WorkflowRowActionButton;

class DuplicateComparisonCard : public QWidget {
    Q_OBJECT
public:
    struct Content {
        DuplicateItem item;
        bool isKept = false;
        bool isFocused = false;
        QString shownName;      // the name as shown (masked under the shield)
        QString folderLabel;    // as shown (masked under the shield)
        QString folderTooltip;  // the folder's path as shown
        bool isVisualGroup = true;
        bool blurPreview = false;
        std::optional<QString> dimensions;
        std::optional<QString> tag;  // the kept copy's recommendation tag
        // The copy has more pixels than the kept one (other copy only).
        bool hasHigherResolutionWarning = false;
        std::function<void()> onKeep;
        std::function<void()> onFocus;
        std::function<void()> onQuickLook;
        // Fills the card's context menu.
        std::function<void(class QMenu&)> fillMenu;
    };
    explicit DuplicateComparisonCard(Content content, QWidget* parent = nullptr);
    const Content& content() const { return m_content; }
    // "Keep Instead" in the other copy's header row (none on the kept copy).
    WorkflowRowActionButton* keepButton() const { return m_keep; }
    // Below this width a card leaves out the tag, the date and " (Sharper)".
    static constexpr double compactWidth = 235;
    bool isCompact() const { return width() < compactWidth; }
    // The facts row as texts: size, then the picture size when known (in the
    // look-alike accent, semibold, when this copy is sharper than the kept
    // one, with " (Sharper)" unless compact), then the date unless compact.
    struct Facts {
        QString size;
        std::optional<QString> dimensions;
        bool dimensionsWarn = false;
        std::optional<QString> date;
    };
    static Facts facts(const Content& content, bool compact);
    // The recommendation tag as shown (kept copy, not compact).
    std::optional<QString> shownTag() const;
    // Everything around the preview: a card is this much taller than it.
    static constexpr double chromeHeight = 12 + 24 + 10 + 10 + 17 + 4 + 15 + 4 + 16 + 12;
    // The Quick Look button over the preview, shown while the card is hovered.
    DuplicateQuickLookHoverButton* quickLookButton() const { return m_quickLook; }
    // The preview once it is loaded (no picture: the kind's symbol), a
    // spinner while it loads, a notice when the file is gone.
    void setPreview(const DuplicatePreviewResult& result);
    void setLoading(bool loading);
    void setMissing(bool missing);
    const DuplicateCardPreviewState& previewState() const { return m_preview; }
    // The preview area's height (none: what the card's height leaves).
    void setPreviewHeight(std::optional<double> height);
    // The stage's two-up geometry for an available width and height.
    struct TwoUp {
        double sideMargin = 20;
        double gap = 16;
        double cardWidth = 0;
        bool compact = false;
        double previewHeight = 112;
    };
    static TwoUp twoUp(double width, double height, bool isVisual);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool event(QEvent*) override;

private:
    QRectF previewRect() const;
    QRectF nameRect() const;
    QRectF folderRect() const;
    QRectF factsRect() const;
    void placeSpinner();
    Content m_content;
    WorkflowRowActionButton* m_keep = nullptr;
    DuplicateCardPreviewState m_preview;
    class ActivitySpinner* m_spinner = nullptr;
    DuplicateQuickLookHoverButton* m_quickLook = nullptr;
    bool m_hovered = false;
    std::optional<double> m_previewHeight;
};
