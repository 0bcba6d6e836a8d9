// The results of a code query: one painted row per ranked result (icon,
// name with the match's place and reason badges, folder, and the matched
// lines with the query's words in bold), then, when the search carries
// weaker matches, their fold header and, unfolded, the weaker rows at 0.85
// opacity. The model's selected row is drawn selected (the first row until
// the user picks another); a click, with or without modifier keys, makes
// the row the single selection, a double-click opens it, a drag drags its
// file, a right click opens the result's menu and one on the background the
// canvas menu, all through the window model. A change of the model's
// selection scrolls its row into view. Rows are measured and painted by
// the list view only where shown. GUI thread.
#pragma once

#include "studio/results/CodeResultsDelegate.h"

#include <QPoint>
#include <QWidget>
#include <optional>
#include <vector>

class CardFrameMotion;
class WeakerToggle;
class QListView;
class QStandardItemModel;
struct StudioWindowContext;

class CodeResultsList : public QWidget {
    Q_OBJECT
public:
    explicit CodeResultsList(StudioWindowContext& context, QWidget* parent = nullptr);

    // Shows the model's results now instead of on the next turn.
    void reload();

    // What tests read: the items in order, the view, the fold header.
    const std::vector<CodeResultsDelegate::Item>& items() const { return m_items; }
    QListView* view() const { return m_view; }
    WeakerToggle* weakerToggle() const { return m_toggle; }
    // The id of the row drawn selected, if any.
    std::optional<QString> drawnSelectedID() const;
    // Where the row of `id` sits in the view's viewport (empty when absent).
    QRect rowRect(const QString& id) const;
    // The eased frame changes of the rows on screen.
    const CardFrameMotion& frameMotion() const { return *m_frameMotion; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const CodeResultsDelegate::Item* itemAt(const QPoint& point) const;
    void mirrorSelection();
    void scrollToSelection();
    void setHoveredID(const QString& id);
    void showMenu(const QPoint& point, const QPoint& global);

    StudioWindowContext& m_context;
    QListView* m_view;
    QStandardItemModel* m_model;
    CodeResultsDelegate* m_delegate;
    CardFrameMotion* m_frameMotion = nullptr;
    WeakerToggle* m_toggle = nullptr;
    std::vector<CodeResultsDelegate::Item> m_items;
    std::vector<ResultRow> m_ranked;
    std::vector<ResultRow> m_weaker;
    bool m_shownWeaker = false;
    bool m_loaded = false;
    QString m_hoveredID;
    std::optional<QPoint> m_pressPoint;
    std::optional<ResultRow> m_pressedRow;
};
