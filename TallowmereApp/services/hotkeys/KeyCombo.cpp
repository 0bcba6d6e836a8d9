// KeyCombo: the key and modifier tables, parsing and the texts.
#include "hotkeys/KeyCombo.h"

#include "hotkeys/DesktopShortcuts.h"
#include "hotkeys/KeyPosition.h"

#include <QHash>
#include <QKeyEvent>
#include <QRegularExpression>
#include <vector>

namespace {

struct Modifier {
    quint32 mask;
    QString word;         // the stored word
    QString linuxName;    // the key cap on Linux
    QStringList accepted; // further words the parser takes
};

// In the order of the stored text.
const std::vector<Modifier>& modifiers() {
    static const std::vector<Modifier> table{
        // The logo key is "Super" in Linux desktops' own words ("Meta" is Qt's).
        {KeyCombo::controlMask, QStringLiteral("ctrl"), QStringLiteral("Super"),
         {QStringLiteral("control"), QStringLiteral("⌃"), QStringLiteral("meta"), QStringLiteral("super")}},
        {KeyCombo::optionMask, QStringLiteral("opt"), QStringLiteral("Alt"),
         {QStringLiteral("option"), QStringLiteral("alt"), QStringLiteral("⌥")}},
        {KeyCombo::shiftMask, QStringLiteral("shift"), QStringLiteral("Shift"), {QStringLiteral("⇧")}},
        {KeyCombo::commandMask, QStringLiteral("cmd"), QStringLiteral("Ctrl"),
         {QStringLiteral("command"), QStringLiteral("⌘")}},
    };
    return table;
}

// The Linux key caps read Super, Ctrl, Alt, Shift, in the order Qt writes key sequences.
const std::vector<quint32>& displayOrder() {
    static const std::vector<quint32> order{KeyCombo::controlMask, KeyCombo::commandMask, KeyCombo::optionMask,
                                            KeyCombo::shiftMask};
    return order;
}

struct Key {
    QString name;
    int code;
    QString display;
};

// The keys a combination can name, in table order.
const std::vector<Key>& keys() {
    static const std::vector<Key> table = [] {
        std::vector<Key> keys{
            {QStringLiteral("space"), KeyPosition::Space, QStringLiteral("Space")},
            {QStringLiteral("return"), KeyPosition::Return, QStringLiteral("Return")},
            {QStringLiteral("tab"), KeyPosition::Tab, QStringLiteral("Tab")},
            {QStringLiteral("escape"), KeyPosition::Escape, QStringLiteral("Esc")},
            {QStringLiteral("esc"), KeyPosition::Escape, QStringLiteral("Esc")},
            {QStringLiteral("slash"), 44, QStringLiteral("/")},
            {QStringLiteral("period"), 47, QStringLiteral(".")},
            {QStringLiteral("comma"), 43, QStringLiteral(",")},
            {QStringLiteral("semicolon"), 41, QStringLiteral(";")},
            {QStringLiteral("quote"), 39, QStringLiteral("'")},
            {QStringLiteral("backslash"), 42, QStringLiteral("\\")},
            {QStringLiteral("grave"), 50, QStringLiteral("`")},
            {QStringLiteral("minus"), KeyPosition::Minus, QStringLiteral("-")},
            {QStringLiteral("equal"), KeyPosition::Equal, QStringLiteral("=")},
        };
        const std::pair<char, int> letters[] = {
            {'a', 0},  {'s', 1},  {'d', 2},  {'f', 3},  {'h', 4},  {'g', 5},  {'z', 6},  {'x', 7},  {'c', 8},
            {'v', 9},  {'b', 11}, {'q', 12}, {'w', 13}, {'e', 14}, {'r', 15}, {'y', 16}, {'t', 17}, {'1', 18},
            {'2', 19}, {'3', 20}, {'4', 21}, {'6', 22}, {'5', 23}, {'9', 25}, {'7', 26}, {'8', 28}, {'0', 29},
            {'o', 31}, {'u', 32}, {'i', 34}, {'p', 35}, {'l', 37}, {'j', 38}, {'k', 40}, {'n', 45}, {'m', 46}};
        for (const auto& [letter, code] : letters)
            keys.push_back({QString(QChar(letter)), code, QString(QChar(letter)).toUpper()});
        const int functionCodes[] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111};
        for (int i = 0; i < 12; ++i)
            keys.push_back({QStringLiteral("f%1").arg(i + 1), functionCodes[i], QStringLiteral("F%1").arg(i + 1)});
        return keys;
    }();
    return table;
}

const Key* keyNamed(const QString& name) {
    for (const Key& key : keys())
        if (key.name == name) return &key;
    return nullptr;
}

// Code to key: the longest name wins ("escape" over "esc").
const QHash<int, const Key*>& names() {
    static const QHash<int, const Key*> table = [] {
        std::vector<const Key*> sorted;
        for (const Key& key : keys()) sorted.push_back(&key);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Key* a, const Key* b) { return a->name.size() > b->name.size(); });
        QHash<int, const Key*> byCode;
        for (const Key* key : sorted)
            if (!byCode.contains(key->code)) byCode.insert(key->code, key);
        return byCode;
    }();
    return table;
}

bool isFunctionKey(const Key& key) {
    return key.display.size() > 1 && key.display.startsWith(QLatin1Char('F'));
}

} // namespace

std::optional<KeyCombo> KeyCombo::parse(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[+\\- ]"));
    const QStringList pieces = text.toLower().split(separators, Qt::SkipEmptyParts);
    if (pieces.isEmpty()) return std::nullopt;
    quint32 mask = 0;
    const Key* key = nullptr;
    for (const QString& piece : pieces) {
        bool isModifier = false;
        for (const Modifier& modifier : modifiers()) {
            if (piece == modifier.word || modifier.accepted.contains(piece)) {
                mask |= modifier.mask;
                isModifier = true;
                break;
            }
        }
        if (isModifier) continue;
        const Key* named = keyNamed(piece);
        if (!named || key) return std::nullopt;
        key = named;
    }
    if (!key) return std::nullopt;
    return make(key->code, mask);
}

std::optional<KeyCombo> KeyCombo::make(int keyCode, quint32 mask) {
    const Key* key = names().value(keyCode, nullptr);
    if (!key) return std::nullopt;
    mask &= commandMask | shiftMask | optionMask | controlMask;
    // Shift alone would take a plain character from every program.
    if (!isFunctionKey(*key) && (mask & (commandMask | optionMask | controlMask)) == 0) return std::nullopt;
    KeyCombo combo;
    combo.m_keyCode = quint32(keyCode);
    combo.m_modifiers = mask;
    QStringList words;
    for (const Modifier& modifier : modifiers())
        if (mask & modifier.mask) words << modifier.word;
    words << key->name;
    combo.m_spec = words.join(QLatin1Char('+'));
    for (quint32 bit : displayOrder())
        for (const Modifier& modifier : modifiers())
            if (modifier.mask == bit && (mask & bit)) combo.m_caps << modifier.linuxName;
    combo.m_caps << key->display;
    combo.m_display = combo.m_caps.join(QLatin1Char('+'));
    return combo;
}

std::optional<KeyCombo> KeyCombo::fromKeyEvent(const QKeyEvent& event) {
    const auto position = KeyPosition::of(event);
    if (!position) return std::nullopt;
    return fromKey(*position, event.modifiers());
}

std::optional<KeyCombo> KeyCombo::fromKey(int keyCode, Qt::KeyboardModifiers flags) {
    quint32 mask = 0;
    if (flags & Qt::ControlModifier) mask |= commandMask;
    if (flags & Qt::ShiftModifier) mask |= shiftMask;
    if (flags & Qt::AltModifier) mask |= optionMask;
    if (flags & Qt::MetaModifier) mask |= controlMask;
    return make(keyCode, mask);
}

QString KeyCombo::keyName() const {
    const Key* key = names().value(int(m_keyCode), nullptr);
    return key ? key->name : QString();
}

Qt::KeyboardModifiers KeyCombo::qtModifiers() const {
    Qt::KeyboardModifiers flags;
    if (m_modifiers & commandMask) flags |= Qt::ControlModifier;
    if (m_modifiers & shiftMask) flags |= Qt::ShiftModifier;
    if (m_modifiers & optionMask) flags |= Qt::AltModifier;
    if (m_modifiers & controlMask) flags |= Qt::MetaModifier;
    return flags;
}

std::optional<QString> KeyCombo::menuEquivalent() const {
    const Key* key = names().value(int(m_keyCode), nullptr);
    if (!key || isFunctionKey(*key)) return std::nullopt;
    // Qt's portable text names the logo key "Meta"; the display leads with it.
    QString portable = m_display;
    if (portable.startsWith(QLatin1String("Super+"))) portable.replace(0, 5, QStringLiteral("Meta"));
    return portable;
}

std::optional<QString> KeyCombo::systemConflict() const {
    return DesktopShortcuts::systemConflict(*this);
}
