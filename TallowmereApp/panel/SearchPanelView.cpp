// The search panel's root view.
#include "panel/SearchPanelView.h"

#include "components/ComponentPainter.h"
#include "panel/PanelSymbols.h"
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
#include "playback/NowPlayingBar.h"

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
    // The overlay has the view's own size and origin (see resizeEvent), so paintBorder can work in
    // the view's coordinates although the painter belongs to this widget.
    explicit BorderOverlay(SearchPanelView* view) : QWidget(view), m_view(view) {
        // The overlay covers the whole view, so without this it would take every click meant for
        // the sections below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_view->paintBorder(painter);
    }

private:
    SearchPanelView* m_view;
};

} // namespace

// The header, toast and border overlay live as long as the view, while the sections below the
// header are replaced by rebuild(). The toast and overlay are children outside the layout, so
// resizeEvent has to place them by hand.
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
    // Each animation step stores the progress from 0 to 1 and repaints just the overlay. The
    // view's own background does not depend on it.
    connect(m_borderMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_dropLook = value.toDouble();
        m_borderOverlay->update();
    });
    rebuild();
}

void SearchPanelView::setState(const PanelChromeState& state) {
    m_state = state;
    rebuild();
}

// Throws away everything built below the header and builds it again from m_state. The header is
// kept and only handed the new state. Anything a section must remember across a state change
// therefore has to live in the state, not in the section widget.
void SearchPanelView::rebuild() {
    for (QWidget* widget : std::as_const(m_built)) {
        m_stack->removeWidget(widget);
        // Deletion is deferred, so the old widget is hidden at once. Otherwise it would stay
        // visible over the new sections until the event loop runs.
        widget->hide();
        // A rebuild may be reached while one of these widgets is still handling its own click, for
        // instance when the action it ran changes the state. Deleting it directly would then pull
        // it away under its own code.
        widget->deleteLater();
    }
    m_built.clear();
    // Both pointers refer to widgets that were just scheduled for deletion. They stay null when
    // the section chosen below sets neither, as in the collapsed case.
    m_section = nullptr;
    m_footer = nullptr;
    m_header->setState(m_state);
    // Sections appear from top to bottom in the order of these calls. Each widget is also noted in
    // m_built, and one added to the layout without that would survive the next rebuild.
    auto add = [this](QWidget* widget, int stretch = 0) {
        m_stack->addWidget(widget, stretch);
        m_built << widget;
        return widget;
    };

    if (!m_state.activePills.isEmpty()) add(new FilterPillsBar(m_state.activePills, m_actions.removePill));
    if (m_state.activeActionIntent) {
        add(new Divider);
        auto* card = new ActionHeroCard(*m_state.activeActionIntent);
        connect(card, &ActionHeroCard::clicked, this, [this] { PanelChromeActions::run(m_actions.executeActionIntent); });
        add(card);
    }
    switch (PanelRootRules::section(m_state)) {
    case PanelRootRules::Section::slashCommands:
        add(new Divider);
        // Stretch 1 gives the section the height left over by the header, pills, dividers and
        // footer, which are added with stretch 0.
        m_section = add(new SlashCommandList(m_state, m_actions), 1);
        m_section->setObjectName(QStringLiteral("slashCommands"));
        break;
    case PanelRootRules::Section::clipboardHistory:
        add(new Divider);
        m_section = add(new ClipboardHistoryList(m_state, m_actions), 1);
        m_section->setObjectName(QStringLiteral("clipboardHistory"));
        break;
    case PanelRootRules::Section::expanded: {
        add(new Divider);
        m_section = add(new PanelContentArea(m_state, m_actions, m_makers), 1);
        m_section->setObjectName(QStringLiteral("content"));
        // The now-playing bar and the footer belong to the expanded section alone. The
        // slash-command and clipboard lists are shown without them.
        if (m_state.showsNowPlayingBar) {
            add(new Divider);
            add(new NowPlayingBar);
        }
        switch (PanelRootRules::footer(m_state)) {
        case PanelRootRules::Footer::batchFooter:
            add(new Divider);
            m_footer = add(new BatchFooter(m_state.markedRows, m_actions));
            break;
        case PanelRootRules::Footer::statusLine:
            add(new Divider);
            // The message is dereferenced without a check, so footer() may answer statusLine only
            // for a state in which statusMessage() has a value. Keep the two rules in step.
            m_footer = add(new PanelStatusLine(*PanelRootRules::statusMessage(m_state), m_state.statusLine));
            break;
        case PanelRootRules::Footer::none:
            break;
        }
        break;
    }
    case PanelRootRules::Section::collapsed:
        break;
    }
    // Newly added children are stacked above older siblings, so both floating widgets are lifted
    // again after each build. The overlay goes last to keep the border above the toast as well.
    m_toast->raise();
    m_borderOverlay->raise();
}

// Fills only the rounded surface. The pixels outside the corners stay transparent, and the border
// is left to the overlay because the children would cover it here.
void SearchPanelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ComponentPainter::rounded(QRectF(rect()), cornerRadius), ComponentPainter::color(Tokens::hudSurface()));
}

void SearchPanelView::paintBorder(QPainter& painter) const {
    // The border eases between hudBorder at 0.5 and the accent at 2.
    const QRectF area(rect());
    // Halfway through the animation, m_dropLook is 0.5 and the width is 1.25.
    const double width = 0.5 + 1.5 * m_dropLook;
    const QColor normal = ComponentPainter::color(Tokens::hudBorder());
    const QColor accent = ComponentPainter::color(SystemColors::accent());
    auto mix = [this](double a, double b) { return a + (b - a) * m_dropLook; };
    const QColor border = QColor::fromRgbF(float(mix(normal.redF(), accent.redF())), float(mix(normal.greenF(), accent.greenF())),
                                           float(mix(normal.blueF(), accent.blueF())), float(mix(normal.alphaF(), accent.alphaF())));
    // A pen is centred on its path, so the path is moved inwards by half the width to keep the
    // stroke from being cut off at the widget's edge. At width 2 the inset is 1 and the radius
    // below shrinks by 1, which keeps the outer edge on the same curve as the background.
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

void SearchPanelView::placeToast() {
    // The toast is centred with its lower edge 16 pixels above the view's bottom, and is never
    // larger than the view. A toast of 300 by 40 in a view of 600 by 400 lands at x 150, y 344.
    const QSize size = m_toast->sizeHint().boundedTo(QSize(width(), height()));
    m_toast->setGeometry((width() - size.width()) / 2, height() - 16 - size.height(), size.width(), size.height());
    m_toast->raise();
    m_borderOverlay->raise();
}

void SearchPanelView::setDropTarget(bool target) {
    if (m_dropTarget == target) return;
    m_dropTarget = target;
    m_borderMotion->stop();
    // Starts from the current look rather than from 0 or 1, so a drag that leaves during the
    // fade-in eases back from where it was without a jump.
    m_borderMotion->setStartValue(m_dropLook);
    m_borderMotion->setEndValue(target ? 1.0 : 0.0);
    m_borderMotion->setEasingCurve(QEasingCurve::OutCubic);
    // Reduced motion shortens the fade but keeps it.
    m_borderMotion->setDuration(PlatformFlags::shared().reduceMotion() ? 50 : 120);
    m_borderMotion->start();
}

// The result says whether the drop is taken, not whether it had an effect. The action runs later,
// and an accepted file or image may still lead to nothing.
bool SearchPanelView::handleDrop(const QMimeData* data) {
    const PanelRootRules::DropPlan plan = PanelRootRules::planDrop(data);
    QPointer<SearchPanelView> self(this);
    switch (plan.kind) {
    case PanelRootRules::DropPlan::Kind::refuse:
        return false;
    case PanelRootRules::DropPlan::Kind::fileURL: {
        const QString path = plan.url.toLocalFile();
        // The work waits for the next turn of the event loop, so the drop event can be answered
        // first. The path is captured by value because the mime data is only good during the
        // event.
        QTimer::singleShot(0, this, [self, path] {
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
        // The raw bytes are tried first, then the image the mime data itself offers. This must
        // happen before the deferred call, while `data` is still valid.
        if (image.isNull() && data) image = qvariant_cast<QImage>(data->imageData());
        QTimer::singleShot(0, this, [self, image] {
            // An image that neither way could decode ends here silently, after the drop was
            // already accepted.
            if (!self || image.isNull()) return;
            if (self->m_actions.setQueryImage) self->m_actions.setQueryImage(image);
        });
        return true;
    }
    }
    return false;
}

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
    // Relies on the decision made on entry and does not plan the drop again for every mouse move.
    if (m_dropTarget) event->acceptProposedAction();
}

void SearchPanelView::dragLeaveEvent(QDragLeaveEvent*) { setDropTarget(false); }

void SearchPanelView::dropEvent(QDropEvent* event) {
    // A drop is not followed by a leave event, so the highlight has to be ended here.
    setDropTarget(false);
    if (handleDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}
