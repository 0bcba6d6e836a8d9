// Synthetic key presses, typing and input-method composition.
#include "debug/SyntheticInput.h"

#include "debug/DebugArguments.h"
#include "debug/PanelAutomation.h"
#include "extract/TextUnits.h"
#include "hotkeys/KeyPosition.h"
#include "components/PanelSearchField.h"
#include "panel/SearchPanelController.h"
#include "panel/SearchPanelWindow.h"
#include "previews/QuickLookCoordinator.h"
#include "shell/AppController.h"
#include "appcore/AppLog.h"
#include "appcore/ShellLinks.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTextCharFormat>
#include <QWidget>
#include <QWindow>

namespace SyntheticInput {

using DebugArguments::after;

namespace {

namespace K = KeyPosition;

struct Named {
    const char* name;
    int position;
    Qt::Key qtKey;
    const char* text;
    bool ctrl;
};

// Arrow keys carry no text in Qt; the others the text a keyboard gives.
constexpr Named named[] = {
    {"down", K::Down, Qt::Key_Down, "", false},        {"up", K::Up, Qt::Key_Up, "", false},
    {"left", K::Left, Qt::Key_Left, "", false},        {"right", K::Right, Qt::Key_Right, "", false},
    {"space", K::Space, Qt::Key_Space, " ", false},    {"esc", K::Escape, Qt::Key_Escape, "\x1b", false},
    {"return", K::Return, Qt::Key_Return, "\r", false}, {"cmd+c", K::C, Qt::Key_C, "c", true},
    {"cmd+y", K::Y, Qt::Key_Y, "y", true},             {"cmd+1", K::One, Qt::Key_1, "1", true},
    {"cmd+2", K::Two, Qt::Key_2, "2", true},           {"cmd+o", K::O, Qt::Key_O, "o", true},
    {"cmd+comma", K::Comma, Qt::Key_Comma, ",", true}, {"cmd+return", K::Return, Qt::Key_Return, "\r", true},
};

// The X modifier mask of the modifiers (Shift 1, Ctrl 4, Alt 8, Meta 64).
quint32 nativeModifiers(Qt::KeyboardModifiers modifiers) {
    quint32 mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= 0x1;
    if (modifiers & Qt::ControlModifier) mask |= 0x4;
    if (modifiers & Qt::AltModifier) mask |= 0x8;
    if (modifiers & Qt::MetaModifier) mask |= 0x40;
    return mask;
}

// Where a key goes: the window holding the keyboard, else the panel's.
QObject* keyTarget(SearchPanelController* panel) {
    QWidget* window = QApplication::activeWindow();
    if (!window && panel) window = dynamic_cast<SearchPanelWindow*>(panel->window());
    if (!window) return nullptr;
    // The window's platform window hands the key to its focus widget, as a
    // real keystroke goes; a window never shown has none and takes it itself.
    if (QWindow* handle = window->windowHandle()) return handle;
    return window;
}

PanelSearchField* fieldOf(SearchPanelController& panel) {
    auto* window = dynamic_cast<SearchPanelWindow*>(panel.window());
    return window ? window->findChild<PanelSearchField*>() : nullptr;
}

void composeStep(QPointer<PanelSearchField> field, int i, int interruptions, std::function<void()> then);

} // namespace

std::optional<SyntheticKey> namedKey(const QString& name) {
    for (const Named& key : named)
        if (name == QLatin1String(key.name))
            return SyntheticKey{key.position, key.qtKey, QString::fromLatin1(key.text),
                                key.ctrl ? Qt::ControlModifier : Qt::NoModifier};
    return std::nullopt;
}

std::optional<int> letterCode(const QString& letter) {
    if (letter.size() != 1 || letter.at(0) < u'a' || letter.at(0) > u'z') return std::nullopt;
    return K::of(Qt::Key_A + (letter.at(0).unicode() - u'a'), Qt::NoModifier, 0);
}

std::optional<SyntheticKey> keyFor(const QString& word) {
    if (auto key = namedKey(word)) return key;
    if (const auto code = letterCode(word))
        return SyntheticKey{code, Qt::Key_A + (word.at(0).unicode() - u'a'), word, Qt::NoModifier};
    return std::nullopt;
}

SyntheticKey characterKey(const QString& character, Qt::KeyboardModifiers modifiers) {
    if (character == u" ") return {K::Space, Qt::Key_Space, character, modifiers};
    if (const auto code = letterCode(character.toLower()))
        return {code, Qt::Key_A + (character.toLower().at(0).unicode() - u'a'), character, modifiers};
    // Qt names a one-unit character's key by its upper case; longer ones
    // (several code points) have no key of their own.
    const int qtKey = character.size() == 1 ? int(character.at(0).toUpper().unicode()) : int(Qt::Key_unknown);
    return {std::nullopt, qtKey, character, modifiers};
}

std::unique_ptr<QKeyEvent> event(const SyntheticKey& key) {
    const quint32 scanCode = key.position ? K::evdevKeycode(*key.position).value_or(0) : 0;
    const quint32 keysym = key.position ? K::keysym(*key.position).value_or(0) : 0;
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, key.qtKey, key.modifiers, scanCode, keysym,
                                       nativeModifiers(key.modifiers), key.text, false, 1);
}

QList<SyntheticKey> typing(const QString& text) {
    QList<SyntheticKey> keys{characterKey(QStringLiteral("a"), Qt::ControlModifier)};
    for (const QString& character : TextUnits::characters(text)) keys << characterKey(character);
    return keys;
}

const std::array<CompositionStep, 7>& hangulSteps() {
    static const std::array<CompositionStep, 7> steps{{
        {QString(), QStringLiteral("ㅅ")},
        {QString(), QStringLiteral("사")},
        {QString(), QStringLiteral("상")},
        {QStringLiteral("사"), QStringLiteral("어")},
        {QString(), QStringLiteral("업")},
        {QStringLiteral("업"), QStringLiteral("ㅈ")},
        {QString(), QStringLiteral("자")},
    }};
    return steps;
}

QString composedLine(const QString& fieldText, bool stillMarked, int interruptions) {
    return QStringLiteral("debug: composed 사업자: the field says \"%1\" (still marked: %2); the composition was cut "
                          "short before %3 of %4 keys")
        .arg(fieldText, stillMarked ? QStringLiteral("true") : QStringLiteral("false"), QString::number(interruptions),
             QString::number(int(hangulSteps().size()) - 1));
}

QString keyWindowName() {
    QWidget* window = QApplication::activeWindow();
    if (!window) return QStringLiteral("none");
    QuickLookCoordinator& quickLook = QuickLookCoordinator::shared();
    if (quickLook.hasPanel() && dynamic_cast<QWidget*>(quickLook.panel()) == window) return QStringLiteral("Quick Look");
    if (qobject_cast<SearchPanelWindow*>(window)) return QStringLiteral("panel");
    if (!window->windowTitle().isEmpty()) return window->windowTitle();
    return QString::fromLatin1(window->metaObject()->className()).section(QStringLiteral("::"), -1);
}

void press(QStringList words, AppController& controller, std::function<QString()> describe, std::function<void()> then) {
    if (words.isEmpty()) {
        then();
        return;
    }
    const QString word = words.takeFirst();
    if (word == u"settings") {
        controller.showSettings(QStringLiteral("general"));
    } else if (word == u"window") {
        if (BrowsingWindowLink* window = controller.services().window) {
            window->show(std::nullopt, std::nullopt);
            if (QWidget* shown = window->window()) {
                shown->raise();
                shown->activateWindow();
            }
        }
    } else if (word == u"panel") {
        if (PanelLink* panel = controller.services().panel) panel->show(false);
    } else if (word != u"wait") {
        const auto key = keyFor(word);
        QObject* target = key ? keyTarget(PanelAutomation::panelOf(controller)) : nullptr;
        if (!key) {
            AppLog::shared().write(QStringLiteral("keys: don't know \"%1\"").arg(word));
            press(std::move(words), controller, std::move(describe), std::move(then));
            return;
        }
        if (target) QCoreApplication::postEvent(target, event(*key).release());
    }
    after(0.5, [words = std::move(words), &controller, describe = std::move(describe), then = std::move(then), word]() mutable {
        const bool hidden = QGuiApplication::applicationState() == Qt::ApplicationHidden;
        AppLog::shared().write(QStringLiteral("keys: %1 \u2192 %2 \u00B7 keyboard: %3%4")
                                   .arg(word, describe(), keyWindowName(), hidden ? QStringLiteral(" \u00B7 app hidden") : QString()));
        press(std::move(words), controller, std::move(describe), std::move(then));
    });
}

void type(QStringList texts, SearchPanelController& panel, double interval, std::function<void()> then,
          double deadlineSeconds) {
    if (texts.isEmpty()) {
        then();
        return;
    }
    const QString text = texts.takeFirst();
    QPointer<SearchPanelController> guarded(&panel);
    // Runs once: after the whole text's final results, or at the deadline.
    auto done = std::make_shared<bool>(false);
    auto next = std::make_shared<std::function<void(bool)>>(
        [guarded, done, text, texts, interval, then, deadlineSeconds](bool answered) {
            if (*done) return;
            *done = true;
            if (!guarded) return;
            if (!answered)
                AppLog::shared().write(QStringLiteral("debug: typed \"%1\" but the panel showed no final results for it "
                                                      "within %2 s; going on")
                                           .arg(text, QString::number(deadlineSeconds)));
            guarded->onFinalResults = nullptr;
            after(answered ? 1.0 : 0.0, [guarded, texts, interval, then, deadlineSeconds] {
                if (guarded) type(texts, *guarded, interval, then, deadlineSeconds);
            });
        });
    panel.onFinalResults = [guarded, text, next] {
        // Results of a partly typed text are not the ones waited for.
        if (!guarded || guarded->query() != text) return;
        const auto keep = next;
        (*keep)(true);
    };
    const QList<SyntheticKey> keys = typing(text);
    for (int i = 0; i < keys.size(); ++i) {
        after(interval * i, [guarded, key = keys.at(i)] {
            if (!guarded) return;
            if (QObject* target = keyTarget(guarded.data())) QCoreApplication::postEvent(target, event(key).release());
        });
    }
    after(interval * keys.size() + deadlineSeconds, [next] { (*next)(false); });
}

namespace {

// Step i of the composition; after the last one, the report.
void composeStep(QPointer<PanelSearchField> field, int i, int interruptions, std::function<void()> then) {
    const auto& steps = hangulSteps();
    if (i >= int(steps.size())) {
        const bool marked = field && !field->preedit().isEmpty();
        AppLog::shared().write(composedLine(field ? field->textWithPreedit() : QString(), marked, interruptions));
        then();
        return;
    }
    if (field) {
        // No marked text left: something ended the composition since the last step.
        if (i > 0 && field->preedit().isEmpty()) ++interruptions;
        const CompositionStep& step = steps.at(std::size_t(i));
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        const int length = int(step.mark.size());
        QInputMethodEvent composition(step.mark,
                                      {QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, length, underline),
                                       QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, length, 1)});
        // The commit ends the marked text before the new one is set.
        composition.setCommitString(step.commit);
        QCoreApplication::sendEvent(field.data(), &composition);
    }
    after(0.25, [field, i, interruptions, then = std::move(then)] { composeStep(field, i + 1, interruptions, then); });
}

} // namespace

void compose(SearchPanelController& panel, std::function<void()> then) {
    if (!DebugArguments::boolArgument(QStringLiteral("debugCompose"))) {
        then();
        return;
    }
    // The field is its own editor: it edits while its window is on screen.
    QPointer<PanelSearchField> field = fieldOf(panel);
    if (!field || !field->isVisible() || !field->isEnabled() || field->isReadOnly()) {
        AppLog::shared().write(QStringLiteral("debug: compose: the field isn't being edited"));
        then();
        return;
    }
    field->selectAll();
    field->del();
    composeStep(field, 0, 0, std::move(then));
}

} // namespace SyntheticInput
