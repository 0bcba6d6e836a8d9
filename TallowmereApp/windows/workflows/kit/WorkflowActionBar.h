// The bar along the bottom of a cleanup screen: a hairline, then a 48-high
// row with the leading group (a status or selection summary in 12 pt medium,
// secondary, one line, cut at the tail) on the left, at least 12 of room,
// and the trailing controls 8 apart on the right, over the canvas colour.
// GUI thread.
#pragma once

#include <QWidget>

class QHBoxLayout;
class ElidedLabel;

class WorkflowActionBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 48;
    static constexpr int horizontalPadding = 16;
    static constexpr int spacing = 8;
    static constexpr int minimumGap = 12;

    explicit WorkflowActionBar(QWidget* parent = nullptr);

    // The leading summary text.
    void setLeadingText(const QString& text);
    ElidedLabel* leadingLabel() const { return m_leadingLabel; }
    // More leading views after the text, and the trailing controls; the bar
    // owns what it is given.
    void addLeading(QWidget* widget);
    // A leading view before the text (a progress indicator).
    void addLeadingBeforeText(QWidget* widget);
    void addTrailing(QWidget* widget);
    QHBoxLayout* trailingRow() const { return m_trailing; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QHBoxLayout* m_leading;
    QHBoxLayout* m_trailing;
    ElidedLabel* m_leadingLabel;
};
