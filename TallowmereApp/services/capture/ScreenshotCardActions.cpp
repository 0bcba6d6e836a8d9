// See ScreenshotCardActions.h.
#include "capture/ScreenshotCardActions.h"

#include "capture/ScreenshotFloatingThumbnailController.h"
#include "capture/ScreenshotFloatingThumbnailState.h"
#include "cleanup/ScreenshotRetentionManager.h"
#include "components/MailComposer.h"
#include "components/OffGuiThread.h"
#include "components/ResultRow.h"
#include "components/ToastManager.h"
#include "components/FileManagerReveal.h"
#include "playback/FloatingReferenceController.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "shelf/StagingShelfStore.h"
#include "appcore/AppLink.h"
#include "Platform/StringTable.h"

#include <QDesktopServices>
#include <QLocale>
#include <QMenu>
#include <QTimer>
#include <QUrl>
#include <QVariantAnimation>
#include <QWidget>

// Carries out the buttons, menu entries and swipe of the screenshot card. The card's state
// supplies the picture and path, the controller hides the card or runs its dismissal timer, and a
// table of replaceable functions reaches the clipboard, staging, retention and toasts. Actions
// that finish later keep the path they began with and compare it with the current one before
// touching the card, since another screenshot may have replaced it meanwhile. Changes to the view
// state end in changed(), after which a view reads the getters again. The table built here binds
// the functions to the application's shared services.
ScreenshotCardActions::Services ScreenshotCardActions::Services::standard() {
    Services services;
    services.copyObjects = [](const QList<PasteboardObject>& objects, bool shield) {
        return SafeClipboard::copy(objects, shield);
    };
    services.copyText = [](const QString& text, bool shield) { SafeClipboard::copy(text, shield); };
    services.isPrivacyShieldActive = [] { return PrivacyShieldStore::shared().isActive(); };
    services.redactsText = [] { return PrivacyShieldStore::shared().redactSensitiveText(); };
    services.blursPictures = [] { return PrivacyShieldStore::shared().blurThumbnails(); };
    services.strictCloaking = [] { return PrivacyShieldStore::shared().strictThumbnailCloaking(); };
    services.mask = [](const QString& text) { return PrivacyMasker::mask(text); };
    services.isStaged = [](const QString& path) { return StagingShelfStore::shared().isStaged(path); };
    services.stage = [](const QString& path) { StagingShelfStore::shared().stage(path); };
    services.unstage = [](const QString& path) { StagingShelfStore::shared().unstage(path); };
    services.markPermanent = [](const QString& path) { return ScreenshotRetentionManager::markPermanent(path); };
    services.unmarkPermanent = [](const QString& path) { return ScreenshotRetentionManager::unmarkPermanent(path); };
    services.isPermanent = [](const QString& path) { return ScreenshotRetentionManager::isPermanent(path); };
    services.trash = [](const QString& path) { ScreenshotRetentionManager::trashItemSafely(path); };
    services.toast = [](const QString& message, const QString& icon) { ToastManager::shared().show(message, icon); };
    services.open = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    services.reveal = [](const QString& path) { FileManagerReveal::show({path}); };
    services.pin = [](const QString& path) {
        FloatingReferenceController::shared().show(ResultRow::fromFile(path, FileKind::screenshot));
    };
    // The browsing window searches by the screenshot's file.
    services.searchByPicture = [](const QImage&, const QString& path) {
        // The picture argument goes unused here: the search needs a file, so an empty path or an
        // absent AppLink gives false.
        AppLink* app = AppLink::shared();
        return app && !path.isEmpty() && app->searchByPictureFromOutside(path);
    };
    services.share = [](const QString& path, QWidget* anchor) {
        if (!anchor) return;
        // popup() returns at once, so the menu has to outlive this call: it lives on the heap and
        // deletes itself on closing. If it never closes, the anchor deletes it as its parent.
        auto* menu = new QMenu(anchor);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(tr("Open With…"), menu, [path] {
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        });
        if (MailComposer::isAvailable())
            menu->addAction(QObject::tr("Email…"), menu, [path] { MailComposer::send({path}); });
        // The point (0, height) is the anchor's bottom-left corner, so the menu opens directly
        // beneath the button.
        menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
    };
    return services;
}

// Keeps references to the controller and the state, so both must outlive this object. The services
// are a copy of its own, which tests can fill with fakes.
ScreenshotCardActions::ScreenshotCardActions(Services services, ScreenshotFloatingThumbnailController& controller,
                                             ScreenshotFloatingThumbnailState& state, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_controller(controller), m_state(state) {
    connect(&m_state, &ScreenshotFloatingThumbnailState::imageURLChanged, this, &ScreenshotCardActions::imageURLChanged);
}

// Runs when the state reports another path. Without the reset, a card that arrives during a swipe
// dismissal would inherit its offset and be drawn with opacity 0.
void ScreenshotCardActions::imageURLChanged() {
    m_dragOffset = 0;
    m_isDismissing = false;
    Q_EMIT changed();
}

// An unchanged value emits nothing, so repeated swipe events at the same offset cause no redraw.
void ScreenshotCardActions::setDragOffset(double value) {
    if (m_dragOffset == value) return;
    m_dragOffset = value;
    Q_EMIT changed();
}

// The card follows the swipe at about a third of its distance: an offset of 40 shifts it by 14,
// while 100 would give 35 and is held at 20. To the left it stops at -10.
double ScreenshotCardActions::cardShift() const { return std::clamp(m_dragOffset * 0.35, -10.0, 20.0); }

// Fades with the rightward offset: 70 gives 0.5, and from 91 on it stays at the floor of 0.35. A
// negative offset counts as 0 and leaves the card opaque. A dismissal under way overrides all of
// this with 0.
double ScreenshotCardActions::cardOpacity() const {
    if (m_isDismissing) return 0;
    return std::max(0.35, 1 - std::max(m_dragOffset, 0.0) / 140);
}

// Blur needs both the shield and its picture option. Resting the pointer on the picture lifts it,
// unless strict cloaking is on.
double ScreenshotCardActions::blurRadius(bool pointerOnPicture) const {
    if (!m_services.isPrivacyShieldActive() || !m_services.blursPictures()) return 0;
    if (pointerOnPicture && !m_services.strictCloaking()) return 0;
    return 10;
}

bool ScreenshotCardActions::isStaged() const {
    return !m_state.imageURL().isEmpty() && m_services.isStaged(m_state.imageURL());
}

// Under the shield with text redaction the help must not quote the screenshot, so it stays
// generic. Otherwise it previews the first 35 characters.
QString ScreenshotCardActions::ocrButtonHelp(const QString& text) const {
    if (m_services.isPrivacyShieldActive() && m_services.redactsText()) return tr("Copy recognized text");
    return tr("Copy recognized text: ") + text.left(35) + QStringLiteral("…");
}

// The order is positional: the first four entries are fixed, recognised text goes in at index 4,
// and sharing comes last, at index 4 without text or 5 with it. Staged and permanent wording
// reflects the moment of the call, so a caller must ask again after changed().
QStringList ScreenshotCardActions::buttonHelps() const {
    QStringList helps{StringTable::localized(QStringLiteral("Open screenshot in default viewer (Preview)")),
                      tr("Copy screenshot to clipboard"),
                      StringTable::localized(isStaged() ? QStringLiteral("Remove from Staged Files (⌥D)")
                                                   : QStringLiteral("Add to Staged Files for batch dragging and sharing (⌥D)")),
                      m_state.isPermanent() ? tr("Screenshot saved permanently (Exempt from auto-trash)")
                                            : tr("Save permanently to exempt from auto-trash")};
    if (m_state.ocrText() && !m_state.ocrText()->isEmpty()) helps << ocrButtonHelp(*m_state.ocrText());
    helps << StringTable::localized(QStringLiteral("Share or AirDrop"));
    return helps;
}

// Entries are filled in the order title, icon, separator, destructive, run. The functions capture
// this, so the menu must not be used after this object is gone. Most actions read the state when
// they run, while reveal and pin keep the path the menu was opened with.
QList<ScreenshotCardActions::MenuEntry> ScreenshotCardActions::contextMenu() {
    QList<MenuEntry> entries;
    entries.append({tr("Open in Default App"), QStringLiteral("arrow.up.forward.square"), false, false,
                    [this] { openInDefaultApp(); }});
    entries.append({tr("Copy Image"), QStringLiteral("doc.on.doc"), false, false, [this] { copyToClipboard(); }});
    // The text is copied into the function, so the entry copies what its title counted even if the
    // state's text changes while the menu is open. The count is in UTF-16 units and follows the
    // locale, for example 1,234 in US English.
    if (const auto text = m_state.ocrText(); text && !text->isEmpty())
        entries.append({tr("Copy Recognized Text (%1 chars)").arg(QLocale().toString(qlonglong(text->size()))),
                        QStringLiteral("text.viewfinder"), false, false, [this, text = *text] { copyOCRText(text); }});
    // A separator has an empty run function; calling it would throw std::bad_function_call, so
    // test the separator flag first.
    entries.append({{}, {}, true, false, {}});
    const bool permanent = m_state.isPermanent();
    entries.append({permanent ? tr("Remove Permanent Status") : tr("Keep Permanently (Exempt from Trash)"),
                    permanent ? QStringLiteral("pin.slash") : QStringLiteral("pin.fill"), false, false,
                    [this] { togglePermanent(); }});
    // Staging, revealing and pinning need a file, so a card without a path leaves these three
    // entries out.
    if (const QString path = m_state.imageURL(); !path.isEmpty()) {
        const bool staged = m_services.isStaged(path);
        entries.append({staged ? tr("Remove from Staged Files") : tr("Add to Staged Files"),
                        staged ? QStringLiteral("tray.and.arrow.up") : QStringLiteral("tray.and.arrow.down"), false,
                        false, [this] { toggleStage(); }});
        entries.append({StringTable::localized(QStringLiteral("Show in Finder")), QStringLiteral("folder"), false,
                        false, [this, path] { m_services.reveal(path); }});
        entries.append({tr("Pin as Picture-in-Picture"), QStringLiteral("pip"), false, false,
                        [this, path] { m_services.pin(path); }});
    }
    entries.append({tr("Search with Tallow"), QStringLiteral("magnifyingglass"), false, false,
                    [this] { searchWithPicture(); }});
    entries.append({{}, {}, true, false, {}});
    entries.append({tr("Move to Trash"), QStringLiteral("trash"), false, true, [this] { deleteScreenshot(); }});
    return entries;
}

// The card goes away even when there is no path and nothing can be opened.
void ScreenshotCardActions::openInDefaultApp() {
    m_controller.hide(false);
    if (!m_state.imageURL().isEmpty()) m_services.open(m_state.imageURL());
}

void ScreenshotCardActions::copyToClipboard() {
    if (m_state.image().isNull()) return;
    // The picture goes first and the file's URL second, if there is one, so a paste target can
    // take either the pixels or the file.
    QList<PasteboardObject> objects{m_state.image()};
    if (!m_state.imageURL().isEmpty()) objects.append(QUrl::fromLocalFile(m_state.imageURL()));
    m_services.copyObjects(objects, m_services.isPrivacyShieldActive());
    m_hasCopied = true;
    Q_EMIT changed();
    m_services.toast(tr("Screenshot copied to clipboard"), QStringLiteral("doc.on.clipboard.fill"));
    // After the delay (1000 ms by default) the confirmation is withdrawn whatever the card shows,
    // but the card hides just when it still holds the copied screenshot. With this object as the
    // timer's context, the function does not run once the object is destroyed.
    QTimer::singleShot(m_services.copyFollowUpMilliseconds, this, [this, copiedURL = m_state.imageURL()] {
        m_hasCopied = false;
        Q_EMIT changed();
        if (m_state.imageURL() == copiedURL) m_controller.hide(false);
    });
}

// Asks the staging service afresh instead of keeping a flag, so a file staged or unstaged
// elsewhere toggles the right way.
void ScreenshotCardActions::toggleStage() {
    const QString path = m_state.imageURL();
    if (path.isEmpty()) return;
    if (m_services.isStaged(path)) {
        m_services.unstage(path);
        m_services.toast(tr("Removed from Staged Files"), QStringLiteral("tray.and.arrow.up.fill"));
    } else {
        m_services.stage(path);
        m_services.toast(tr("Added to Staged Files"), QStringLiteral("tray.and.arrow.down.fill"));
    }
    // The staged status isn't stored here, so this signal is what tells the view to call
    // isStaged() again.
    Q_EMIT changed();
}

void ScreenshotCardActions::togglePermanent() {
    const QString path = m_state.imageURL();
    // A second press while the mark is being written waits for the first.
    if (path.isEmpty() || m_permanentBusy) return;
    // Set before the work starts and cleared in its completion. Without it, two quick presses
    // would both read the same old status and both try to write the same mark.
    m_permanentBusy = true;
    const bool wasPermanent = m_state.isPermanent();
    // The functions are copied out so that the worker uses nothing of this object, which might be
    // destroyed while the file is being marked.
    auto mark = wasPermanent ? m_services.unmarkPermanent : m_services.markPermanent;
    auto check = m_services.isPermanent;
    OffGuiThread::run<bool>(
        this,
        [mark, check, path, wasPermanent] {
            if (!mark(path)) return false;
            // Success needs more than the write reporting true: the mark is read back and must
            // differ from the old status. Going from false to true, a re-read of false counts as a
            // failure.
            return check(path) != wasPermanent;
        },
        [this, path, wasPermanent](bool succeeded) {
            m_permanentBusy = false;
            // If another screenshot has taken the card, its own status must stay untouched; the
            // toast still reports the outcome for the earlier file.
            if (succeeded && m_state.imageURL() == path) m_state.setIsPermanent(!wasPermanent);
            if (wasPermanent)
                succeeded ? m_services.toast(tr("Removed permanent preservation"), QStringLiteral("pin.slash"))
                          : m_services.toast(tr("Could not remove permanent tag"),
                                             QStringLiteral("exclamationmark.triangle"));
            else
                succeeded ? m_services.toast(tr("Saved permanently (Exempt from auto-trash)"), QStringLiteral("pin.fill"))
                          : m_services.toast(tr("Could not save permanent tag"), QStringLiteral("exclamationmark.triangle"));
            Q_EMIT changed();
        });
}

// The shield is read once, so the masking, the flag given to the clipboard and the toast's wording
// agree with each other.
void ScreenshotCardActions::copyOCRText(const QString& text) {
    const bool shield = m_services.isPrivacyShieldActive();
    m_services.copyText(shield ? m_services.mask(text) : text, shield);
    m_services.toast(shield ? tr("Masked OCR text copied") : tr("OCR text copied"), QStringLiteral("text.viewfinder"));
}

void ScreenshotCardActions::shareScreenshot(QWidget* anchor) {
    if (m_state.imageURL().isEmpty() || !anchor) return;
    m_services.share(m_state.imageURL(), anchor);
}

void ScreenshotCardActions::searchWithPicture() {
    if (m_state.image().isNull()) return;
    m_controller.hide(false);
    m_services.searchByPicture(m_state.image(), m_state.imageURL());
}

// The path is fixed at the start, so the file moved is the one shown when the action was chosen,
// even if the card changes before the worker runs.
void ScreenshotCardActions::deleteScreenshot() {
    const QString path = m_state.imageURL();
    if (path.isEmpty()) return;
    auto trash = m_services.trash;
    OffGuiThread::run<std::optional<QString>>(
        this,
        [trash, path]() -> std::optional<QString> {
            // The exception is caught on the worker and carried back as a message. An empty
            // optional means success; a message counts as failure even if its text is empty.
            try {
                trash(path);
                return std::nullopt;
            } catch (const std::exception& error) {
                return QString::fromUtf8(error.what());
            }
        },
        [this, path](std::optional<QString> failure) {
            if (failure) {
                m_services.toast(tr("Failed to move screenshot to Trash: ") + *failure,
                                 QStringLiteral("exclamationmark.triangle"));
                return;
            }
            // Unstaging waits for the move to succeed, so after a failure the file stays staged
            // and the card stays up. A newer screenshot's card isn't hidden.
            m_services.unstage(path);
            if (m_state.imageURL() == path) m_controller.hide(false);
            m_services.toast(tr("Screenshot moved to Trash"), QStringLiteral("trash"));
        });
}

void ScreenshotCardActions::reveal() {
    if (!m_state.imageURL().isEmpty()) m_services.reveal(m_state.imageURL());
}

void ScreenshotCardActions::pin() {
    if (!m_state.imageURL().isEmpty()) m_services.pin(m_state.imageURL());
}

// The flag stops a second swipe from starting another hide, and drops the opacity to 0 through
// cardOpacity().
void ScreenshotCardActions::dismissWithSwipe() {
    if (m_isDismissing) return;
    m_isDismissing = true;
    Q_EMIT changed();
    // The reset waits for the completion, because clearing the flag earlier would make the card
    // opaque again in the middle of its fade. If the panel isn't visible, the completion runs
    // within this call.
    m_controller.hide(true, [this] {
        m_dragOffset = 0;
        m_isDismissing = false;
        Q_EMIT changed();
    });
}

void ScreenshotCardActions::swipeChanged(double translation) {
    setDragOffset(translation > 0 ? translation : translation * 0.15);
    m_controller.cancelDismiss();
}

// Either distance or momentum dismisses. A translation of 30 with 220 predicted leaves 190 to go
// and dismisses; with 200 predicted it leaves 170 and springs back. Both limits are exclusive, so
// exactly 50 isn't enough by itself.
void ScreenshotCardActions::swipeEnded(double translation, double predicted) {
    if (translation > 50 || predicted - translation > 180) {
        dismissWithSwipe();
        return;
    }
    // Springs back; the offset is the view's to animate, the model lands at 0.
    setDragOffset(0);
    // swipeChanged() cancelled the timer, so without this call the card would stay up after an
    // abandoned swipe.
    m_controller.scheduleDismiss(4.0);
}
