// MenuBarClipboardSection: the painted header and empty message, the rows
// in a scroll area, and the shield's masking of titles.
#include "companion/MenuBarClipboardSection.h"

#include "companion/MenuBarClipboardRow.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/TactileButton.h"
#include "components/PanelPainting.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr double headerSpacing = 6;
constexpr double emptyPadding = 10;

QFont titleFont() { return AppTypography::system(11, QFont::Bold); }
QFont clearFont() { return AppTypography::system(10.5); }
QFont emptyFont() { return AppTypography::system(11); }

QString emptyText() { return StringTable::localized(QStringLiteral("Copy text, images, or files to start a history")); }

} // namespace

MenuBarClipboardSection::MenuBarClipboardSection(std::function<void(const ClipboardHistoryItem&)> onRestore,
                                                 std::function<void()> onClear, QWidget* parent)
    : QWidget(parent), m_onRestore(std::move(onRestore)), m_onClear(std::move(onClear)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    const QString clearTitle = StringTable::localized(QStringLiteral("Clear"));
    const QSize clearSize(int(std::ceil(ComponentPainter::textWidth(clearTitle, clearFont()))) + 1,
                          int(std::ceil(QFontMetricsF(clearFont()).height())));
    m_clear = new TactileButton(clearSize, std::nullopt, [clearTitle](QPainter& painter, const QRectF& rect, bool hovered) {
        ComponentPainter::text(painter, rect, clearTitle, clearFont(),
                               ComponentPainter::color(SystemColors::secondary(), hovered ? 0.75 : 1.0), Qt::AlignCenter);
    }, this);
    m_clear->setShape(TactileButton::Shape::rectangle);
    m_clear->setObjectName(QStringLiteral("clear"));
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        if (m_onClear) m_onClear();
    });

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("clipboardList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_listContent = new QWidget;
    m_listLayout = new QVBoxLayout(m_listContent);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(4);
    m_listLayout->addStretch(1);
    m_scroll->setWidget(m_listContent);
    // Set after setWidget, which turns the fill on: the rows lie on the panel.
    m_listContent->setAutoFillBackground(false);
    // The panel's thin scroll bar, in the current palette.
    PanelPainting::followAppearance(m_scroll->verticalScrollBar());

    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    connect(&shield, &PrivacyShieldStore::isActiveChanged, this, &MenuBarClipboardSection::applyShield);
    connect(&shield, &PrivacyShieldStore::maskTitlesChanged, this, &MenuBarClipboardSection::applyShield);
    connect(&shield, &PrivacyShieldStore::redactSensitiveTextChanged, this, &MenuBarClipboardSection::applyShield);

    setItems({});
    setAccessibleName(title());
}

QString MenuBarClipboardSection::shownTitle(const ClipboardHistoryItem& item, const Shield& shield) {
    const QString title = item.previewTitle();
    if (!shield.active) return title;
    if (!item.fileURLs.isEmpty()) return shield.maskTitles ? PrivacyMasker::mask(title) : title;
    if (item.text) return shield.redactSensitiveText ? PrivacyMasker::mask(title) : title;
    return title;
}

void MenuBarClipboardSection::setItems(const QList<ClipboardHistoryItem>& items) {
    m_items = items;
    for (MenuBarClipboardRow* row : std::as_const(m_rows)) {
        m_listLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    for (const ClipboardHistoryItem& item : items) {
        auto* row = new MenuBarClipboardRow(item, [this, item] {
            if (m_onRestore) m_onRestore(item);
        }, m_listContent);
        m_listLayout->insertWidget(m_listLayout->count() - 1, row);
        m_rows << row;
    }
    applyShield();
    // An empty list and a scroll area are never shown together.
    m_clear->setVisible(!m_items.isEmpty());
    m_scroll->setVisible(!m_items.isEmpty());
    setFixedHeight(headerHeight() + int(headerSpacing) + bodyHeight());
    placeChildren();
    update();
}

void MenuBarClipboardSection::setFeedback(const std::optional<QString>& feedback) {
    if (feedback == m_feedback) return;
    m_feedback = feedback;
    // The title changes after the user's action; screen readers are told.
    setAccessibleName(title());
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    update();
}

void MenuBarClipboardSection::applyShield() {
    const PrivacyShieldStore& store = PrivacyShieldStore::shared();
    const Shield shield{store.isActive(), store.maskTitles(), store.redactSensitiveText()};
    for (MenuBarClipboardRow* row : std::as_const(m_rows)) row->setShownTitle(shownTitle(row->item(), shield));
}

QString MenuBarClipboardSection::title() const {
    return m_feedback ? *m_feedback : StringTable::localized(QStringLiteral("Clipboard History"));
}

bool MenuBarClipboardSection::isClearShown() const {
    return !m_clear->isHidden();
}

bool MenuBarClipboardSection::isListShown() const {
    return !m_scroll->isHidden();
}

int MenuBarClipboardSection::headerHeight() const {
    return int(std::ceil(std::max({QFontMetricsF(titleFont()).height(), double(m_clear->height())})));
}

int MenuBarClipboardSection::bodyHeight() const {
    if (!m_items.isEmpty()) return listHeight;
    return int(std::ceil(2 * emptyPadding + QFontMetricsF(emptyFont()).height()));
}

QSize MenuBarClipboardSection::sizeHint() const {
    return {322, headerHeight() + int(headerSpacing) + bodyHeight()};
}

QSize MenuBarClipboardSection::minimumSizeHint() const {
    return {160, sizeHint().height()};
}

void MenuBarClipboardSection::placeChildren() {
    const int header = headerHeight();
    m_clear->move(width() - m_clear->width(), (header - m_clear->height()) / 2);
    m_scroll->setGeometry(0, header + int(headerSpacing), width(), listHeight);
}

void MenuBarClipboardSection::resizeEvent(QResizeEvent*) {
    placeChildren();
}

void MenuBarClipboardSection::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double header = headerHeight();
    ComponentPainter::symbol(painter, QStringLiteral("doc.on.clipboard"), QRectF(0, 0, 11, header), 11,
                             ComponentPainter::color(SystemColors::accent()));
    const double titleLeft = 11 + headerSpacing;
    const double titleRight = isClearShown() ? m_clear->x() - headerSpacing : width();
    ComponentPainter::text(painter, QRectF(titleLeft, 0, std::max(0.0, titleRight - titleLeft), header), title(),
                           titleFont(), ComponentPainter::color(SystemColors::primary()));
    if (!m_items.isEmpty()) return;

    // The empty message, centred in the full width.
    const QColor ink = ComponentPainter::color(SystemColors::secondary());
    const double textWidth = std::min(ComponentPainter::textWidth(emptyText(), emptyFont()), width() - 12.0 - headerSpacing);
    const double total = 12 + headerSpacing + textWidth;
    const double left = (width() - total) / 2;
    const QRectF body(0, header + headerSpacing + emptyPadding, width(), QFontMetricsF(emptyFont()).height());
    ComponentPainter::symbol(painter, QStringLiteral("clipboard"), QRectF(left, body.top(), 12, body.height()), 12,
                             ComponentPainter::color(SystemColors::tertiary()));
    ComponentPainter::text(painter, QRectF(left + 12 + headerSpacing, body.top(), textWidth, body.height()), emptyText(),
                           emptyFont(), ink);
}
