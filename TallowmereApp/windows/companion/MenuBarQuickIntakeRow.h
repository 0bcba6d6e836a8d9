// The quick-intake row of the companion panel: a caption that points at the
// tray icon as the place to drop files (it takes no drops itself), the
// "Snip" button that starts the screen text snip, and, when the menu
// preferences allow it, the privacy-shield switch. The switch acts on the
// shared shield store and follows it, so a change made anywhere shows at
// once. Main thread.
#pragma once

#include <QWidget>
#include <functional>

class TactileButton;

class MenuBarQuickIntakeRow : public QWidget {
    Q_OBJECT
public:
    explicit MenuBarQuickIntakeRow(std::function<void()> onSnipText, QWidget* parent = nullptr);

    // The shield switch's symbol and tooltip for a state.
    static QString shieldSymbol(bool active);
    static QString shieldToolTip(bool active);

    TactileButton* snipButton() const { return m_snip; }
    // Null while the menu preferences hide the switch.
    TactileButton* shieldButton() const { return m_shield; }
    // The caption zone's width, which takes what the buttons leave.
    int captionWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void shieldChanged();
    void placeChildren();

    std::function<void()> m_onSnipText;
    TactileButton* m_snip = nullptr;
    TactileButton* m_shield = nullptr;
};
