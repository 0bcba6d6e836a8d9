// The "Staged Files" bar: a header with the number of staged files, a
// scrolling strip of one chip per staged row (at most 580 wide), and the
// actions Copy All, Share All, Drag All and Clear, on a frosted rounded
// surface with a shadow. It draws nothing while the shelf is empty. Two
// hosts show it: the browsing window over its content (with the shield's
// state and a click that selects the row) and the floating staging panel
// (no click action). It draws a StagingShelfModel; GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "shelf/StagingShelfServices.h"

#include <QMargins>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QScrollArea;
class StagedFileChip;
class StagingDragAllHandle;
class StagingShelfModel;
class TactileButton;

class StagingShelfView : public QWidget {
    Q_OBJECT
public:
    StagingShelfView(const StagingShelfServices& services, bool isPrivacyShieldActive,
                     std::function<void(const ResultRow&)> onSelectRow, QWidget* parent = nullptr);

    StagingShelfModel& model() const { return *m_model; }
    void setPrivacyShieldActive(bool active);
    bool isPrivacyShieldActive() const;

    // The chips, in shelf order.
    QList<StagedFileChip*> chips() const { return m_chips; }
    TactileButton* copyAllButton() const { return m_copyAll; }
    TactileButton* shareAllButton() const { return m_shareAll; }
    StagingDragAllHandle* dragAllHandle() const { return m_dragAll; }
    TactileButton* clearButton() const { return m_clear; }
    QScrollArea* strip() const { return m_scroll; }
    // A 2-point accent border inside the bar's edge (a drop target's).
    void setDropOutline(bool shown);
    bool hasDropOutline() const { return m_dropOutline; }
    // The bar inside the view; the rest is room for its shadow.
    QRect barGeometry() const;
    // The widest the bar may be (shadow not counted; negative: no limit).
    // Short of room, the bar first shows Copy All and Share All, then Drag
    // All, by their symbols alone, then its header by the count alone, then
    // no header; only then are the chips' titles cut below their usual
    // width, so one chip always shows whole and the actions stay apart.
    void setAvailableWidth(int width);
    // 0: everything; 1 to 4: the steps above.
    int compactLevel() const { return m_compact; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int stripWidest = 580;
    static constexpr double cornerRadius = 14;
    // Room around the bar for its shadow (radius 12, 5 down).
    static constexpr QMargins shadowMargins{12, 7, 12, 17};

Q_SIGNALS:
    // The bar's preferred size changed (chips came or went, a hovered chip
    // grew); hosts that size it to its content place it again.
    void preferredSizeChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void relayoutStrip();
    QSize headerSize() const;
    QSize headerSize(int level) const;
    void fitToRoom();
    // The bar's width without the strip at a compact level.
    int widthWithoutStrip(int level) const;
    // The strip's width for the first chip whole, or for all when narrower.
    int oneChipStrip() const;
    void paintHeader(QPainter& painter, const QRect& area) const;

    StagingShelfModel* m_model;
    QWidget* m_header;
    QWidget* m_firstDivider;
    QWidget* m_secondDivider;
    QScrollArea* m_scroll;
    QWidget* m_stripContent;
    QHBoxLayout* m_stripLayout;
    TactileButton* m_copyAll;
    TactileButton* m_shareAll;
    StagingDragAllHandle* m_dragAll;
    TactileButton* m_clear;
    QList<StagedFileChip*> m_chips;
    bool m_dropOutline = false;
    int m_stripWidth = -1;  // the strip content's width last passed on
    int m_room = -1;
    int m_compact = 0;
    bool m_fitting = false;
};
