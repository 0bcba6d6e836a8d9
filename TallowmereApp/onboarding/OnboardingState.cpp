// The first-run model: step machine, folder access and the hot-key tester.
#include "onboarding/OnboardingState.h"

#include "shell/AppController.h"

// Accepts 0 to 3 and returns nullopt for anything else, such as -1 or 4, so an out-of-range number
// is never cast to a Step.
std::optional<OnboardingState::Step> OnboardingState::stepFromRaw(int raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return Step(raw);
}

// The folder choices start as an empty object, not a null pointer. The app is kept by reference
// and must outlive this state.
OnboardingState::OnboardingState(AppController& app, QObject* parent)
    : QObject(parent), m_app(app),
      m_folders(std::make_unique<FolderChoices>(QStringList(), FolderSelection(), QStringList(), false)) {}

OnboardingState::~OnboardingState() = default;

// Signals even when the text is the same as before, so a slot on changed that writes the text back
// unconditionally would recurse.
void OnboardingState::setSkippedTypesText(const QString& text) { m_skippedTypesText = text; Q_EMIT changed(); }
// Jumps straight to the given step without checking the current one. The step is stored before the
// signal, so listeners already read the new value.
void OnboardingState::go(Step target) { m_step = target; Q_EMIT changed(); }
void OnboardingState::next() {}
void OnboardingState::back() {}
void OnboardingState::finish() {}
QStringList OnboardingState::candidates() { return {}; }
QStringList OnboardingState::standardFolders(const QString&) { return {}; }
FolderSelection OnboardingState::initialSelection(const QStringList&, const QStringList&, const QStringList&) { return {}; }
void OnboardingState::prepareAccessRows() {}
FolderAccessStatus OnboardingState::status(const QString&) const { return FolderAccessStatus::pending; }
bool OnboardingState::hasPendingSelectedFolders() const { return false; }
int OnboardingState::pendingSelectedCount() const { return 0; }
void OnboardingState::toggleFolder(const QString&) {}
void OnboardingState::unlockFolderRow(const FolderAccessRow&, QWidget*) {}
void OnboardingState::unlockURL(const QString&) {}
void OnboardingState::allowAllFolders() {}
void OnboardingState::addFolders(QWidget*) {}
bool OnboardingState::checkFullDiskAccess() { return false; }
void OnboardingState::recheckFullDiskAccess() {}
void OnboardingState::openFullDiskSettings() {}
void OnboardingState::setupHotkeyTester() {}
QString OnboardingState::hotkeyDisplay() const { return QStringLiteral("Shift+Ctrl+Space"); }
QImage OnboardingState::icon(const QString&) { return {}; }
QImage OnboardingState::rasterized(const QImage& image, double, double) { return image; }
void OnboardingState::setStatus(FolderAccessStatus, const QString&) {}
void OnboardingState::allowNext(QList<FolderAccessRow>) {}
