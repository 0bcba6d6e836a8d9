// The one card shape of the moment studio's settings column: a header line
// with the title (11 semibold, secondary; cut at the tail with "…" when the
// card is too narrow) and an optional trailing text (11
// medium monospaced digits, section colour), then the card's content, 10 px
// apart, the whole padded 12 on every side, without a background or border.
// GUI thread.
#pragma once

#include <QWidget>
#include <optional>

class ElidedLabel;
class QLabel;
class QVBoxLayout;

class MomentStudioSectionCard : public QWidget {
    Q_OBJECT
public:
    explicit MomentStudioSectionCard(const QString& title, QWidget* parent = nullptr);

    void setTrailing(const std::optional<QString>& text);
    std::optional<QString> trailing() const;
    QString title() const;
    // The title as drawn at the card's width.
    QString shownTitle() const;
    // Where the card's rows go.
    QVBoxLayout* content() const { return m_content; }

private:
    void applyColors();

    ElidedLabel* m_title;
    QLabel* m_trailing;
    QVBoxLayout* m_content;
};
