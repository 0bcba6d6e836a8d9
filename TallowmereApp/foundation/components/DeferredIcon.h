// An icon made only when it is first drawn or measured: for the style's
// icons of controls that most windows never show (the menu bar's overflow
// button), whose file would otherwise be read while the first window is
// built; the first picture read from a file loads every image-format plugin
// and its libraries. Main thread, like every icon.
#pragma once

#include <QIcon>
#include <QIconEngine>
#include <functional>
#include <memory>
#include <optional>

class DeferredIcon final : public QIconEngine {
public:
    // `make` is called once, at the first use of the icon or of a copy.
    static QIcon make(std::function<QIcon()> make);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    // Counted as an icon without making it: a button lays itself out for
    // an icon before the icon is drawn.
    bool isNull() override { return false; }

private:
    struct Source {
        std::function<QIcon()> make;
        std::optional<QIcon> icon;
    };
    explicit DeferredIcon(std::shared_ptr<Source> source) : m_source(std::move(source)) {}
    QIcon& icon() const;

    // Shared by the copies, so the icon is made once.
    std::shared_ptr<Source> m_source;
};
