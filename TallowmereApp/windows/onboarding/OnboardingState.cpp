// The first-run model: step machine, folder access and the hot-key tester.
#include "onboarding/OnboardingState.h"

#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"
#include "index/FolderSelection.h"
#include "hotkeys/KeyCombo.h"
#include "onboarding/PopSound.h"
#include "prefs/GeneralPreferences.h"
#include "onboarding/OnboardingLink.h"
#include "appcore/AppLink.h"
#include "appcore/AppModel.h"
#include "appcore/FolderDiagnostic.h"
#include "appcore/ShellLinks.h"
#include "engine/ModelDownload.h"
#include "desktop/AppIconManager.h"
#include "appcore/AppLog.h"
#include "appcore/LogText.h"

#include <QDir>
#include <QDirIterator>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <cmath>

namespace {

// The icon drawn once at `points` into a square bitmap of the screen's density.
QImage drawnIcon(const QIcon& icon, double points) {
    // An icon that cannot be drawn gives a null image, which callers can test with isNull().
    if (icon.isNull()) return {};
    const double scale = OnboardingState::screenScale();
    const int side = int(std::lround(points * scale));
    // QIcon may return a pixmap smaller than asked for; rasterized() then scales it up to the full
    // square.
    const QPixmap pixmap = icon.pixmap(QSize(side, side));
    if (pixmap.isNull()) return {};
    QImage image = pixmap.toImage();
    // Drops any density the pixmap brought along; rasterized() sets the final ratio itself.
    image.setDevicePixelRatio(1);
    return OnboardingState::rasterized(image, points, scale);
}

} // namespace

std::optional<OnboardingState::Step> OnboardingState::stepFromRaw(int raw) {
    // Guards the cast below, which would otherwise make a Step that no switch here has a case for.
    // The upper bound has to follow the enum if a step is added.
    if (raw < 0 || raw > 3) return std::nullopt;
    return Step(raw);
}

QString OnboardingState::stepName(Step step) {
    switch (step) {
    case Step::welcome: return QStringLiteral("welcome");
    case Step::folders: return QStringLiteral("folders");
    case Step::model: return QStringLiteral("model");
    case Step::ready: return QStringLiteral("ready");
    }
    return {};
}

std::optional<OnboardingState::Step> OnboardingState::stepNamed(const QString& name) {
    // Searches through stepName(), so each name is spelled in one place; the match is
    // case-sensitive.
    for (const Step step : allSteps())
        if (stepName(step) == name) return step;
    return std::nullopt;
}

OnboardingState::OnboardingState(OnboardingLink& app, QObject* parent) : QObject(parent), m_app(app) {
    const AppSettings settings = app.model().settings();
    const QStringList found = candidates();
    QStringList rows = found;
    for (const QString& root : settings.roots) {
        // A saved root gets a row of its own only when it lies outside the suggested folders: with
        // Documents suggested, Documents/Work adds none, while /data/photos does.
        const bool covered = std::any_of(found.begin(), found.end(),
                                         [&](const QString& candidate) { return root == candidate || FolderSelection::isInside(root, candidate); });
        if (!covered && !rows.contains(root)) rows << root;
    }
    const FolderSelection selection = initialSelection(found, settings.roots, settings.excludedFolders);
    // Has to exist before prepareAccessRows() and the icon loop below, which read its roots and
    // rows.
    m_folders = std::make_unique<FolderChoices>(rows, selection, settings.excludedTypes, false);
    connect(m_folders.get(), &FolderChoices::changed, this, &OnboardingState::changed);
    // Without saved roots initialSelection() chooses all the candidates, hence the scope.
    m_folderScope = settings.roots.isEmpty() ? FolderScope::all : FolderScope::custom;
    m_skippedTypesText = settings.excludedTypes.join(QStringLiteral(", "));
    std::optional<QIcon> themed = AppIconManager::shared().image(GeneralPreferences::appIconTheme());
    // A theme may have no image or an empty one; both fall back to the application's own icon.
    if (!themed || themed->isNull()) themed = AppIconManager::applicationIcon();
    m_appIcon = drawnIcon(*themed, 104);
    prepareAccessRows();
    m_hasFullDiskAccess = checkFullDiskAccess();
    // Called for its side effect: it fills the icon cache, so later calls for these rows need not
    // draw.
    for (const QString& row : m_folders->rows()) icon(row);
}

OnboardingState::~OnboardingState() = default;

void OnboardingState::setSkippedTypesText(const QString& text) {
    // The text is kept as typed here; it reaches m_folders only when next() leaves the folders
    // step.
    if (text == m_skippedTypesText) return;
    m_skippedTypesText = text;
    Q_EMIT changed();
}

// The views animate the change (a spring, or a short fade under Reduce
// Motion) in the direction isMovingForward() gives.
void OnboardingState::go(Step target) {
    if (target == m_step) return;
    // Compares the order of the steps in the enum. It is set ahead of changed(), so a view that
    // reacts to the signal reads the direction of this change.
    m_isMovingForward = int(m_step) < int(target);
    AppLog::shared().write(QStringLiteral("first launch: step %1 \u2192 %2").arg(stepName(m_step), stepName(target)));
    m_step = target;
    Q_EMIT changed();
}

void OnboardingState::next() {
    // Each case does its work before go() emits changed(), so the views meet the new step with its
    // data ready.
    switch (m_step) {
    case Step::welcome:
        // Access is tested afresh, as it may have changed since the constructor looked.
        prepareAccessRows();
        setFullDiskAccess(checkFullDiskAccess());
        go(Step::folders);
        return;
    case Step::folders:
        // The typed text is turned into the list of types here, once, before the ready step
        // applies types().
        m_folders->setTypes(m_skippedTypesText, false);
        go(Step::model);
        return;
    case Step::model:
        setupHotkeyTester();
        go(Step::ready);
        return;
    case Step::ready: {
        // In any other phase the download is left as it is.
        if (m_app.download().phase().kind == ModelDownload::Phase::Case::needed) m_app.download().start();
        // The choices are applied before finish() closes this window and opens the browsing
        // window.
        m_app.applyFolders(m_folders->roots(), m_folders->skipped(), m_folders->types());
        finish();
        return;
    }
    }
}

void OnboardingState::back() {
    // An answer to unlockFolderRow() that is still on its way carries the old number and is
    // dropped.
    ++m_verificationGeneration;
    m_isVerifying = false;
    switch (m_step) {
    case Step::welcome: break;
    case Step::folders: go(Step::welcome); break;
    case Step::model: go(Step::folders); break;
    case Step::ready:
        // Without this the hot key would go on calling the tester instead of toggling the panel.
        m_app.setHotkeyTester(nullptr);
        go(Step::model);
        break;
    }
    // go() emits for a change of step, but the welcome case does not call it, and m_isVerifying
    // may have changed there too.
    Q_EMIT changed();
}

// The window's closing runs to its end within close(): the tester goes and
// OnboardingLink::onboardingClosed() ends the first run; this state lives on
// until the event loop's next turn.
void OnboardingState::finish() {
    close();
    BrowsingWindowLink* window = m_app.services().window;
    if (!window) return;
    window->show(std::nullopt, std::nullopt);
    m_app.requestActivation();
    // The link is read again, not taken from above, in case the two calls before it changed it.
    if (m_app.services().window) m_app.services().window->browse(QStringLiteral("library"));
}

// MARK: Folder access

QStringList OnboardingState::candidates() {
    UserDefaults& defaults = UserDefaults::standard();
    const auto locations = defaults.text(QStringLiteral("onboardingLocations"));
    const auto suite = defaults.text(QStringLiteral("defaultsSuite"));
    // Either setting decides the list without the standard folders, so these are not looked up at
    // all.
    if (locations || (suite && !suite->isEmpty())) return candidates(locations, suite, {});
    return candidates(locations, suite, userStandardFolders());
}

QStringList OnboardingState::candidates(const std::optional<QString>& locations, const std::optional<QString>& suite,
                                        const QStringList& standard) {
    QStringList result;
    // An explicit list wins over all else and is taken without testing that the folders exist.
    // Empty parts are skipped, so "/a::/b" gives two folders, and a list with no parts suggests
    // nothing.
    if (locations) {
        for (const QString& entry : locations->split(QLatin1Char(':'), Qt::SkipEmptyParts))
            result << FolderSelection::canonicalURL(entry);
        return result;
    }
    // A development run with its own settings suggests nothing of the user's.
    if (suite && !suite->isEmpty()) return result;
    for (const QString& folder : standard)
        if (QFileInfo(folder).isDir()) result << folder;
    return result;
}

QStringList OnboardingState::standardFolders(const QString& home) {
    QStringList result;
    // Fixed English names below `home`, listed whether they exist or not, unlike
    // userStandardFolders(), which asks the system for the places.
    for (const char* name : {"Desktop", "Documents", "Downloads", "Pictures", "Videos", "Music"})
        result << FolderSelection::canonicalURL(home + QLatin1Char('/') + QLatin1String(name));
    return result;
}

QStringList OnboardingState::userStandardFolders() {
    const QString home = FolderSelection::canonicalURL(AppPaths::home());
    QStringList result;
    for (const auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
                                QStandardPaths::DownloadLocation, QStandardPaths::PicturesLocation,
                                QStandardPaths::MoviesLocation, QStandardPaths::MusicLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        if (path.isEmpty()) continue;
        const QString folder = FolderSelection::canonicalURL(path);
        // The system can place one of these locations at the home folder itself, which would
        // suggest everything in it, or two at the same folder, which would give two equal rows.
        if (folder != home && !result.contains(folder)) result << folder;
    }
    return result;
}

FolderSelection OnboardingState::initialSelection(const QStringList& candidates, const QStringList& existing,
                                                  const QStringList& excluded) {
    // Saved roots replace the candidates and are not added to them, so a suggested folder the user
    // had not chosen keeps its row but is not selected on its own account.
    return FolderSelection(existing.isEmpty() ? candidates : existing, excluded);
}

// One directory-open per chosen folder: enough to tell listable from not.
void OnboardingState::prepareAccessRows() {
    // Answers to earlier unlockFolderRow() calls belong to the old rows; the new number makes
    // their callbacks ignore them.
    ++m_verificationGeneration;
    m_isVerifying = false;
    QList<FolderAccessRow> rows;
    for (const QString& root : m_folders->roots()) {
        const QString path = FolderSelection::canonicalURL(root);
        // The canonical path serves as both id and url. A rebuild knows only granted and pending,
        // so a folder that was refused before comes back as pending.
        rows << FolderAccessRow{path, path,
                                FolderDiagnostic::hasAccess(path) ? FolderAccessStatus::granted
                                                                       : FolderAccessStatus::pending};
    }
    m_accessRows = rows;
    Q_EMIT changed();
}

FolderAccessStatus OnboardingState::status(const QString& url) const {
    // The rows hold canonical paths, so the argument is brought to that form first. A folder
    // without a row, such as one not chosen, reads as pending.
    const QString path = FolderSelection::canonicalURL(url);
    for (const FolderAccessRow& row : m_accessRows)
        if (row.id == path || row.url == url) return row.status;
    return FolderAccessStatus::pending;
}

int OnboardingState::pendingSelectedCount() const {
    const QStringList roots = m_folders->roots();
    int count = 0;
    // Refused folders count as well: one granted, one pending and one denied give 2.
    for (const FolderAccessRow& row : m_accessRows)
        if (roots.contains(row.id) && row.status != FolderAccessStatus::granted) ++count;
    return count;
}

bool OnboardingState::hasPendingSelectedFolders() const {
    return pendingSelectedCount() > 0;
}

void OnboardingState::toggleFolder(const QString& url) {
    // Only a folder that is wholly off is turned on; one searched in part counts as ticked, so a
    // click turns it off.
    const bool on = m_folders->selection().mark(url) == FolderSelection::Mark::off;
    m_folders->setFolder(url, on);
    AppLog::shared().write(QStringLiteral("first launch: folders %1 %2")
                               .arg(LogText::abbreviated(url), on ? QStringLiteral("on") : QStringLiteral("off")));
    m_folderScope = FolderScope::custom;
    // Must come before the search below: it makes the row of a folder just turned on, and it
    // raises the generation that unlockFolderRow() notes. Done after the request, it would cause
    // the answer to be dropped.
    prepareAccessRows();
    if (!on) return;
    for (const FolderAccessRow& row : m_accessRows) {
        if (row.url != url && row.id != url) continue;
        if (row.status != FolderAccessStatus::granted) unlockFolderRow(row, windowProvider());
        return;
    }
}

void OnboardingState::unlockFolderRow(const FolderAccessRow& row, QWidget* window) {
    // Noted now and compared when the answer comes. If the request starts at 5 and a toggle raises
    // the number to 6, the answer no longer fits the rows and is ignored.
    const qint64 generation = m_verificationGeneration;
    QPointer<OnboardingState> self(this);
    // Copied, because `row` may refer into m_accessRows, which can be replaced before the answer
    // comes.
    const QString id = row.id;
    m_app.unlockFolder(row.url, window, [self, generation, id](bool granted) {
        if (!self || self->m_verificationGeneration != generation) return;
        self->setStatus(granted ? FolderAccessStatus::granted : FolderAccessStatus::denied, id);
    });
}

void OnboardingState::unlockURL(const QString& url) {
    QPointer<OnboardingState> self(this);
    m_app.unlockFolder(url, windowProvider(), [self](bool) {
        // The answer itself is not used: the access of all chosen folders is tested again, so a
        // refusal here shows as pending, not denied.
        if (self) self->prepareAccessRows();
    });
}

void OnboardingState::setStatus(FolderAccessStatus status, const QString& id) {
    for (FolderAccessRow& row : m_accessRows) {
        if (row.id != id) continue;
        // An unchanged status sends no signal, and an id without a row does nothing.
        if (row.status == status) return;
        row.status = status;
        Q_EMIT changed();
        return;
    }
}

void OnboardingState::allowAllFolders() {
    const QStringList roots = m_folders->roots();
    QList<FolderAccessRow> rows;
    // The rows are copied, so a rebuild of m_accessRows during the run does not disturb the list
    // being worked through.
    for (const FolderAccessRow& row : m_accessRows)
        if (roots.contains(row.id) && row.status != FolderAccessStatus::granted) rows << row;
    if (rows.isEmpty()) return;
    allowNext(rows);
}

// One unlock at a time; a refusal ends the run where it stands.
void OnboardingState::allowNext(QList<FolderAccessRow> rows) {
    // Reached when no folder was refused; the rows are then built from a fresh test and not from
    // the answers.
    if (rows.isEmpty()) {
        prepareAccessRows();
        return;
    }
    // Takes one row off and passes the rest on with the callback: three folders give calls with 3,
    // 2, 1 and 0 rows, each after the grant before it.
    const FolderAccessRow row = rows.takeFirst();
    QPointer<OnboardingState> self(this);
    m_app.unlockFolder(row.url, windowProvider(), [self, id = row.id, rest = rows](bool granted) {
        if (!self) return;
        self->setStatus(granted ? FolderAccessStatus::granted : FolderAccessStatus::denied, id);
        if (!granted) return;
        // Goes back to the event loop before the next request, so requests do not nest in each
        // other's callbacks. The timer's context is this state, so it does not fire once the state
        // is gone.
        QTimer::singleShot(150, self.data(), [self, rest] {
            if (self) self->allowNext(rest);
        });
    });
}

void OnboardingState::addFolders(QWidget* window) {
    QPointer<OnboardingState> self(this);
    m_app.pickFolders(window, tr("Add"), [self, window](const QStringList& picked) {
        // Picking nothing changes nothing, not even the scope.
        if (picked.isEmpty() || !self) return;
        self->m_folderScope = FolderScope::custom;
        self->m_folders->add(picked, false);
        self->prepareAccessRows();
        // A copy keeps the loops steady if an answer arrives during unlockFolderRow() and changes
        // m_accessRows.
        const QList<FolderAccessRow> rows = self->m_accessRows;
        for (const QString& folder : picked) {
            for (const FolderAccessRow& row : rows) {
                if (row.url != folder) continue;
                if (row.status != FolderAccessStatus::granted) self->unlockFolderRow(row, window);
                break;
            }
        }
    });
}

bool OnboardingState::checkFullDiskAccess() {
    return checkFullDiskAccess(AppPaths::home());
}

// A probe folder counts only when it exists and its listing opens: nothing
// is reported as given without that check.
bool OnboardingState::checkFullDiskAccess(const QString& home) {
    for (const char* name : {"Safari", "Mail", "Cookies"}) {
        const QString path = home + QStringLiteral("/Library/") + QLatin1String(name);
        if (QFileInfo::exists(path) && FolderDiagnostic::hasAccess(path)) return true;
    }
    return false;
}

void OnboardingState::setFullDiskAccess(bool value) {
    if (value == m_hasFullDiskAccess) return;
    m_hasFullDiskAccess = value;
    Q_EMIT changed();
}

void OnboardingState::recheckFullDiskAccess() {
    // Shows the checking state for 350 ms before the test runs. The second changed() is sent even
    // when the result is the same, because this flag has changed back.
    m_isCheckingFullDisk = true;
    Q_EMIT changed();
    QPointer<OnboardingState> self(this);
    QTimer::singleShot(350, this, [self] {
        if (!self) return;
        self->m_hasFullDiskAccess = checkFullDiskAccess();
        self->m_isCheckingFullDisk = false;
        Q_EMIT self->changed();
    });
}

// Linux has no Full Disk Access list to open; the views leave out the card
// that would ask for it (fullDiskAccessExists()).
void OnboardingState::openFullDiskSettings() {}

// MARK: Window, icons and the hot-key tester

void OnboardingState::setupHotkeyTester() {
    QPointer<OnboardingState> self(this);
    m_app.setHotkeyTester([self] {
        if (!self) return;
        // The first press sets the flag and tells the views; later ones only play the sound.
        // back() leaves the flag set, so a return to the ready step still shows the test as done.
        if (!self->m_hotkeyTested) {
            self->m_hotkeyTested = true;
            Q_EMIT self->changed();
        }
        PopSound::play();
    });
}

QString OnboardingState::hotkeyDisplay() const {
    if (const auto& hotkey = m_app.model().hotkey(); hotkey && !hotkey->isEmpty()) return *hotkey;
    // Parsed once, on first use. The result is dereferenced unchecked, so the literal has to stay
    // one that KeyCombo can parse.
    static const QString fallback = KeyCombo::parse(QStringLiteral("cmd+shift+space"))->display();
    return fallback;
}

QImage OnboardingState::icon(const QString& url) {
    const QString path = FolderSelection::canonicalURL(url);
    // Keyed by canonical path, so two spellings of a folder share one image. A null image is
    // stored as well, so an icon that failed is not tried again.
    if (const auto found = m_folderIcons.constFind(path); found != m_folderIcons.constEnd()) return *found;
    static QFileIconProvider provider;
    const QImage image = drawnIcon(provider.icon(QFileInfo(path)), 18);
    // Counts cache misses, not calls.
    ++m_iconRenders;
    m_folderIcons.insert(path, image);
    return image;
}

double OnboardingState::screenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen the icons are prepared at double density.
    return screen ? screen->devicePixelRatio() : 2.0;
}

QImage OnboardingState::rasterized(const QImage& image, double points, double scale) {
    const int side = int(std::lround(points * scale));
    // This and the two failures below hand the image back as it came, so a caller still has
    // something to draw, though not at the prepared size.
    if (side <= 0 || image.isNull()) return image;
    QImage bitmap(side, side, QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull()) return image;
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        if (!painter.isActive()) return image;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The target is square, so an image of another shape is stretched to fill it.
        painter.drawImage(QRectF(0, 0, side, side), image);
    }
    // Set only after painting, because the painter would otherwise count in logical units: 18
    // points at scale 2 make a side of 36 pixels, and a rectangle of 36 would then cover 72.
    bitmap.setDevicePixelRatio(scale);
    return bitmap;
}
