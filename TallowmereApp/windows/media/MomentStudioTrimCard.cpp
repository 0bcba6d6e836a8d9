/*
 * Builds the trim card's widgets and keeps them in step with the page's state in both directions.
 * Typing, Return, focus moves and the switch call the state's setters; the state answers with its
 * changed signal, and refresh then copies the values back into the widgets. This circle ends
 * because the state signals real changes only and refresh compares the fields and the switch
 * before writing them. Colours are resolved when applied, so an appearance change runs
 * applyColors, which ends in refresh.
 */
#include "media/MomentStudioTrimCard.h"

#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/SymbolIcons.h"
#include "media/MomentStudioState.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The #AARRGGBB form keeps the token's transparency in the style sheet. The colour is fixed at the
// time of the call, so it has to be asked for again when the appearance changes.
QString css(const TokenColor& token) { return token.current().name(QColor::HexArgb); }

} // namespace

MomentStudioTrimCard::MomentStudioTrimCard(MomentStudioState& state, QWidget* parent)
    : MomentStudioSectionCard(QStringLiteral("Trim Range"), parent), m_state(state), m_clipName(new QLabel),
      m_start(new QLineEdit), m_end(new QLineEdit), m_notice(new QLabel), m_snap(new QCheckBox),
      m_snapSubtitle(new QLabel)
{
    setObjectName(QStringLiteral("momentStudioTrimCard"));
    m_clipName->setFont(AppTypography::system(10));
    content()->addWidget(m_clipName);

    auto* fields = new QHBoxLayout;
    fields->setSpacing(8);
    // The box and its label have no parent yet; they join the card when the column is added to the
    // fields row. The field's title doubles as its accessible name, because the label is not tied
    // to it as a buddy.
    const auto column = [](const QString& title, QLineEdit* field, const QString& placeholder) {
        auto* box = new QVBoxLayout;
        box->setSpacing(4);
        auto* label = new QLabel(title);
        label->setObjectName(QStringLiteral("trimFieldLabel"));
        label->setFont(AppTypography::system(11));
        box->addWidget(label);
        field->setPlaceholderText(placeholder);
        field->setFont(AppTypography::system(12, QFont::Normal, AppTypography::Design::monospaced, true));
        field->setAccessibleName(title);
        box->addWidget(field);
        return box;
    };
    m_start->setObjectName(QStringLiteral("trimStartField"));
    m_end->setObjectName(QStringLiteral("trimEndField"));
    fields->addLayout(column(QStringLiteral("Start"), m_start, QStringLiteral("0:00.0")), 1);
    fields->addLayout(column(QStringLiteral("End"), m_end, QStringLiteral("0:05.0")), 1);
    content()->addLayout(fields);

    m_noticeRow = new QWidget;
    auto* noticeLine = new QHBoxLayout(m_noticeRow);
    noticeLine->setContentsMargins(0, 0, 0, 0);
    noticeLine->setSpacing(4);
    m_noticeIcon = new QLabel;
    noticeLine->addWidget(m_noticeIcon, 0, Qt::AlignTop);
    m_notice->setFont(AppTypography::system(10));
    m_notice->setWordWrap(true);
    noticeLine->addWidget(m_notice, 1);
    m_noticeRow->hide();
    content()->addWidget(m_noticeRow);

    auto* divider = new QFrame;
    divider->setObjectName(QStringLiteral("trimDivider"));
    divider->setFixedHeight(1);
    content()->addWidget(divider);

    auto* snapRow = new QHBoxLayout;
    snapRow->setSpacing(8);
    auto* labels = new QVBoxLayout;
    labels->setSpacing(2);
    auto* snapTitle = new QLabel(QStringLiteral("Snap to Quiet Gaps"));
    snapTitle->setObjectName(QStringLiteral("snapTitle"));
    snapTitle->setFont(AppTypography::system(12, QFont::Medium));
    labels->addWidget(snapTitle);
    m_snapSubtitle->setFont(AppTypography::system(10, QFont::Normal, AppTypography::Design::standard, true));
    m_snapSubtitle->setWordWrap(true);
    labels->addWidget(m_snapSubtitle);
    snapRow->addLayout(labels, 1);
    m_snap->setAccessibleName(QStringLiteral("Snap to Quiet Gaps"));
    snapRow->addWidget(m_snap, 0, Qt::AlignTop);
    content()->addLayout(snapRow);

    for (QLineEdit* field : {m_start, m_end}) field->installEventFilter(this);
    // textEdited reports the user's typing but not setText, so the texts refresh writes do not
    // come back here as edits.
    connect(m_start, &QLineEdit::textEdited, this, [this](const QString& text) { m_state.setStartInputText(text); });
    connect(m_end, &QLineEdit::textEdited, this, [this](const QString& text) { m_state.setEndInputText(text); });
    connect(m_start, &QLineEdit::returnPressed, this, [this] {
        // The order matters. The commit comes first, then the state's focus is cleared, so that
        // refresh no longer sees the field as being edited and may replace the typed text with the
        // state's. The FocusOut caused by clearFocus then finds no focus of its own to clear.
        m_state.commitStartInput();
        m_state.setFocusedField(std::nullopt);
        m_start->clearFocus();
    });
    connect(m_end, &QLineEdit::returnPressed, this, [this] {
        m_state.commitEndInput();
        m_state.setFocusedField(std::nullopt);
        m_end->clearFocus();
    });
    connect(m_snap, &QCheckBox::toggled, this, [this](bool on) { m_state.setSnapToSpeech(on); });
    connect(&m_state, &MomentStudioState::changed, this, [this](MomentStudioState::Field) { refresh(); });
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { applyColors(); });
    applyColors();
    refresh();
}

// Passes the fields' focus to the state and then hands the event on, so the line edits still
// handle it themselves. Whatever is not the Start field is taken to be the End field, so another
// widget given this filter would need its own case.
bool MomentStudioTrimCard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        m_state.setFocusedField(watched == m_start ? TrimFieldFocus::start : TrimFieldFocus::end);
    } else if (event->type() == QEvent::FocusOut) {
        const TrimFieldFocus mine = watched == m_start ? TrimFieldFocus::start : TrimFieldFocus::end;
        // Moving straight to the other field is one change of focus (its FocusIn follows).
        if (m_state.focusedField() == mine) m_state.setFocusedField(std::nullopt);
    }
    return MomentStudioSectionCard::eventFilter(watched, event);
}

void MomentStudioTrimCard::applyColors()
{
    const QString secondary = css(SystemColors::secondary());
    m_clipName->setStyleSheet(QStringLiteral("color: %1").arg(secondary));
    m_snapSubtitle->setStyleSheet(QStringLiteral("color: %1").arg(secondary));
    // The column helper keeps no pointers to its labels, so they are found by object name;
    // renaming them there would leave them uncoloured here.
    for (auto* label : findChildren<QLabel*>(QStringLiteral("trimFieldLabel")))
        label->setStyleSheet(QStringLiteral("color: %1").arg(secondary));
    if (auto* title = findChild<QLabel*>(QStringLiteral("snapTitle")))
        title->setStyleSheet(QStringLiteral("color: %1").arg(css(SystemColors::primary())));
    if (auto* divider = findChild<QFrame*>(QStringLiteral("trimDivider"))) {
        QColor line = SystemColors::separator().current();
        // Scales the separator's own alpha instead of replacing it: 0.20 becomes 0.09.
        line.setAlphaF(line.alphaF() * 0.45f);
        divider->setStyleSheet(QStringLiteral("background: %1").arg(line.name(QColor::HexArgb)));
    }
    // The notice's icon and text take their orange in refresh, so new colours have to go through
    // it as well.
    refresh();
}

void MomentStudioTrimCard::refresh()
{
    setTrailing(m_state.trimmedDurationText());
    const auto clip = m_state.activeClip();
    // With a single clip staged the name stays hidden, as there is nothing to tell apart.
    m_clipName->setVisible(m_state.stagedClips().size() >= 2 && clip);
    if (clip) m_clipName->setText(QFontMetrics(m_clipName->font()).elidedText(clip->fileName, Qt::ElideMiddle, 228));
    // A field being edited keeps what the user typed.
    if (m_start->text() != m_state.startInputText() && !(m_start->hasFocus() && m_state.focusedField() == TrimFieldFocus::start))
        m_start->setText(m_state.startInputText());
    // Writing is also skipped when the texts agree, because setText moves the cursor to the end
    // and clears the undo history, and this runs on every change of the state.
    if (m_end->text() != m_state.endInputText() && !(m_end->hasFocus() && m_state.focusedField() == TrimFieldFocus::end))
        m_end->setText(m_state.endInputText());
    if (const auto& notice = m_state.trimInputNotice()) {
        const QColor orange = SystemColors::orange().current();
        m_noticeIcon->setPixmap(SymbolIcons::pixmap(QStringLiteral("exclamationmark.circle"), 11, orange, devicePixelRatioF()));
        m_notice->setStyleSheet(QStringLiteral("color: %1").arg(orange.name(QColor::HexArgb)));
        m_notice->setText(*notice);
        m_noticeRow->show();
    } else {
        m_noticeRow->hide();
    }
    // setChecked emits toggled, which calls setSnapToSpeech with the value the state already
    // holds, so nothing further is signalled.
    if (m_snap->isChecked() != m_state.snapToSpeech()) m_snap->setChecked(m_state.snapToSpeech());
    m_snapSubtitle->setText(m_state.snapSubtitle());
}
