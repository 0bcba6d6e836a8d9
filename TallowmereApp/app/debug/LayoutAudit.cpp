// LayoutAudit: one walk over the widget tree, with the window's picture for
// the colours behind texts.
#include "debug/LayoutAudit.h"

#include "components/ElidedLabel.h"
#include "components/StudioToastView.h"
#include "components/TextContrast.h"
#include "studio/sidebar/SidebarItemRow.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QBoxLayout>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>
#include <cmath>
#include <functional>

namespace {

constexpr QChar ellipsis(0x2026);

// Widgets the user reads or works: two of these drawn over each other are
// a fault wherever they sit; a badge over a picture is not.
bool isContent(const QWidget* widget) {
    if (qobject_cast<const QScrollBar*>(widget)) return false;
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const ElidedLabel*>(widget)
           || qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget)
           || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSlider*>(widget)
           || qobject_cast<const QProgressBar*>(widget);
}

// Qt's own parts of a scroll area or a combo box.
bool isQtInternal(const QWidget* widget) {
    return widget->objectName().startsWith(QStringLiteral("qt_"));
}

QString plainText(const QLabel& label) {
    const QString text = label.text();
    if (label.textFormat() == Qt::PlainText || (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

QString textOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return plainText(*label);
    if (const auto* label = qobject_cast<const ElidedLabel*>(widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (const auto* tool = qobject_cast<const QToolButton*>(widget); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return {};
        QString text = button->text();
        return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    }
    return {};
}

QString firstWord(const QString& text) {
    return text.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
}

// The widget's rectangle in the window's coordinates.
QRect inWindow(const QWidget* widget, const QWidget* window) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// The part of the widget its holders leave in sight, in the window's
// coordinates: a widget scrolled out of its scroll area's viewport is not
// on screen, whatever the picture shows at its place.
QRect seenInWindow(const QWidget* widget, const QWidget* window) {
    QRect seen = inWindow(widget, window);
    for (const QWidget* holder = widget->parentWidget(); holder && !seen.isEmpty(); holder = holder->parentWidget()) {
        seen &= inWindow(holder, window);
        if (holder == window) break;
    }
    return seen;
}

// The room the stretches of the row that holds `widget` take beside it:
// room a text cut short in that row could have had.
int stretchRoomBeside(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (!parent || !parent->layout()) return 0;
    std::function<const QBoxLayout*(const QLayout*)> rowOf = [&](const QLayout* layout) -> const QBoxLayout* {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget() == widget) return qobject_cast<const QBoxLayout*>(layout);
            if (item->layout())
                if (const QBoxLayout* found = rowOf(item->layout())) return found;
        }
        return nullptr;
    };
    const QBoxLayout* row = rowOf(parent->layout());
    if (!row || (row->direction() != QBoxLayout::LeftToRight && row->direction() != QBoxLayout::RightToLeft)) return 0;
    int room = 0;
    for (int i = 0; i < row->count(); ++i)
        if (QSpacerItem* spacer = row->itemAt(i)->spacerItem(); spacer && (spacer->expandingDirections() & Qt::Horizontal))
            room += spacer->geometry().width();
    return room;
}

QString segment(const QWidget* widget) {
    const QString name = widget->objectName();
    if (!name.isEmpty() && !name.startsWith(QStringLiteral("qt_"))) return name;
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    const QWidget* parent = widget->parentWidget();
    if (!parent || widget->isWindow()) return className;
    int index = 0;
    for (const QObject* sibling : parent->children()) {
        if (sibling == widget) break;
        if (sibling->isWidgetType() && QString::fromLatin1(sibling->metaObject()->className()) == className) ++index;
    }
    return QStringLiteral("%1[%2]").arg(className).arg(index);
}

void collectManaged(const QLayout* layout, QSet<const QWidget*>& managed) {
    if (!layout) return;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget()) managed.insert(widget);
        else if (QLayout* inner = item->layout()) collectManaged(inner, managed);
    }
}

QColor over(const QColor& top, const QColor& below) {
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)), float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

} // namespace

struct LayoutAudit::Walk {
    QWidget* window = nullptr;
    QImage picture;
    std::vector<Finding> findings;

    QString path(const QWidget* widget) const {
        QStringList parts;
        for (const QWidget* at = widget; at; at = at->parentWidget()) {
            parts.prepend(segment(at));
            if (at == window) break;
        }
        return parts.join(QLatin1Char('/'));
    }
    void add(const QWidget* widget, const QString& rule) {
        Finding finding{path(widget), QString::fromLatin1(widget->metaObject()->className()), textOf(widget), rule};
        if (std::find(findings.begin(), findings.end(), finding) == findings.end()) findings.push_back(finding);
    }
    // The colour most of the rectangle is painted in.
    QColor background(const QRect& rect) const {
        const QRect area = rect.intersected(picture.rect());
        if (area.isEmpty()) return {};
        const int step = area.width() * area.height() > 20000 ? 2 : 1;
        QHash<QRgb, int> counts;
        QRgb best = 0;
        int bestCount = 0;
        for (int y = area.top(); y <= area.bottom(); y += step)
            for (int x = area.left(); x <= area.right(); x += step) {
                const QRgb pixel = picture.pixel(x, y);
                const int count = ++counts[pixel];
                if (count > bestCount) bestCount = count, best = pixel;
            }
        return QColor::fromRgb(best);
    }
};

LayoutAudit::LayoutAudit(const QRect& screen) : m_screen(screen) {}

std::vector<LayoutAudit::Finding> LayoutAudit::check(QWidget* window) const {
    Walk walk;
    walk.window = window;
    if (!window || !window->isVisible()) return {};
    if (QLayout* layout = window->layout()) layout->activate();
    walk.picture = window->grab().toImage();
    // Coordinates of widgets are in logical pixels.
    if (walk.picture.devicePixelRatio() != 1.0)
        walk.picture = walk.picture.scaled(window->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    visit(walk, window);
    return walk.findings;
}

// A widget that paints several controls itself names them in its
// "layoutParts" property (maps of "name" and "rect"): they are held to the
// same rule as sibling widgets, and must lie inside the widget.
static void checkPaintedParts(QWidget* widget, const std::function<void(const QString&)>& add) {
    const QVariant property = widget->property("layoutParts");
    if (!property.isValid()) return;
    const QVariantList parts = property.toList();
    const QRectF own(QPointF(0, 0), QSizeF(widget->size()));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QVariantMap a = parts[i].toMap();
        const QRectF ra = a.value(QStringLiteral("rect")).toRectF();
        if (!own.adjusted(-1, -1, 1, 1).contains(ra))
            add(QStringLiteral("painted part %1 runs outside the widget").arg(a.value(QStringLiteral("name")).toString()));
        for (qsizetype j = i + 1; j < parts.size(); ++j) {
            const QVariantMap b = parts[j].toMap();
            const QRectF common = ra.intersected(b.value(QStringLiteral("rect")).toRectF());
            if (common.width() < 2 || common.height() < 2) continue;
            add(QStringLiteral("painted part %1 drawn over %2 (%3\u00D7%4 px)")
                    .arg(b.value(QStringLiteral("name")).toString(), a.value(QStringLiteral("name")).toString())
                    .arg(int(common.width())).arg(int(common.height())));
        }
    }
}

void LayoutAudit::visit(Walk& walk, QWidget* widget) const {
    checkOverlaps(walk, widget);
    if (widget != walk.window) checkPaintedParts(widget, [&walk, widget](const QString& rule) { walk.add(widget, rule); });
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow() || !child->isVisible()) continue;
        checkText(walk, child);
        checkToast(walk, child);
        checkClipping(walk, child);
        checkContrast(walk, child);
        visit(walk, child);
    }
}

void LayoutAudit::checkOverlaps(Walk& walk, QWidget* parent) const {
    QSet<const QWidget*> managed;
    collectManaged(parent->layout(), managed);
    std::vector<QWidget*> shown;
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && child->isVisible() && !isQtInternal(child) && !child->geometry().isEmpty())
            shown.push_back(child);
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            QWidget* a = shown[i];
            QWidget* b = shown[j];
            const bool laidOut = managed.contains(a) && managed.contains(b);
            if (!laidOut && !(isContent(a) && isContent(b))) continue;
            const QRect common = a->geometry().intersected(b->geometry());
            if (common.width() < 2 || common.height() < 2) continue;
            walk.add(b, QStringLiteral("drawn over its sibling %1 (%2\u00D7%3 px)").arg(segment(a)).arg(common.width()).arg(common.height()));
        }
}

void LayoutAudit::checkText(Walk& walk, QWidget* widget) const {
    const QString text = textOf(widget);
    if (text.trimmed().isEmpty()) return;
    const QFontMetricsF metrics(widget->font());
    const QString first = firstWord(text);
    auto tooShort = [&](const QString& shown, const QString& full) {
        const QString kept = shown.section(ellipsis, 0, 0).trimmed();
        return kept.size() < firstWord(full).size();
    };
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (!label->pixmap().isNull()) return;
        const QRect box = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height() + 1)
                walk.add(widget, QStringLiteral("wrapped text cut at the bottom (needs %1 px, has %2)").arg(needed).arg(label->height()));
            return;
        }
        double widest = 0;
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
        if (widest > box.width() + 1.0)
            walk.add(widget, QStringLiteral("text cut without an ellipsis (needs %1 px, has %2)").arg(std::ceil(widest)).arg(box.width()));
        else if (metrics.height() * lines.size() - box.height() > metrics.height() / 3)
            walk.add(widget, QStringLiteral("text cut at the bottom (needs %1 px, has %2)")
                                 .arg(std::ceil(metrics.height() * lines.size())).arg(box.height()));
        // A text cut by its owner keeps the whole in the tooltip.
        const QString full = label->toolTip();
        if (text.endsWith(ellipsis) && !full.isEmpty() && full != text && tooShort(text, full))
            walk.add(widget, QStringLiteral("cut to less than its first word (\u201C%1\u201D)").arg(first));
        return;
    }
    if (const auto* label = qobject_cast<const ElidedLabel*>(widget)) {
        if (label->elideMode() == Qt::ElideNone) {
            if (label->wordWrap() && label->heightForWidth(label->width()) > label->height() + 1)
                walk.add(widget, QStringLiteral("wrapped text cut at the bottom (needs %1 px, has %2)")
                                     .arg(label->heightForWidth(label->width())).arg(label->height()));
            return;
        }
        const QString shown = label->shownText();
        if (shown != text && label->elideMode() != Qt::ElideLeft && tooShort(shown, text))
            walk.add(widget, QStringLiteral("cut to less than its first word (\u201C%1\u201D)").arg(shown));
        if (shown != text) checkCutWithRoom(walk, widget, shown, metrics.horizontalAdvance(text), label->contentsRect().width());
        if (metrics.height() - label->contentsRect().height() > metrics.height() / 3)
            walk.add(widget, QStringLiteral("text cut at the bottom (needs %1 px, has %2)")
                                 .arg(std::ceil(metrics.height())).arg(label->contentsRect().height()));
        return;
    }
    if (const auto* row = qobject_cast<const SidebarItemRow*>(widget)) {
        const QString shown = row->paintedTitle();
        if (shown != row->shownTitle())
            checkCutWithRoom(walk, widget, shown, QFontMetricsF(row->titleFont()).horizontalAdvance(row->shownTitle()), row->titleRoom());
        return;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        double needed = metrics.horizontalAdvance(text);
        if (!button->icon().isNull()) needed += button->iconSize().width() + 4;
        if (needed > button->width() + 1.0)
            walk.add(widget, QStringLiteral("button text cut (needs %1 px, has %2)").arg(std::ceil(needed)).arg(button->width()));
    }
}

// A text cut with "…" while the stretch beside it in its row holds the room
// the whole text needs: the layout gave the room to nothing.
void LayoutAudit::checkCutWithRoom(Walk& walk, QWidget* widget, const QString& shown, double needed, double room) const {
    const int beside = stretchRoomBeside(widget);
    if (needed <= room + beside)
        walk.add(widget, QStringLiteral("cut to \u201C%1\u201D although its row has room (needs %2 px, has %3, and %4 beside it)")
                             .arg(shown).arg(std::ceil(needed)).arg(std::floor(room)).arg(beside));
}

// A toast draws its message itself: one that ends in "…" has lost the rest.
void LayoutAudit::checkToast(Walk& walk, QWidget* widget) const {
    const auto* toast = qobject_cast<const StudioToastView*>(widget);
    if (!toast) return;
    const QStringList lines = toast->shownLines();
    if (lines.isEmpty() || !lines.last().endsWith(ellipsis) || toast->accessibleName().endsWith(ellipsis)) return;
    walk.add(widget, QStringLiteral("message cut after %1 lines (\u201C%2\u201D)").arg(lines.size()).arg(lines.last()));
}

void LayoutAudit::checkClipping(Walk& walk, QWidget* widget) const {
    if (!isContent(widget) || isQtInternal(widget)) return;
    const QRect own = inWindow(widget, walk.window);
    for (QWidget* holder = widget->parentWidget(); holder; holder = holder->parentWidget()) {
        const QRect room = inWindow(holder, walk.window);
        if (room.contains(own)) {
            if (holder == walk.window) return;
            continue;
        }
        const QRect seen = own.intersected(room);
        const bool cutAcross = own.left() < room.left() - 1 || own.right() > room.right() + 1;
        const bool cutDown = own.top() < room.top() - 1 || own.bottom() > room.bottom() + 1;
        if (!cutAcross && !cutDown) return;
        // Inside a scroll area the rest is a scroll away: down by the wheel
        // (the sidebar and the panes hide their bars), across only with a
        // bar, since a plain wheel does not scroll sideways, unless the area
        // turns the wheel sideways itself and says so ("wheelScrollsAcross").
        if (auto* area = qobject_cast<QAbstractScrollArea*>(holder->parentWidget()); area && area->viewport() == holder) {
            const bool wheelAcross = area->property("wheelScrollsAcross").toBool() && area->horizontalScrollBar()->maximum() > 0;
            const bool across = !cutAcross || area->horizontalScrollBar()->isVisible() || wheelAcross;
            const bool down = !cutDown || area->verticalScrollBar()->maximum() > 0;
            if (across && down) return;
            walk.add(widget, QStringLiteral("cut by the scroll area %1 with no scroll bar to reach the rest (%2 of %3 px seen %4)")
                                 .arg(segment(area)).arg(cutAcross ? seen.width() : seen.height())
                                 .arg(cutAcross ? own.width() : own.height())
                                 .arg(cutAcross ? QStringLiteral("across") : QStringLiteral("down")));
            return;
        }
        if (seen.isEmpty()) walk.add(widget, QStringLiteral("lies outside %1, out of sight").arg(segment(holder)));
        else
            walk.add(widget, QStringLiteral("cut by %1 (%2\u00D7%3 of %4\u00D7%5 px seen)")
                                 .arg(segment(holder)).arg(seen.width()).arg(seen.height()).arg(own.width()).arg(own.height()));
        return;
    }
}

void LayoutAudit::checkContrast(Walk& walk, QWidget* widget) const {
    QColor ink;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (!label->pixmap().isNull()) return;
        ink = label->palette().color(label->foregroundRole());
    } else if (const auto* label = qobject_cast<const ElidedLabel*>(widget)) {
        ink = label->paintedColor();
    } else {
        return;
    }
    // Inactive controls are exempt, as they are for readers' guidelines.
    if (!widget->isEnabled() || textOf(widget).trimmed().isEmpty()) return;
    const QRect own = seenInWindow(widget, walk.window);
    if (own.isEmpty()) return;
    const QColor behind = walk.background(own);
    if (!behind.isValid()) return;
    const QColor drawn = over(ink, behind);
    const double ratio = contrast(drawn, behind);
    if (ratio < minimumContrast)
        walk.add(widget, QStringLiteral("contrast %1:1 (%2 on %3)")
                             .arg(QString::number(ratio, 'f', 1), drawn.name(), behind.name()));
}

std::vector<LayoutAudit::Finding> LayoutAudit::checkWindows() const {
    std::vector<Finding> findings;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() == Qt::Desktop) continue;
        const QRect frame = window->frameGeometry();
        if (m_screen.contains(frame)) continue;
        const QRect seen = frame.intersected(m_screen);
        findings.push_back({segment(window), QString::fromLatin1(window->metaObject()->className()), textOf(window),
                            QStringLiteral("leaves the screen (%1\u00D7%2 of %3\u00D7%4 px on it)")
                                .arg(seen.width()).arg(seen.height()).arg(frame.width()).arg(frame.height())});
    }
    return findings;
}

double LayoutAudit::contrast(const QColor& a, const QColor& b) {
    return TextContrast::ratio(a, b);
}

QString LayoutAudit::describe(const Finding& finding) {
    QString text = finding.text.simplified();
    if (text.size() > 60) text = text.left(59) + ellipsis;
    return QStringLiteral("%1 (%2)%3: %4")
        .arg(finding.path, finding.className,
             text.isEmpty() ? QString() : QStringLiteral(" \u201C%1\u201D").arg(text), finding.rule);
}
