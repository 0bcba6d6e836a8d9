// The quick-action menu's overlay, card and header, and the panel's factory.
#include "quickactions/QuickActionMenuView.h"

#include "components/ComponentPainter.h"
#include "components/Surfaces.h"
#include "components/PictureDrawing.h"
#include "components/PanelSymbols.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/PreviewActionSymbols.h"
#include "quickactions/QuickActionList.h"
#include "quickactions/QuickActionSymbols.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

using namespace ComponentPainter;

namespace {

constexpr double cardWidth = QuickActionList::menuWidth;
constexpr double cornerRadius = 12;

// The list's bound: the larger of 140 and the covered height less 96.
double contentBound(int coveredHeight) { return std::max(140.0, coveredHeight - 96.0); }

} // namespace

QuickActionMenuView::QuickActionMenuView(QuickActionMenu menu, QWidget* parent)
    : QWidget(parent), m_menu(std::move(menu)), m_keyboardHolder(QApplication::focusWidget())
{
    PanelSymbols::ensureRegistered();
    PreviewActionSymbols::ensureRegistered();
    QuickActionSymbols::ensureRegistered();
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(m_menu.nameLine());

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The card's frosted surface shows through the list.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_list = new QuickActionList(m_menu);
    for (QWidget* clear : {static_cast<QWidget*>(m_scroll), m_scroll->viewport(), static_cast<QWidget*>(m_list)}) {
        QPalette palette = clear->palette();
        palette.setBrush(QPalette::Window, Qt::transparent);
        palette.setBrush(QPalette::Base, Qt::transparent);
        clear->setPalette(palette);
        clear->setAutoFillBackground(false);
    }
    m_scroll->setWidget(m_list);
    m_scroll->setWidgetResizable(false);
    connect(m_list, &QuickActionList::highlightChanged, this, [this] { m_list->update(); });

    NotificationCenter& center = NotificationCenter::defaultCenter();
    QPointer<QuickActionMenuView> self(this);
    m_moveObserver = center.addObserver(QuickActionMenu::moveNotification,
                                        [self](const QString&, const NotificationCenter::Payload& payload) {
                                            if (!self) return;
                                            const int step = QuickActionMenu::stepCount(payload.value(CoreNotifications::objectKey));
                                            const auto before = self->m_menu.selectedActionID();
                                            self->m_menu.moveSelection(step, self->m_menu.flatItems());
                                            self->m_list->update();
                                            if (self->m_menu.selectedActionID() != before) self->scrollToSelection();
                                        });
    m_confirmObserver = center.addObserver(QuickActionMenu::confirmNotification,
                                           [self](const QString&, const NotificationCenter::Payload&) {
                                               if (self) self->m_menu.confirm();
                                           });
    m_keyObserver = center.addObserver(QuickActionMenu::keyNotification,
                                       [self](const QString&, const NotificationCenter::Payload& payload) {
                                           if (!self) return;
                                           const QVariant place = payload.value(CoreNotifications::objectKey);
                                           if (place.typeId() != QMetaType::Int) return;
                                           self->m_menu.runKey(self->m_menu.printedKeys().value(place.toInt()));
                                       });
    if (parent) resize(parent->size());
    layoutCard();
}

QuickActionMenuView::~QuickActionMenuView() = default;

QWidget* QuickActionMenuView::make(QuickActionPanelLink panel, const ResultRow& row, QWidget* host)
{
    const QString rowID = row.id;
    // Closes this row's menu only, also when an action reports after
    // another menu has opened.
    std::function<void()> close;
    if (panel.openMenuRow && panel.closeMenu)
        close = [openMenuRow = panel.openMenuRow, closeMenu = panel.closeMenu, rowID] {
            if (openMenuRow() == rowID) closeMenu();
        };
    // A sheet the panel cannot show is not offered.
    auto trigger = [row](std::function<void(const ResultRow&)> sheet) -> std::function<void()> {
        if (!sheet) return {};
        return [row, sheet = std::move(sheet)] { sheet(row); };
    };
    QuickActionMenu menu(row, PrivacyShieldStore::shared().isActive(), contentBound(host ? host->height() : 0), close,
                         trigger(std::move(panel.smartRename)), trigger(std::move(panel.moveToFolder)),
                         trigger(std::move(panel.saveToBin)), trigger(std::move(panel.pdfCut)),
                         std::move(panel.services));
    return new QuickActionMenuView(std::move(menu), host);
}

QSize QuickActionMenuView::sizeHint() const
{
    // The dimming layer covers the whole panel.
    return parentWidget() ? parentWidget()->size() : QSize(int(cardWidth), 400);
}

QRectF QuickActionMenuView::cardRect() const
{
    const double listHeight = std::min(double(m_list->sizeHint().height()), m_menu.maxContentHeight());
    const double height = headerHeight + 1 + listHeight;
    return QRectF((width() - cardWidth) / 2, std::max(0.0, (this->height() - height) / 2), cardWidth, height);
}

QRectF QuickActionMenuView::closeButtonRect() const
{
    const QRectF card = cardRect();
    return QRectF(card.right() - 12 - 16, card.top() + (headerHeight - 16) / 2, 16, 16);
}

void QuickActionMenuView::layoutCard()
{
    m_menu.setMaxContentHeight(contentBound(height()));
    m_list->refresh();
    const QRectF card = cardRect();
    m_scroll->setGeometry(QRectF(card.left(), card.top() + headerHeight + 1, card.width(), card.height() - headerHeight - 1)
                              .toAlignedRect());
    // A smaller window leaves the highlighted row in view.
    scrollToSelection();
    update();
}

void QuickActionMenuView::resizeEvent(QResizeEvent*)
{
    m_frosted = QImage();
    layoutCard();
}

void QuickActionMenuView::changeEvent(QEvent* event)
{
    // A new palette (light or dark) tints the card differently.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) m_frosted = QImage();
    QWidget::changeEvent(event);
}

void QuickActionMenuView::showEvent(QShowEvent*)
{
    // What is behind may have changed while the menu was hidden.
    m_frosted = QImage();
    if (m_appeared) return;
    m_appeared = true;
    // The first item is selected; nothing scrolls for it.
    m_menu.appear();
    layoutCard();
}

void QuickActionMenuView::scrollToSelection()
{
    if (const auto id = m_menu.selectedActionID()) {
        const QRect row = m_list->rowRect(*id);
        if (!row.isEmpty()) m_scroll->ensureVisible(row.center().x(), row.center().y(), 0, row.height() / 2 + 1);
    }
}

void QuickActionMenuView::dismiss()
{
    if (const auto& close = m_menu.context().onDismiss) close();
}

void QuickActionMenuView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    const QPainterPath shape = rounded(card, cornerRadius);
    const qreal ratio = devicePixelRatioF();
    if (m_frosted.isNull() || m_frosted.size() != size() * ratio || m_frostedCard != card) {
        // The dimmed backdrop, the card's shadow and its frosted surface.
        QImage frosted(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        frosted.setDevicePixelRatio(ratio);
        frosted.fill(Qt::transparent);
        QPainter frostedPainter(&frosted);
        frostedPainter.setRenderHint(QPainter::Antialiasing);
        frostedPainter.fillRect(rect(), QColor(0, 0, 0, 51));
        shadow(frostedPainter, shape, QColor(0, 0, 0, 51), 16, QPointF(0, 8));
        VisualEffectBlur::paintFrosted(frostedPainter, this, shape, SurfaceMaterial::regular, SurfaceBlending::withinWindow);
        frostedPainter.end();
        if (!VisualEffectBlur::isGrabbingBackdrop()) {
            m_frosted = frosted;
            m_frostedCard = card;
        }
        painter.drawImage(QPointF(0, 0), frosted);
    } else {
        painter.drawImage(QPointF(0, 0), m_frosted);
    }

    // Header: icon, the two lines, the close button, on a faint tint.
    painter.save();
    painter.setClipPath(shape);
    const QRectF header(card.left(), card.top(), card.width(), headerHeight);
    painter.fillRect(header, color(SystemColors::primary(), 0.04));
    painter.restore();
    const ResultRow& row = m_menu.row();
    PictureDrawing::drawFileIcon(painter, QRectF(header.left() + 12, header.center().y() - 11, 22, 22), row.url, row.isFolder);
    const double textLeft = header.left() + 12 + 22 + 8;
    const double textWidth = closeButtonRect().left() - 8 - textLeft;
    text(painter, QRectF(textLeft, header.top() + 8, textWidth, 15), m_menu.nameLine(),
         AppTypography::system(12, QFont::DemiBold), color(SystemColors::primary()), Qt::AlignVCenter | Qt::AlignLeft,
         Qt::ElideMiddle);
    text(painter, QRectF(textLeft, header.top() + 8 + 15 + 1, textWidth, 13), m_menu.pathLine(),
         AppTypography::system(11), color(SystemColors::secondary()), Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideMiddle);
    symbol(painter, QStringLiteral("xmark.circle.fill"), closeButtonRect(), 13, color(SystemColors::secondary()));
    painter.fillRect(QRectF(card.left(), header.bottom(), card.width(), 1), color(SystemColors::separator()));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color(SystemColors::primary(), 0.12), 0.5));
    painter.drawPath(rounded(card.adjusted(0.25, 0.25, -0.25, -0.25), cornerRadius));
}

void QuickActionMenuView::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    // The close button, or a click on the dimming layer outside the card.
    if (closeButtonRect().adjusted(-4, -4, 4, 4).contains(at) || !cardRect().contains(at)) dismiss();
}

void QuickActionMenuView::keyPressEvent(QKeyEvent* event)
{
    // The panel's key handling decides.
    event->ignore();
}

void QuickActionMenuView::focusInEvent(QFocusEvent*)
{
    // The menu never keeps the keyboard: it goes back where it was.
    if (m_keyboardHolder && m_keyboardHolder != this) m_keyboardHolder->setFocus(Qt::OtherFocusReason);
}
