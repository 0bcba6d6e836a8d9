// The small pieces the smart organizer page builds its stages from: plain
// labels in the page's fonts, the desktop's folder icon, a fixed-width slot,
// a click area for the group toggles, rounded panels, the headers that take
// dropped rows, the canvas-coloured column and the highlight shown while a
// folder is dragged onto the page. Header only; GUI thread.
#pragma once

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/ThumbnailView.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <functional>

namespace OrganizerPagePieces {

inline QLabel* text(const QString& value, const QFont& font, const TokenColor& color, bool wraps = false)
{
    auto* label = new QLabel(value);
    label->setFont(font);
    label->setWordWrap(wraps);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ComponentPainter::color(color));
    label->setPalette(palette);
    return label;
}

inline QFont uiFont(double size, QFont::Weight weight = QFont::Normal, bool digits = false)
{
    return AppTypography::system(size, weight, AppTypography::Design::standard, digits);
}

// The desktop's folder icon, `side` square (the views name only folders).
class FolderIcon : public QWidget {
public:
    FolderIcon(QString path, int side) : m_path(std::move(path))
    {
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        ThumbnailView::paint(painter, QRectF(rect()), m_path, true, QImage());
    }

private:
    QString m_path;
};

inline QWidget* folderIcon(const QString& path, int side) { return new FolderIcon(path, side); }

// A view held at a fixed width that also reports it as its size hint
// (the top bar's slots take their content's hint).
class FixedWidth : public QWidget {
public:
    FixedWidth(QWidget* content, int width) : m_width(width)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        setFixedWidth(width);
    }
    QSize sizeHint() const override { return {m_width, layout()->sizeHint().height()}; }

private:
    int m_width;
};

// A plain area that runs an action when clicked (the group toggles).
class ClickArea : public QWidget {
public:
    explicit ClickArea(std::function<void()> action) : m_action(std::move(action))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_action) m_action();
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    std::function<void()> m_action;
};

// Two lines stacked 2 apart, centred in their row.
inline QVBoxLayout* lines()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addStretch(1);
    return column;
}

// A rounded panel in the primary colour at `opacity`.
class Panel : public QWidget {
public:
    Panel(double opacity, double radius) : m_opacity(opacity), m_radius(radius) {}
    std::function<QColor()> fill;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.fillPath(path, fill ? fill() : ComponentPainter::color(SystemColors::primary(), m_opacity));
    }

private:
    double m_opacity;
    double m_radius;
};

// A header that takes dropped rows, tinted while a drag hovers it.
class DropHeader : public QWidget {
public:
    std::function<bool(const QStringList&)> onDrop;
    std::function<void(bool)> onHover;
    // The drop highlight's tint, 0…1 (it eases in and out).
    std::function<double()> highlight;

    DropHeader() { setAcceptDrops(true); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ComponentPainter::color(Tokens::finderCanvas()));
        const double level = highlight ? highlight() : 0.0;
        if (level > 0) {
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            const QMargins m = contentsMargins();
            path.addRoundedRect(QRectF(rect().marginsRemoved(QMargins(0, m.top() - 4, 0, m.bottom() - 4))), 8, 8);
            painter.fillPath(path, ComponentPainter::color(SystemColors::accent(), 0.14 * level));
        }
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (!event->mimeData()->hasText()) return;
        event->acceptProposedAction();
        if (onHover) onHover(true);
    }
    void dragLeaveEvent(QDragLeaveEvent*) override
    {
        if (onHover) onHover(false);
    }
    void dropEvent(QDropEvent* event) override
    {
        const QStringList items = event->mimeData()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (onDrop && onDrop(items)) event->acceptProposedAction();
        else event->ignore();
    }
};

// The canvas-coloured column inside a scroll area (the scroll area itself
// would paint the palette's grey).
class Canvas : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ComponentPainter::color(Tokens::finderCanvas()));
    }
};

// The highlight over the content while a folder is dragged onto the page.
class DropHighlight : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(12, 12, -12, -12);
        QPainterPath path;
        path.addRoundedRect(box, 12, 12);
        const QColor accent = ComponentPainter::color(SystemColors::accent());
        painter.fillPath(path, ComponentPainter::color(SystemColors::accent(), 0.06));
        painter.setPen(QPen(accent, 2));
        painter.drawPath(path.translated(0, 0));
        const QPixmap symbol = SymbolIcons::pixmap(QStringLiteral("folder.badge.plus"), 28, accent, devicePixelRatioF());
        const QSizeF symbolSize = QSizeF(symbol.size()) / symbol.devicePixelRatio();
        const QString caption = StringTable::localized(QStringLiteral("Drop to Review This Folder"));
        const QFont captionFont = uiFont(15, QFont::DemiBold);
        const QFontMetricsF metrics(captionFont);
        const double total = symbolSize.height() + 8 + metrics.height();
        const double top = box.center().y() - total / 2;
        painter.drawPixmap(QPointF(box.center().x() - symbolSize.width() / 2, top), symbol);
        painter.setFont(captionFont);
        painter.drawText(QRectF(box.left(), top + symbolSize.height() + 8, box.width(), metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, caption);
    }
};

} // namespace OrganizerPagePieces
