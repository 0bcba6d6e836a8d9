// One row of the panel's command lists (clipboard copies and slash
// commands): a picture or symbol tile, a title over a detail line, and a
// trailing hint while highlighted, on the highlighted-row fill and border.
// The whole row takes the click. GUI thread.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class CommandListRow : public QWidget {
    Q_OBJECT
public:
    enum class Style { clipboard, slash };
    struct Content {
        Style style = Style::clipboard;
        QImage picture;        // clipboard only; null: the symbol tile
        QString symbol;
        QString title;
        QString badge;         // clipboard kind badge or slash trigger
        QString detail;        // slash detail
        std::function<QString()> time;  // clipboard relative time, read at paint
    };
    CommandListRow(Content content, bool highlighted, QWidget* parent = nullptr);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Content m_content;
    bool m_highlighted;
};
