// The timeline export sheet's views: settings card, clip list, drag badge
// and footer.
#include "tools/NLEExportSheet.h"

#include "collections/FilePicker.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"
#include "components/StudioSheetScaffold.h"
#include "components/SymbolIcons.h"
#include "components/SegmentedPicker.h"
#include "components/ElidedLabel.h"
#include "components/StudioCardFamily.h"
#include "previews/ToolSymbols.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

using AppTypography::system;
using StringTable::formatted;
using StringTable::localized;

namespace {

// The capsule that drags the sequence file out. Its file is written off the
// GUI thread ahead of the drag; until it is ready a drag carries nothing.
class DragBadge : public QWidget {
public:
    // The badge only refers to the model, which the sheet owns as a member. That member is
    // destroyed before the sheet's child widgets are, so the badge must not use the model from a
    // destructor.
    explicit DragBadge(NLEExportModel& model) : m_model(model) {
        setCursor(Qt::OpenHandCursor);
        setToolTip(localized(QStringLiteral("Drag this badge directly into Final Cut Pro or DaVinci Resolve project window")));
        setAccessibleName(localized(QStringLiteral("Drag into Final Cut / DaVinci")));
        const QFontMetricsF metrics(system(12, QFont::Medium));
        // The text measured is the accessible name, so it has to be set before this line. The
        // width is left padding, symbol, gap, text and right padding: a label 150.3 wide gives 12
        // + 14 + 6 + 150.3 + 12 = 194.3, rounded up to 195 so that the last letter is not cut.
        // paintEvent() repeats these offsets, so both must change together.
        setFixedSize(int(std::ceil(12 + 14 + 6 + metrics.horizontalAdvance(accessibleName()) + 12)),
                     int(std::ceil(metrics.height() + 14)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        using namespace ComponentPainter;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side, because a stroke is centred on its path and would
        // otherwise be cut at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        fillAndStroke(painter, capsule(box), color(SystemColors::accent(), 0.12), color(SystemColors::accent(), 0.30));
        const QColor ink = color(SystemColors::accent());
        symbol(painter, QStringLiteral("hand.draw.fill"), QRectF(12, 0, 14, height()), 12, ink);
        painter.setFont(system(12, QFont::Medium));
        painter.setPen(ink);
        painter.drawText(QRectF(12 + 14 + 6, 0, width() - 12 - 14 - 6, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         accessibleName());
    }
    // Hovering already starts the write, which gives the file time to be ready before a drag can
    // begin.
    void enterEvent(QEnterEvent*) override { m_model.prepareDragFile(); }
    void mousePressEvent(QMouseEvent* event) override {
        // The start point is kept for the distance test in mouseMoveEvent(). The file is asked for
        // again because the values can change from the keyboard while the pointer rests on the
        // badge, with no new enter event.
        m_pressed = event->position();
        m_model.prepareDragFile();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Move events carry the held buttons in buttons(), while button() is empty for them. The
        // distance is the sum of both axes: with a drag distance of 10, a move of 6 across and 3
        // down is still a click, and 6 across and 4 down starts the drag.
        if (!(event->buttons() & Qt::LeftButton) ||
            (event->position() - m_pressed).manhattanLength() < QApplication::startDragDistance())
            return;
        // Allocated without a delete on purpose: the QDrag takes over the mime data, and Qt
        // disposes of the QDrag itself once the drag is over.
        auto* data = new QMimeData;
        if (const std::optional<QString> path = m_model.dragFilePath()) data->setUrls({QUrl::fromLocalFile(*path)});
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        // Only copying is offered, so a drop target is not invited to move the scratch file away.
        // The call returns when the drag has ended.
        drag->exec(Qt::CopyAction);
    }

private:
    NLEExportModel& m_model;
    QPointF m_pressed;
};

} // namespace

// Builds the widgets once. The count, the runtime and the clip cards stay empty until the
// refresh() at the end, which fills them from the model.
NLEExportSheet::NLEExportSheet(std::vector<ResultRow> selectedRows, QWidget* parent)
    : QDialog(parent), m_model(std::move(selectedRows)) {
    ToolSymbols::ensureRegistered();
    setWindowTitle(QStringLiteral("Export NLE Rough-Cut Timeline"));
    setAccessibleName(windowTitle());

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // Settings card.
    auto* settings = new QVBoxLayout;
    settings->setContentsMargins(12, 12, 12, 12);
    settings->setSpacing(12);
    // Takes the untranslated title and localizes it here, so callers pass the plain key. The fixed
    // label width lines the controls up in one column, and the control takes the rest of the line.
    auto row = [&](const QString& title, QWidget* control) {
        auto* line = new QHBoxLayout;
        auto* text = new ElidedLabel(localized(title), system(11), SystemColors::primary(), 1.0, Qt::ElideNone);
        text->setWordWrap(false);
        text->setFixedWidth(120);
        line->addWidget(text);
        line->addWidget(control, 1);
        settings->addLayout(line);
    };
    m_name = new QLineEdit(m_model.sequenceName());
    m_name->setPlaceholderText(localized(QStringLiteral("Sequence Name")));
    m_name->setAccessibleName(localized(QStringLiteral("Sequence Name")));
    {
        QPalette colours = m_name->palette();
        colours.setColor(QPalette::Base, ComponentPainter::color(SystemColors::controlBackground()));
        colours.setColor(QPalette::Text, ComponentPainter::color(SystemColors::primary()));
        colours.setColor(QPalette::PlaceholderText, ComponentPainter::color(SystemColors::tertiary()));
        m_name->setPalette(colours);
    }
    // textEdited fires for the user's typing only, so a setText() from code changes the field
    // without reaching the model.
    connect(m_name, &QLineEdit::textEdited, &m_model, &NLEExportModel::setSequenceName);
    row(QStringLiteral("Sequence Name:"), m_name);
    QStringList titles;
    // The segments follow the order of allFormats(), and both the handler below and refresh()
    // translate between index and format through that same list. An index outside it would give
    // the enum's first value, fcpxml.
    for (NLEExportModel::NLEFormat format : NLEExportModel::allFormats()) titles << NLEExportModel::rawValue(format);
    m_formats = new SegmentedPicker(titles);
    m_formats->setAccessibleName(localized(QStringLiteral("Export Format:")));
    connect(m_formats, &SegmentedPicker::chosen, this,
            [this](int index) { m_model.setFormat(NLEExportModel::allFormats().value(index)); });
    row(QStringLiteral("Export Format:"), m_formats);
    m_rates = new QComboBox;
    for (double rate : NLEExportModel::supportedFrameRates()) m_rates->addItem(NLEExportModel::frameRateLabel(rate), rate);
    // Chosen before the signal is connected, so this first selection does not call setFrameRate().
    // It has to agree with the model's own starting rate of 24, since refresh() does not update
    // this box.
    m_rates->setCurrentIndex(int(NLEExportModel::supportedFrameRates().indexOf(24.0)));
    m_rates->setMaximumWidth(150);
    m_rates->setAccessibleName(localized(QStringLiteral("Timebase / FPS:")));
    connect(m_rates, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_model.setFrameRate(NLEExportModel::supportedFrameRates().value(index, 24)); });
    {
        // The row stretches its control, but the box is capped at 150. The holder takes the full
        // width instead, and its trailing stretch keeps the box at the left.
        auto* holder = new QWidget;
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(m_rates);
        line->addStretch(1);
        row(QStringLiteral("Timebase / FPS:"), holder);
    }
    auto* card = new StudioCardFrame(CardLook::card(8));
    card->setLayout(settings);
    column->addWidget(card);

    // Clips.
    auto* clipHeader = new QHBoxLayout;
    m_count = new ElidedLabel({}, system(12, QFont::DemiBold, AppTypography::Design::standard, true),
                              SystemColors::primary(), 1.0, Qt::ElideRight);
    m_runtime = new ElidedLabel({}, system(12, QFont::Medium, AppTypography::Design::standard, true),
                                SystemColors::secondary(), 1.0, Qt::ElideRight);
    m_runtime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With the size hints ignored and equal stretch, the two labels split the line in half, and a
    // long text is elided instead of pushing the other one aside.
    m_count->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_runtime->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    clipHeader->addWidget(m_count, 1);
    clipHeader->addWidget(m_runtime, 1);
    auto* clipSection = new QVBoxLayout;
    clipSection->setSpacing(8);
    clipSection->addLayout(clipHeader);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(72);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    m_clips = new QVBoxLayout(list);
    m_clips->setContentsMargins(0, 0, 4, 0);
    m_clips->setSpacing(6);
    // The list needs its layout before it is handed over, or the cards added later would not show.
    // The scroll area owns the list from here on.
    scroll->setWidget(list);
    // The list lies on the sheet's own background.
    QPalette clear = scroll->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    scroll->setPalette(clear);
    scroll->viewport()->setPalette(clear);
    scroll->viewport()->setAutoFillBackground(false);
    // setWidget() switches the list's background filling on again, so it is the transparent
    // palette that keeps the sheet's colour visible behind the cards.
    list->setPalette(clear);
    clipSection->addWidget(scroll, 1);
    column->addLayout(clipSection, 1);

    // Footer.
    auto* footer = new QWidget;
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    m_badge = new DragBadge(m_model);
    buttons->addWidget(m_badge);
    buttons->addStretch(1);
    auto* cancel = new SmoothActionButton(localized(QStringLiteral("Cancel")), false);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_save = new SmoothActionButton(localized(QStringLiteral("Save Sequence File…")), true);
    connect(m_save, &QAbstractButton::clicked, this, &NLEExportSheet::saveFile);
    buttons->addWidget(m_save);

    SheetScaffoldContent content;
    content.icon = QStringLiteral("timeline.selection");
    content.title = QStringLiteral("Export NLE Rough-Cut Timeline");
    content.subtitle = QStringLiteral("Assemble matched video and audio clips into an editable sequence");
    content.contentPadding = 20;
    content.fillHeight = true;
    content.onClose = [this] { reject(); };
    auto* scaffold = new StudioSheetScaffold(content, nullptr, body, footer);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scaffold);
    setFixedSize(520, 430);

    // Connected last, because refresh() uses the labels, the format picker and the clip layout
    // without checking them for null. From here on, each change the model announces comes back
    // through refresh().
    connect(&m_model, &NLEExportModel::changed, this, &NLEExportSheet::refresh);
    refresh();
}

// Count, runtime and cards are all taken from one sequence, so they agree with each other. The
// name field is not written here, which leaves the cursor alone while the user types.
void NLEExportSheet::refresh() {
    const TimelineSequence timeline = m_model.sequence();
    m_count->setText(formatted(QStringLiteral("%lld Clips Selected"), {qint64(timeline.clips.size())}));
    m_runtime->setText(formatted(QStringLiteral("Total Runtime: %@"),
                                 {NLEExportModel::formatDuration(timeline.totalDuration())}));
    m_formats->setCurrentIndex(int(NLEExportModel::allFormats().indexOf(m_model.format())));
    // The rows change only with the values that shape them; rebuild them.
    while (QLayoutItem* item = m_clips->takeAt(0)) {
        // takeAt() hands the item to the caller, so it is deleted here along with its card; the
        // labels inside go with the card. The closing stretch is an item without a widget.
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    m_clipLines.clear();
    for (const TimelineClip& clip : timeline.clips) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(10, 6, 10, 6);
        line->setSpacing(10);
        line->addWidget(ToolSymbols::label(QStringLiteral("film"), 13, SystemColors::secondary()));
        auto* name = new ElidedLabel(clip.fileName, system(12, QFont::Medium), SystemColors::primary(), 1.0,
                                     Qt::ElideMiddle);
        // The name gives way first: its width hint is ignored and it is shortened in the middle,
        // so its start and extension stay readable while the times keep their full width.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        line->addWidget(name, 1);
        const QString times = formatted(QStringLiteral("%@ → %@"), {NLEExportModel::formatTime(clip.startTime),
                                                                    NLEExportModel::formatTime(clip.endTime)});
        // The length is rounded while formatTime() cuts, so the last digits can differ: a clip
        // from 0 to 4.96 shows an end of 00:04.9 and a length of (5.0s).
        const QString length = QString::asprintf("(%.1fs)", clip.endTime - clip.startTime);
        line->addWidget(new ElidedLabel(times, system(11, QFont::Normal, AppTypography::Design::monospaced, true),
                                        SystemColors::secondary(), 1.0, Qt::ElideNone));
        line->addWidget(new ElidedLabel(length, system(11, QFont::Medium, AppTypography::Design::monospaced, true),
                                        SystemColors::accent(), 1.0, Qt::ElideNone));
        auto* surface = new StudioCardFrame(CardLook::card(6));
        surface->setLayout(line);
        m_clips->addWidget(surface);
        m_clipLines << clip.fileName + u' ' + times + u' ' + length;
    }
    // Keeps a few cards together at the top instead of spreading them over the height. The next
    // refresh() takes it out with the cards.
    m_clips->addStretch(1);
}

QString NLEExportSheet::clipCountText() const { return m_count->text(); }
QString NLEExportSheet::runtimeText() const { return m_runtime->text(); }
QStringList NLEExportSheet::clipLines() const { return m_clipLines; }

void NLEExportSheet::saveFile() {
    // The callback comes after a write on another thread, when the sheet may already be gone; the
    // guarded pointer is null then. A failed write leaves the sheet open with its values, so the
    // user can try again.
    QPointer<NLEExportSheet> self(this);
    m_model.save(m_picker ? *m_picker : FilePicker::system(), [self](bool saved) {
        if (self && saved) self->accept();
    });
}

void NLEExportSheet::keyPressEvent(QKeyEvent* event) {
    // Return saves (the default button); Escape cancels as in any dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Handled before QDialog sees the key. A line edit passes Return on to its parent, so this
        // also saves while the name is being typed.
        event->accept();
        saveFile();
        return;
    }
    QDialog::keyPressEvent(event);
}

void NLEExportSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ComponentPainter::color(Tokens::tokenBg()));
}
