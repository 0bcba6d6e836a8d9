// A key combination drawn as a row of key caps ("Ctrl", "Space"), in list
// order, a key listed twice giving two caps; the key texts are shown as
// given. One accessible element named by the keys joined with single spaces.
// GUI thread.
#pragma once

#include <QStringList>
#include <QWidget>

class SettingsKeyCaps : public QWidget {
    Q_OBJECT
public:
    explicit SettingsKeyCaps(const QStringList& keys, QWidget* parent = nullptr);
    void setKeys(const QStringList& keys);
    const QStringList& keys() const { return m_keys; }
    QSize sizeHint() const override;
    // The caps' rectangles, in key order (tests and painting).
    QList<QRectF> capRects() const;

    static constexpr double capMinWidth = 22;
    static constexpr double capHeight = 20;
    static constexpr double capInset = 6;
    static constexpr double spacing = 4;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QStringList m_keys;
};
