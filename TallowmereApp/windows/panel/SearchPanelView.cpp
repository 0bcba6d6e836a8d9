// The search panel's root view.
#include "panel/SearchPanelView.h"

#include "components/ComponentPainter.h"
#include "components/PanelSymbols.h"
#include "components/PlatformFlags.h"
#include "components/StudioToastView.h"
#include "panel/ActionHeroCard.h"
#include "panel/BatchFooter.h"
#include "panel/ClipboardHistoryList.h"
#include "panel/FilterPillsBar.h"
#include "panel/PanelHeaderView.h"
#include "panel/PanelRootRules.h"
#include "panel/PanelStatusLine.h"
#include "panel/SlashCommandList.h"
#include "previews/NowPlayingBar.h"

#include <QDragEnterEvent>
#include <QFrame>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// A horizontal divider at the panel's divider opacity.
class Divider : public QWidget {
public:
    Divider() {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), ComponentPainter::color(SystemColors::separator(), 0.6));
    }
};

// The border drawn above every child, so no section covers it.
class BorderOverlay : public QWidget {
public:
    // Lets mouse events through, since it lies over the whole panel and would otherwise catch the
    // clicks meant for the sections.
    explicit BorderOverlay(SearchPanelView* view) : QWidget(view), m_view(view) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The view does the drawing; resizeEvent gives the overlay the view's own rectangle, so
        // the coordinates agree.
        m_view->paintBorder(painter);
    }

private:
    // Not owned. The view is the overlay's parent and so outlives it.
    SearchPanelView* m_view;
};

} // namespace

// The header goes into the layout once and never becomes a piece, so it stays on top while rebuild
// exchanges what follows it. Toast and border overlay are children outside the layout and are
// placed by hand.
SearchPanelView::SearchPanelView(PanelChromeActions actions, PanelContentMakers makers, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)), m_makers(std::move(makers)), m_stack(new QVBoxLayout(this)),
      m_header(new PanelHeaderView(m_actions)), m_toast(new StudioToastView(ToastManager::shared(), this)),
      m_borderMotion(new QVariantAnimation(this)), m_borderOverlay(new BorderOverlay(this)) {
    PanelSymbols::ensureRegistered();
    setFixedWidth(panelWidth);
    setAttribute(Qt::WA_TranslucentBackground);
    setAcceptDrops(true);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    m_stack->setAlignment(Qt::AlignTop);
    m_stack->addWidget(m_header);
    // The toast is sized and placed for each toast it shows (its message
    // and action decide its size), not only when the panel is resized.
    connect(&ToastManager::shared(), &ToastManager::currentToastChanged, this, &SearchPanelView::placeToast);
    // Only the overlay is repainted for each step of the animation, as nothing else depends on
    // m_dropLook.
    connect(m_borderMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_dropLook = value.toDouble();
        m_borderOverlay->update();
    });
    // Builds from the default state, so the view is complete before the first setState.
    rebuild();
}

// Takes a whole new state each time; rebuild finds out from the keys which pieces really changed.
void SearchPanelView::setState(const PanelChromeState& state) {
    m_state = state;
    rebuild();
}

namespace {

// What a piece shows, as text: a piece whose key is unchanged is kept (and
// updated in place), so lists keep their scroll position and selection.
QString pillsKey(const PanelChromeState& state) {
    // The control characters keep neighbouring texts apart: without them "ab" with "c" and "a"
    // with "bc" would give the same key.
    QStringList parts;
    for (const auto& pill : state.activePills) parts << pill.symbol + u'\x1f' + pill.displayTitle;
    return QStringLiteral("pills:") + parts.join(u'\x1e');
}

QString cardKey(const PanelChromeState::Intent& intent) {
    return QStringLiteral("card:") + intent.title + u'\x1f' + intent.detail + u'\x1f' + intent.symbol;
}

// Leaves the selected index out on purpose: moving through the commands updates the kept list
// instead of building a new one.
QString slashKey(const PanelChromeState& state) {
    QStringList parts;
    for (const auto& command : state.slashCommands) parts << command.trigger + u'\x1f' + command.title;
    return QStringLiteral("slash:") + parts.join(u'\x1e');
}

QString clipboardKey(const PanelChromeState& state) {
    const PanelRootRules::StateScreen screen = PanelRootRules::clipboardScreen(state);
    QStringList parts{QString::number(int(screen.kind)), screen.title, screen.message};
    // Items belong to the key only when the screen's kind is blank; for the other kinds a change
    // of items does not replace the piece.
    if (screen.kind == PanelRootRules::StateScreen::Kind::blank)
        for (const auto& item : state.clipboardItems)
            parts << item.previewTitle + u'\x1f' + item.kindBadge + u'\x1f' + QString::number(item.copiedAt, 'f', 3);
    return QStringLiteral("clipboard:") + parts.join(u'\x1e');
}

// For results only the view mode counts, so new rows do not replace the area; they reach it
// through refreshPreview. A state screen has all its texts and flags in the key, because a change
// to any of them needs a new piece.
QString contentKey(const PanelChromeState& state) {
    const PanelRootRules::Content content = PanelRootRules::content(state);
    switch (content) {
    case PanelRootRules::Content::results:
        return QStringLiteral("content:results:%1").arg(int(state.viewMode));
    case PanelRootRules::Content::justLanded:
        return QStringLiteral("content:justLanded");
    case PanelRootRules::Content::codeHint:
        return QStringLiteral("content:codeHint:%1").arg(int(state.phase));
    case PanelRootRules::Content::stateScreen:
        break;
    }
    const PanelRootRules::StateScreen screen = PanelRootRules::stateScreen(state);
    // Progress enters with three decimals, so 0.4213 and 0.4214 give the same key and cause no new
    // screen. No progress reads as -1, apart from a real 0.
    return QStringList{QStringLiteral("content:screen"), QString::number(int(screen.kind)), screen.symbol, screen.title,
                       screen.message, screen.actionTitle, QString::number(int(screen.action)),
                       QString::number(screen.isLoading), QString::number(screen.progress.value_or(-1), 'f', 3),
                       QString::number(screen.showsUnavailableBanner), state.unavailableRoots.join(u'\x1f')}
        .join(u'\x1e');
}

// One entry for each marked row, made of its kind and folder flag: a file of kind 2 gives "20". A
// change of number, kind or order makes a new footer; other rows of the same kinds keep the old
// one.
QString footerKey(const PanelChromeState& state) {
    QStringList kinds;
    for (const auto& row : state.markedRows) kinds << QStringLiteral("%1%2").arg(int(row.kind)).arg(row.isFolder);
    return QStringLiteral("batch:") + kinds.join(u',');
}

} // namespace

// Builds the wanted pieces from top to bottom in next, taking over old widgets whose key matches,
// then removes what is left in m_pieces and lays out next. A piece placed without an update
// function stays exactly as it was, so its key has to contain everything it shows.
void SearchPanelView::rebuild() {
    m_header->setState(m_state);
    QList<Piece> next;
    // Takes the kept piece with this key, updating it, or makes a new one.
    auto place = [this, &next](const QString& key, int stretch, const std::function<QWidget*()>& make,
                               const std::function<void(QWidget*)>& update = {}) {
        for (Piece& piece : m_pieces) {
            if (piece.key != key || !piece.widget) continue;
            // Taking the widget out of the old entry keeps it from being used twice. All dividers
            // share one key, and each call thus gets a different old divider or a new one. Entries
            // still holding a widget at the end are the ones to delete.
            QWidget* kept = std::exchange(piece.widget, nullptr);
            if (update) update(kept);
            next << Piece{key, kept, stretch};
            return kept;
        }
        // Made without a parent; adding it to the layout below gives it one.
        QWidget* made = make();
        next << Piece{key, made, stretch};
        return made;
    };
    auto divider = [&place] { place(QStringLiteral("divider"), 0, [] { return new Divider; }); };
    // Cleared first, because a collapsed panel has neither section nor footer and the old pointers
    // may lead to widgets about to be deleted.
    m_section = nullptr;
    m_footer = nullptr;

    if (!m_state.activePills.isEmpty())
        place(pillsKey(m_state), 0, [this] { return new FilterPillsBar(m_state.activePills, m_actions.removePill); });
    if (m_state.activeActionIntent) {
        divider();
        place(cardKey(*m_state.activeActionIntent), 0, [this] {
            auto* card = new ActionHeroCard(*m_state.activeActionIntent);
            // Reads m_actions at the click, not when the card is made.
            connect(card, &ActionHeroCard::clicked, this, [this] { PanelChromeActions::run(m_actions.executeActionIntent); });
            return card;
        });
    }
    switch (PanelRootRules::section(m_state)) {
    case PanelRootRules::Section::slashCommands:
        divider();
        // Stretch 1 gives the section the spare height, while bars, dividers and footers have 0.
        m_section = place(
            slashKey(m_state), 1,
            [this] {
                auto* list = new SlashCommandList(m_state, m_actions);
                list->setObjectName(QStringLiteral("slashCommands"));
                return list;
            },
            [this](QWidget* kept) { static_cast<SlashCommandList*>(kept)->setSelectedIndex(m_state.selectedSlashCommandIndex); });
        break;
    case PanelRootRules::Section::clipboardHistory:
        divider();
        m_section = place(
            clipboardKey(m_state), 1,
            [this] {
                auto* list = new ClipboardHistoryList(m_state, m_actions);
                list->setObjectName(QStringLiteral("clipboardHistory"));
                return list;
            },
            [this](QWidget* kept) { static_cast<ClipboardHistoryList*>(kept)->setSelectedIndex(m_state.selectedClipboardIndex); });
        break;
    case PanelRootRules::Section::expanded: {
        divider();
        m_section = place(
            contentKey(m_state), 1,
            [this] {
                auto* area = new PanelContentArea(m_state, m_actions, m_makers);
                area->setObjectName(QStringLiteral("content"));
                return area;
            },
            [this](QWidget* kept) { static_cast<PanelContentArea*>(kept)->refreshPreview(m_state, m_makers); });
        if (m_state.showsNowPlayingBar) {
            divider();
            place(QStringLiteral("nowPlaying"), 0, [] { return new NowPlayingBar; });
        }
        switch (PanelRootRules::footer(m_state)) {
        case PanelRootRules::Footer::batchFooter:
            divider();
            m_footer = place(footerKey(m_state), 0, [this] { return new BatchFooter(m_state.markedRows, m_actions); });
            break;
        case PanelRootRules::Footer::statusLine: {
            divider();
            // Read without a test, so PanelRootRules::footer may answer statusLine only when
            // statusMessage has a value.
            const QString message = *PanelRootRules::statusMessage(m_state);
            // Message and status line are both in the key, so a change to either makes a new line
            // and no update is needed.
            m_footer = place(QStringLiteral("status:") + message + u'\x1f' + m_state.statusLine, 0,
                             [this, message] { return new PanelStatusLine(message, m_state.statusLine); });
            break;
        }
        case PanelRootRules::Footer::none:
            break;
        }
        break;
    }
    case PanelRootRules::Section::collapsed:
        break;
    }

    // Pieces no longer shown go; the rest are laid out in their new order.
    for (const Piece& piece : std::as_const(m_pieces)) {
        if (!piece.widget) continue;
        m_stack->removeWidget(piece.widget);
        piece.widget->hide();
        // Deleted later and not at once: a click inside this very widget may have led to the
        // rebuild, and its handler must be able to return. Hiding it takes it off the screen in
        // the meantime.
        piece.widget->deleteLater();
    }
    // Kept widgets leave the layout as well, because adding them again in sequence is what sets
    // the new order.
    for (const Piece& piece : std::as_const(next)) m_stack->removeWidget(piece.widget);
    for (const Piece& piece : std::as_const(next)) {
        m_stack->addWidget(piece.widget, piece.stretch);
        piece.widget->show();
    }
    m_pieces = next;
    // New children are stacked above older ones, so the toast and then the border are raised
    // again, with the border last to stay on top.
    m_toast->raise();
    m_borderOverlay->raise();
}

void SearchPanelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Fills only the rounded shape; the corners outside it stay transparent through
    // WA_TranslucentBackground.
    painter.fillPath(ComponentPainter::rounded(QRectF(rect()), cornerRadius), ComponentPainter::color(Tokens::hudSurface()));
}

void SearchPanelView::paintBorder(QPainter& painter) const {
    // The border eases between hudBorder at 0.5 and the accent at 2.
    const QRectF area(rect());
    // m_dropLook runs from 0 to 1, so the width is 0.5 at rest, 1.25 halfway and 2 over a drop
    // target.
    const double width = 0.5 + 1.5 * m_dropLook;
    const QColor normal = ComponentPainter::color(Tokens::hudBorder());
    const QColor accent = ComponentPainter::color(SystemColors::accent());
    // Blends each channel, alpha included, by the same share: from 0.2 to 0.6 at half way gives
    // 0.4.
    auto mix = [this](double a, double b) { return a + (b - a) * m_dropLook; };
    const QColor border = QColor::fromRgbF(float(mix(normal.redF(), accent.redF())), float(mix(normal.greenF(), accent.greenF())),
                                           float(mix(normal.blueF(), accent.blueF())), float(mix(normal.alphaF(), accent.alphaF())));
    // A pen draws half its width on either side of the path. Moving the path in by that half, 1 at
    // full width, keeps the stroke inside the widget, and the radius shrinks equally so that the
    // curves stay parallel.
    const QRectF inner = area.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ComponentPainter::rounded(inner, cornerRadius - width / 2));
}

void SearchPanelView::resizeEvent(QResizeEvent*) {
    m_borderOverlay->setGeometry(rect());
    placeToast();
}

// Centres the toast with 16 pixels below it: in a view 700 wide and 600 high, a toast of 200 by 40
// goes to x 250, y 544. The height limit stops at 0, so a view lower than 16 pixels gives no
// negative size.
void SearchPanelView::placeToast() {
    const QSize size = m_toast->sizeHint().boundedTo(QSize(width(), std::max(0, height() - 16)));
    m_toast->setGeometry((width() - size.width()) / 2, height() - 16 - size.height(), size.width(), size.height());
    m_toast->raise();
    m_borderOverlay->raise();
}

// Runs from the present look and not from an end point: if the drag leaves at 0.4, the border
// eases from 0.4 back to 0 without a jump. Repeated calls with the same value do not restart the
// motion.
void SearchPanelView::setDropTarget(bool target) {
    if (m_dropTarget == target) return;
    m_dropTarget = target;
    m_borderMotion->stop();
    m_borderMotion->setStartValue(m_dropLook);
    m_borderMotion->setEndValue(target ? 1.0 : 0.0);
    m_borderMotion->setEasingCurve(QEasingCurve::OutCubic);
    // Reduced motion shortens the change to 50 ms but does not remove it.
    m_borderMotion->setDuration(PlatformFlags::shared().reduceMotion() ? 50 : 120);
    m_borderMotion->start();
}

// Reads what it needs from the mime data at once, since that data belongs to the drag, and leaves
// the action to the next turn of the event loop, after the drop event has returned. True means the
// drop was taken, not that it had an effect: a file may still turn out to be nothing usable.
bool SearchPanelView::handleDrop(const QMimeData* data) {
    const PanelRootRules::DropPlan plan = PanelRootRules::planDrop(data);
    QPointer<SearchPanelView> self(this);
    switch (plan.kind) {
    case PanelRootRules::DropPlan::Kind::refuse:
        return false;
    case PanelRootRules::DropPlan::Kind::fileURL: {
        const QString path = plan.url.toLocalFile();
        QTimer::singleShot(0, this, [self, path] {
            // The view may be gone by the time this runs.
            if (!self) return;
            switch (PanelRootRules::fileDropOutcome(path)) {
            case PanelRootRules::DropOutcome::addFolder:
                if (self->m_actions.addFolder) self->m_actions.addFolder(path);
                break;
            case PanelRootRules::DropOutcome::queryImage:
                if (self->m_actions.setQueryImageFile) self->m_actions.setQueryImageFile(path);
                break;
            case PanelRootRules::DropOutcome::nothing:
                break;
            }
        });
        return true;
    }
    case PanelRootRules::DropPlan::Kind::image: {
        QImage image = QImage::fromData(plan.imageData);
        // Falls back to the image Qt offers when the plan's bytes cannot be decoded.
        if (image.isNull() && data) image = qvariant_cast<QImage>(data->imageData());
        QTimer::singleShot(0, this, [self, image] {
            // If neither source gave an image, the drop ends here without an action.
            if (!self || image.isNull()) return;
            if (self->m_actions.setQueryImage) self->m_actions.setQueryImage(image);
        });
        return true;
    }
    }
    return false;
}

// Decides for the whole drag: moves only look at m_dropTarget, so the plan is not worked out again
// for each of them.
void SearchPanelView::dragEnterEvent(QDragEnterEvent* event) {
    // A drag that starts inside the application is offered nothing.
    if (event->source() == nullptr
        && PanelRootRules::planDrop(event->mimeData()).kind != PanelRootRules::DropPlan::Kind::refuse) {
        event->acceptProposedAction();
        setDropTarget(true);
    } else {
        event->ignore();
    }
}

void SearchPanelView::dragMoveEvent(QDragMoveEvent* event) {
    if (m_dropTarget) event->acceptProposedAction();
}

void SearchPanelView::dragLeaveEvent(QDragLeaveEvent*) { setDropTarget(false); }

void SearchPanelView::dropEvent(QDropEvent* event) {
    // Ends the highlight first, whether or not the drop is then accepted.
    setDropTarget(false);
    if (handleDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}
