// The model step.
#include "onboarding/ModelStepView.h"

#include "components/ComponentPainter.h"
#include "components/Formatters.h"
#include "components/LayoutPass.h"
#include "components/SmoothActionButton.h"
#include "components/StepTitle.h"
#include "components/StringTable.h"
#include "index/ModelFiles.h"
#include "worker/InstalledModels.h"
#include "onboarding/OnboardingCard.h"
#include "onboarding/OnboardingState.h"
#include "onboarding/OnboardingText.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/OnboardingLink.h"
#include "appcore/AppLink.h"
#include "appcore/AppModel.h"
#include "appcore/FolderDiagnostic.h"
#include "appcore/ShellLinks.h"
#include "engine/ModelDownload.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

using Case = ModelDownload::Phase::Case;

// Builds the widgets once; the heading is chosen here and refresh() does not touch it, while the
// symbol, status, bar, note and buttons follow the download's phase from then on.
ModelStepView::ModelStepView(OnboardingState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_download(state.app().download()),
      m_symbol(OnboardingText::symbol(QStringLiteral("cpu"), 17, SystemColors::secondary(), 24)),
      m_status(OnboardingText::label(QString(), OnboardingText::subheadline(), SystemColors::secondary())),
      m_tryAgain(new SmoothActionButton(StringTable::localized(QStringLiteral("Try Again")), false)),
      m_bar(new QProgressBar), m_below(new QWidget),
      m_note(OnboardingText::label(
          StringTable::localized(QStringLiteral("This one-time download usually takes a few minutes depending on your "
                                                "connection. You can wait here or click Continue while it finishes.")),
          OnboardingText::subheadline(), SystemColors::secondary(), true)),
      m_useFiles(new QPushButton(StringTable::localized(QStringLiteral("Use Files I Already Downloaded…")))) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    // The models the worker will run. A sentence encoder that came with the
    // installation needs nothing; otherwise the heading names the download
    // (to come, under way or done), by the size of the files it fetches.
    const std::vector<InstalledModels::Model> installed = InstalledModels::found(m_download.folder());
    const std::optional<InstalledModels::Model> encoder = InstalledModels::sentenceEncoder(installed);
    // Both conditions are needed: an encoder from another source, or a phase other than ready,
    // gets the download heading below. Testing the optional first also keeps encoder-> from
    // reading an empty one.
    if (encoder && encoder->source == InstalledModels::Model::Source::installation && m_download.phase().kind == Case::ready) {
        column->addWidget(OnboardingView::header(
            QStringLiteral("The Search Model"),
            StringTable::formatted(QStringLiteral("Tallow’s search model (%@ on disk) finds text by what it means, not only "
                                                  "by its words. It came with Tallow and works offline: nothing is "
                                                  "downloaded."),
                                   {modelSize(encoder->bytes)})));
    } else {
        column->addWidget(OnboardingView::header(
            QStringLiteral("Get the Search Model"),
            StringTable::formatted(QStringLiteral("A one-time %@ download lets Tallow understand images and meaning. It "
                                                  "runs entirely on this Mac."),
                                   {modelSize(ModelFiles::totalBytes())})));
    }

    auto* card = new OnboardingCard;
    auto* inside = new QVBoxLayout;
    inside->setContentsMargins(14, 14, 14, 14);
    inside->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(m_symbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    // The models by what they do; the sentence encoder when it is still to download.
    const QString names = installed.empty() ? StringTable::localized(QStringLiteral("Sentence encoder"))
                                            : InstalledModels::names(installed);
    texts->addWidget(OnboardingText::label(names, OnboardingText::headline(),
                                           SystemColors::primary()));
    texts->addWidget(m_status);
    top->addLayout(texts, 1);
    top->addSpacing(8);
    connect(m_tryAgain, &QAbstractButton::clicked, this, [this] { m_download.start(); });
    top->addWidget(m_tryAgain, 0, Qt::AlignVCenter);
    inside->addLayout(top);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    // Thousandths of the whole download, the scale refresh() multiplies fraction() by.
    m_bar->setRange(0, 1000);
    inside->addWidget(m_bar);
    card->content()->addLayout(inside);
    column->addWidget(card);

    auto* below = new QVBoxLayout(m_below);
    below->setContentsMargins(0, 0, 0, 0);
    below->setSpacing(6);
    below->addWidget(m_note);
    m_useFiles->setFlat(true);
    m_useFiles->setCursor(Qt::PointingHandCursor);
    m_useFiles->setFont(OnboardingText::subheadline());
    // The colour goes into the style sheet as text, so it is read once, when the step is built.
    m_useFiles->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; text-align: left; color: %1; }")
                                  .arg(ComponentPainter::color(Tokens::finderBlue()).name()));
    connect(m_useFiles, &QPushButton::clicked, this, [this] { m_download.chooseFiles(m_state.windowProvider()); });
    below->addWidget(m_useFiles, 0, Qt::AlignLeft);
    column->addWidget(m_below);
    column->addStretch(1);
    // The view is the receiver, so Qt drops the connection when the step is destroyed, even though
    // the download belongs to the application. The direct call after it shows the current phase
    // without waiting for the next change.
    connect(&m_download, &ModelDownload::changed, this, &ModelStepView::refresh);
    refresh();
}

QString ModelStepView::modelSize(qint64 bytes) { return InstalledModels::sizeText(bytes); }

// Decides whether the bar and the waiting note show. A failed or ready download is not active, nor
// is any other phase outside these three.
bool ModelStepView::isActive(Case phase) {
    return phase == Case::downloading || phase == Case::verifying || phase == Case::retrying;
}

// An unknown total (0 or less) gives 0 instead of a division by zero, and more bytes than expected
// stop at 1. 250 of 1000 gives 0.25; the casts keep the division from being done in whole numbers.
double ModelStepView::fraction(qint64 received, qint64 total) {
    if (total <= 0) return 0;
    return std::clamp(double(received) / double(total), 0.0, 1.0);
}

// Works from its arguments alone, except when ready, where it looks up the models in modelsFolder.
// Only the failed phase sets isError, which refresh() turns into red text and a second line.
ModelStepView::Status ModelStepView::status(const ModelDownload::Phase& phase, qint64 received, qint64 total,
                                            const QString& progressText, const QString& modelsFolder) {
    switch (phase.kind) {
    // A failure without a reason falls back to the progress text, but still counts as an error.
    case Case::failed: return {phase.reason.isEmpty() ? progressText : phase.reason, true};
    case Case::ready: return {InstalledModels::statusLine(InstalledModels::found(modelsFolder)), false};
    case Case::downloading:
        // The byte counts appear once something has arrived; until then the progress text stands
        // alone instead of being followed by a count of zero.
        if (received >= 1)
            return {StringTable::formatted(QStringLiteral("%@ · %@ of %@"),
                                           {progressText, Formatters::byteCount(received), Formatters::byteCount(total)}),
                    false};
        return {progressText, false};
    default: return {progressText, false};
    }
}

// Reads everything afresh from the download and keeps nothing between calls, so it can run at any
// time: from the constructor, on each change of the download and on a resize.
void ModelStepView::refresh() {
    const ModelDownload::Phase phase = m_download.phase();
    const bool ready = phase.kind == Case::ready;
    OnboardingText::setSymbol(m_symbol, ready ? QStringLiteral("checkmark.circle") : QStringLiteral("cpu"), 17,
                              ready ? SystemColors::green() : SystemColors::secondary());
    const Status line = status(phase, m_download.received(), m_download.total(), m_download.progressText(),
                               m_download.folder());
    OnboardingText::setColor(m_status, line.isError ? SystemColors::red() : SystemColors::secondary());
    // An error wraps onto at most two lines; every other status keeps to one.
    const double width = std::max(120, m_status->width());
    // The width has a floor of 120, so a label that has not been laid out yet, or is very narrow,
    // still gets a usable line length.
    const QStringList lines = ComponentPainter::wrappedLines(line.text, m_status->font(), width, line.isError ? 2 : 1);
    m_status->setText(lines.join(QLatin1Char('\n')));
    // Joined with spaces, the lines give back the full text unless some of it was cut. Only then
    // does the tooltip carry the whole text; otherwise it is cleared, so that none is left over
    // from an earlier status.
    m_status->setToolTip(lines.join(QLatin1Char(' ')) == line.text ? QString() : line.text);
    m_tryAgain->setVisible(phase.kind == Case::failed);
    const bool active = isActive(phase.kind);
    m_bar->setVisible(active);
    if (phase.kind == Case::verifying) {
        // An empty range from 0 to 0 turns a QProgressBar into a busy indicator without a fill.
        m_bar->setRange(0, 0);
    } else {
        // The range must be restored before the value is set, because QProgressBar ignores values
        // outside its range and verifying leaves it at 0 to 0. With 2 of 3 bytes received, 0.6667
        // * 1000 rounds to 667.
        m_bar->setRange(0, 1000);
        m_bar->setValue(int(std::lround(fraction(m_download.received(), m_download.total()) * 1000)));
    }
    // Hides the note and the button for files already downloaded together. While the download is
    // not ready, the note has its own condition below: after a failure it goes and the button
    // stays.
    m_below->setVisible(!ready);
    m_note->setVisible(active);
}

// How the status wraps depends on the label's width, so a resize has to compute it again. The text
// before and after is compared, and the extra layout passes run only if it changed.
void ModelStepView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QString shown = m_status->text();
    refresh();
    if (m_status->text() == shown) return;
    // The status wrapped anew for this width, after the layouts' pass for
    // it: its card first, then the step around the card.
    LayoutPass::redo(m_status->parentWidget());
    LayoutPass::redo(this);
}
