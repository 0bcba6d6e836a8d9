#include "studio/canvas/HomeCardGrid.h"

#include "appcore/GuiThread.h"
#include "files/FileDragArea.h"
#include "components/HUDCardCell.h"
#include "components/HUDImageThumbnail.h"
#include "components/ThumbnailSlots.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "searchstate/HomeShowcase.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QSet>
#include <cmath>

namespace {
// Cards are laid out and painted at the size whose picture is 90 points high.
constexpr double paintedCardSize = 140;
} // namespace

HomeCardGrid::HomeCardGrid(Actions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_thumbnails = std::make_unique<ThumbnailSlots>(ThumbnailSlots::Style::card, [this](const QString&) { update(); });
    // The setting may change on any thread; the cards repaint on this one.
    QPointer<HomeCardGrid> self(this);
    m_subtitleObserver = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::itemSubtitlePreferencesChanged, [self](const QString&, const NotificationCenter::Payload&) {
            GuiThread::post([self] {
                if (self) self->update();
            });
        });
}

HomeCardGrid::~HomeCardGrid() = default;

double HomeCardGrid::cardHeight()
{
    return HUDCardCell::cardHeight(paintedCardSize, true);
}

QRectF HomeCardGrid::cardRect(int index, double width)
{
    using namespace HomeShowcaseLayout;
    const int count = columns(width);
    const double cell = std::max(minimumCardWidth, (width - spacing * (count - 1)) / count);
    const int row = index / count;
    const int column = index % count;
    return {column * (cell + spacing), row * (cardHeight() + spacing), cell, cardHeight()};
}

int HomeCardGrid::heightForWidth(int width) const
{
    if (m_rows.empty()) return 0;
    const QRectF last = cardRect(int(m_rows.size()) - 1, width);
    return int(std::ceil(last.bottom()));
}

QSize HomeCardGrid::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : int(HomeShowcaseLayout::initialWidth);
    return {width, heightForWidth(width)};
}

QSize HomeCardGrid::minimumSizeHint() const { return {int(HomeShowcaseLayout::minimumCardWidth), 0}; }

void HomeCardGrid::setRows(std::vector<ResultRow> rows, bool isPrivacyShieldActive)
{
    // The same cards (a status tick, a new selection): only the looks change.
    if (rows == m_rows && isPrivacyShieldActive == m_shield && m_areas.size() == m_rows.size()) {
        update();
        return;
    }
    m_hovered = -1;
    m_rows = std::move(rows);
    m_shield = isPrivacyShieldActive;
    // One drag area per card, reused across updates. Their actions look the
    // row up when they run (a click may lead here while its action runs).
    while (m_areas.size() > m_rows.size()) {
        FileDragArea* area = m_areas.back();
        m_areas.pop_back();
        area->hide();
        area->deleteLater();
    }
    while (m_areas.size() < m_rows.size()) {
        const size_t index = m_areas.size();
        auto* area = new FileDragArea(this);
        area->setAttribute(Qt::WA_Hover);
        area->installEventFilter(this);
        area->onClick = [this, index] {
            if (index < m_rows.size() && m_actions.select) m_actions.select(ResultRow(m_rows[index]), Qt::NoModifier);
        };
        area->onClickWithModifiers = [this, index](Qt::KeyboardModifiers modifiers) {
            if (index < m_rows.size() && m_actions.select) m_actions.select(ResultRow(m_rows[index]), modifiers);
        };
        area->onOpen = [this, index] {
            if (index < m_rows.size() && m_actions.open) m_actions.open(ResultRow(m_rows[index]));
        };
        if (m_actions.menu)
            area->menuMaker = [this, index, area]() -> QMenu* {
                return index < m_rows.size() ? m_actions.menu(ResultRow(m_rows[index]), area) : nullptr;
            };
        area->show();
        m_areas.push_back(area);
    }
    QSet<QString> live;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const ResultRow& row = m_rows[i];
        live.insert(cellID(row));
        FileDragArea* area = m_areas[i];
        area->setObjectName(cellID(row));
        area->url = row.url;
        area->selectedURLs = m_actions.selectedURLs ? m_actions.selectedURLs() : QStringList();
        area->setAccessibleName(row.name);
    }
    m_thumbnails->keepOnly(live);
    placeAreas();
    updateGeometry();
    update();
}

FileDragArea* HomeCardGrid::dragArea(int index) const
{
    return index >= 0 && size_t(index) < m_areas.size() ? m_areas[size_t(index)] : nullptr;
}

void HomeCardGrid::placeAreas()
{
    for (size_t i = 0; i < m_areas.size(); ++i) m_areas[i]->setGeometry(cardRect(int(i), width()).toAlignedRect());
}

void HomeCardGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeAreas();
    const double width = event->size().width();
    if (width != m_reportedWidth) {
        m_reportedWidth = width;
        if (m_actions.widthChanged) m_actions.widthChanged(width);
    }
}

bool HomeCardGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        for (size_t i = 0; i < m_areas.size(); ++i)
            if (m_areas[i] == watched) {
                const int next = event->type() == QEvent::Enter ? int(i) : (m_hovered == int(i) ? -1 : m_hovered);
                if (next != m_hovered) {
                    m_hovered = next;
                    update();
                }
            }
    } else if (event->type() == QEvent::MouseButtonPress) {
        // The dragged set follows the selection made by earlier clicks.
        if (auto* area = qobject_cast<FileDragArea*>(watched))
            area->selectedURLs = m_actions.selectedURLs ? m_actions.selectedURLs() : QStringList();
    }
    return QWidget::eventFilter(watched, event);
}

void HomeCardGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ShieldState shield = ShieldState::current(m_shield);
    const QSizeF target = HUDCardCell::pictureTargetSize(paintedCardSize);
    const double side = HUDImageThumbnail::requestedSide(target.width(), target.height());
    const bool showsSize = GeneralPreferences::showItemSize();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const QRectF rect = cardRect(int(i), width());
        if (!rect.intersects(QRectF(event->rect()))) continue;
        const ResultRow& row = m_rows[i];
        HUDCardLook look;
        look.selected = m_actions.isSelected && m_actions.isSelected(row);
        look.hovered = m_hovered == int(i);
        look.cardless = true;
        look.shield = shield;
        look.showsSize = showsSize;
        QImage picture;
        if (!HUDCardCell::usesTile(row))
            picture = m_thumbnails->picture(cellID(row), ThumbnailRequest{row.url, side, devicePixelRatioF(), false, std::nullopt});
        HUDCardCell::paint(painter, rect, row, look, paintedCardSize, picture);
    }
}
