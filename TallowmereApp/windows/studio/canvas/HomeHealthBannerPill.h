// The warning pill of the home's hero band: a tinted symbol, one line of
// message and a small button at the far end, on a faint rounded plate with
// a hairline border. It calls nothing but the action it is given.
// GUI thread.
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

class HomeHealthBannerPill : public QWidget {
    Q_OBJECT
public:
    HomeHealthBannerPill(const QString& icon, const QColor& tint, QWidget* parent = nullptr);

    void setMessage(const QString& message);
    void setAction(const QString& title, std::function<void()> action);
    QString message() const;
    QPushButton* actionButton() const { return m_button; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    QString m_icon;
    QColor m_tint;
    QLabel* m_symbol;
    QLabel* m_message;
    QPushButton* m_button;
    std::function<void()> m_action;
};
