// The one card shape of the moment studio's settings column: a header line
// with the title (11 semibold, secondary) and an optional trailing text (11
// medium monospaced digits, section colour), then the card's content, 10 px
// apart, the whole padded 12 on every side, without a background or border.
// When the two texts do not fit on one line (a narrow drawer), the trailing
// text goes under the title; only a title too wide on its own is cut at the
// tail with "…". GUI thread.
#pragma once

#include <QWidget>
#include <optional>

class ElidedLabel;
class QBoxLayout;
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
    // Whether the trailing text stands under the title.
    bool isTrailingBelow() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColors();
    void placeTrailing();

    ElidedLabel* m_title;
    QLabel* m_trailing;
    QBoxLayout* m_header;
    QVBoxLayout* m_content;
};
