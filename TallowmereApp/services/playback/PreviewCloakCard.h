// The small card laid over a blurred floating preview while the privacy
// shield cloaks it: the crossed-out eye, "Preview Cloaked" and a "Reveal"
// button. The pin view shows it on the frosted material (corner 10, a
// hairline border); the video player on glass (corner 12, white eye).
// GUI thread.
#pragma once

#include <QWidget>
#include <functional>

class PreviewCloakCard : public QWidget {
    Q_OBJECT
public:
    enum class Look { material, glass };
    PreviewCloakCard(Look look, std::function<void()> onReveal, QWidget* parent = nullptr);

    QRectF revealButtonRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF cardRect() const;
    Look m_look;
    std::function<void()> m_onReveal;
};
