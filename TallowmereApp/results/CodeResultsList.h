// The results of a code query: one row per result (the file's name with its
// language badge, the folder and the matched lines with the query's words
// marked), then the fold of weaker matches. The first row is selected when
// results arrive; a click selects, a double-click or Return opens, a right
// click opens the result's menu and a click on the background the canvas
// menu, all through the window model. GUI thread.
#pragma once

#include <QWidget>

class QListWidget;
struct StudioWindowContext;

class CodeResultsList : public QWidget {
    Q_OBJECT
public:
    explicit CodeResultsList(StudioWindowContext& context, QWidget* parent = nullptr);

    // Shows the model's results now instead of on the next turn.
    void reload();

private:
    StudioWindowContext& m_context;
    QListWidget* m_list;
};
