// One copy of a duplicate group on the comparison stage: its role badge
// ("Keeping" or "Moving to Trash"), a file symbol, the name, the folder that
// tells it apart, size, date and picture size, the recommendation tag, and a
// "Keep This Copy" button on a copy that is going. Kept copies get a green
// edge, copies to trash a red one. Draws values; GUI thread.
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
        std::optional<QString> tag;
        std::function<void()> onKeep;
        std::function<void()> onFocus;
        std::function<void()> onQuickLook;
        // Fills the card's context menu.
        std::function<void(class QMenu&)> fillMenu;
    };
    explicit DuplicateComparisonCard(Content content, QWidget* parent = nullptr);
    const Content& content() const { return m_content; }
    WorkflowRowActionButton* keepButton() const { return m_keep; }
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
    QSize sizeHint() const override { return {260, 300}; }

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
    void placeSpinner();
    Content m_content;
    WorkflowRowActionButton* m_keep = nullptr;
    DuplicateCardPreviewState m_preview;
    class ActivitySpinner* m_spinner = nullptr;
    DuplicateQuickLookHoverButton* m_quickLook = nullptr;
    bool m_hovered = false;
    std::optional<double> m_previewHeight;
};
