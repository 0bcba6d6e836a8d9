// FeatureGuideContent: see FeatureGuideContent.h.
#include "onboarding/FeatureGuideContent.h"

namespace FeatureGuideContent {

// Built on the first call and kept until the program ends, so callers may hold references to the
// list or its entries. C++ guards the initialization of a function-local static, which lets the
// first calls come from several threads at once. The other lists here are built the same way.
const QList<DemoTabInfo>& demoTabs()
{
    // Rows must stand in the order of the enumerators, because info() uses the enum value as the
    // index: pdf has the value 2 and so must be the third row. A new enumerator needs its row at
    // the matching place.
    static const QList<DemoTabInfo> tabs = {
        {VisualDemoTab::video, QStringLiteral("Video Timeline"), QStringLiteral("film.stack")},
        {VisualDemoTab::audio, QStringLiteral("Audio Waveform"), QStringLiteral("waveform")},
        {VisualDemoTab::pdf, QStringLiteral("PDF Page"), QStringLiteral("doc.text.magnifyingglass")},
        {VisualDemoTab::code, QStringLiteral("Code Deep-Link"), QStringLiteral("curlybraces")},
    };
    return tabs;
}

// Indexes directly instead of searching, so the tab must be an enumerator that has a row in
// demoTabs().
const DemoTabInfo& info(VisualDemoTab tab)
{
    return demoTabs()[int(tab)];
}

// Compares the whole title, case included: "PDF Page" gives pdf, while "pdf page" or an empty
// string gives nullopt. The first equal title wins, so titles must stay distinct. Pass the English
// key, not a translated text.
std::optional<VisualDemoTab> demoTab(const QString& raw)
{
    for (const DemoTabInfo& entry : demoTabs())
        if (entry.title == raw) return entry.tab;
    return std::nullopt;
}

const QList<SampleQuery>& sampleQueries()
{
    // The query text identifies a row, so each one must differ from the others; the icon and
    // titles play no part in that.
    static const QList<SampleQuery> samples = {
        {QStringLiteral("paintpalette.fill"), QStringLiteral("Visual Search"), QStringLiteral("red"),
         QStringLiteral("Finds visual colors & objects")},
        {QStringLiteral("text.viewfinder"), QStringLiteral("Screenshot OCR"), QStringLiteral("receipt"),
         QStringLiteral("Reads text inside image")},
        {QStringLiteral("doc.text.fill"), QStringLiteral("PDF / Contract"), QStringLiteral("agreement"),
         QStringLiteral("Opens page with marked text")},
        {QStringLiteral("video.fill"), QStringLiteral("Video / Recording"), QStringLiteral("screen recording"),
         QStringLiteral("Jumps to exact timestamp")},
        {QStringLiteral("waveform"), QStringLiteral("Voice Memo / Audio"), QStringLiteral("meeting"),
         QStringLiteral("Jumps to spoken minute")},
    };
    return samples;
}

const QList<ShortcutCard>& shortcutCards()
{
    // Key caps in the desktop's wording and in the order the hot-key texts
    // use everywhere else (Ctrl before Shift). The first card names the
    // default summon keys whatever the user has chosen since.
    static const QString returnKey = QStringLiteral("Enter");
    // Both cards that use the Enter key take their cap from returnKey, so they can't drift apart
    // in wording. The order inside each key list is the order of the caps.
    static const QList<ShortcutCard> cards = {
        {{QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("Space")}, QStringLiteral("Global Summon"),
         QStringLiteral("Open search from any app")},
        {{QStringLiteral("Space")}, QStringLiteral("Quick Look"), QStringLiteral("Preview moment or marked page")},
        {{returnKey}, QStringLiteral("Open Match"), QStringLiteral("Jump to exact timestamp or page")},
        {{QStringLiteral("Ctrl"), returnKey}, QStringLiteral("Reveal File"),
         QStringLiteral("Select matching file in the file manager")},
    };
    return cards;
}

const QList<SearchTip>& searchTips()
{
    // These texts are lookup keys, so an edit here needs the same edit in the string table. The
    // backslashes belong to the C++ literal only; the key itself holds plain quotation marks.
    static const QList<SearchTip> tips = {
        {QStringLiteral("Describe scenes naturally"),
         QStringLiteral("Search by objects, actions, text on screen, or topics spoken aloud.")},
        {QStringLiteral("Narrow by time or source"),
         QStringLiteral("Combine natural phrases like \"receipts from last week\" with folder or file type filters.")},
        {QStringLiteral("Preview without leaving flow"),
         QStringLiteral("Use Arrow keys to move through matches, Space for Quick Look, and Return to open.")},
        {QStringLiteral("Strictly on-device"),
         QStringLiteral("All indexing and local search happens directly on your computer with zero network uploads.")},
    };
    return tips;
}

const QList<CodeLine>& codeLines()
{
    static const QList<CodeLine> lines = {
        {QStringLiteral("40"), QStringLiteral("    /// Executes async operation with exponential jitter backoff."), false},
        {QStringLiteral("41"), QStringLiteral("    @discardableResult"), false},
        {QStringLiteral("42"),
         QStringLiteral("    func retryWithExponentialBackoff<T>(maxAttempts: Int = 5) async throws -> T {"), true},
        {QStringLiteral("43"), QStringLiteral("        for attempt in 1...maxAttempts {"), false},
        {QStringLiteral("44"), QStringLiteral("            do { return try await execute() } catch { ... }"), false},
    };
    return lines;
}

} // namespace FeatureGuideContent
