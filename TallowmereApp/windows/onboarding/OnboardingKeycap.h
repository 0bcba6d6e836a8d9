// One key or key combination of the first-run window, shown verbatim in a
// rounded cap: regular (13 px text, at least 26 high) for the hot-key card,
// compact (11 px, at least 28 wide and 20 high) inside the key list. The
// text takes the colour of the widget's palette. GUI thread.
#pragma once

#include <QWidget>

class OnboardingKeycap : public QWidget {
    Q_OBJECT
public:
    OnboardingKeycap(const QString& text, bool compact, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString& text);
    bool isCompact() const { return m_compact; }

    struct Metrics {
        double fontPixels;
        double horizontalInset;
        double minimumWidth;
        double minimumHeight;
    };
    static Metrics metrics(bool compact);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    bool m_compact;
};
