// The frame of the companion panel's three recent-file sections: a header
// row (accent symbol, bold title, a trailing control) above a 110-point
// strip of cards that scrolls sideways when they do not fit. The sections
// fill it with their cards and trailing control; the panel shows a section
// only when its list is not empty. GUI thread.
#pragma once

#include <QList>
#include <QWidget>

class MenuBarCard;
class QHBoxLayout;
class QLabel;
class QScrollArea;

class MenuBarRecentSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int stripHeight = 110;
    static constexpr double cardWidth = 100;

    MenuBarRecentSection(const QString& icon, const QString& title, QWidget* parent = nullptr);

    QString title() const;
    QWidget* trailing() const { return m_trailing; }
    const QList<MenuBarCard*>& cards() const { return m_cards; }
    QScrollArea* strip() const { return m_strip; }

protected:
    void setTrailing(QWidget* trailing);
    void addCard(MenuBarCard* card);
    // A plain, unfocusable text-and-symbol button in the secondary colour.
    QWidget* makeButton(const QString& text, double textSize, const QString& symbol, double symbolSize,
                        bool symbolFirst, std::function<void()> action);

private:
    QHBoxLayout* m_header;
    QLabel* m_title;
    QWidget* m_trailing = nullptr;
    QScrollArea* m_strip;
    QHBoxLayout* m_cardRow;
    QList<MenuBarCard*> m_cards;
};
