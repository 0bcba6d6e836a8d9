// KindFilters: see KindFilters.h.
#include "studio/results/KindFilters.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "studio/results/KindFilterChip.h"
#include "searchstate/SearchModel.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

// The platform's named colours the chips' symbols are tinted with.
const TokenColor& pink()
{
    // Static, because KindLook keeps only the address of the colour and the constructor reads it
    // after look() has returned.
    static const TokenColor colour{Tokens::hex("#FF375F"), Tokens::hex("#FF2D55")};
    return colour;
}
const TokenColor& blue()
{
    static const TokenColor colour{Tokens::hex("#0A84FF"), Tokens::hex("#007AFF")};
    return colour;
}
const TokenColor& purple()
{
    static const TokenColor colour{Tokens::hex("#BF5AF2"), Tokens::hex("#AF52DE")};
    return colour;
}
const TokenColor& mint()
{
    static const TokenColor colour{Tokens::hex("#66D4CF"), Tokens::hex("#00C7BE")};
    return colour;
}

// One mapping over all six kinds: the chip's English title, symbol and
// colour (screenshots has an entry but never a chip).
struct KindLook {
    QString symbol;
    const TokenColor* colour;
};
KindLook look(ResultGroupKind kind)
{
    switch (kind) {
    case ResultGroupKind::screenshots: return {QStringLiteral("camera.viewfinder"), &pink()};
    case ResultGroupKind::images: return {QStringLiteral("photo"), &pink()};
    case ResultGroupKind::documents: return {QStringLiteral("doc.text"), &SystemColors::orange()};
    case ResultGroupKind::video: return {QStringLiteral("film"), &blue()};
    case ResultGroupKind::audio: return {QStringLiteral("waveform"), &purple()};
    case ResultGroupKind::code: return {QStringLiteral("chevron.left.forwardslash.chevron.right"), &mint()};
    }
    // Reached only by a value outside the cases above; it gets no symbol and the secondary colour.
    return {QString(), &SystemColors::secondary()};
}

// The digit of a chip's tooltip: its title's place among the file kinds
// plus 2, and 1 for a title that is not one of them (All).
int shortcutFor(const QString& title)
{
    // Compares the untranslated titles, so callers must pass those and not the localized text. The
    // first file kind gets 2, the third gets 4.
    const auto& files = ResultGroupKinds::files();
    for (std::size_t index = 0; index < files.size(); ++index)
        if (ResultGroupKinds::title(files[index]) == title) return int(index) + 2;
    return 1;
}

QString tooltip(const QString& title, int shortcut)
{
    // The number is widened to 64 bits to match %lld in the format.
    return StringTable::formatted(QStringLiteral("%@ (⌘%lld)"), {title, qint64(shortcut)});
}

// A thin upright line with 4 points of room on either side.
class KindDivider : public QWidget {
public:
    using QWidget::QWidget;
    // The width of 9 is 4 points of room, the 1-point line and 4 points again; the line painted at
    // x = 4 relies on it.
    QSize sizeHint() const override { return {9, 14}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(4, 0, 1, height()), ComponentPainter::color(SystemColors::separator(), 1.0));
    }
};

} // namespace

// Builds the faces in a fixed order: All, the file kinds, then code if shown. refresh() pairs them
// with the chips by index, so the constructor must create its chips in this same order.
std::vector<KindChipFace> KindFilters::faces(const std::optional<ResultGroupKind>& filter, bool isCode,
                                             const QString& query, const std::map<ResultGroupKind, int>& counts,
                                             bool showsCode)
{
    // A number shows only for a typed query and a kind the search counted.
    auto number = [&](ResultGroupKind kind) -> std::optional<int> {
        // No number and zero differ: a kind missing from the counts shows none, a kind counted as
        // 0 shows "0".
        if (query.isEmpty()) return std::nullopt;
        const auto found = counts.find(kind);
        if (found == counts.end()) return std::nullopt;
        return found->second;
    };
    std::vector<KindChipFace> shown;
    KindChipFace all;
    all.title = StringTable::localized(QStringLiteral("All"));
    // Looked up by the English word, not by the localized title set above.
    all.shortcut = shortcutFor(QStringLiteral("All"));
    all.selected = !filter && !isCode;
    all.tooltip = tooltip(all.title, all.shortcut);
    shown.push_back(all);
    for (const ResultGroupKind kind : ResultGroupKinds::files()) {
        KindChipFace face;
        face.kind = kind;
        face.title = StringTable::localized(ResultGroupKinds::title(kind));
        face.symbol = look(kind).symbol;
        face.shortcut = shortcutFor(ResultGroupKinds::title(kind));
        // Code mode overrules the filter: a filter that is still set lights no file chip while
        // isCode holds.
        face.selected = filter == kind && !isCode;
        // File chips show numbers only outside code mode and the code chip only within it.
        if (!isCode) face.count = number(kind);
        face.tooltip = tooltip(face.title, face.shortcut);
        shown.push_back(face);
    }
    if (showsCode) {
        KindChipFace code;
        code.kind = ResultGroupKind::code;
        code.title = StringTable::localized(ResultGroupKinds::title(ResultGroupKind::code));
        code.symbol = look(ResultGroupKind::code).symbol;
        // Set directly instead of being looked up among the file kinds.
        code.shortcut = 6;
        code.selected = isCode;
        if (isCode) code.count = number(ResultGroupKind::code);
        code.tooltip = tooltip(code.title, code.shortcut);
        shown.push_back(code);
    }
    return shown;
}

std::optional<ResultGroupKind> KindFilters::afterClick(const std::optional<ResultGroupKind>& filter,
                                                       const std::optional<ResultGroupKind>& chip)
{
    // The All chip carries no kind, so clicking it clears the filter.
    if (!chip) return std::nullopt;
    // Clicking the active kind again clears it: audio on audio gives none, video on audio gives
    // video.
    return filter == chip ? std::nullopt : chip;
}

KindFilters::KindFilters(SearchModel& search, bool showsCode, QWidget* parent)
    : QWidget(parent), m_search(search), m_showsCode(showsCode), m_divider(new KindDivider(this))
{
    setObjectName(QStringLiteral("kindFilterRow"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(4);
    // The leading nullopt stands for All. The order must match faces(), and the code chip is
    // created even when it is not to be shown, so that setShowsCode() only has to change
    // visibility.
    std::vector<std::optional<ResultGroupKind>> kinds{std::nullopt};
    for (const ResultGroupKind kind : ResultGroupKinds::files()) kinds.emplace_back(kind);
    kinds.emplace_back(ResultGroupKind::code);
    for (const std::optional<ResultGroupKind>& kind : kinds) {
        auto* chip = new KindFilterChip(kind ? *look(*kind).colour : SystemColors::secondary(), this);
        // Added just before the code chip, so the line parts it from the file kinds.
        if (kind == ResultGroupKind::code) row->addWidget(m_divider, 0, Qt::AlignVCenter);
        row->addWidget(chip, 0, Qt::AlignVCenter);
        // The kind is captured by value, because the list it comes from ends with the constructor.
        connect(chip, &QAbstractButton::clicked, this, [this, kind] {
            m_search.setFilter(afterClick(m_search.filter(), kind));
            // The model may leave the filter as it was (All over All): the
            // chip's own check must still show the model.
            refresh();
        });
        m_chips.push_back(chip);
    }
    refresh();
}

void KindFilters::setShowsCode(bool showsCode)
{
    if (showsCode == m_showsCode) return;
    m_showsCode = showsCode;
    refresh();
}

void KindFilters::refresh()
{
    const std::vector<KindChipFace> shown =
        faces(m_search.filter(), m_search.isCode(), m_search.query(), m_search.counts(), m_showsCode);
    for (std::size_t index = 0; index < m_chips.size(); ++index) {
        // Without code, faces() returns one face fewer than there are chips, so the last chip,
        // code, has none. It is unchecked and hidden but keeps its former face.
        const bool present = index < shown.size();
        if (present) m_chips[index]->setFace(shown[index]);
        else m_chips[index]->setChecked(false);
        m_chips[index]->setVisible(present);
    }
    m_divider->setVisible(m_showsCode);
    // Comes last because hidden chips take no room in the layout; the row can find its new width
    // only after each chip has its face and visibility.
    adjustSize();
}

// An empty kind finds the All chip. Only shown chips are searched, so asking for code while it is
// hidden gives null.
KindFilterChip* KindFilters::chip(const std::optional<ResultGroupKind>& kind) const
{
    for (KindFilterChip* chip : shownChips())
        if (chip->face().kind == kind) return chip;
    return nullptr;
}

std::vector<KindFilterChip*> KindFilters::shownChips() const
{
    std::vector<KindFilterChip*> shown;
    // Asks isHidden() and not isVisible(): before the row itself is on screen, isVisible() is
    // false for every chip and the list would come out empty.
    for (KindFilterChip* chip : m_chips)
        if (!chip->isHidden()) shown.push_back(chip);
    return shown;
}

void KindFilters::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ComponentPainter::rounded(QRectF(rect()), 8), ComponentPainter::color(SystemColors::primary(), 0.04));
}
