// InlineAudioSurface: see InlineAudioSurface.h.
#include "integration/InlineAudioSurface.h"

#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/ElidedLabel.h"
#include "components/PlatformFlags.h"
#include "components/ResultRow.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/TactileButton.h"
#include "integration/InlinePreviewPlayback.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

// Shows one playback and steers it, with traffic in both directions. The button and slider call
// into m_playback, and its changed signal comes back to refresh(), which rewrites the controls
// from the playback's state, so no control keeps a state of its own. m_updating tells the slider's
// handler which moves come from refresh() and must not be sent back as seeks. The playback is held
// by reference and read whenever the button paints, so it must outlive this widget. Colours take a
// separate path: applyColors() runs once here and again when the appearance changes.
InlineAudioSurface::InlineAudioSurface(InlinePreviewPlayback& playback, const QString& fileName, bool isCompact,
                                       QWidget* parent)
    : QWidget(parent), m_playback(playback)
{
    const double glyph = isCompact ? 34 : 42;
    m_button = new TactileButton(QSize(int(glyph), int(glyph)), std::nullopt, {}, this);
    m_button->setObjectName(QStringLiteral("inlinePreviewAudioButton"));
    m_button->setShape(TactileButton::Shape::circle);
    m_button->setFixedSize(int(glyph), int(glyph));
    // The symbol is chosen at paint time from isPlaying(), so a change of state shows only after a
    // repaint, which refresh() asks for.
    m_button->setPainter([this, glyph](QPainter& painter, const QRectF& rect, bool) {
        const QString name = m_playback.isPlaying() ? QStringLiteral("pause.circle.fill")
                                                    : QStringLiteral("play.circle.fill");
        const QPixmap pixmap =
            SymbolIcons::pixmap(name, glyph, SystemColors::accent().current(), painter.device()->devicePixelRatioF());
        // The source rectangle is the whole pixmap in its own pixels, so it fills `rect` at any
        // screen scale.
        painter.drawPixmap(rect, pixmap, QRectF(pixmap.rect()));
    });
    connect(m_button, &QAbstractButton::clicked, this, [this] { m_playback.toggleAudioPlayback(); });

    m_name = new ElidedLabel(fileName, AppTypography::system(11.5, QFont::Medium), SystemColors::primary(), 1.0,
                             Qt::ElideMiddle, this);
    m_name->setToolTip(fileName);
    // The slider and both time labels share this one parent so that refresh() can show or hide
    // them together.
    m_timeline = new QWidget(this);
    m_slider = new QSlider(Qt::Horizontal, m_timeline);
    m_slider->setObjectName(QStringLiteral("inlinePreviewAudioSlider"));
    m_slider->setAttribute(Qt::WA_MacSmallSize);
    // Without focus the slider takes no arrow keys, and a click on it leaves the keyboard focus
    // where it was.
    m_slider->setFocusPolicy(Qt::NoFocus);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (m_updating) return;
        // Without a player the write is ignored and the slider goes back.
        if (!m_playback.hasPlayer()) {
            refresh();
            return;
        }
        // The cast keeps the fraction: slider value 12345 seeks to 12.345 s, where an integer
        // division would give 12.
        m_playback.seek(double(value) / sliderResolution);
    });
    const QFont timeFont = AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true);
    m_elapsed = new QLabel(m_timeline);
    m_total = new QLabel(m_timeline);
    for (QLabel* label : {m_elapsed, m_total}) {
        label->setFont(timeFont);
        label->setTextFormat(Qt::PlainText);
    }
    auto* times = new QHBoxLayout;
    times->setContentsMargins(0, 0, 0, 0);
    times->addWidget(m_elapsed);
    times->addStretch(1);
    times->addWidget(m_total);
    auto* timeline = new QVBoxLayout(m_timeline);
    timeline->setContentsMargins(0, 0, 0, 0);
    timeline->setSpacing(2);
    timeline->addWidget(m_slider);
    timeline->addLayout(times);

    m_hint = new QLabel(StringTable::localized(QStringLiteral("Click play to preview audio")), this);
    m_hint->setFont(AppTypography::system(11));
    m_hint->setTextFormat(Qt::PlainText);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_name);
    column->addWidget(m_timeline);
    column->addWidget(m_hint);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(12);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    row->addLayout(column, 1);
    row->setAlignment(column, Qt::AlignVCenter);

    connect(&m_playback, &InlinePreviewPlayback::changed, this, [this] { refresh(); });
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { applyColors(); });
    applyColors();
    refresh();
}

void InlineAudioSurface::refresh()
{
    // A duration of 0 counts as not yet known: the hint then stands in for the slider and times.
    const double duration = m_playback.duration();
    const bool known = duration > 0;
    m_timeline->setVisible(known);
    m_hint->setVisible(!known);
    // Set before setRange(), not only before setValue(), because a shrinking range can clamp the
    // value and emit valueChanged as well. Without it each refresh could seek the playback to its
    // own rounded position.
    m_updating = true;
    // The floor of 0.1 s keeps at least 100 steps while the length is unknown. A length of 12.3456
    // s gives a maximum of 12346.
    m_slider->setRange(0, int(std::lround(std::max(duration, 0.1) * sliderResolution)));
    m_slider->setValue(int(std::lround(m_playback.time() * sliderResolution)));
    m_updating = false;
    m_elapsed->setText(ResultRow::clock(m_playback.time()));
    m_total->setText(ResultRow::clock(duration));
    m_button->setToolTip(StringTable::localized(m_playback.isPlaying() ? QStringLiteral("Pause audio")
                                                                        : QStringLiteral("Play audio inline")));
    m_button->update();
}

void InlineAudioSurface::applyColors()
{
    const QColor secondary = SystemColors::secondary().current();
    for (QLabel* label : {m_elapsed, m_total, m_hint}) {
        // The label's palette is copied, changed in one role and set back, so its other colours
        // stay as they are. WindowText is the role a QLabel draws its text with.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, secondary);
        label->setPalette(palette);
    }
    update();
}
