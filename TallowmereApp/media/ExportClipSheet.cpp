/*
 * Builds the dialog that cuts a clip out of a media file and keeps its widgets in step with one
 * ClipExportSheetModel. Input from the sliders, the format list and the buttons goes to the model;
 * its changed signal runs refresh(), which rewrites the widgets from the model and redraws the
 * preview. Five stacked pages (editor, exporting, saved, failed, stopped) follow the model's
 * phase. The source is probed and one frame read off the GUI thread, and the sheet takes in the
 * result when it arrives. Rejecting or destroying the sheet calls the model's cancelOrClose().
 */
#include "media/ExportClipSheet.h"

#include "media/MomentStudioState.h"
#include "shell/AppController.h"

#include "components/DesignTokens.h"
#include "components/OffGuiThread.h"
#include "components/StringTable.h"
#include "components/StudioSheetScaffold.h"
#include "extract/libraries/MediaReader.h"
#include "extract/libraries/MediaStreamProbe.h"
#include "panel/FileManagerReveal.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {

// QSlider counts in whole numbers, so a position is a fraction of the file's length in this many
// steps. In a 600 s file one step is 0.06 s.
constexpr int sliderSteps = 10000;
constexpr int previewHeight = 200;
// The sheet's fixed width less the scaffold's padding on both sides, 494 in all. It has to change
// together with setFixedSize() and contentPadding in the constructor.
constexpr int contentWidth = 530 - 2 * 18;

// Secondary text gets its colour through a palette role and not as a fixed colour, so it follows a
// change of palette.
QLabel* text(const QString& value, double size, QFont::Weight weight, bool secondary = true) {
    auto* label = new QLabel(value);
    QFont font = label->font();
    font.setPointSizeF(size);
    font.setWeight(weight);
    label->setFont(font);
    if (secondary) label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QWidget* card(QLayout* content) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("clipSheetCard"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The rule names the box by its object name, so that the fill and the border stay off the
    // labels and sliders inside it. The colours are read once, when the card is built.
    box->setStyleSheet(QStringLiteral("#clipSheetCard { background: %1; border: 0.5px solid %2; border-radius: 8px; }")
                           .arg(SystemColors::quaternary().current().name(QColor::HexArgb),
                                QColor(128, 128, 128, 60).name(QColor::HexArgb)));
    box->setLayout(content);
    return box;
}

// The clip's place in the whole file: the track, the clip's range and a
// playhead at the clip's start.
class ClipRangeStrip : public QWidget {
public:
    // The strip holds a reference to the model and no values of its own, so a new range shows only
    // after refresh() has called update() on it.
    explicit ClipRangeStrip(const ClipExportSheetModel& model) : m_model(model) {
        setFixedHeight(14);
        setAccessibleName(QStringLiteral("Clip range"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double W = std::max(double(width()), 1.0);
        // A length of 0 would leave the two divisions below undefined, hence the small floor.
        const double M = std::max(m_model.effectiveMaxDuration(), 0.001);
        // For a clip from 30 to 60 s in a file of 120 s, s is 0.25 and e is 0.5; on a strip 400
        // wide the range then starts at 100 and is 100 wide. The clamp keeps times beyond the
        // file's end on the strip.
        const double s = std::clamp(m_model.startTime() / M, 0.0, 1.0);
        const double e = std::clamp(m_model.endTime() / M, 0.0, 1.0);
        QColor primary = SystemColors::primary().current();
        primary.setAlphaF(0.08f);
        QPainterPath track;
        track.addRoundedRect(QRectF(0, 2, W, 10), 4, 4);
        painter.fillPath(track, primary);
        QColor accent = SystemColors::accent().current();
        accent.setAlphaF(0.85f);
        QPainterPath range;
        // At least 2 wide, so that a short clip in a long file can still be seen: 1 s of an hour
        // would take about 0.1 of a strip 400 wide.
        range.addRoundedRect(QRectF(s * W, 2, std::max((e - s) * W, 2.0), 10), 4, 4);
        painter.fillPath(range, accent);
        // The playhead is 3 wide and centred on p. Stopping p 2 short of the right edge keeps it
        // whole for a clip that starts at the very end.
        const double p = std::max(std::min(s * W, W - 2), 0.0);
        QPainterPath head;
        head.addRoundedRect(QRectF(p - 1.5, 0, 3, 14), 1.5, 1.5);
        // The shadow is the same shape half a pixel lower and must be drawn first, or it would
        // cover the white head.
        painter.fillPath(head.translated(0, 0.5), QColor(0, 0, 0, 100));
        painter.fillPath(head, Qt::white);
    }

private:
    const ClipExportSheetModel& m_model;
};

} // namespace

ExportClipSheet::ExportClipSheet(const QString& sourcePath, const QString& fileName, std::optional<double> loc,
                                 std::optional<double> locEnd, QWidget* parent, const QString& moviesFolder)
    : QDialog(parent), m_model(sourcePath, fileName, loc, locEnd, moviesFolder) {
    setObjectName(QStringLiteral("exportClipSheet"));
    setWindowTitle(QStringLiteral("Cut Clip"));
    setAccessibleName(windowTitle());
    setFixedSize(530, 600);

    // refresh() uses the number of the model's phase as the page index, so the pages must be added
    // in the order of ClipExportSheetModel::Phase.
    m_pages = new QStackedWidget;
    m_pages->addWidget(buildEditor());
    // Exporting.
    auto* exporting = new QWidget;
    auto* exportingColumn = new QVBoxLayout(exporting);
    exportingColumn->addStretch();
    m_progress = new QProgressBar;
    // The exporter's progress runs from 0 to 1 and refresh() multiplies it by 1000: 0.425 sets the
    // bar to 425.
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
    QLabel* detail = nullptr;
    QPushButton* action = nullptr;
    // title, detail and action are used again for each outcome page: every call of buildOutcome()
    // points them at new widgets, so a page's texts and connections must be set before the next
    // call. The saved name and the failure message go into members because refresh() changes them
    // later.
    m_pages->addWidget(buildOutcome(QStringLiteral("✓"), SystemColors::green().current(), &title, &m_savedName, &action));
    title->setText(QStringLiteral("Clip Saved"));
    action->setText(StringTable::localized(QStringLiteral("Show in Finder")));
    // The output path is looked up at the click; while the page is being built no export has run
    // yet.
    connect(action, &QPushButton::clicked, this, [this] { FileManagerReveal::show({m_model.exporter().status().outputPath}); });
    auto* open = new QPushButton(QStringLiteral("Open"));
    // Open joins the row that buildOutcome() made. The cast relies on the action button's parent
    // having a QHBoxLayout.
    static_cast<QHBoxLayout*>(action->parentWidget()->layout())->addWidget(open);
    connect(open, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(m_model.exporter().status().outputPath)); });
    m_pages->addWidget(buildOutcome(QStringLiteral("⚠"), QColor("#E8B400"), &title, &m_failedMessage, &action));
    title->setText(QStringLiteral("Couldn\u2019t Save the Clip"));
    action->setText(QStringLiteral("Try Again"));
    connect(action, &QPushButton::clicked, this, [this] { m_model.tryAgain(); });
    m_pages->addWidget(buildOutcome(QStringLiteral("✕"), SystemColors::secondary().current(), &title, &detail, &action));
    title->setText(QStringLiteral("Stopped"));
    // This page has no message, but buildOutcome() makes the label in any case.
    detail->hide();
    action->setText(QStringLiteral("Back to Clip"));
    connect(action, &QPushButton::clicked, this, [this] { m_model.backToClip(); });

    // Footer: Cancel, then Save Clip; Done after a success.
    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(18, 10, 18, 12);
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_save = new QPushButton(QStringLiteral("Save Clip"));
    m_save->setDefault(true);
    m_done = new QPushButton(QStringLiteral("Done"));
    footerRow->addWidget(m_cancel);
    footerRow->addStretch();
    footerRow->addWidget(m_save);
    footerRow->addWidget(m_done);
    // Cancel has two jobs: when it is the only button in the footer it cancels the exporter and
    // does not close the sheet, otherwise it closes the sheet.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_model.footer() == ClipExportSheetModel::Footer::cancelOnly) m_model.exporter().cancel();
        else reject();
    });
    connect(m_save, &QPushButton::clicked, this, [this] { m_model.startExport(); });
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);

    SheetScaffoldContent content;
    content.icon = QStringLiteral("scissors");
    content.title = QStringLiteral("Cut Clip");
    content.subtitle = fileName;
    content.contentPadding = 18;
    content.fillHeight = true;
    content.onClose = [this] { reject(); };
    // Hands the current range to the moment studio (not for sound-only files).
    m_handOff = new QPushButton(QStringLiteral("Open in Moment Studio"));
    m_handOff->setObjectName(QStringLiteral("openInMomentStudio"));
    m_handOff->setToolTip(QStringLiteral("Edit this moment with waveform and captions in Moment Studio"));
    // The row is made from the current range before reject() has the model cancel or close. The
    // studio is asked for only after the sheet has been dismissed; without an AppController the
    // sheet just closes.
    connect(m_handOff, &QPushButton::clicked, this, [this] {
        const ResultRow row = MomentStudioState::handOffRow(m_model.sourcePath(), m_model.startTime(), m_model.endTime());
        reject();
        if (AppController* app = AppController::shared()) app->openMomentStudio({row});
    });
    auto* scaffold = new StudioSheetScaffold(content, m_handOff, m_pages, footer, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scaffold);

    // refresh() writes to widgets on several pages, nearly all without a null check, so the model
    // is connected only now that they exist. The first call fills them from the model's starting
    // values; load() brings the duration and the frame later.
    connect(&m_model, &ClipExportSheetModel::changed, this, &ExportClipSheet::refresh);
    refresh();
    load();
}

// Covers the ways out that do not pass through reject(), such as Done, which accepts, or deletion
// by the parent. After a reject() this is a second call, so cancelOrClose() has to tolerate being
// repeated.
ExportClipSheet::~ExportClipSheet() { m_model.cancelOrClose(); }

// Cancel, the scaffold's close button and the hand-off call this, and QDialog itself does so for
// Escape and for closing the window. Overriding it lets all of them reach the model before the
// dialog goes.
void ExportClipSheet::reject() {
    m_model.cancelOrClose();
    QDialog::reject();
}

// Builds the first page with its values left blank: the times, the slider positions, the format
// list and the destination are filled in by refresh(). The page has no parent until the
// constructor adds it to the stack.
QWidget* ExportClipSheet::buildEditor() {
    auto* editor = new QWidget;
    auto* column = new QVBoxLayout(editor);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_preview = new QLabel;
    m_preview->setFixedSize(contentWidth, previewHeight);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setAccessibleName(QStringLiteral("Clip preview"));
    column->addWidget(m_preview);

    m_strip = new ClipRangeStrip(m_model);
    auto* timelineBox = new QVBoxLayout;
    timelineBox->setContentsMargins(12, 8, 12, 6);
    timelineBox->setSpacing(4);
    timelineBox->addWidget(m_strip);
    auto* transport = new QHBoxLayout;
    transport->addStretch();
    m_readout = text({}, 11, QFont::Medium);
    // This replaces the whole font that text() set, size and weight included. With digits of equal
    // width the readout does not shift as the times change.
    m_readout->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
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
    // Makes one titled slider with its value label, and hands both back through the pointers so
    // that refresh() can set them. Both sliders get the same range, so equal positions mean equal
    // times.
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
    // Turns a position into seconds: 2500 of 10000 steps in a file of 120 s is 30 s. The length is
    // asked for at each move, since the media is loaded after the sliders are built. refresh()
    // computes the way back with the same floor of 0.1, and the two must agree.
    const auto sliderSeconds = [this](int value) {
        return double(value) / sliderSteps * std::max(m_model.effectiveMaxDuration(), 0.1);
    };
    // refresh() moves the sliders too, and that also emits valueChanged. Without the flag the
    // position, rounded to a step, would go back to the model in place of the exact time; in a
    // one-hour file a step is 0.36 s.
    connect(m_startSlider, &QSlider::valueChanged, this, [this, sliderSeconds](int value) {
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
    m_format->setAccessibleName(QStringLiteral("Quality"));
    formatRow->addWidget(m_format);
    formatRow->addStretch();
    // activated is emitted for the user's choice only, so refilling the list in refresh() does not
    // set the quality again. Each item carries its ExportQuality as an int, which makes the choice
    // independent of the item's position.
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
    // An explicit small minimum lets the layout squeeze the label below the width of its text, so
    // a long file name cannot push the button beside it out of the row.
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

// The common layout of the saved, failed and stopped pages. Title, detail and action come back
// without text for the caller to fill in, and the page has no parent until it is added to the
// stack.
QWidget* ExportClipSheet::buildOutcome(const QString& symbolText, const QColor& colour, QLabel** title, QLabel** detail,
                                       QPushButton** action) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setSpacing(12);
    column->addStretch();
    // Not secondary: the label must draw with WindowText, the role that gets the colour below.
    // With the placeholder role that colour would not show.
    QLabel* symbol = text(symbolText, 30, QFont::Bold, false);
    QPalette palette = symbol->palette();
    palette.setColor(QPalette::WindowText, colour);
    symbol->setPalette(palette);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    *title = text({}, 15, QFont::DemiBold, false);
    column->addWidget(*title, 0, Qt::AlignHCenter);
    *detail = text({}, 12, QFont::Normal);
    (*detail)->setWordWrap(true);
    (*detail)->setAlignment(Qt::AlignCenter);
    (*detail)->setFixedWidth(360);
    column->addWidget(*detail, 0, Qt::AlignHCenter);
    // The row sits in a widget of its own, through which the constructor finds the layout again to
    // add a second button.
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

// The first lambda does the slow reading off the GUI thread; the second takes its result and
// updates the sheet. Path and start time are copied beforehand, so that the worker does not touch
// the model while the GUI thread uses it.
void ExportClipSheet::load() {
    const QString source = m_model.sourcePath();
    // The frame is read for the start time as it stands now. Moving the start slider later changes
    // the time in the preview, not the picture.
    const double at = m_model.startTime();
    struct Facts {
        std::optional<MediaStreamFacts> facts;
        QImage frame;
    };
    OffGuiThread::run<Facts>(
        this,
        [source, at] {
            Facts result;
            result.facts = MediaStreamProbe::probe(source);
            // Without a video stream there is no frame to look for. The image then stays null,
            // which paintPreview() tests for.
            if (result.facts && result.facts->video) {
                MediaReader reader(source);
                if (const auto frame = reader.exactFrame(at, 960)) result.frame = frame->image;
            }
            return result;
        },
        [this, source](Facts result) {
            m_loaded = true;
            // Only the first check that holds gives the message, so the order matters: a missing
            // file could otherwise be reported as one with an invalid duration.
            if (!QFileInfo::exists(source)) m_loadError = QStringLiteral("Media file not found.");
            else if (!result.facts || !result.facts->durationSeconds)
                m_loadError = QStringLiteral("Media has zero or invalid duration.");
            else if (!result.facts->video && !result.facts->audio)
                m_loadError = QStringLiteral("No playable video or audio tracks found.");
            // The frame and the error are set before mediaLoaded(), so that a refresh set off by
            // the model already paints them.
            m_frame = result.frame;
            const bool audioOnly = result.facts && !result.facts->video && result.facts->audio;
            // The model is told in every case: a file that could not be probed counts as 0 s long
            // and not as sound only.
            m_model.mediaLoaded(result.facts ? result.facts->durationSeconds.value_or(0) : 0, audioOnly);
            // The frame and the error are not part of the model, so the sheet does not depend on
            // its signal to show them.
            refresh();
        });
}

// The dialog opens on the present destination, with name filters that fit the chosen quality. Only
// an accepted choice reaches the model; dismissing the dialog leaves the destination as it was.
void ExportClipSheet::choose() {
    QFileDialog dialog(this, QStringLiteral("Save Clip"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setDirectory(QFileInfo(m_model.destination()).path());
    dialog.selectFile(QFileInfo(m_model.destination()).fileName());
    dialog.setNameFilters(ClipExportSheetModel::nameFilters(m_model.quality()));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Choose"));
    // The exporter never replaces a file; the panel need not ask.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_model.chooseDestination(dialog.selectedFiles().first());
}

// Draws the preview into an image of the label's fixed size. Sound-only media is tested first and
// gets the bars, then a frame if there is one, else a line of text; the two pills and the border
// go on top in each case.
void ExportClipSheet::paintPreview() {
    const QSize size(contentWidth, previewHeight);
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), size), 10, 10);
    painter.setClipPath(clip);
    const QColor secondary = SystemColors::secondary().current();
    if (m_model.isAudioOnly()) {
        painter.fillRect(picture.rect(), SystemColors::quaternary().current());
        // A waveform mark: bars of a fixed rise and fall, centred.
        const double heights[] = {10, 18, 30, 22, 38, 26, 16, 28, 12};
        const double barWidth = 4;
        // Nine bars and the eight gaps between them, all 4 wide, make 68; in a width of 494 the
        // first bar starts at 213. The counts must follow the number of heights above.
        const double total = 9 * barWidth + 8 * 4;
        double x = (size.width() - total) / 2;
        for (const double h : heights) {
            QPainterPath bar;
            bar.addRoundedRect(QRectF(x, (size.height() - h) / 2, barWidth, h), 2, 2);
            painter.fillPath(bar, secondary);
            x += barWidth + 4;
        }
    } else if (!m_frame.isNull()) {
        painter.fillRect(picture.rect(), Qt::black);
        // The frame is fitted whole, and the black fill shows beside it. A frame of 960 by 540
        // becomes about 356 by 200, with some 69 of black at the left and right.
        const QSizeF fitted = QSizeF(m_frame.size()).scaled(size, Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted),
                          m_frame);
    } else {
        painter.fillRect(picture.rect(), QColor(0, 0, 0, int(0.85 * 255)));
        QFont font = painter.font();
        font.setPointSizeF(11);
        painter.setFont(font);
        painter.setPen(secondary);
        painter.drawText(picture.rect(), Qt::AlignCenter,
                         m_loadError.isEmpty() ? QStringLiteral("Loading preview…") : m_loadError);
    }
    // The readout pills: where the clip starts, and its length.
    QFont pill = painter.font();
    pill.setPointSizeF(11);
    pill.setWeight(QFont::DemiBold);
    painter.setFont(pill);
    // The box is the text plus 7 on each side and 3.5 above and below, set 8 from the bottom and
    // from its side edge. A right-hand box 50 wide starts at 494 - 8 - 50 = 436, so it grows to
    // the left with its text.
    const auto drawPill = [&](const QString& label, const QColor& fill, bool right) {
        const QFontMetrics metrics(pill);
        const QRectF box(0, 0, metrics.horizontalAdvance(label) + 14, metrics.height() + 7);
        const QRectF placed = box.translated(right ? size.width() - 8 - box.width() : 8, size.height() - 8 - box.height());
        QPainterPath path;
        path.addRoundedRect(placed, 4, 4);
        painter.fillPath(path, fill);
        painter.setPen(Qt::white);
        painter.drawText(placed, Qt::AlignCenter, label);
    };
    drawPill(ClipExportSheetModel::clock(m_model.startTime()), QColor(0, 0, 0, int(0.65 * 255)), false);
    QColor accent = SystemColors::accent().current();
    accent.setAlphaF(0.9f);
    drawPill(QString::asprintf("%.1fs", m_model.clipLength()), accent, true);
    // The border's pen is centred on the same path that clips the picture. With clipping still on,
    // the outer half of the line would be cut away.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(128, 128, 128, 26), 0.5));
    painter.drawPath(clip);
    painter.end();
    m_preview->setPixmap(QPixmap::fromImage(picture));
}

// Writes the state of the model and the exporter into the widgets, whichever page is showing.
// m_refreshing must be reset at the end, so an early return in between would leave the sliders
// without effect.
void ExportClipSheet::refresh() {
    m_refreshing = true;
    const ClipExportSheetModel::Phase phase = m_model.phase();
    m_pages->setCurrentIndex(int(phase));
    if (m_handOff) m_handOff->setVisible(!m_model.isAudioOnly());
    const ExportStatus& status = m_model.exporter().status();
    if (phase == ClipExportSheetModel::Phase::exporting) {
        m_progress->setValue(int(status.progress * 1000));
        m_progressText->setText(ClipExportSheetModel::progressText(status.progress));
    }
    m_savedName->setText(QFileInfo(status.outputPath).fileName());
    m_failedMessage->setText(status.message);

    const double scale = std::max(m_model.effectiveMaxDuration(), 0.1);
    // The reverse of sliderSeconds: 30 s of 120 s gives 2500. Rounding to the nearest step keeps a
    // quotient just below a whole number from landing one step too low.
    m_startSlider->setValue(int(std::lround(m_model.startTime() / scale * sliderSteps)));
    m_endSlider->setValue(int(std::lround(m_model.endTime() / scale * sliderSteps)));
    m_startLabel->setText(ClipExportSheetModel::clock(m_model.startTime()));
    m_endLabel->setText(ClipExportSheetModel::clock(m_model.endTime()));
    m_lengthLabel->setText(QString::asprintf("%.1f seconds", m_model.clipLength()));
    m_strip->update();
    m_readout->setText(ClipExportSheetModel::clock(m_model.startTime()) + QStringLiteral(" / ") +
                       ClipExportSheetModel::clock(m_model.effectiveMaxDuration()));

    // The list is filled anew since the model's options may differ from the last time. clear()
    // loses the selection, so it is found again by the quality's value; a quality that is not
    // among the options gives -1, which selects nothing.
    m_format->clear();
    for (const ExportQuality quality : m_model.formatOptions()) m_format->addItem(ExportQualities::title(quality), int(quality));
    m_format->setCurrentIndex(m_format->findData(int(m_model.quality())));
    // Shortening in the middle keeps the start of the name and its extension in sight; the tooltip
    // has the full path.
    m_destination->setText(
        m_destination->fontMetrics().elidedText(QFileInfo(m_model.destination()).fileName(), Qt::ElideMiddle, 300));
    m_destination->setToolTip(m_model.destination());

    const ClipExportSheetModel::Footer footer = m_model.footer();
    m_cancel->setVisible(footer != ClipExportSheetModel::Footer::done);
    m_save->setVisible(footer == ClipExportSheetModel::Footer::cancelAndSave);
    // With a clip of no length the button stays in place but cannot be pressed.
    m_save->setEnabled(m_model.clipLength() > 0);
    m_done->setVisible(footer == ClipExportSheetModel::Footer::done);
    // After a success Return closes the sheet: Done takes over as the default from Save Clip,
    // which is hidden by then.
    m_done->setDefault(footer == ClipExportSheetModel::Footer::done);
    // The start time and the length are painted into the picture itself, so it has to be drawn
    // again whenever the range changes.
    paintPreview();
    m_refreshing = false;
}
