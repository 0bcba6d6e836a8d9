// The fixed content of the feature guide page: its four demo tabs, the five
// sample searches of the try-out list, the four shortcut cards, the four
// search tips and the lines of the code demo. Texts are the English keys of
// the string table; views look them up when they draw. Key-cap texts and
// code lines are shown verbatim. Constants built once; any thread.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The demo kinds of the guide's media playground, in tab-strip order.
enum class VisualDemoTab { video, audio, pdf, code };

namespace FeatureGuideContent {

struct DemoTabInfo {
    VisualDemoTab tab;
    QString title;   // also the tab's identity ("Video Timeline")
    QString symbol;
};
// The four tabs in strip order.
const QList<DemoTabInfo>& demoTabs();
const DemoTabInfo& info(VisualDemoTab tab);
// The tab whose title is `raw`; none for any other text.
std::optional<VisualDemoTab> demoTab(const QString& raw);

struct SampleQuery {
    QString icon;
    QString title;
    QString query;      // identifies the row
    QString mediaType;
};
const QList<SampleQuery>& sampleQueries();

struct ShortcutCard {
    QStringList keys;   // one key cap each, in order
    QString label;
    QString desc;
};
const QList<ShortcutCard>& shortcutCards();

struct SearchTip {
    QString title;
    QString detail;
};
const QList<SearchTip>& searchTips();

struct CodeLine {
    QString number;
    QString code;       // leading blanks are the demo's indentation
    bool isMatch = false;
};
const QList<CodeLine>& codeLines();

} // namespace FeatureGuideContent
