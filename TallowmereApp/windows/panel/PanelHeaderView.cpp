// The panel's header row.
#include "panel/PanelHeaderView.h"

#include "components/AppTypography.h"
#include "components/Badges.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/StudioViewModePicker.h"
#include "components/StudioCardFamily.h"
#include "components/ChromeGlyph.h"
#include "panel/ChromeSpinner.h"
#include "panel/PanelRootRules.h"
#include "components/PanelSearchField.h"
#include "components/HexColor.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

using StringTable::localized;

namespace {

// A square picture cropped to fill it, in a rounded frame, optionally outlined.
class RoundedPicture : public QWidget {
public:
    // The widget is fixed at `side` by `side`, so the header's layout can neither stretch nor
    // squeeze the picture.
    RoundedPicture(QImage image, int side, double radius, bool outlined, QWidget* parent = nullptr)
        : QWidget(parent), m_image(std::move(image)), m_radius(radius), m_outlined(outlined) {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF area(rect());
        const QPainterPath path = ComponentPainter::rounded(area, m_radius);
        painter.save();
        // The clip rounds the picture's corners. It lies between save() and restore() so that the
        // outline drawn afterwards is not clipped, which would cut off the outer half of its
        // stroke.
        painter.setClipPath(path);
        // Scales until both sides cover the frame, keeping the proportions. A 400 by 200 picture
        // in a 24-pixel frame becomes 48 by 24; centred, it starts at x = -12 and loses 12 pixels
        // on each side to the clip.
        const QSizeF size = QSizeF(m_image.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size), m_image);
        painter.restore();
        if (m_outlined)
            ComponentPainter::fillAndStroke(painter, path, Qt::transparent, ComponentPainter::color(SystemColors::primary(), 0.1));
    }

private:
    QImage m_image;
    double m_radius;
    bool m_outlined;
};

// The colour offer's swatch: a 10-pixel circle with a faint ring.
class Swatch : public QWidget {
public:
    explicit Swatch(QColor color, QWidget* parent = nullptr) : QWidget(parent), m_color(color) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        ComponentPainter::fillAndStroke(painter, circle, m_color, ComponentPainter::color(SystemColors::primary(), 0.2));
    }

private:
    QColor m_color;
};

// The capsule of the offers and the visual-query chip.
StudioCardFrame* neutralCapsule(int horizontal, int vertical, int spacing) {
    // Created without a parent: the header's row adopts the finished chip when setState inserts
    // it, and until then the caller holds it.
    auto* capsule = new StudioCardFrame(std::nullopt);
    capsule->setPadding(horizontal, vertical, horizontal, vertical);
    capsule->row()->setSpacing(spacing);
    capsule->setLook(SystemColors::primary().withAlpha(0.06), SystemColors::primary().withAlpha(0.12));
    return capsule;
}

} // namespace

// Builds the two lasting widgets, the field and the mode switch, and connects them once. They get
// their parent from the row layout, which is already installed on the header when they are added.
// Everything else in the row comes from setState.
PanelHeaderView::PanelHeaderView(PanelChromeActions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)), m_row(new QHBoxLayout(this)),
      m_field(new PanelSearchField(19)),
      m_modeSwitch(new StudioViewModePicker(StudioViewMode::list, {StudioViewMode::list, StudioViewMode::grid}, 30, 24, 11.5)) {
    setFixedHeight(56);
    m_row->setContentsMargins(20, 0, 20, 0);
    m_row->setSpacing(16);
    // The stretch of 1 gives the field the spare width; items inserted by setState have a stretch
    // of 0 and keep their own width.
    m_row->addWidget(m_field, 1);
    m_row->addWidget(m_modeSwitch);
    m_field->setOnEdit([this](const QString& text) {
        // Each action may be left empty. Calling an empty std::function throws, hence the test
        // before the call.
        if (m_actions.setQuery) m_actions.setQuery(text);
    });
    connect(m_modeSwitch, &StudioViewModePicker::viewModeChosen, this, [this](StudioViewMode mode) {
        // The action takes a bool, true for the grid and false for the list.
        if (m_actions.setViewMode) m_actions.setViewMode(mode == StudioViewMode::grid);
    });
    // The panel's own setting, its summon shortcut, from the header's menu
    // (Ctrl+, does the same).
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Without a picker to open, no menu appears at all.
        if (!m_actions.showHotkeyPicker) return;
        auto* menu = new QMenu(this);
        // The menu is a child of the header and would otherwise stay until the header goes, one
        // more for each secondary click; openMenu() would then keep finding menus that were closed
        // long ago.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(localized(QStringLiteral("Search Shortcut…")), this, [this] {
            PanelChromeActions::run(m_actions.showHotkeyPicker);
        });
        // popup() returns at once and leaves the menu open, so the menu must live on the heap. The
        // point arrives in the header's coordinates and has to be mapped to the screen.
        menu->popup(mapToGlobal(at));
    });
}

// Works without a member for the menu: it searches the header's children, where the open menu sits
// until its close deletes it.
QMenu* PanelHeaderView::openMenu() const { return findChild<QMenu*>(); }

// Lists the object names given by setState, from left to right, with the field and the mode switch
// among them. Before the first setState those two have no name yet.
QStringList PanelHeaderView::itemNames() const {
    QStringList names;
    for (int index = 0; index < m_row->count(); ++index)
        if (QWidget* widget = m_row->itemAt(index)->widget()) names << widget->objectName();
    return names;
}

// Removes what the last call inserted and builds the row anew around the field and the mode
// switch. Those two are updated in place, so the field is not recreated while someone types in it.
void PanelHeaderView::setState(const PanelChromeState& state) {
    for (QWidget* widget : std::as_const(m_transient)) {
        m_row->removeWidget(widget);
        // Deletion waits for the event loop, because a click on one of these widgets may be what
        // led to this call, and its signal would still be running. Until then the widget remains a
        // child of the header, so it is taken out of the layout and hidden to keep it from showing
        // beside its replacement.
        widget->deleteLater();
        widget->hide();
    }
    m_transient.clear();
    // Names the widget, puts it into the row and records it in m_transient. A widget inserted
    // without this helper would survive the next setState and appear twice.
    auto insertAt = [this](int position, QWidget* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        m_row->insertWidget(position, widget, 0, Qt::AlignVCenter);
        m_transient << widget;
    };

    // Before the field.
    int position = 0;
    // The clean-up has left the field at 0 and the mode switch at 1. Each insertion from here on
    // pushes both to the right, and `position` counts the items placed so far.
    const PanelRootRules::ModeGlyph mode = PanelRootRules::modeGlyph(state);
    auto* glyph = ChromeGlyph::symbol(mode.symbol, mode.pixels, mode.accent ? SystemColors::accent() : SystemColors::secondary());
    glyph->setFixedWidth(24);
    glyph->setToolTip(mode.tooltip);
    insertAt(position++, glyph, "modeGlyph");
    if (state.isClipboardHistoryMode) insertAt(position++, clipboardChip(), "clipboardChip");
    if (!state.queryImageThumbnail.isNull()) insertAt(position++, visualQueryChip(state), "visualQueryChip");

    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setColors(ComponentPainter::color(SystemColors::primary()),
                       ComponentPainter::color(Tokens::tokenTextPlaceholder()));
    m_field->setModelText(state.query);
    m_field->setModelPlaceholder(PanelRootRules::placeholder(state));
    // Steps over the field. With the glyph at 0 and the clipboard chip at 1, the field is at 2 and
    // the next item goes to 3, still ahead of the mode switch, which therefore stays last.
    ++position;

    // After the field.
    if (QWidget* offer = clipboardOffer(state)) insertAt(position++, offer, "clipboardOffer");
    if (PanelRootRules::showsWarmUpSpinner(state)) insertAt(position++, new ChromeSpinner(16), "warmUpSpinner");
    if (!state.unavailableRoots.isEmpty()) insertAt(position++, lockedNotice(state), "lockedNotice");
    m_modeSwitch->setObjectName(QStringLiteral("viewModeSwitch"));
    m_modeSwitch->setViewMode(state.viewMode == PanelChromeState::ViewMode::grid ? StudioViewMode::grid : StudioViewMode::list);
}

// Builds the chip shown in clipboard-history mode, with a button that leaves the mode. The
// connection has the header as its context, so it ends with either the button or the header.
QWidget* PanelHeaderView::clipboardChip() {
    auto* chip = new StudioCardFrame(std::nullopt);
    // The right padding is narrower than the left because the 18-pixel close button brings its own
    // space around the glyph.
    chip->setPadding(8, 2, 2, 2);
    chip->row()->setSpacing(4);
    chip->setLook(SystemColors::accent().withAlpha(0.12), SystemColors::accent().withAlpha(0.25));
    chip->row()->addWidget(ChromeGlyph::text(localized(QStringLiteral("Clipboard")),
                                             AppTypography::system(11, QFont::Medium), SystemColors::primary()));
    auto* close = StudioCardFrame::iconButton(QStringLiteral("xmark"), 10, SystemColors::secondary(), {18, 18},
                                            localized(QStringLiteral("Exit clipboard history")));
    connect(close, &StudioCardFrame::clicked, this, [this] { PanelChromeActions::run(m_actions.exitClipboardHistoryMode); });
    chip->row()->addWidget(close);
    return chip;
}

// Shows the picture being searched for, its label and a button that clears it. When the rules call
// for cloaking, a shield stands in for the picture, and the thumbnail is not handed to any widget.
QWidget* PanelHeaderView::visualQueryChip(const PanelChromeState& state) {
    auto* chip = neutralCapsule(6, 4, 6);
    if (PanelRootRules::visualQueryCloaked(state)) {
        auto* shield = new StudioCardFrame(6.0);
        // As large as the picture it replaces, so the chip's layout is the same cloaked or not.
        shield->setFixedSize(24, 24);
        shield->setLook(SystemColors::orange().withAlpha(0.12), std::nullopt);
        shield->row()->addWidget(ChromeGlyph::symbol(QStringLiteral("photo.badge.shield.chevron.backward"), 13, SystemColors::orange()),
                                 0, Qt::AlignCenter);
        chip->row()->addWidget(shield);
    } else {
        chip->row()->addWidget(new RoundedPicture(state.queryImageThumbnail, 24, 6, true));
    }
    auto* label = ChromeGlyph::text(PanelRootRules::visualQueryLabel(state), AppTypography::system(11, QFont::Medium),
                                    SystemColors::primary());
    // Eliding in the middle keeps both the start and the end of a long label readable within the
    // 130 pixels.
    label->setElideMode(Qt::ElideMiddle);
    label->setMaximumWidth(130);
    label->setObjectName(QStringLiteral("visualQueryLabel"));
    chip->row()->addWidget(label);
    auto* clear = StudioCardFrame::iconButton(QStringLiteral("xmark.circle.fill"), 11, SystemColors::secondary(), {24, 24},
                                            localized(QStringLiteral("Clear image search")));
    connect(clear, &StudioCardFrame::clicked, this, [this] { PanelChromeActions::run(m_actions.clearQueryImage); });
    chip->row()->addWidget(clear);
    return chip;
}

// PanelRootRules chooses the offer, so there is at most one. Null means no offer, and setState
// then inserts nothing and does not advance its position.
QWidget* PanelHeaderView::clipboardOffer(const PanelChromeState& state) {
    switch (PanelRootRules::clipboardOffer(state)) {
    case PanelRootRules::ClipboardOffer::none:
        return nullptr;
    case PanelRootRules::ClipboardOffer::image: {
        auto* offer = neutralCapsule(8, 4, 6);
        offer->setClickable(true);
        offer->setToolTip(localized(QStringLiteral("Search files matching copied image (⌘V)")));
        offer->setAccessibleName(localized(QStringLiteral("Copied Image")));
        offer->row()->addWidget(new RoundedPicture(state.clipboardImage, 18, 4, false));
        offer->row()->addWidget(ChromeGlyph::text(localized(QStringLiteral("Copied Image")),
                                                  AppTypography::system(11, QFont::Medium), SystemColors::primary()));
        // The paste key as the Linux keyboard names it.
        offer->row()->addWidget(new Keycaps({QStringLiteral("Ctrl"), QStringLiteral("V")}, 10));
        connect(offer, &StudioCardFrame::clicked, this, [this] { PanelChromeActions::run(m_actions.searchClipboardImage); });
        return offer;
    }
    case PanelRootRules::ClipboardOffer::color: {
        // Relies on the rules answering `color` only when clipboardHexColor holds a value;
        // dereferencing an empty optional is undefined. The copy is also what the click handler
        // below keeps.
        const QString hex = *state.clipboardHexColor;
        auto* offer = neutralCapsule(8, 4, 6);
        offer->setClickable(true);
        offer->setToolTip(StringTable::formatted(QStringLiteral("Filter visual files matching %@"), {hex}));
        offer->setAccessibleName(offer->toolTip());
        // A text that cannot be parsed as a colour gets the accent colour as its swatch, while the
        // label still shows the text as it was copied.
        const QColor swatch = HexColor::parseOr(hex, ComponentPainter::color(SystemColors::accent()));
        offer->row()->addWidget(new Swatch(swatch));
        offer->row()->addWidget(ChromeGlyph::text(
            hex, AppTypography::system(11, QFont::DemiBold, AppTypography::Design::monospaced, true), SystemColors::primary()));
        offer->row()->addWidget(ChromeGlyph::text(localized(QStringLiteral("Filter")), AppTypography::system(11),
                                                  SystemColors::secondary()));
        // Captures hex by value: the click comes long after this call, when `state` may be gone.
        connect(offer, &StudioCardFrame::clicked, this, [this, hex] {
            if (m_actions.applyColorFilter) m_actions.applyColorFilter(hex);
        });
        return offer;
    }
    }
    // Reached by none of the cases, which all return; it gives the function a result for a value
    // outside the enumeration.
    return nullptr;
}

// setState calls this only with at least one unavailable root. The visible label and the
// accessible name come from the same rule, so a screen reader gets the wording that is shown.
QWidget* PanelHeaderView::lockedNotice(const PanelChromeState& state) {
    auto* notice = new StudioCardFrame(std::nullopt);
    notice->setPadding(8, 4, 8, 4);
    notice->row()->setSpacing(4);
    notice->setLook(SystemColors::orange().withAlpha(0.12), SystemColors::orange().withAlpha(0.22));
    notice->setClickable(true);
    notice->setToolTip(PanelRootRules::lockedNoticeTooltip(state.unavailableRoots));
    notice->setAccessibleName(PanelRootRules::lockedNoticeText(state.unavailableRoots));
    notice->row()->addWidget(ChromeGlyph::symbol(QStringLiteral("lock.fill"), 11, SystemColors::orange()));
    notice->row()->addWidget(ChromeGlyph::text(PanelRootRules::lockedNoticeText(state.unavailableRoots),
                                               AppTypography::system(11, QFont::Medium, AppTypography::Design::standard, true),
                                               SystemColors::primary()));
    // One click asks to unlock all the folders together; the notice has no choice per folder.
    connect(notice, &StudioCardFrame::clicked, this, [this] { PanelChromeActions::run(m_actions.unlockAllUnreadableFolders); });
    return notice;
}
