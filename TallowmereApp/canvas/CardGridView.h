// The card grid of the canvas feeds and collections (and later the search
// results): rows laid out by CardGridLayout in flat or grouped form, only
// the visible cards painted, selection, open and the context menu through
// the window model, pinch and Ctrl+wheel zoom of the card size. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QAbstractScrollArea>
#include <functional>
#include <vector>

class QMenu;
struct StudioWindowContext;

struct CardGridSection {
    QString title;
    std::vector<ResultRow> rows;
};

class CardGridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CardGridView(StudioWindowContext& context, QWidget* parent = nullptr);

    // One flat run of cards.
    void setRows(std::vector<ResultRow> rows);
    // Cards under section headers.
    void setSections(std::vector<CardGridSection> sections);
    // Items a host adds to a card's context menu before the shared items
    // (none by default).
    void setMenuExtender(std::function<void(QMenu&, const ResultRow&)> extender);
    int rowCount() const;

private:
    StudioWindowContext& m_context;
    std::vector<CardGridSection> m_sections;
    std::function<void(QMenu&, const ResultRow&)> m_menuExtender;
};
