// KeyboardShortcutsCheatSheet: the table below is the sheet's whole content,
// its commands' keys read from CommandKeys; rebuilt from scratch on a
// hot-key or appearance change.
#include "components/KeyboardShortcutsCheatSheet.h"

#include "components/AppTypography.h"
#include "components/CommandKeys.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "appcore/AppModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using ComponentPainter::color;
using StringTable::localized;

namespace {

// Builds a fixed-size dialog listing the application's shortcuts in three columns between a header
// and a footer. The constructor makes the root layout and the scroll area once; rebuild() fills
// them, and runs again when the hot key or the appearance changes, since colours are fixed into
// style sheets and pixmaps as the widgets are made. It asks groups() for the table, whose keys
// come from CommandKeys or through desktopKeys(), and column() lays out each group, with
// wrappedKeys() breaking long key texts into lines.
QString css(const QColor& value) { return value.name(QColor::HexArgb); }

// The label has no parent; the layout it is added to hands it to a widget. Its size is rounded to
// the nearest whole number, so 13 stays 13 and 11.5 would become 12.
QLabel* symbol(const QString& name, double size, const QColor& tint, double ratio)
{
    auto* made = new QLabel;
    made->setPixmap(SymbolIcons::pixmap(name, size, tint, ratio));
    made->setFixedSize(int(size + 0.5), int(size + 0.5));
    return made;
}

QWidget* divider()
{
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(css(color(SystemColors::separator()))));
    return line;
}

// Long combinations ("Ctrl+Meta+1 / Ctrl+Meta+2 / ...") wrap at their
// blanks rather than push the column wider than its share.
constexpr int chipMaximumWidth = 132;

// The key text broken into lines at its " / " separators where one line
// would be wider than `width`.
QString wrappedKeys(const QString& keys, const QFontMetrics& metrics, int width)
{
    // Only " / " is a place to break. Keys joined by a plain blank, like the arrows, come back as
    // one piece and stay on one line.
    const QStringList alternatives = keys.split(QStringLiteral(" / "));
    QStringList lines;
    for (const QString& alternative : alternatives) {
        // Lines are filled greedily. If two alternatives fit and a third does not, "A / B / C"
        // becomes "A / B /" above "C". An alternative wider than the limit on its own still gets a
        // line, uncut.
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + QStringLiteral(" / ") + alternative) <= width)
            lines.last() += QStringLiteral(" / ") + alternative;
        else {
            if (!lines.isEmpty()) lines.last() += QStringLiteral(" /");
            lines << alternative;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QWidget* keyChip(const QString& keys)
{
    const QFont font = AppTypography::system(11, QFont::DemiBold, AppTypography::Design::rounded);
    // 132 - 14 leaves 118 for the text. The style sheet below takes 13 of the rest: 6px of padding
    // and 0.5px of border on both sides. Change the padding and this number together.
    auto* chip = new QLabel(wrappedKeys(keys, QFontMetrics(font), chipMaximumWidth - 14));
    chip->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chip->setObjectName(QStringLiteral("keyChip"));
    // Holds the keys without the line breaks put into the visible text; firstKeyShown() reads them
    // from here.
    chip->setAccessibleName(keys);
    // Otherwise QLabel guesses the format and could take a key text for markup.
    chip->setTextFormat(Qt::PlainText);
    chip->setFont(font);
    chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 0.5px solid %3; border-radius: 5px;"
                                       " padding: 2px 6px; }")
                            .arg(css(color(SystemColors::primary())), css(color(SystemColors::primary(), 0.08)),
                                 css(color(SystemColors::primary(), 0.12))));
    return chip;
}

QWidget* column(const KeyboardShortcutsCheatSheet::ShortcutGroup& group, double ratio)
{
    auto* widget = new QWidget;
    // Equal shares of the width, whatever the rows would like.
    widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->setContentsMargins(0, 0, 0, 2);
    heading->addWidget(symbol(group.icon, 13, color(SystemColors::accent()), ratio));
    auto* title = new QLabel(group.title);
    title->setFont(AppTypography::system(13, QFont::DemiBold));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(css(color(SystemColors::primary()))));
    heading->addWidget(title);
    heading->addStretch();
    layout->addLayout(heading);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(7);
    for (const auto& [keys, description] : group.items) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        // Wrapped beside the keys, never cut: the Linux key names are wider
        // than single glyphs and leave a column little room.
        auto* text = new QLabel(description);
        text->setObjectName(QStringLiteral("description"));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setFont(AppTypography::system(11.5));
        text->setStyleSheet(QStringLiteral("color: %1;").arg(css(color(SystemColors::primary(), 0.85))));
        // With its own wish for width ignored and a stretch of 1, the description takes what the
        // chip leaves and wraps there.
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(text, 1, Qt::AlignTop);
        row->addSpacing(4);
        row->addWidget(keyChip(keys), 0, Qt::AlignTop);
        rows->addLayout(row);
    }
    layout->addLayout(rows);
    layout->addStretch(1);
    return widget;
}

} // namespace

KeyboardShortcutsCheatSheet::KeyboardShortcutsCheatSheet(AppModel* model, QWidget* parent)
    : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("keyboardShortcutsCheatSheet"));
    setWindowTitle(localized(QStringLiteral("Keyboard Shortcuts")));
    setFixedSize(width, height);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without a model the sheet still works: rebuild() passes no hot key, and groups() falls back
    // to its default.
    if (m_model) connect(m_model, &AppModel::hotkeyChanged, this, &KeyboardShortcutsCheatSheet::rebuild);
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, &KeyboardShortcutsCheatSheet::rebuild);
    // Must come last: rebuild() uses the dialog's layout and m_scroll without checking either.
    rebuild();
}

// Turns modifier symbols into words, one blank-separated word at a time: "⇧⌘Space" becomes
// "Ctrl+Shift+Space". Text already written in words passes through unchanged.
QString KeyboardShortcutsCheatSheet::desktopKeys(const QString& keys)
{
    // In the order Qt writes them (and the rest of the application shows them).
    static const std::pair<QChar, QString> modifiers[] = {
        {QChar(0x2303), QStringLiteral("Super")}, {QChar(0x2318), QStringLiteral("Ctrl")},
        {QChar(0x2325), QStringLiteral("Alt")}, {QChar(0x21E7), QStringLiteral("Shift")}};
    auto keyName = [](const QString& key) {
        if (key == QStringLiteral("\u21A9")) return QStringLiteral("Enter");
        if (key == QStringLiteral("\u232B")) return QStringLiteral("Backspace");
        return key;
    };
    QStringList words;
    for (const QString& word : keys.split(QLatin1Char(' '))) {
        int at = 0;
        // A set, so the order in which the symbols were written is lost and a repeated one counts
        // once.
        QSet<QChar> held;
        while (at < word.size()) {
            const QChar c = word.at(at);
            const bool modifier = std::any_of(std::begin(modifiers), std::end(modifiers),
                                              [c](const auto& entry) { return entry.first == c; });
            if (!modifier) break;
            held.insert(c);
            ++at;
        }
        // Two cases need no joining: a word without modifiers only has its key symbol named, and a
        // word of nothing but modifiers is kept as symbols, there being no key to put after them.
        if (held.isEmpty() || at == word.size()) {
            words << (held.isEmpty() ? keyName(word) : word);
            continue;
        }
        QStringList parts;
        // Walks the table, not the input, so the names come out in table order: Ctrl before Shift
        // for "⇧⌘".
        for (const auto& [symbolChar, name] : modifiers)
            if (held.contains(symbolChar)) parts << name;
        parts << keyName(word.mid(at));
        words << parts.join(QLatin1Char('+'));
    }
    return words.join(QLatin1Char(' '));
}

std::vector<KeyboardShortcutsCheatSheet::ShortcutGroup>
KeyboardShortcutsCheatSheet::groups(const std::optional<QString>& hotkey)
{
    // No hot key and an empty one are treated alike; the default then shows as "Ctrl+Shift+Space".
    const QString summon = hotkey && !hotkey->isEmpty() ? *hotkey : QStringLiteral("\u21E7\u2318Space");
    // Each row's keys, as alternatives: a command of CommandKeys (the key
    // its menu item binds, or the browsing window's or the bar's key table
    // takes) or, for the summon hot key, the key itself.
    struct Row {
        QStringList keys;
        const char* description;
        // The arrows read as one group of keys: "↓ ↑ ← →".
        const char* separator = " / ";
    };
    struct Column {
        const char* title;
        const char* icon;
        std::vector<Row> rows;
    };
    // Columns and rows appear in this order. The summon hot key has to stay the first row of the
    // first column, because firstKeyShown() returns whatever chip comes first.
    const Column columns[] = {
        {"Navigation & View", "location.fill",
         {{{summon}, "Open Tallow Bar"},
          // Ctrl+O opens the selected file (File menu); Ctrl+N brings up the window.
          {{QStringLiteral("file.newWindow")}, "Open Studio Window"},
          {{QStringLiteral("results.moveDown"), QStringLiteral("results.moveUp"), QStringLiteral("results.moveLeft"),
            QStringLiteral("results.moveRight")},
           "Navigate search results", " "},
          {{QStringLiteral("history.back"), QStringLiteral("history.forward")}, "Back / Forward in history"},
          {{QStringLiteral("browse.parent")}, "Go to Parent Folder"},
          {{QStringLiteral("view.sidebar")}, "Toggle Sidebar"},
          {{QStringLiteral("view.zoomIn"), QStringLiteral("view.zoomOut")}, "Zoom thumbnails in / out"},
          {{QStringLiteral("view.actualSize")}, "Reset thumbnail zoom"}}},
        {"File Actions & Handoff", "doc.fill",
         {{{QStringLiteral("results.open")}, "Open in default application"},
          {{QStringLiteral("results.reveal")}, "Reveal in Finder"},
          {{QStringLiteral("results.quickLook")}, "Quick Look preview"},
          {{QStringLiteral("edit.copy")}, "Copy file to clipboard"},
          {{QStringLiteral("panel.markNext"), QStringLiteral("panel.markBack")}, "Mark items in Tallow Bar"},
          {{QStringLiteral("results.stage")}, "Stage / Unstage for handoff"},
          {{QStringLiteral("results.compare")}, "Compare 2 selected files"},
          {{QStringLiteral("edit.quoteWithCitation")}, "Copy quote with citation"},
          {{QStringLiteral("edit.matchedText")}, "Copy raw matched text"},
          {{QStringLiteral("edit.subjectCutout")}, "Copy transparent subject cutout"},
          {{QStringLiteral("results.splitPdf")}, "Extract or Split PDF pages"},
          {{QStringLiteral("file.trash"), QStringLiteral("edit.undo")}, "Move to Trash / Undo Trash"}}},
        {"Tools & Drawers", "wrench.and.screwdriver.fill",
         {{{QStringLiteral("view.collections"), QStringLiteral("results.addToCollection")}, "Toggle / Add to Collections"},
          {{QStringLiteral("view.grid"), QStringLiteral("view.list"), QStringLiteral("view.columns"),
            QStringLiteral("view.gallery")},
           "Switch view: Grid / List / Columns / Gallery"},
          {{QStringLiteral("view.dateGroups")}, "Use Groups"},
          {{QStringLiteral("view.fileInfo")}, "Toggle File Info & Specs"},
          {{QStringLiteral("media.playPause")}, "Play / Pause media playback"},
          {{QStringLiteral("results.floatingReference")}, "Pin to Floating Picture-in-Picture"},
          {{QStringLiteral("tools.privacyShield")}, "Toggle Privacy Shield"},
          {{QStringLiteral("tools.captureScreen"), QStringLiteral("tools.captureArea")}, "Capture Screenshot"},
          {{QStringLiteral("browse.openInTerminal"), QStringLiteral("browse.openInEditor")},
           "Open folder in Terminal / Editor"},
          {{QStringLiteral("help.shortcuts")}, "Show / Hide this cheat sheet"}}},
    };
    // A key counts as a command only if it is in this list. Any other text goes to desktopKeys(),
    // which leaves plain words as they are, so a mistyped identifier would appear on the sheet as
    // written.
    const QStringList commands = CommandKeys::identifiers();
    std::vector<ShortcutGroup> table;
    // Descriptions that name the other platform's programs come out in
    // this desktop's words ("Reveal in Finder" -> "Show in File Manager").
    for (const Column& column : columns) {
        // The English text is what localized() is asked for, so rewording a title or a description
        // here also changes the lookup.
        ShortcutGroup group{localized(QString::fromUtf8(column.title)), QString::fromUtf8(column.icon), {}, {}};
        for (const Row& row : column.rows) {
            QStringList shown;
            QStringList ids;
            for (const QString& key : row.keys) {
                const bool command = commands.contains(key);
                shown << (command ? CommandKeys::text(key) : desktopKeys(key));
                // The hot key gets an empty identifier instead of none, which keeps this list in
                // step with the keys shown.
                ids << (command ? key : QString());
            }
            // items, keys and commands each gain one entry per row, so one index means the same
            // row in all three. The default separator must stay the " / " that wrappedKeys()
            // splits at, or long combinations would no longer wrap.
            group.items.emplace_back(shown.join(QString::fromUtf8(row.separator)), localized(QString::fromUtf8(row.description)));
            group.keys.push_back(shown);
            group.commands.push_back(ids);
        }
        table.push_back(std::move(group));
    }
    return table;
}

QString KeyboardShortcutsCheatSheet::firstKeyShown() const
{
    // Chips are found in the order the layouts took them in, column by column and row by row.
    // Before any content is set the list is empty, and so is the result.
    const auto chips = m_scroll->widget() ? m_scroll->widget()->findChildren<QLabel*>(QStringLiteral("keyChip"))
                                          : QList<QLabel*>();
    return chips.isEmpty() ? QString() : chips.first()->accessibleName();
}

void KeyboardShortcutsCheatSheet::rebuild()
{
    // The cast relies on the constructor having given the dialog a QVBoxLayout.
    auto* root = static_cast<QVBoxLayout*>(layout());
    // The labels being built are not in a window yet, so the dialog's own ratio is handed down for
    // sharp pixmaps.
    const double ratio = devicePixelRatioF();
    delete m_header;
    delete m_footer;
    // Header: symbol, title, the close cross.
    m_header = new QWidget;
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(18, 14, 18, 14);
    header->setSpacing(8);
    header->addWidget(symbol(QStringLiteral("keyboard.circle.fill"), 18, color(SystemColors::accent()), ratio));
    auto* title = new QLabel(localized(QStringLiteral("Keyboard Shortcuts")));
    title->setFont(AppTypography::system(15, QFont::DemiBold));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(css(color(SystemColors::primary()))));
    header->addWidget(title);
    header->addStretch();
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("closeCross"));
    close->setAutoRaise(true);
    close->setIconSize(QSize(16, 16));
    close->setIcon(QIcon(SymbolIcons::pixmap(QStringLiteral("xmark.circle.fill"), 16, color(SystemColors::secondary()), ratio)));
    close->setToolTip(localized(QStringLiteral("Close (Esc)")));
    close->setAccessibleName(localized(QStringLiteral("Close")));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    auto* headerBlock = new QWidget;
    auto* headerColumn = new QVBoxLayout(headerBlock);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(0);
    headerColumn->addWidget(m_header);
    headerColumn->addWidget(divider());
    // From here m_header is the block that owns both the bar and its divider, so deleting it in
    // the next rebuild removes the two together.
    m_header = headerBlock;

    // The three columns, equal widths, top-aligned, scrolling together.
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* columns = new QHBoxLayout(content);
    columns->setContentsMargins(22, 22, 22, 22);
    columns->setSpacing(20);
    for (const ShortcutGroup& group : groups(m_model ? m_model->hotkey() : std::nullopt))
        columns->addWidget(column(group, ratio), 1, Qt::AlignTop);
    // QScrollArea deletes its previous widget here, so the old columns need no clean-up of their
    // own.
    m_scroll->setWidget(content);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Lets the canvas from paintEvent() show through. A rule without a selector reaches the
    // children too, but the key chips keep their fill because a widget's own style sheet wins over
    // its parent's. It follows setWidget(), which switches the content's background filling on.
    content->setStyleSheet(QStringLiteral("background: transparent;"));

    // Footer: the tip and "Done", on a faint band.
    m_footer = new QWidget;
    auto* footerColumn = new QVBoxLayout(m_footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(0);
    footerColumn->addWidget(divider());
    auto* band = new QWidget;
    band->setObjectName(QStringLiteral("footerBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    // Selected by object name so that the tint stays on the band and is not applied again to the
    // tip and the button inside it.
    band->setStyleSheet(QStringLiteral("#footerBand { background: %1; }").arg(css(color(SystemColors::primary(), 0.02))));
    auto* footer = new QHBoxLayout(band);
    footer->setContentsMargins(18, 10, 18, 10);
    // The key in this sentence is written out, not read from CommandKeys like those in the table,
    // so a different key for the sheet means editing the text too.
    auto* tip = new QLabel(localized(QStringLiteral("Tip: Press Ctrl+/ anywhere in Studio to open this cheat sheet.")));
    tip->setFont(AppTypography::system(11));
    tip->setStyleSheet(QStringLiteral("color: %1;").arg(css(color(SystemColors::secondary()))));
    footer->addWidget(tip);
    footer->addStretch();
    auto* done = new QPushButton(localized(QStringLiteral("Done")));
    done->setObjectName(QStringLiteral("done"));
    done->setFont(AppTypography::system(11, QFont::Medium));
    // Push buttons in a QDialog are auto-default, so Return would otherwise press "Done".
    done->setAutoDefault(false);
    const QColor accent = color(SystemColors::accent());
    done->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 5px;"
                                       " padding: 3px 12px; } QPushButton:pressed { background: %2; }")
                            .arg(css(accent), css(accent.darker(115))));
    // The same exit as the close cross: both end the dialog as rejected, so its result does not
    // tell them apart.
    connect(done, &QPushButton::clicked, this, &QDialog::reject);
    footer->addWidget(done);
    footerColumn->addWidget(band);

    while (root->count()) delete root->takeAt(0);
    root->addWidget(m_header);
    // The stretch gives the columns all the height that the header and footer leave.
    root->addWidget(m_scroll, 1);
    root->addWidget(m_footer);
    update();
}

void KeyboardShortcutsCheatSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The colour is looked up at each paint, so the update() at the end of rebuild() is enough to
    // refresh the canvas, with no style sheet to renew.
    painter.fillRect(rect(), color(Tokens::finderCanvas()));
}
