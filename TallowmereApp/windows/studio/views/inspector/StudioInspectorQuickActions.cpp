// The inspector's quick actions bar and its copies (see the header).
#include "studio/views/inspector/StudioInspectorQuickActions.h"
#include "appcore/GuiThread.h"
#include "components/MailComposer.h"

#include "Platform/Error.h"
#include "components/StringTable.h"
#include "components/StudioToastView.h"
#include "components/ToastManager.h"
#include "documents/ImageSubjectCutout.h"
#include "components/FileManagerReveal.h"
// >>> opener
#include "opening/Opener.h"
// <<< opener
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/PDFPreviewState.h"
#include "previewrender/Previews.h"
#include "studio/views/inspector/InspectorActionButton.h"
#include "searchstate/SearchModel.h"
#include "extract/libraries/FittedPicture.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>
#include <QVBoxLayout>

#include <atomic>

static void registerInspectorActionSymbols() { Q_INIT_RESOURCE(inspectoractionsymbols); }

namespace {

const QString warningIcon = QStringLiteral("exclamationmark.triangle");

// The latest copy click of any inspector: a copy that finishes in the
// background writes only while it is still the latest, so the last click
// owns the clipboard. Written on the GUI thread, read on workers too.
std::atomic<quint64> latestCopy{0};

quint64 takeCopyTicket() { return ++latestCopy; }
bool isLatest(quint64 ticket) { return latestCopy.load() == ticket; }

// Subject cut-outs run one at a time; one superseded before it starts is skipped.
QThreadPool& cutoutPool()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool(QCoreApplication::instance());
        made->setMaxThreadCount(1);
        return made;
    }();
    return *pool;
}

using Services = StudioInspectorQuickActions::Services;

// What a copy needs after its click: the services, the row and the shield
// state of that click, and its ticket. Copied into background work, so the
// work does not need the bar, which may be gone by the time it reports.
struct Copy {
    Services services;
    ResultRow row;
    bool shieldActive = false;
    quint64 ticket = 0;

    ToastManager& toasts() const { return services.toasts ? *services.toasts : ToastManager::shared(); }
    Pasteboard& board() const { return services.pasteboard ? *services.pasteboard : SystemPasteboard::general(); }
    const PrivacyShieldStore& shield() const { return services.shield ? *services.shield : PrivacyShieldStore::shared(); }
    bool marked() const { return SafeClipboard::containsSensitiveMarkers(board()); }

    void failed() const { toasts().show(say("Could not copy to the clipboard"), warningIcon); }

    // Writes the objects; false (and the failure toast) when the clipboard refused them.
    bool write(const QList<PasteboardObject>& objects) const
    {
        if (!SafeClipboard::copy(objects, shieldActive, &board(), &shield())) {
            failed();
            return false;
        }
        return true;
    }

    void file() const
    {
        if (!write({QUrl::fromLocalFile(row.url)})) return;
        const QString icon = QStringLiteral("doc.on.clipboard");
        if (shieldActive) {
            toasts().show(marked() ? say("Copied file (transient)") : say("Copied file"), icon);
            return;
        }
        // The name is quoted, not read: the toast's look follows the text around it.
        toasts().showQuoting(says("Copied “%@”", {row.name}), says("Copied “%@”", {QString()}), icon);
    }

    void picture(const QImage& image) const
    {
        if (!write({image, QUrl::fromLocalFile(row.url)})) return;
        toasts().show(marked() ? say("Copied image (transient)") : say("Copied image"), QStringLiteral("photo"));
    }
};

Copy copyOf(const Services& services, const ResultRow& row, bool shieldActive)
{
    return Copy{services, row, shieldActive, takeCopyTicket()};
}

QImage readPicture(const QString& path)
{
    return FittedPicture::read(path, 0);
}

} // namespace

StudioInspectorQuickActions::StudioInspectorQuickActions(SearchModel& search, QWidget* parent)
    : StudioInspectorQuickActions(search, Services{}, parent)
{
}

StudioInspectorQuickActions::StudioInspectorQuickActions(SearchModel& search, Services services, QWidget* parent)
    : QWidget(parent), m_search(search), m_services(std::move(services))
{
    registerInspectorActionSymbols();
    setObjectName(QStringLiteral("inspectorQuickActions"));
    // A toast (a move's "Moved … to …") never lies on Open and Reveal.
    StudioToastView::keepClear(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_content = new QWidget(this);
    auto* rows = new QVBoxLayout(m_content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    rows->addLayout(first);
    rows->addLayout(second);

    using Size = InspectorActionButton::Size;
    const auto make = [this](QHBoxLayout* row, const char* name, const QString& symbol, const QStringList& labels,
                             bool prominent, Size size, const QString& tooltip) {
        auto* button = new InspectorActionButton(symbol, labels, prominent, size, m_content);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(tooltip);
        // The buttons of a row share its width; each keeps room for its icon.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        button->setMinimumWidth(button->minimumSizeHint().width());
        row->addWidget(button, 1);
        return button;
    };
    m_open = make(first, "inspectorOpen", QStringLiteral("arrow.up.forward.app"), {say("Open")}, true, Size::regular,
                  say("Open with default application (↩)"));
    m_reveal = make(first, "inspectorReveal", QStringLiteral("folder"), {say("Reveal in Finder"), say("Reveal")}, false,
                    Size::regular, say("Reveal in Finder (⌘↩)"));
    m_similar = make(second, "inspectorSimilar", QStringLiteral("doc.badge.magnifyingglass"), {say("Similar"), QString()},
                     false, Size::small, say("Find visually and semantically similar items (⌘S)"));
    m_copy = make(second, "inspectorCopy", QStringLiteral("doc.on.clipboard"), {say("Copy"), QString()}, false, Size::small,
                  say("Copy file to clipboard (⌘C)"));
    m_split = make(second, "inspectorSplit", QStringLiteral("scissors"), {say("Split"), QString()}, false, Size::small,
                   say("Extract or Split PDF… (⇧⌘X)"));
    m_share = make(second, "inspectorShare", QStringLiteral("square.and.arrow.up"), {say("Share"), QString()}, false,
                   Size::small, say("Share or AirDrop file…"));

    connect(m_open, &QAbstractButton::clicked, this, [this] { m_search.open(m_row); });
    connect(m_reveal, &QAbstractButton::clicked, this, &StudioInspectorQuickActions::revealAction);
    connect(m_similar, &QAbstractButton::clicked, this, [this] { m_search.findSimilar(m_row, std::nullopt, true); });
    connect(m_copy, &QAbstractButton::clicked, this, [this] {
        if (isPictureRow(m_row)) copyImageAction();
        else copyFileAction();
    });
    m_copy->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_copy, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = makeCopyMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_copy->mapToGlobal(at));
    });
    connect(m_split, &QAbstractButton::clicked, this, &StudioInspectorQuickActions::splitAction);
    connect(m_share, &QAbstractButton::clicked, this, &StudioInspectorQuickActions::shareAction);

    // Sharing needs the desktop's mail composer; looking for it reads the disk.
    if (m_services.canShare) {
        m_share->setEnabled(*m_services.canShare);
    } else {
        m_share->setEnabled(false);
        QPointer<InspectorActionButton> share(m_share);
        MailComposer::whenAvailabilityKnown(m_share, [share](bool found) {
            if (share) share->setEnabled(found);
        });
    }
    rebuild();
}

bool StudioInspectorQuickActions::isPictureRow(const ResultRow& row)
{
    return row.kind == FileKind::screenshot || row.kind == FileKind::image;
}

bool StudioInspectorQuickActions::isPDFRow(const ResultRow& row) { return row.kind == FileKind::pdf; }

QString StudioInspectorQuickActions::openTitle(const ResultRow& row)
{
    // >>> opener
    // The opener's rule: the title says what opening will do.
    return Opener::shared().openTitle(row);
    // <<< opener
}

void StudioInspectorQuickActions::setRow(const ResultRow& row, bool isPrivacyShieldActive)
{
    m_row = row;
    m_shieldActive = isPrivacyShieldActive;
    rebuild();
}

void StudioInspectorQuickActions::setActivePage(int page) { m_activePage = page; }

void StudioInspectorQuickActions::rebuild()
{
    const bool picture = isPictureRow(m_row);
    m_open->setLabels({openTitle(m_row)});
    m_copy->setSymbol(picture ? QStringLiteral("photo") : QStringLiteral("doc.on.clipboard"));
    m_copy->setToolTip(picture ? say("Copy image to clipboard (⌘C)") : say("Copy file to clipboard (⌘C)"));
    m_split->setVisible(isPDFRow(m_row));
}

QList<InspectorActionButton*> StudioInspectorQuickActions::firstRow() const { return {m_open, m_reveal}; }

QList<InspectorActionButton*> StudioInspectorQuickActions::secondRow() const
{
    QList<InspectorActionButton*> buttons{m_similar, m_copy};
    if (!m_split->isHidden()) buttons << m_split;
    buttons << m_share;
    return buttons;
}

// MARK: layout

QSize StudioInspectorQuickActions::sizeHint() const
{
    const QSize content = m_content->sizeHint();
    return QSize(std::min(content.width(), maxContentWidth) + 32, content.height() + 20);
}

QSize StudioInspectorQuickActions::minimumSizeHint() const
{
    return QSize(m_content->minimumSizeHint().width() + 32, m_content->sizeHint().height() + 20);
}

void StudioInspectorQuickActions::resizeEvent(QResizeEvent*) { layoutContent(); }

void StudioInspectorQuickActions::layoutContent()
{
    // Padded 16 left and right and 10 above and below, at most 440 wide, centred.
    const int width = std::min(maxContentWidth, std::max(0, this->width() - 32));
    m_content->setGeometry((this->width() - width) / 2, 10, width, std::max(0, height() - 20));
}

// MARK: actions

void StudioInspectorQuickActions::revealAction()
{
    if (m_services.reveal) m_services.reveal(m_row.url);
    else FileManagerReveal::show({m_row.url});
}

void StudioInspectorQuickActions::splitAction()
{
    (m_services.pages ? *m_services.pages : PDFPreviewState::shared()).setPage(m_activePage, m_row);
    m_search.setPdfCutTargetRow(m_row);
}

void StudioInspectorQuickActions::shareAction()
{
    const auto share = m_services.share;
    ToastManager* toasts = m_services.toasts ? m_services.toasts : &ToastManager::shared();
    const QString path = m_row.url;
    QThreadPool::globalInstance()->start([share, toasts, path] {
        const bool started = share ? share(path) : MailComposer::start({path});
        if (started) return;
        GuiThread::post([toasts, path] {
            toasts->show(MailComposer::failureText(QStringList{path}), warningIcon);
        });
    });
}

QMenu* StudioInspectorQuickActions::makeCopyMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("inspectorCopyMenu"));
    if (isPictureRow(m_row)) {
        menu->addAction(say("Copy Image"), this, &StudioInspectorQuickActions::copyImageAction)->setData(QStringLiteral("photo"));
        menu->addAction(say("Copy Subject Cutout (⌥⌘B)"), this, &StudioInspectorQuickActions::copySubjectCutout)
            ->setData(QStringLiteral("person.crop.rectangle.badge.plus"));
    }
    menu->addAction(say("Copy File (⌘C)"), this, &StudioInspectorQuickActions::copyFileAction)
        ->setData(QStringLiteral("doc.on.clipboard"));
    menu->addSeparator();
    menu->addAction(say("Copy Path (⌥⌘C)"), this, &StudioInspectorQuickActions::copyPathAction)->setData(QStringLiteral("link"));
    return menu;
}

// MARK: copies

void StudioInspectorQuickActions::copyFileAction() { copyOf(m_services, m_row, m_shieldActive).file(); }

void StudioInspectorQuickActions::copyPathAction()
{
    const Copy copy = copyOf(m_services, m_row, m_shieldActive);
    // The real path, unmasked: a path is copied to be used.
    SafeClipboard::copy(m_row.url, m_shieldActive, &copy.board(), &copy.shield());
    if (!copy.board().types().contains(Pasteboard::stringType)) {
        copy.failed();
        return;
    }
    copy.toasts().show(copy.marked() ? say("Copied path (transient)") : say("Copied Path"), QStringLiteral("link"));
}

void StudioInspectorQuickActions::copyImageAction()
{
    const Copy copy = copyOf(m_services, m_row, m_shieldActive);
    QPointer<StudioInspectorQuickActions> self(this);
    const auto report = [self] {
        if (self) Q_EMIT self->copyFinished();
    };
    // The file first; the preview renderer only when the file gives no picture.
    const auto render = [copy, report](const QImage& read) {
        if (!isLatest(copy.ticket)) return report();
        if (!read.isNull()) {
            copy.picture(read);
            return report();
        }
        const auto fallback = [copy, report](const QImage& rendered) {
            if (isLatest(copy.ticket)) {
                if (!rendered.isNull()) copy.picture(rendered);
                else copy.file();
            }
            report();
        };
        if (copy.services.renderPicture) copy.services.renderPicture(copy.row, fallback);
        else Previews::shared().load(copy.row, 1600, 2, QCoreApplication::instance(), fallback);
    };
    const auto reader = m_services.readImage;
    const QString path = m_row.url;
    QThreadPool::globalInstance()->start([reader, path, render] {
        const QImage image = reader ? reader(path) : readPicture(path);
        GuiThread::post([render, image] { render(image); });
    });
}

void StudioInspectorQuickActions::copySubjectCutout()
{
    const Copy copy = copyOf(m_services, m_row, m_shieldActive);
    QPointer<StudioInspectorQuickActions> self(this);
    cutoutPool().start([copy, self] {
        QImage image;
        QString failure;
        // A cut-out superseded by a later copy click before it began is not worth its time.
        if (isLatest(copy.ticket)) {
            try {
                image = copy.services.cutout ? copy.services.cutout(copy.row.url) : ImageSubjectCutout::extractCutout(copy.row.url);
            } catch (const std::exception& error) {
                failure = failureText(error);
            }
            if (image.isNull() && failure.isEmpty()) failure = say("No distinct foreground subject found in image.");
        }
        GuiThread::post([copy, self, image, failure] {
            if (isLatest(copy.ticket)) {
                if (!failure.isEmpty()) {
                    copy.toasts().show(failure, warningIcon);
                } else if (copy.write({image})) {
                    copy.toasts().show(say("Copied Subject Cutout"), QStringLiteral("person.crop.rectangle.badge.plus"));
                }
            }
            if (self) Q_EMIT self->copyFinished();
        });
    });
}
