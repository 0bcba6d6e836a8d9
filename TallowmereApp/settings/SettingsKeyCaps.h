// A key combination drawn as a row of key caps ("Ctrl", "Space"); one
// accessible element named by the keys joined with spaces. GUI thread.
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

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QStringList m_keys;
};
