// The centred message of a canvas page with nothing to list (an empty
// timeline window, an empty or missing collection): a large symbol, a title,
// a wrapped message and a row of buttons (one under the other, and the
// message narrower, in a column too narrow for them). Colours are taken from the current
// appearance when it is made; pages make a new one when the appearance
// changes. GUI thread.
#pragma once

#include "components/DesignTokens.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QLabel;

struct CanvasPlaceholderContent {
    struct Button {
        QString title;
        bool isProminent = false;
        std::function<void()> action;
    };
    QString symbol;
    double symbolSize = 36;
    TokenColor symbolColor = SystemColors::secondary();
    double symbolOpacity = 1.0;
    QString title;
    double titleSize = 16;
    QString message;
    double messageWidth = 380;  // the message wraps at this width
    std::vector<Button> buttons;
};

class CanvasPlaceholderView : public QWidget {
    Q_OBJECT
public:
    explicit CanvasPlaceholderView(CanvasPlaceholderContent content, QWidget* parent = nullptr);

    const CanvasPlaceholderContent& content() const { return m_content; }
    // The buttons in their row order.
    const std::vector<QAbstractButton*>& buttons() const { return m_buttons; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Fits the message and the buttons to a view `width` wide.
    void fit(int width);

    CanvasPlaceholderContent m_content;
    std::vector<QAbstractButton*> m_buttons;
    QLabel* m_message = nullptr;
    int m_messageWidth = 0;  // the message's width where it has room
    QBoxLayout* m_buttonRow = nullptr;
};
