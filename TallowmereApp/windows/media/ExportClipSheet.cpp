/*
 * Shows a fixed-size dialog that trims one media file to a range, previews it, saves it and
 * reports progress and outcome. Clicks, sliders and drags only call the ClipExportSheetModel, and
 * its changed signal makes refresh() rewrite the widgets from it, so the model holds the truth.
 * The preview player's own signals go to the narrower refreshPlayer() and refreshPlayhead(). The
 * constructor builds and connects everything, refreshes once and only then loads the file. However
 * the sheet ends, the destructor calls the model's cancelOrClose().
 */
#include "media/ExportClipSheet.h"

#include "components/ApplicationStyle.h"
#include "components/SymbolIcons.h"

#include "components/CanvasSymbols.h"
#include "components/ComponentPainter.h"
#include "media/MomentStudioState.h"
#include "appcore/AppLink.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/TactileButton.h"
#include "appcore/DebugLogSwitches.h"
#include "appcore/AppLog.h"
#include "media/ExportPlayerView.h"
#include "components/StringTable.h"
#include "components/StudioSheetScaffold.h"
#include "components/FileManagerReveal.h"
#include "collections/FilePicker.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>
#include <QResizeEvent>
#include <QVariantAnimation>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Sliders count whole numbers, so a position is a ten-thousandth of the file's length: one step is
// 0.01 s in a 100 s file and 0.72 s in a two-hour one.
constexpr int sliderSteps = 10000;
constexpr int previewHeight = 200;
// The dialog's width of 530 less the scaffold's padding of 18 on both sides, which leaves 494. It
// has to change together with setFixedSize() and contentPadding in the constructor.
constexpr int contentWidth = 530 - 2 * 18;

// The label comes back without a parent; the layout it is added to hands it to a widget that owns
// it. Secondary text takes a palette role instead of a fixed colour, so it follows the palette.
QLabel* text(const QString& value, double size, QFont::Weight weight, bool secondary = true) {
    auto* label = new QLabel(value);
    QFont font = label->font();
    font.setPointSizeF(size);
    font.setWeight(weight);
    label->setFont(font);
    if (secondary) label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// The style names the box by its object name, so the border and background do not spread to the
// labels and sliders inside. WA_StyledBackground lets a bare QWidget paint them. The colours are
// read once, when the card is built.
QWidget* card(QLayout* content) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("clipSheetCard"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#clipSheetCard { background: %1; border: 0.5px solid %2; border-radius: 8px; }")
                           .arg(SystemColors::quaternary().current().name(QColor::HexArgb),
                                QColor(128, 128, 128, 60).name(QColor::HexArgb)));
    box->setLayout(content);
    return box;
}

// The clip's place in the whole file: the track, the clip's range and the
// preview's playhead. A click or drag on it pauses the preview and moves the
// playhead there (never the range).
class ClipRangeStrip : public QWidget {
public:
    explicit ClipRangeStrip(ClipExportSheetModel& model) : m_model(model) {
        setFixedHeight(14);
        setAccessibleName(QStringLiteral("Clip range"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The floors keep the sums below usable before a length is known: with a duration of 0, t
        // / M would divide by zero.
        const double W = std::max(double(width()), 1.0);
        const double M = std::max(m_model.effectiveMaxDuration(), 0.001);
        const auto fraction = [M](double t) { return std::clamp(std::min(t / M, 1.0), 0.0, 1.0); };
        // With a 200 s file and a range from 50 to 80 s the fractions are 0.25 and 0.4, so on a
        // strip 470 wide the range runs from 117.5 to 188. Times past the file's end stop at the
        // right edge.
        const double s = fraction(m_model.startTime());
        const double e = fraction(m_model.endTime());
        const double p = fraction(m_model.previewPlayer().currentTime());
        painter.fillPath(ComponentPainter::rounded(QRectF(0, 2, W, 10), 4), ComponentPainter::color(SystemColors::primary(), 0.08));
        // At least 2 wide, so a short range in a long file stays visible: 5 s of two hours would
        // come to a third of a pixel.
        painter.fillPath(ComponentPainter::rounded(QRectF(s * W, 2, std::max((e - s) * W, 2.0), 10), 4),
                         ComponentPainter::color(SystemColors::accent(), 0.85));
        // Held back from the right edge, or the head would vanish when the playhead stands at the
        // end of the file.
        const double x = std::max(std::min(p * W, W - 2), 0.0);
        const QPainterPath head = ComponentPainter::rounded(QRectF(x, 0, 3, 14), 1.5);
        ComponentPainter::shadow(painter, head, QColor(0, 0, 0, 102), 2, QPointF(0, 0));
        painter.fillPath(head, Qt::white);
    }
    void mousePressEvent(QMouseEvent* event) override { scrub(event); }
    // A move event names no single button, so the held ones are asked. Mouse tracking is off here,
    // yet a drag with the right button would still arrive and must not scrub.
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton) scrub(event);
    }

private:
    void scrub(QMouseEvent* event) {
        if (!(event->buttons() & Qt::LeftButton)) return;
        const double W = width();
        // The model gets a fraction of the width: a click at 235 on a strip 470 wide passes 0.5.
        // Qt keeps sending moves to the pressed widget outside its bounds, so a drag past the ends
        // passes values below 0 or above 1.
        m_model.scrubStrip(W < 1 ? event->position().x() : event->position().x() / W);
    }
    // The strip keeps no times of its own and watches no signal; it shows a new range or playhead
    // only because refreshPlayhead() calls update() on it.
    ClipExportSheetModel& m_model;
};

} // namespace

// The preview's layers above the picture: the media layer where there is no
// picture (a sound, loading, a failure), the round play button (shown while
// the pointer is over the box or the preview is paused, fading), the mute
// button, the time and length pills and the box's border. A click on the
// mute button mutes; a click anywhere else plays or pauses.
class ClipSheetPreviewOverlay : public QWidget {
public:
    ClipSheetPreviewOverlay(ClipExportSheetModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
        // Without tracking, moves would arrive only while a button is held, and the mute button's
        // tooltip could not follow the pointer.
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        setAccessibleName(QStringLiteral("Clip preview"));
        m_fade = new QVariantAnimation(this);
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
        // The animation changes nothing but the opacity that paintEvent() reads; where the fade is
        // heading is kept apart in m_target.
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_buttonOpacity = value.toDouble();
            update();
        });
    }
    // Whether the picture below shows the player's video.
    void setShowsVideo(bool shows) {
        m_showsVideo = shows;
        update();
    }
    // The round button's target visibility follows the hover and the play
    // state; without a player (loading, failed) it would do nothing and sit on
    // the message, so it stays away.
    void follow() {
        const ClipPreviewPlayer& player = m_model.previewPlayer();
        // Shown when there is an engine and either the pointer is over the box or the preview is
        // not playing. While it plays with the pointer elsewhere, the target is 0.
        const double target = player.hasPlayer() && (m_hovering || !player.isPlaying()) ? 1.0 : 0.0;
        // follow() runs at every player change and every enter or leave, so only a changed target
        // may start a fade; otherwise each call would begin a running one afresh.
        if (target != m_target) {
            m_target = target;
            m_fade->stop();
            const bool reduced = PlatformFlags::shared().reduceMotion();
            m_fade->setDuration(reduced ? 50 : 120);
            m_fade->setEasingCurve(QEasingCurve::OutCubic);
            // A fade starts from the opacity reached so far: if the pointer leaves when the button
            // is at 0.6, it fades from 0.6 and not from 1.
            m_fade->setStartValue(m_buttonOpacity);
            m_fade->setEndValue(target);
            // A hidden overlay takes the target at once, so when the sheet first appears the
            // button is already in its right state.
            if (isVisible())
                m_fade->start();
            else
                m_buttonOpacity = target;
        }
        update();
    }
    bool isHovering() const { return m_hovering; }
    // Tells the target and not the opacity, so it is already true at the start of a fade in and
    // false at the start of a fade out.
    bool playButtonShown() const { return m_target > 0; }
    // Centred, with 19 as half of 38. In the 494 by 200 preview it starts at 228, 81; the waveform
    // ends at 73, which leaves the gap of 8 between them.
    QRectF playButtonRect() const { return {width() / 2.0 - 19, height() / 2.0 - 19, 38, 38}; }
    // A sound's waveform symbol, above the round button that sits in the
    // middle (drawn under it, the button hid the symbol).
    QRectF waveformRect() const { return {width() / 2.0 - 20, height() / 2.0 - 19 - 8 - 40, 40, 40}; }
    // Painting, tooltip and click all use this rectangle, so they move together. In the 494 wide
    // preview it spans 463 to 486 across and 8 to 31 down. The hit area is the whole square,
    // including the corners outside the painted circle.
    QRectF muteButtonRect() const {
        // 11-pt symbol padded 6 on a circle, 8 from the top right.
        const double side = 11 + 12;
        return {width() - 8 - side, 8, side, side};
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // Where the painted parts lie, for the checks that keep them apart.
        setProperty("waveformRect", waveformRect());
        setProperty("playButtonRect", playButtonRect());
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        const QPainterPath shape = ComponentPainter::rounded(box, 10);
        // Keeps the filled layers inside the rounded corners. It stays on until the border is
        // drawn.
        painter.setClipPath(shape);
        const ClipPreviewPlayer& player = m_model.previewPlayer();
        const QColor secondary = ComponentPainter::color(SystemColors::secondary());
        // 1. The media layer where no picture shows.
        if (player.isAudioOnly() && !player.loadError()) {
            painter.fillRect(box, ComponentPainter::color(Studio::controlSurface()));
            ComponentPainter::symbol(painter, QStringLiteral("waveform"), waveformRect(), 40, secondary);
        } else if (!m_showsVideo) {
            // Reached by a failure, also that of a sound file, and by every state with neither an
            // engine nor an error, which is why the loading text is the fallback.
            painter.fillRect(box, QColor(0, 0, 0, int(0.85 * 255)));
            const QFont font = AppTypography::system(11);
            const QString message = player.loadError().value_or(QStringLiteral("Loading preview…"));
            const double textHeight = QFontMetricsF(font).height();
            // Symbol, gap and one line of text are centred as one block. With text 14 high the
            // block is 50, so in a box 200 high the symbol starts at 75 and the text, 36 further
            // down, at 111.
            const double top = box.center().y() - (28 + 8 + textHeight) / 2;
            ComponentPainter::symbol(painter, QStringLiteral("film"), QRectF(0, top, box.width(), 28), 28, secondary);
            ComponentPainter::text(painter, QRectF(16, top + 36, box.width() - 32, textHeight), message, font, secondary,
                                   Qt::AlignCenter);
        }
        // 2. The round play button.
        if (m_buttonOpacity > 0.001) {
            // The opacity must not outlast this block, or the mute button and the pills would fade
            // along with the play button.
            painter.save();
            painter.setOpacity(m_buttonOpacity);
            const QPainterPath circle = ComponentPainter::capsule(playButtonRect());
            ComponentPainter::shadow(painter, circle, QColor(0, 0, 0, int(0.35 * 255)), 6, QPointF(0, 1.5));
            painter.fillPath(circle, QColor(255, 255, 255, 30));  // the thin material
            ComponentPainter::fillAndStroke(painter, circle, QColor(0, 0, 0, int(0.4 * 255)), QColor(255, 255, 255, int(0.25 * 255)));
            const bool playing = player.isPlaying();
            // The play triangle sits one pixel to the right, because its weight lies on its left
            // side and it looks off centre otherwise. The pause bars are symmetrical and stay put.
            ComponentPainter::symbol(painter, playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
                                     playButtonRect().translated(playing ? 0 : 1, 0), 13, Qt::white);
            painter.restore();
        }
        // 3. Mute.
        const QRectF mute = muteButtonRect();
        painter.fillPath(ComponentPainter::capsule(mute), QColor(0, 0, 0, int(0.6 * 255)));
        ComponentPainter::symbol(painter, player.isMuted() ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill"),
                                 mute, 11, Qt::white);
        // 4. The pills: the playhead and the clip's length.
        const QFont pill = AppTypography::system(11, QFont::DemiBold, AppTypography::Design::monospaced, true);
        // The width adds up padding, symbol, gap, text and padding: a text 42 wide gives 7 + 10 +
        // 4 + 42 + 7 = 70, and a right-hand pill in a 494 wide box then starts at 416. The text
        // gets one extra pixel and no eliding, so rounding cannot cut its last character.
        const auto drawPill = [&](const QString& symbolName, const QString& label, const QColor& fill, bool right) {
            const double textWidth = ComponentPainter::textWidth(label, pill);
            const double h = std::ceil(QFontMetricsF(pill).height()) + 7;
            const double w = 7 + 10 + 4 + textWidth + 7;
            const QRectF placed(right ? box.width() - 8 - w : 8, box.height() - 8 - h, w, h);
            painter.fillPath(ComponentPainter::rounded(placed, 4), fill);
            ComponentPainter::symbol(painter, symbolName, QRectF(placed.left() + 7, placed.top(), 10, h), 10, Qt::white);
            ComponentPainter::text(painter, QRectF(placed.left() + 7 + 10 + 4, placed.top(), textWidth + 1, h), label, pill,
                                   Qt::white, Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
        };
        drawPill(QStringLiteral("clock"), ClipExportSheetModel::clock(player.currentTime()), QColor(0, 0, 0, int(0.65 * 255)), false);
        drawPill(QStringLiteral("scissors"), QString::asprintf("%.1fs", m_model.clipLength()),
                 ComponentPainter::color(SystemColors::accent(), 0.9), true);
        // The border needs the clip gone, or its antialiased outer edge would be trimmed.
        // Insetting by 0.25, half the pen's 0.5, keeps the whole stroke inside the widget.
        painter.setClipping(false);
        painter.setPen(QPen(ComponentPainter::color(SystemColors::primary(), 0.1), 0.5));
        painter.drawPath(ComponentPainter::rounded(box.adjusted(0.25, 0.25, -0.25, -0.25), 10));
    }
    // Enter and leave call follow() themselves because hovering is known only here; a change of
    // play state reaches it through refreshPlayer() instead.
    void enterEvent(QEnterEvent*) override {
        m_hovering = true;
        follow();
    }
    void leaveEvent(QEvent*) override {
        m_hovering = false;
        follow();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // The mute button is painted and not a widget, so the one tooltip of the overlay is set
        // again at each move and is empty elsewhere. After a click its wording changes with the
        // next move.
        setToolTip(muteButtonRect().contains(event->position())
                       ? (m_model.previewPlayer().isMuted() ? QStringLiteral("Unmute") : QStringLiteral("Mute"))
                       : QString());
    }
    // Accepting the press makes this widget the one that gets the release. QWidget's own handler
    // would ignore the press and pass it to the parent.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The click counts at the release, and letting go outside the box cancels it. Only the
        // place of the release decides: a press on the picture that ends on the mute button mutes.
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
        if (muteButtonRect().contains(event->position()))
            m_model.toggleMute();
        else
            m_model.togglePlay();
    }

private:
    ClipExportSheetModel& m_model;
    QVariantAnimation* m_fade;
    bool m_showsVideo = false;
    bool m_hovering = false;
    // Target and opacity both start at 1 and so agree; the first follow() corrects them together
    // when there is no engine yet.
    double m_target = 1;
    double m_buttonOpacity = 1;
};

namespace {

// A plain transport button drawn by `paint`.
TactileButton* transportButton(QSize size, const QString& help, TactileButton::Painter paint) {
    // The button has no parent until a layout takes it. An empty painter is passed where the
    // drawing depends on the player's state; setPainter() then supplies one that reads that state
    // at each paint.
    auto* button = new TactileButton(size, std::nullopt, std::move(paint));
    button->setToolTip(help);
    button->setAccessibleName(help);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The folder's own symbols (the transport's arrows and loop), and the clock.
// (The macro declares its function in the enclosing namespace, so this stays global.)
static void registerSymbols() {
    // The static local runs its body once in the process, however many sheets are opened.
    // Q_INIT_RESOURCE is what makes resources linked in from a static library available.
    static const bool done = [] {
        Q_INIT_RESOURCE(mediasymbols);
        CanvasSymbols::ensureRegistered();
        return true;
    }();
    (void)done;
}


// m_model is built in the initialiser list because buildEditor() hands references to it to the
// strip and the overlay. The range is optional, and both ends go to the model as they come.
ExportClipSheet::ExportClipSheet(const QString& sourcePath, const QString& fileName, std::optional<double> loc,
                                 std::optional<double> locEnd, QWidget* parent, const QString& moviesFolder)
    : QDialog(parent), m_model(sourcePath, fileName, loc, locEnd, moviesFolder) {
    registerSymbols();
    setObjectName(QStringLiteral("exportClipSheet"));
    setWindowTitle(QStringLiteral("Cut Clip"));
    setAccessibleName(windowTitle());
    setFixedSize(530, 600);

    // refresh() uses the model's phase as the page number, so the pages must be added in the order
    // of the phases: editor 0, exporting 1, success 2, failed 3, cancelled 4. A new phase needs
    // its page at the same position and its name in logPlaces().
    m_pages = new QStackedWidget;
    m_pages->addWidget(buildEditor());
    // Exporting.
    auto* exporting = new QWidget;
    auto* exportingColumn = new QVBoxLayout(exporting);
    exportingColumn->addStretch();
    m_progress = new QProgressBar;
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(320);
    exportingColumn->addWidget(m_progress, 0, Qt::AlignHCenter);
    m_progressText = text(ClipExportSheetModel::progressText(0), 13, QFont::Medium);
    exportingColumn->addSpacing(16);
    exportingColumn->addWidget(m_progressText, 0, Qt::AlignHCenter);
    exportingColumn->addStretch();
    m_pages->addWidget(exporting);
    // Saved, failed, stopped.
    QLabel* title = nullptr;
    // These pointers are used again for each outcome page and overwritten by each buildOutcome()
    // call, so a page's texts and connections must be set before the next page is built. Only the
    // labels refresh() writes to are kept as members.
    QLabel* detail = nullptr;
    QPushButton* action = nullptr;
    m_pages->addWidget(buildOutcome(QStringLiteral("checkmark.circle.fill"), 44, SystemColors::green().current(), &title, &m_savedName, &action));
    title->setText(QStringLiteral("Clip Saved"));
    action->setText(StringTable::localized(QStringLiteral("Show in Finder")));
    // The path is read at the click, since no output path exists yet when the page is built.
    connect(action, &QPushButton::clicked, this, [this] { FileManagerReveal::show({m_model.exporter().status().outputPath}); });
    auto* open = new QPushButton(QStringLiteral("Open"));
    // This cast relies on buildOutcome() placing the action button in a widget whose layout is a
    // QHBoxLayout. Another layout there would make it invalid.
    static_cast<QHBoxLayout*>(action->parentWidget()->layout())->addWidget(open);
    connect(open, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(m_model.exporter().status().outputPath)); });
    m_pages->addWidget(buildOutcome(QStringLiteral("exclamationmark.triangle.fill"), 38, QColor("#E8B400"), &title, &m_failedMessage, &action));
    title->setText(QStringLiteral("Couldn\u2019t Save the Clip"));
    action->setText(QStringLiteral("Try Again"));
    connect(action, &QPushButton::clicked, this, [this] { m_model.tryAgain(); });
    m_pages->addWidget(buildOutcome(QStringLiteral("xmark.circle"), 38, SystemColors::secondary().current(), &title, &detail, &action));
    title->setText(QStringLiteral("Stopped"));
    // Nothing more is said about a stopped export, and a hidden label takes no room in the column.
    detail->hide();
    action->setText(QStringLiteral("Back to Clip"));
    connect(action, &QPushButton::clicked, this, [this] { m_model.backToClip(); });

    // Footer: Cancel, then Save Clip; Done after a success.
    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);  // the scaffold pads its footer
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_save = new QPushButton(QStringLiteral("Save Clip"));
    m_save->setDefault(true);
    ApplicationStyle::markProminent(m_save);
    m_done = new QPushButton(QStringLiteral("Done"));
    ApplicationStyle::markProminent(m_done);
    footerRow->addWidget(m_cancel);
    footerRow->addStretch();
    footerRow->addWidget(m_save);
    footerRow->addWidget(m_done);
    // Cancel goes through reject(), as Escape does, so both treat a running export in the same
    // way.
    connect(m_cancel, &QPushButton::clicked, this, &ExportClipSheet::reject);
    connect(m_save, &QPushButton::clicked, this, [this] { m_model.startExport(); });
    // accept() does not pass through closeSheet(), so the preview is shut down here, before the
    // dialog goes away. The model's cancelOrClose() follows in the destructor.
    connect(m_done, &QPushButton::clicked, this, [this] {
        m_model.previewPlayer().cleanup();
        accept();
    });

    SheetScaffoldContent content;
    content.icon = QStringLiteral("scissors");
    content.title = QStringLiteral("Cut Clip");
    content.subtitle = fileName;
    content.contentPadding = 18;
    content.fillHeight = true;
    // This route skips reject(): it closes the sheet at once, where Cancel or Escape during an
    // export would stop the export and leave the sheet open.
    content.onClose = [this] { closeSheet(); };
    // Hands the current range to the moment studio (not for sound-only files).
    m_handOff = new QPushButton(QStringLiteral("Open in Moment Studio"));
    m_handOff->setObjectName(QStringLiteral("openInMomentStudio"));
    m_handOff->setToolTip(QStringLiteral("Edit this moment with waveform and captions in Moment Studio"));
    connect(m_handOff, &QPushButton::clicked, this, [this] {
        // The row is made before the sheet closes, while the model still has its range. After
        // closeSheet() only this local copy and the shared link are used. Without a link the sheet
        // closes and no studio opens.
        const ResultRow row = MomentStudioState::handOffRow(m_model.sourcePath(), m_model.startTime(), m_model.endTime());
        closeSheet();
        if (AppLink* app = AppLink::shared()) app->openMomentStudio({row});
    });
    auto* scaffold = new StudioSheetScaffold(content, m_handOff, m_pages, footer, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scaffold);

    connect(&m_model, &ClipExportSheetModel::changed, this, &ExportClipSheet::refresh);
    ClipPreviewPlayer& player = m_model.previewPlayer();
    connect(&player, &ClipPreviewPlayer::changed, this, &ExportClipSheet::refreshPlayer);
    // The playhead can move twenty times a second, so it gets its own light slot. A full refresh()
    // at that rate would clear and refill the format list each time.
    connect(&player, &ClipPreviewPlayer::currentTimeChanged, this, &ExportClipSheet::refreshPlayhead);
    // This comes after a failed load as well as a good one, so m_loaded means that loading is over
    // and not that there is a picture.
    connect(&player, &ClipPreviewPlayer::setupFinished, this, [this] {
        m_loaded = true;
        refresh();
    });
    // Space plays or pauses while the editor shows (not while a text field would want it).
    m_space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    m_space->setContext(Qt::WindowShortcut);
    // A window shortcut is tried before the key reaches the focused widget, so in the editor Space
    // plays or pauses even when a button has the focus.
    connect(m_space, &QShortcut::activated, this, [this] {
        if (m_model.phase() == ClipExportSheetModel::Phase::editor) m_model.togglePlay();
    });
    // Return presses Save Clip (Done after a success), whichever button has
    // the focus: no other button becomes the default by taking it.
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button != m_save && button != m_done) button->setAutoDefault(false);
    refresh();
    // Loading comes last, after the connections and the first refresh(), so no signal of the load
    // is missed, not even one sent before load() returns.
    m_model.load();
    if (DebugLogSwitches::studioRows()) logPlaces();
}

// Called only when the debug switch is on. The timer looks five times a second, but a line is
// written only when it differs from the last one of its kind.
void ExportClipSheet::logPlaces() {
    // For the end-to-end checks: where the controls are on the screen and
    // what the preview and the range are, written whenever they change: at
    // once for a change of the model (so the line is there when the input
    // that made it has been handled), and looked at now and then for the
    // playhead and the layout.
    auto* timer = new QTimer(this);
    // The lambda is copied into two connections, so the last texts are shared through pointers.
    // Held by value, each copy would remember its own, and the same line would be written twice.
    auto last = std::make_shared<QString>();
    auto lastState = std::make_shared<QString>();
    const auto write = [this, last, lastState] {
        // Screen positions mean nothing for a sheet that is not shown, and a widget on a hidden
        // page is likewise left out by the check in place().
        if (!isVisible()) return;
        QStringList places;
        const auto place = [&places](const QString& name, QWidget* widget, QPointF at) {
            if (!widget || !widget->isVisible()) return;
            const QPoint global = widget->mapToGlobal(at.toPoint());
            places << QStringLiteral("%1@%2,%3").arg(name).arg(global.x()).arg(global.y());
        };
        place(QStringLiteral("Play"), m_playButton, m_playButton->rect().center());
        place(QStringLiteral("Save Clip"), m_save, m_save->rect().center());
        for (QSlider* slider : {m_startSlider, m_endSlider}) {
            QStyleOptionSlider option;
            // QSlider's own initStyleOption() is protected, so the option is filled by hand. The
            // style needs these values to tell where the handle is.
            option.initFrom(slider);
            option.minimum = slider->minimum();
            option.maximum = slider->maximum();
            option.sliderPosition = slider->sliderPosition();
            option.sliderValue = slider->value();
            option.orientation = Qt::Horizontal;
            const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
            const QRect groove = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
            place(slider->accessibleName(), slider, handle.center());
            // The handle's centre cannot reach the groove's ends; it stops half a handle short.
            // With a groove from 0 to 199 and a handle 20 wide the two ends are at 10 and 189.
            place(slider->accessibleName() + QStringLiteral(" left"), slider, QPointF(groove.left() + handle.width() / 2.0, handle.center().y()));
            place(slider->accessibleName() + QStringLiteral(" right"), slider, QPointF(groove.right() - handle.width() / 2.0, handle.center().y()));
        }
        const QString line = QStringLiteral("debug: clip sheet: ") + places.join(QStringLiteral("; "));
        if (line != *last) AppLog::shared().write(line);
        *last = line;
        const ClipPreviewPlayer& player = m_model.previewPlayer();
        // Indexed by the phase's number, so the names must stay in the order of the enum.
        static const char* phases[] = {"editor", "exporting", "success", "failed", "cancelled"};
        const QString state = QStringLiteral("debug: clip sheet state: ready=%1 playing=%2 time=%3 start=%4 end=%5 phase=%6 file=%7")
                                  .arg(player.isReady() ? 1 : 0)
                                  .arg(player.isPlaying() ? 1 : 0)
                                  .arg(player.currentTime(), 0, 'f', 1)
                                  .arg(m_model.startTime(), 0, 'f', 3)
                                  .arg(m_model.endTime(), 0, 'f', 3)
                                  .arg(QString::fromLatin1(phases[int(m_model.phase())]))
                                  .arg(m_model.phase() == ClipExportSheetModel::Phase::success
                                           ? m_model.exporter().status().outputPath
                                           : m_model.destination());
        if (state != *lastState) AppLog::shared().write(state);
        *lastState = state;
    };
    connect(timer, &QTimer::timeout, this, write);
    // Slots run in the order they were connected, and refresh() was connected first, so the lines
    // describe widgets that already show the change.
    connect(&m_model, &ClipExportSheetModel::changed, this, write);
    timer->start(200);
}

// Covers Done and a sheet destroyed without being closed. After closeSheet() it is a second call,
// so cancelOrClose() must bear being repeated. The members and child widgets still exist at this
// point, so a signal sent from it finds them whole.
ExportClipSheet::~ExportClipSheet() { m_model.cancelOrClose(); }

bool ExportClipSheet::playButtonShown() const { return m_overlay->playButtonShown(); }

// QDialog calls this for Escape and for closing the window as well. With the cancelOnly footer it
// only stops the export and leaves the dialog open, so that the outcome page can show; a second
// call then closes the sheet.
void ExportClipSheet::reject() {
    if (m_model.footer() == ClipExportSheetModel::Footer::cancelOnly) {
        m_model.exporter().cancel();
        return;
    }
    closeSheet();
}

// The base class is named on purpose: a plain reject() would run the override above, which calls
// this method again without end.
void ExportClipSheet::closeSheet() {
    m_model.cancelOrClose();
    QDialog::reject();
}

// Creates nearly all the widgets refresh() and refreshPlayer() write to, so it has to run before
// either. The page has no parent until the stack takes it.
QWidget* ExportClipSheet::buildEditor() {
    auto* editor = new QWidget;
    auto* column = new QVBoxLayout(editor);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // The preview: the picture, and the overlay's layers above it.
    m_preview = new QWidget;
    m_preview->setFixedSize(contentWidth, previewHeight);
    // The video view and the overlay lie on top of each other, which a layout cannot arrange, so
    // both get their geometry by hand. That is enough because the preview's size is fixed.
    m_video = new ExportPlayerView(m_preview);
    m_video->setGeometry(m_preview->rect());
    {
        // The overlay's painter cannot clip what another widget shows, so the corners are cut off
        // the video view itself. A mask works in whole pixels, without smoothing.
        QPainterPath round;
        round.addRoundedRect(QRectF(m_preview->rect()), 10, 10);
        m_video->setMask(QRegion(round.toFillPolygon().toPolygon()));
    }
    m_video->hide();
    m_overlay = new ClipSheetPreviewOverlay(m_model, m_preview);
    m_overlay->setGeometry(m_preview->rect());
    // On top and covering the whole preview, the overlay gets the pointer and the clicks, not the
    // video view.
    m_overlay->raise();
    column->addWidget(m_preview, 0, Qt::AlignHCenter);

    // The strip and the transport.
    m_strip = new ClipRangeStrip(m_model);
    auto* timelineBox = new QVBoxLayout;
    timelineBox->setContentsMargins(12, 8, 12, 8);
    timelineBox->setSpacing(8);
    timelineBox->addWidget(m_strip);
    auto* transport = new QHBoxLayout;
    transport->setSpacing(12);
    // Returns a painter that holds the symbol's name by value, because the button calls it long
    // after this function's argument is gone.
    const auto arrow = [](const QString& symbolName) {
        return [symbolName](QPainter& painter, const QRectF& rect, bool hovered) {
            ComponentPainter::symbol(painter, symbolName, rect, 11,
                                     ComponentPainter::color(hovered ? SystemColors::primary() : SystemColors::secondary()));
        };
    };
    auto* toStart = transportButton(QSize(18, 22), QStringLiteral("Go to the start of the clip"),
                                    arrow(QStringLiteral("arrow.left.to.line")));
    connect(toStart, &QAbstractButton::clicked, this, [this] { m_model.goToStart(); });
    transport->addWidget(toStart);
    m_playButton = transportButton(QSize(64, 22), QStringLiteral("Play or pause the clip (Space)"), {});
    m_playButton->setAccessibleName(QStringLiteral("Play"));
    // The state is read at each paint and nothing is stored, so refreshPlayer() has to call
    // update() for a change to show.
    m_playButton->setPainter([this](QPainter& painter, const QRectF& rect, bool) {
        const bool playing = m_model.previewPlayer().isPlaying();
        painter.fillPath(ComponentPainter::rounded(rect, 6), ComponentPainter::color(SystemColors::primary(), 0.06));
        const QFont label = AppTypography::system(11, QFont::Medium);
        const QString text = playing ? QStringLiteral("Pause") : QStringLiteral("Play");
        const double textWidth = ComponentPainter::textWidth(text, label);
        // Symbol, gap and text are centred as one: with text 25 wide in a 64 wide button, 64 - 40
        // leaves 12 on the left and the text starts at 27.
        const double left = rect.left() + (rect.width() - (11 + 4 + textWidth)) / 2;
        const QColor colour = ComponentPainter::color(SystemColors::primary());
        ComponentPainter::symbol(painter, playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
                                 QRectF(left, rect.top(), 11, rect.height()), 11, colour);
        ComponentPainter::text(painter, QRectF(left + 15, rect.top(), textWidth + 1, rect.height()), text, label, colour,
                               Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideNone);
    });
    connect(m_playButton, &QAbstractButton::clicked, this, [this] { m_model.togglePlay(); });
    transport->addWidget(m_playButton);
    auto* toEnd = transportButton(QSize(18, 22), QStringLiteral("Go to the end of the clip"),
                                  arrow(QStringLiteral("arrow.right.to.line")));
    connect(toEnd, &QAbstractButton::clicked, this, [this] { m_model.goToEnd(); });
    transport->addWidget(toEnd);
    m_loopButton = transportButton(QSize(19, 19), QStringLiteral("Stop looping"), {});
    m_loopButton->setPainter([this](QPainter& painter, const QRectF& rect, bool) {
        const bool looping = m_model.previewPlayer().isLooping();
        if (looping) painter.fillPath(ComponentPainter::rounded(rect, 4), ComponentPainter::color(SystemColors::accent(), 0.12));
        ComponentPainter::symbol(painter, QStringLiteral("repeat"), rect, 11,
                                 ComponentPainter::color(looping ? SystemColors::accent() : SystemColors::secondary()));
    });
    connect(m_loopButton, &QAbstractButton::clicked, this, [this] { m_model.toggleLoop(); });
    transport->addWidget(m_loopButton);
    transport->addStretch();
    m_readout = text({}, 11, QFont::Medium);
    // Digits of equal width keep the readout from shifting sideways as the time runs.
    m_readout->setFont(AppTypography::system(11, QFont::Medium, AppTypography::Design::monospaced, true));
    transport->addWidget(m_readout);
    timelineBox->addLayout(transport);
    column->addWidget(card(timelineBox));

    // The trim sliders.
    auto* trim = new QVBoxLayout;
    trim->setContentsMargins(12, 8, 12, 8);
    trim->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->addWidget(text(QStringLiteral("Clip"), 12, QFont::DemiBold));
    header->addStretch();
    m_lengthLabel = text({}, 11, QFont::Medium);
    header->addWidget(m_lengthLabel);
    trim->addLayout(header);
    auto* sliders = new QHBoxLayout;
    sliders->setSpacing(16);
    // Fills the members behind the two pointers and returns the layout. The title also becomes the
    // slider's accessible name, which logPlaces() uses to name its positions.
    const auto block = [this](const QString& title, QLabel** value, QSlider** slider) {
        auto* layout = new QVBoxLayout;
        layout->setSpacing(4);
        auto* labels = new QHBoxLayout;
        labels->addWidget(text(title, 11, QFont::Medium));
        labels->addStretch();
        *value = text({}, 11, QFont::DemiBold, false);
        labels->addWidget(*value);
        layout->addLayout(labels);
        *slider = new QSlider(Qt::Horizontal);
        (*slider)->setRange(0, sliderSteps);
        (*slider)->setAccessibleName(title);
        layout->addWidget(*slider);
        return layout;
    };
    sliders->addLayout(block(QStringLiteral("Start"), &m_startLabel, &m_startSlider));
    sliders->addLayout(block(QStringLiteral("End"), &m_endLabel, &m_endSlider));
    trim->addLayout(sliders);
    // The inverse of the sum in refresh(): in a 200 s file step 2500 is 50 s. Both sides need the
    // same floor of 0.1, or a handle would jump after each drag. The length is asked for at every
    // move, since it is not known until the file has loaded.
    const auto sliderSeconds = [this](int value) {
        return double(value) / sliderSteps * std::max(m_model.effectiveMaxDuration(), 0.1);
    };
    connect(m_startSlider, &QSlider::valueChanged, this, [this, sliderSeconds](int value) {
        // refresh() moves the handles too, and setValue() reports that like a drag. Without this
        // guard the rounded step would overwrite the model's time: 12.3456 s of 200 s sits at step
        // 617, which reads back as 12.34 s.
        if (!m_refreshing) m_model.setStartFromSlider(sliderSeconds(value));
    });
    connect(m_endSlider, &QSlider::valueChanged, this, [this, sliderSeconds](int value) {
        if (!m_refreshing) m_model.setEndFromSlider(sliderSeconds(value));
    });
    column->addWidget(card(trim));

    // Format and destination.
    auto* settings = new QVBoxLayout;
    settings->setContentsMargins(12, 8, 12, 8);
    settings->setSpacing(6);
    auto* formatRow = new QHBoxLayout;
    formatRow->setSpacing(12);
    QLabel* formatLabel = text(QStringLiteral("Format"), 11, QFont::Medium);
    formatLabel->setFixedWidth(60);
    formatRow->addWidget(formatLabel);
    m_format = new QComboBox;
    m_format->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_format->setAccessibleName(QStringLiteral("Quality"));
    formatRow->addWidget(m_format);
    formatRow->addStretch();
    // activated comes only from the user's choice. currentIndexChanged would also fire while
    // refresh() refills the list and would set a quality nobody picked.
    connect(m_format, &QComboBox::activated, this, [this](int index) {
        m_model.setQuality(ExportQuality(m_format->itemData(index).toInt()));
    });
    settings->addLayout(formatRow);
    auto* saveRow = new QHBoxLayout;
    saveRow->setSpacing(12);
    QLabel* saveLabel = text(QStringLiteral("Save to"), 11, QFont::Medium);
    saveLabel->setFixedWidth(60);
    saveRow->addWidget(saveLabel);
    m_destination = text({}, 11, QFont::Normal, false);
    // A label normally asks for the width of its text; the small minimum lets the row shrink and
    // keeps the Change button in place.
    m_destination->setMinimumWidth(10);
    saveRow->addWidget(m_destination, 1);
    auto* change = new QPushButton(QStringLiteral("Change…"));
    connect(change, &QPushButton::clicked, this, &ExportClipSheet::choose);
    saveRow->addWidget(change);
    settings->addLayout(saveRow);
    column->addWidget(card(settings));
    column->addStretch();
    return editor;
}

// title, detail and action are written without a null check, so a caller passes all three, even
// for a part it then hides. The texts stay empty for the caller to fill.
QWidget* ExportClipSheet::buildOutcome(const QString& symbolName, double symbolPixels, const QColor& colour,
                                       QLabel** title, QLabel** detail, QPushButton** action) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setSpacing(12);
    column->addStretch();
    auto* symbol = new QLabel;
    symbol->setObjectName(QStringLiteral("outcomeSymbol"));
    symbol->setProperty("symbolName", symbolName);
    // Drawn for the screen's pixel ratio, so the symbol is sharp on a scaled display. This happens
    // once, with the ratio at the time the page is built.
    symbol->setPixmap(SymbolIcons::pixmap(symbolName, symbolPixels, colour, devicePixelRatioF()));
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    *title = text({}, 15, QFont::DemiBold, false);
    column->addWidget(*title, 0, Qt::AlignHCenter);
    *detail = text({}, 12, QFont::Normal);
    (*detail)->setWordWrap(true);
    (*detail)->setAlignment(Qt::AlignCenter);
    (*detail)->setFixedWidth(360);
    column->addWidget(*detail, 0, Qt::AlignHCenter);
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(12);
    *action = new QPushButton;
    row->addWidget(*action);
    column->addWidget(buttons, 0, Qt::AlignHCenter);
    column->addStretch();
    return page;
}

// The name filters are taken at each opening because they depend on the quality chosen by then. A
// cancelled panel returns no value and leaves the destination as it was.
void ExportClipSheet::choose() {
    FilePickerRequest request;
    request.title = QStringLiteral("Save Clip");
    request.prompt = QStringLiteral("Choose");
    // The folder of the destination shown; before it exists, the clip's own folder.
    request.directory = QFileInfo(m_model.destination()).path();
    request.nearPath = m_model.sourcePath();
    request.suggestedName = QFileInfo(m_model.destination()).fileName();
    request.nameFilters = ClipExportSheetModel::nameFilters(m_model.quality());
    // The exporter never replaces a file; the panel need not ask.
    request.confirmsOverwrite = false;
    if (const std::optional<QString> chosen = FilePicker::system().chooseSaveLocation(request))
        m_model.chooseDestination(*chosen);
}

// Writes the sheet anew from the model and reads nothing back from the widgets, so it may be
// called at any time and as often as needed.
void ExportClipSheet::refresh() {
    // Holds the slider handlers off until the last line. An early return in between would leave it
    // set, and the sliders would no longer reach the model.
    m_refreshing = true;
    const ClipExportSheetModel::Phase phase = m_model.phase();
    m_pages->setCurrentIndex(int(phase));
    if (m_handOff) m_handOff->setVisible(!m_model.isAudioOnly());
    const ExportStatus& status = m_model.exporter().status();
    if (phase == ClipExportSheetModel::Phase::exporting) {
        // The bar counts thousandths, cut and not rounded: a progress of 0.4567 gives 456, and the
        // bar is full only at 1.
        m_progress->setValue(int(status.progress * 1000));
        m_progressText->setText(ClipExportSheetModel::progressText(status.progress));
    }
    m_savedName->setText(QFileInfo(status.outputPath).fileName());
    m_failedMessage->setText(status.message);

    const double scale = std::max(m_model.effectiveMaxDuration(), 0.1);
    // Rounded to the nearest step: 50 s of 200 s is step 2500. The floor on the scale avoids
    // dividing by zero before a length is known, and setValue() keeps a time beyond the length at
    // the slider's end.
    m_startSlider->setValue(int(std::lround(m_model.startTime() / scale * sliderSteps)));
    m_endSlider->setValue(int(std::lround(m_model.endTime() / scale * sliderSteps)));
    m_startLabel->setText(ClipExportSheetModel::clock(m_model.startTime()));
    m_endLabel->setText(ClipExportSheetModel::clock(m_model.endTime()));
    m_lengthLabel->setText(QString::asprintf("%.1f seconds", m_model.clipLength()));
    refreshPlayhead();

    // Clearing also drops the selection, so it is set again from the model, by the quality stored
    // with each entry and not by its text. findData() gives -1 for a quality not in the list,
    // which leaves nothing selected.
    m_format->clear();
    for (const ExportQuality quality : m_model.formatOptions()) m_format->addItem(ExportQualities::title(quality), int(quality));
    m_format->setCurrentIndex(m_format->findData(int(m_model.quality())));
    // Eliding in the middle keeps both the start of the name and its extension readable. The
    // tooltip holds the full path.
    m_destination->setText(
        m_destination->fontMetrics().elidedText(QFileInfo(m_model.destination()).fileName(), Qt::ElideMiddle, 300));
    m_destination->setToolTip(m_model.destination());

    const ClipExportSheetModel::Footer footer = m_model.footer();
    m_cancel->setVisible(footer != ClipExportSheetModel::Footer::done);
    m_save->setVisible(footer == ClipExportSheetModel::Footer::cancelAndSave);
    // A range of no length cannot be saved.
    m_save->setEnabled(m_model.clipLength() > 0);
    m_done->setVisible(footer == ClipExportSheetModel::Footer::done);
    m_done->setDefault(footer == ClipExportSheetModel::Footer::done);
    // On the other pages the shortcut is off, so Space reaches the focused button there and
    // presses it as usual.
    m_space->setEnabled(phase == ClipExportSheetModel::Phase::editor);
    refreshPlayer();
    m_refreshing = false;
}

void ExportClipSheet::refreshPlayer() {
    const ClipPreviewPlayer& player = m_model.previewPlayer();
    // A picture needs an engine, a file that is not sound only, and no error. The view, its
    // visibility and the overlay's media layer all take this one value, so they cannot disagree.
    const bool video = player.hasPlayer() && !player.isAudioOnly() && !player.loadError();
    // The engine belongs to the player, which drops it in cleanup(), so the view is given the
    // present one, or null, at each change.
    m_video->setPlayer(video ? player.backend() : nullptr);
    m_video->setVisible(video);
    m_overlay->setShowsVideo(video);
    // Playing or pausing changes whether the round button shows even when the pointer has not
    // moved, so the fade is checked here too.
    m_overlay->follow();
    m_playButton->setAccessibleName(player.isPlaying() ? QStringLiteral("Pause") : QStringLiteral("Play"));
    m_playButton->update();
    // The wording tells what a click will do and not the present state: while looping it offers to
    // stop.
    const QString loop = player.isLooping() ? QStringLiteral("Stop looping") : QStringLiteral("Loop the clip");
    m_loopButton->setToolTip(loop);
    m_loopButton->setAccessibleName(loop);
    m_loopButton->update();
}

// Kept to two repaints and one text, because it runs at every move of the playhead. refresh()
// calls it too, since the strip and the overlay also show the range and its length.
void ExportClipSheet::refreshPlayhead() {
    m_strip->update();
    m_overlay->update();
    m_readout->setText(ClipExportSheetModel::clock(m_model.previewPlayer().currentTime()) + QStringLiteral(" / ") +
                       ClipExportSheetModel::clock(m_model.effectiveMaxDuration()));
}
