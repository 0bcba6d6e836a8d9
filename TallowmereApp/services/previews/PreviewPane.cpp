// The preview pane of the selected result.
#include "previews/PreviewPane.h"

#include "playback/PlaybackBackend.h"
#include "playback/PreviewPlayback.h"
#include "previews/InlineVideoPlayerCard.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/ToastManager.h"
#include "components/WaveformBarView.h"
#include "extract/CodeExtractor.h"
#include "components/FileManagerReveal.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/PreviewPicture.h"
#include "previewrender/Previews.h"
#include "previews/SelectionCopy.h"
#include "previews/WhyItMatched.h"
#include "components/ColorPaletteBar.h"
#include "components/OffGuiThread.h"
#include "appcore/DebugLogSwitches.h"
#include "appcore/AppLog.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QTextBoundaryFinder>
#include <QTextEdit>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString css(const QColor& color) { return color.name(QColor::HexArgb); }

QLabel* symbolLabel(const QString& name, double pixels, const QColor& color) {
    auto* label = new QLabel;
    label->setPixmap(SymbolIcons::pixmap(name, pixels, color, label->devicePixelRatioF()));
    return label;
}

// The folder pill: the folder symbol and the folder text on a capsule.
class FolderPill : public QToolButton {
public:
    FolderPill(const ResultRow& row, bool shield) : m_row(row), m_shield(shield) {
        setObjectName(QStringLiteral("folderPill"));
        // A tool button is fixed to its size; the pill may shrink.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        setToolTip(PreviewPane::folderToolTip(row, shield));
        setAccessibleName(PreviewPane::displayFolder(row, shield));
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(8, 3, 8, 3);
        line->setSpacing(5);
        line->addWidget(symbolLabel(QStringLiteral("folder"), 10, ComponentPainter::color(Tokens::tokenTextLabel(), 0.8)));
        m_text = new QLabel;
        m_text->setObjectName(QStringLiteral("folderText"));
        m_text->setTextFormat(Qt::PlainText);  // a folder's name is never markup
        m_text->setFont(AppTypography::system(11));
        // Cut in the middle to the room there is; a long path never widens the column.
        // (an explicit minimum overrides the label's own, its whole text).
        m_text->setMinimumWidth(1);
        m_text->setStyleSheet(QStringLiteral("color:%1").arg(css(ComponentPainter::color(SystemColors::primary(), 0.75))));
        line->addWidget(m_text, 1);
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QToolButton::clicked, this, [this] { FileManagerReveal::show({m_row.url}); });
        connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            QMenu menu;
            menu.addAction(StringTable::localized(QStringLiteral("Copy Path")), [this] { PreviewPane::copyPath(m_row, m_shield); });
            menu.addAction(StringTable::localized(QStringLiteral("Reveal in Finder")),
                           [this] { FileManagerReveal::show({m_row.url}); });
            menu.exec(mapToGlobal(at));
        });
        m_folder = PreviewPane::displayFolder(row, shield);
        m_text->setText(m_folder);
    }
    QSize sizeHint() const override {
        // For the whole folder, not the cut one shown: the cut follows the
        // width the pill is given, and asking for the cut's width would
        // narrow the pill a layout pass after each resize.
        const QFontMetrics metrics = m_text->fontMetrics();
        const QSize inner = layout()->sizeHint() +
                            QSize(metrics.horizontalAdvance(m_folder) - metrics.horizontalAdvance(m_text->text()), 0);
        return {std::min(inner.width(), 378), inner.height()};
    }
    // A button's minimum is its whole size; the pill's is the symbol and a
    // little text, so a narrow column cuts the folder instead of widening.
    QSize minimumSizeHint() const override { return {std::min(sizeHint().width(), 60), sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QToolButton::resizeEvent(event);
        m_text->setText(m_text->fontMetrics().elidedText(m_folder, Qt::ElideMiddle, std::max(0, m_text->width())));
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        ComponentPainter::fillAndStroke(painter, ComponentPainter::capsule(area), ComponentPainter::color(Tokens::tokenCapsule()),
                                        ComponentPainter::color(Tokens::hudTileBorder()), 0.5);
    }

private:
    ResultRow m_row;
    bool m_shield;
    QString m_folder;
    QLabel* m_text;
};

// The title: at most two lines, cut in the middle when longer, selectable,
// and copied through the safe clipboard (the whole name when all of a cut
// title is selected).
class TitleLabel : public QTextEdit {
public:
    TitleLabel(const QString& title, bool shield) : m_title(title) {
        setObjectName(QStringLiteral("title"));
        setReadOnly(true);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setFont(AppTypography::system(14, QFont::DemiBold));
        document()->setDocumentMargin(0);
        viewport()->setAutoFillBackground(false);
        setStyleSheet(QStringLiteral("QTextEdit{background:transparent;color:%1;}")
                          .arg(css(ComponentPainter::color(SystemColors::primary()))));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setProperty(SelectionCopy::fullTextProperty, QString(title).remove(QChar(0x200E)));
        setAccessibleName(title);
        SelectionCopy::install(this, shield);
        showTitle(title);
    }
    QSize sizeHint() const override { return {200, height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QTextEdit::resizeEvent(event);
        showTitle(PreviewPane::titleText(m_title, font(), viewport()->width()));
    }

private:
    void showTitle(const QString& text) {
        if (toPlainText() != text) setPlainText(text);
        const int lines = std::max(1, std::min(2, int(document()->documentLayout()->documentSize().height()
                                                      / QFontMetricsF(font()).lineSpacing() + 0.5)));
        setFixedHeight(int(std::ceil(lines * QFontMetricsF(font()).lineSpacing())) + 1);
    }

    QString m_title;
};

// The notice under the folder pill when the file is gone.
class MissingNotice : public QFrame {
public:
    MissingNotice() {
        setObjectName(QStringLiteral("missingNotice"));
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(8, 4, 8, 4);
        line->setSpacing(5);
        line->addWidget(symbolLabel(QStringLiteral("exclamationmark.triangle"), 11, ComponentPainter::color(SystemColors::orange())));
        auto* text = new QLabel(StringTable::localized(QStringLiteral("Original file is missing or unavailable")));
        text->setFont(AppTypography::system(11));
        text->setStyleSheet(QStringLiteral("color:%1").arg(css(ComponentPainter::color(SystemColors::secondary()))));
        line->addWidget(text);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ComponentPainter::rounded(QRectF(rect()), 6), ComponentPainter::color(SystemColors::orange(), 0.1));
    }
};

QWidget* horizontalDivider() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:%1").arg(css(ComponentPainter::color(SystemColors::separator()))));
    return line;
}

} // namespace

PreviewPane::PreviewPane(const ResultRow& row, QSize imageSize, bool isPrivacyShieldActive, std::function<void()> open,
                         QWidget* parent)
    : QWidget(parent), m_row(row), m_imageSize(imageSize), m_shield(isPrivacyShieldActive), m_open(open),
      m_picture(new PreviewPicture(row, imageSize, isPrivacyShieldActive, std::move(open))) {
    setObjectName(QStringLiteral("previewPane"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(m_picture);

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->setContentsMargins(0, 12, 0, 0);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(6);
    auto* titleLabel = new TitleLabel(title(row, isPrivacyShieldActive), isPrivacyShieldActive);
    titleLine->addWidget(titleLabel, 1, Qt::AlignTop);
    if (const auto place = row.place(); place && row.kind != FileKind::video)
        titleLine->addWidget(new TimecodeBadge(*place, true), 0, Qt::AlignTop);
    header->addLayout(titleLine);

    auto* kindLine = new QHBoxLayout;
    kindLine->setSpacing(5);
    kindLine->setContentsMargins(0, 1, 0, 0);
    const QColor secondary = ComponentPainter::color(SystemColors::secondary());
    auto metadataLabel = [&](const QString& text, const QColor& color) {
        auto* label = new QLabel(text);
        label->setTextFormat(Qt::PlainText);  // an item count from the index is never markup
        label->setFont(AppTypography::metadata());
        label->setStyleSheet(QStringLiteral("color:%1").arg(css(color)));
        return label;
    };
    kindLine->addWidget(symbolLabel(kindSymbol(row.kind), 11, secondary));
    QLabel* kindLabel = metadataLabel(kindName(row), secondary);
    kindLabel->setObjectName(QStringLiteral("kind"));
    kindLine->addWidget(kindLabel);
    if (const auto amount = quantity(row)) {
        kindLine->addWidget(metadataLabel(QStringLiteral("·"), ComponentPainter::color(SystemColors::tertiary())));
        QLabel* amountLabel = metadataLabel(*amount, secondary);
        amountLabel->setObjectName(QStringLiteral("quantity"));
        kindLine->addWidget(amountLabel);
    }
    kindLine->addStretch(1);
    header->addLayout(kindLine);

    header->addSpacing(3);
    header->addWidget(new FolderPill(row, isPrivacyShieldActive), 0, Qt::AlignLeft);
    // The notice waits for the file system's answer, asked off the GUI
    // thread: a dead network mount must not hang the window.
    m_missing = new QWidget;
    m_missing->setObjectName(QStringLiteral("missingNoticeSlot"));
    auto* missingSlot = new QVBoxLayout(m_missing);
    missingSlot->setContentsMargins(0, 3, 0, 0);
    missingSlot->addWidget(new MissingNotice, 0, Qt::AlignLeft);
    m_missing->hide();
    header->addWidget(m_missing);
    probeFile();
    if (row.kind == FileKind::screenshot || row.kind == FileKind::image) {
        header->addSpacing(4);
        m_palette = new ColorPaletteBar(row.url);
        header->addWidget(m_palette);
    }
    stack->addLayout(header);

    if (row.matchedMeaning || row.matchedWords) {
        stack->addSpacing(10);
        stack->addWidget(horizontalDivider());
        stack->addSpacing(10);
        stack->addWidget(new WhyItMatched(row, isPrivacyShieldActive));
    }
    stack->addStretch(1);

    if (row.kind == FileKind::video || row.moment()) {
        PreviewPlayback& playback = PreviewPlayback::shared();
        connect(&playback, &PreviewPlayback::currentRowChanged, this, [this] { updateVideoFace(); });
        connect(&playback, &PreviewPlayback::isPlayingChanged, this, [this] { updateVideoFace(); });
        updateVideoFace();
    }
}

QThreadPool& PreviewPane::probePool() {
    // Never torn down: a probe stuck on a dead mount must not hold up exit.
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(2);
        return made;
    }();
    return *pool;
}

bool PreviewPane::fileIsThere(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void PreviewPane::probeFile() {
    const QString path = m_row.url;
    const QString name = m_row.name;
    OffGuiThread::run<bool>(
        this, [path] { return fileIsThere(path); },
        [this, name](bool there) {
            m_fileChecked = true;
            m_missing->setVisible(!there);
            if (!there && DebugLogSwitches::previews())
                AppLog::shared().write(QStringLiteral("debug: preview of %1: original file is missing").arg(name));
            Q_EMIT fileCheckedChanged(there);
        },
        &probePool());
}

void PreviewPane::updateVideoFace() {
    PreviewPlayback& playback = PreviewPlayback::shared();
    const bool wanted = InlineVideoPlayerCard::applies(m_row, playback);
    if (wanted == (m_card != nullptr)) return;
    auto* stack = static_cast<QVBoxLayout*>(layout());
    if (wanted) {
        const QSize size(m_imageSize.width(), PreviewPicture::fixedHeight(m_row, m_imageSize));
        m_card = new InlineVideoPlayerCard(m_row, playback, playback.backend(), size, m_shield, m_open);
        stack->insertWidget(0, m_card);
        m_picture->hide();
    } else {
        delete m_card;
        m_card = nullptr;
        m_picture->show();
    }
}

QString PreviewPane::title(const ResultRow& row, bool isPrivacyShieldActive) {
    QString name = row.name;
    if (row.isApplication()) name = QFileInfo(name).completeBaseName();
    QString text = QChar(0x200E) + name;
    if (isPrivacyShieldActive && PrivacyShieldStore::shared().maskTitles()) text = PrivacyMasker::mask(text);
    return text;
}

QString PreviewPane::displayFolder(const ResultRow& row, bool isPrivacyShieldActive) {
    if (isPrivacyShieldActive && PrivacyShieldStore::shared().maskPaths())
        return QStringLiteral("~/…/") + QFileInfo(QFileInfo(row.url).path()).fileName();
    return row.folder;
}

QString PreviewPane::kindName(const ResultRow& row) {
    if (row.kind == FileKind::code) return CodeExtractor::language(row.url);
    return ResultRow::kindLabel(row.kind);
}

QString PreviewPane::kindSymbol(FileKind kind) {
    switch (kind) {
    case FileKind::screenshot: return QStringLiteral("camera.viewfinder");
    case FileKind::image: return QStringLiteral("photo");
    case FileKind::pdf: return QStringLiteral("doc.richtext");
    case FileKind::doc: return QStringLiteral("doc.text");
    case FileKind::audio: return QStringLiteral("waveform");
    case FileKind::video: return QStringLiteral("film");
    case FileKind::code: return QStringLiteral("chevron.left.forwardslash.chevron.right");
    }
    return QStringLiteral("doc");
}

std::optional<QString> PreviewPane::quantity(const ResultRow& row) {
    if (row.isFolder) {
        const auto items = row.info.constFind(QStringLiteral("items"));
        if (items == row.info.constEnd()) return std::nullopt;
        if (*items == u"0") return StringTable::localized(QStringLiteral("No items"));
        if (*items == u"1") return StringTable::localized(QStringLiteral("1 item"));
        return StringTable::formatted(QStringLiteral("%@ items"), {*items});
    }
    if (row.size < 1) return std::nullopt;
    return Formatters::byteCount(row.size);
}

QString PreviewPane::folderToolTip(const ResultRow& row, bool isPrivacyShieldActive) {
    if (isPrivacyShieldActive && PrivacyShieldStore::shared().maskPaths()) return PrivacyMasker::mask(row.name);
    return row.url + u'\n' + StringTable::localized(QStringLiteral("Click to reveal in Finder · Right-click to copy path"));
}

void PreviewPane::copyPath(const ResultRow& row, bool isPrivacyShieldActive, Pasteboard* pasteboard) {
    Pasteboard& board = pasteboard ? *pasteboard : SystemPasteboard::general();
    SafeClipboard::copy(row.url, isPrivacyShieldActive, &board);
    // Worded from what the clipboard got: the shield alone marks nothing
    // when its transient-clipboard switch is off.
    const bool marked = SafeClipboard::containsSensitiveMarkers(board);
    ToastManager::shared().show(StringTable::localized(marked ? QStringLiteral("Copied Path (transient)")
                                                              : QStringLiteral("Copied Path")),
                                QStringLiteral("checkmark.circle.fill"));
}

QString PreviewPane::titleText(const QString& title, const QFont& font, double width) {
    auto fits = [&](const QString& text) { return ComponentPainter::wrappedLines(text, font, width, 3).size() <= 2; };
    if (title.isEmpty() || width <= 0 || fits(title)) return title;
    // Cut in the middle: the most characters that still fit in two lines,
    // counted in whole characters so no pair or accent is split.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, title);
    std::vector<qsizetype> bounds{0};
    while (finder.toNextBoundary() > 0) bounds.push_back(finder.position());
    const qsizetype characters = qsizetype(bounds.size()) - 1;
    auto cut = [&](qsizetype kept) {
        const qsizetype head = (kept + 1) / 2, tail = kept / 2;
        return title.left(bounds[std::size_t(head)]) + u'…' + title.mid(bounds[std::size_t(characters - tail)]);
    };
    qsizetype low = 0, high = characters - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(cut(middle))) low = middle;
        else high = middle - 1;
    }
    return cut(low);
}
