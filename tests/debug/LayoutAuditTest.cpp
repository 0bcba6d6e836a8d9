// The layout check on small fixture windows, one fault each, and a window
// laid out well that must give nothing.
#include "debug/LayoutAudit.h"

#include "components/ElidedLabel.h"
#include "components/StudioToastView.h"
#include "components/ToastManager.h"
#include "studio/sidebar/SidebarItemRow.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

const QRect screen(0, 0, 1280, 900);

// A plain window with fixed colours, so the contrast of its texts does not
// depend on the style's palette.
std::unique_ptr<QWidget> window(QSize size = {320, 120}) {
    auto host = std::make_unique<QWidget>();
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, QColor(0xffffff));
    palette.setColor(QPalette::WindowText, QColor(0x1a1a1a));
    palette.setColor(QPalette::ButtonText, QColor(0x1a1a1a));
    host->setPalette(palette);
    host->setAutoFillBackground(true);
    host->resize(size);
    return host;
}

ElidedLabel* elided(const QString& text, QWidget* parent, int width) {
    auto* label = new ElidedLabel(text, QFont(), TokenColor{QColor(0xf0f0f0), QColor(0x1a1a1a)}, 1.0, Qt::ElideRight, parent);
    label->setGeometry(10, 10, width, 24);
    return label;
}

// A widget that paints its controls itself and names them for the check.
void paintedParts(QWidget& host, const std::vector<std::pair<const char*, QRectF>>& parts) {
    auto* bar = new QWidget(&host);
    bar->setGeometry(10, 10, 200, 48);
    QVariantList named;
    for (const auto& [name, rect] : parts)
        named.append(QVariantMap{{QStringLiteral("name"), QString::fromLatin1(name)}, {QStringLiteral("rect"), rect}});
    bar->setProperty("layoutParts", named);
}

// A toast view over its own presenter, showing a failure's long message
// (already shown when the view is made, so it is drawn at once).
void toast(QWidget& host, bool whole) {
    static ToastManager manager;
    const QString message = QStringLiteral(
        "Couldn't open \u201Cmeeting-notes-quarterly-review-1.txt\u201D: no application on this computer opens this "
        "kind of file. Choose one with Open With, or install one.");
    if (whole) manager.showWhole(message, QStringLiteral("exclamationmark.triangle"));
    else manager.show(message, QStringLiteral("exclamationmark.triangle"));
    auto* view = new StudioToastView(manager, &host);
    view->setGeometry(0, 0, host.width(), host.height());
}

struct Case {
    const char* name;
    std::function<void(QWidget&)> build;
    // Empty: the window must give no finding.
    QString rule;
    QString className;
};

const Case cases[] = {
    {"overlapping siblings",
     [](QWidget& host) {
         (new QPushButton(QStringLiteral("Copy All"), &host))->setGeometry(10, 10, 90, 28);
         (new QPushButton(QStringLiteral("Share All"), &host))->setGeometry(60, 10, 90, 28);
     },
     QStringLiteral("drawn over its sibling QPushButton[0]"), QStringLiteral("QPushButton")},
    {"clipped label",
     [](QWidget& host) { (new QLabel(QStringLiteral("Folder Not Found"), &host))->setGeometry(10, 10, 40, 20); },
     QStringLiteral("text cut without an ellipsis"), QStringLiteral("QLabel")},
    {"elided label ok", [](QWidget& host) { elided(QStringLiteral("Folder Not Found on this computer"), &host, 90); }, {}, {}},
    {"elided to less than its first word",
     [](QWidget& host) { elided(QStringLiteral("Permissions needed"), &host, 40); },
     QStringLiteral("cut to less than its first word"), QStringLiteral("ElidedLabel")},
    {"elided label beside a stretch that holds its room",
     [](QWidget& host) {
         auto* row = new QHBoxLayout(&host);
         auto* label = elided(QStringLiteral("Private Collection"), nullptr, 80);
         label->setFixedWidth(80);
         row->addWidget(label);
         row->addStretch(1);
     },
     QStringLiteral("cut to \u201C"), QStringLiteral("ElidedLabel")},
    {"elided label in a full row", [](QWidget& host) {
         auto* row = new QHBoxLayout(&host);
         row->setContentsMargins(0, 0, 0, 0);
         row->addWidget(elided(QStringLiteral("Private Collection of the harbour committee, with every letter"), nullptr, 90));
     }, {}, {}},
    {"sidebar row cut beside a stretch",
     [](QWidget& host) {
         auto* line = new QHBoxLayout(&host);
         auto* item = new SidebarItemRow;
         item->setTitle(QStringLiteral("Private Collection"));
         item->setFixedWidth(90);
         line->addWidget(item);
         line->addStretch(1);
     },
     QStringLiteral("cut to \u201C"), QStringLiteral("SidebarItemRow")},
    {"low-contrast label",
     [](QWidget& host) {
         auto* label = new QLabel(QStringLiteral("500 files"), &host);
         QPalette palette = label->palette();
         palette.setColor(QPalette::WindowText, QColor(0xb0b0b0));
         label->setPalette(palette);
         label->setGeometry(10, 10, 200, 20);
     },
     QStringLiteral("contrast 2.2:1"), QStringLiteral("QLabel")},
    {"label scrolled out of sight over a dark fill",
     [](QWidget& host) {
         auto* area = new QScrollArea(&host);
         area->setGeometry(0, 0, 300, 40);
         auto* content = new QWidget;
         content->resize(280, 200);
         (new QLabel(QStringLiteral("Format"), content))->setGeometry(10, 80, 100, 20);
         area->setWidget(content);
         // Where the label would be, were the area not cutting it: a fill
         // the label's ink does not read on.
         auto* fill = new QWidget(&host);
         QPalette palette = fill->palette();
         palette.setColor(QPalette::Window, QColor(0x1a1a1a));
         fill->setPalette(palette);
         fill->setAutoFillBackground(true);
         fill->setGeometry(0, 70, 300, 40);
     },
     {}, {}},
    {"wrapped label cut at the bottom",
     [](QWidget& host) {
         auto* label = new QLabel(QStringLiteral("Install one, or open the file with another program from its menu."), &host);
         label->setWordWrap(true);
         label->setGeometry(10, 10, 120, 18);
     },
     QStringLiteral("wrapped text cut at the bottom"), QStringLiteral("QLabel")},
    {"button off its parent",
     [](QWidget& host) { (new QPushButton(QStringLiteral("More"), &host))->setGeometry(290, 10, 80, 28); },
     QStringLiteral("cut by QWidget"), QStringLiteral("QPushButton")},
    {"scroll area without the bar that reaches its content",
     [](QWidget& host) {
         auto* area = new QScrollArea(&host);
         area->setGeometry(0, 0, 300, 100);
         area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
         auto* content = new QWidget;
         content->resize(600, 80);
         (new QPushButton(QStringLiteral("Remove"), content))->setGeometry(260, 10, 90, 28);
         area->setWidget(content);
     },
     QStringLiteral("cut by the scroll area QScrollArea[0] with no scroll bar"), QStringLiteral("QPushButton")},
    {"scroll area whose wheel scrolls it across",
     [](QWidget& host) {
         auto* area = new QScrollArea(&host);
         area->setGeometry(0, 0, 300, 100);
         area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
         area->setProperty("wheelScrollsAcross", true);
         auto* content = new QWidget;
         content->resize(600, 80);
         (new QPushButton(QStringLiteral("Remove"), content))->setGeometry(260, 10, 90, 28);
         area->setWidget(content);
     },
     {}, {}},
    {"painted parts over each other",
     [](QWidget& host) { paintedParts(host, {{"track", QRectF(10, 14, 120, 20)}, {"total", QRectF(120, 14, 40, 20)}}); },
     QStringLiteral("painted part total drawn over track"), QStringLiteral("QWidget")},
    {"painted parts apart",
     [](QWidget& host) { paintedParts(host, {{"track", QRectF(10, 14, 100, 20)}, {"total", QRectF(118, 14, 40, 20)}}); },
     {}, {}},
    {"toast cut",
     [](QWidget& host) { toast(host, false); },
     QStringLiteral("message cut after 2 lines"), QStringLiteral("StudioToastView")},
    {"toast told whole", [](QWidget& host) { toast(host, true); }, {}, {}},
    {"laid out well",
     [](QWidget& host) {
         auto* column = new QVBoxLayout(&host);
         column->addWidget(new QLabel(QStringLiteral("Indexed Folders")));
         auto* row = new QHBoxLayout;
         row->addWidget(new QPushButton(QStringLiteral("Add Folder…")));
         row->addWidget(new QPushButton(QStringLiteral("Remove")));
         column->addLayout(row);
     },
     {}, {}},
};

class LayoutAuditCases : public ::testing::TestWithParam<Case> {};

TEST_P(LayoutAuditCases, FindsTheFaultOfTheFixture) {
    const Case& fixture = GetParam();
    auto host = window();
    fixture.build(*host);
    host->show();
    QApplication::processEvents();
    const auto findings = LayoutAudit(screen).check(host.get());
    QStringList lines;
    for (const auto& finding : findings) lines << LayoutAudit::describe(finding);
    if (fixture.rule.isEmpty()) {
        EXPECT_TRUE(findings.empty()) << lines.join(QLatin1Char('\n')).toStdString();
        return;
    }
    ASSERT_EQ(findings.size(), 1u) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(findings[0].rule.startsWith(fixture.rule)) << findings[0].rule.toStdString();
    EXPECT_EQ(findings[0].className, fixture.className);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LayoutAuditCases, ::testing::ValuesIn(cases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// A popup placed past the screen's right edge is named; the same popup
// inside the screen is not.
TEST(LayoutAudit, FindsAPopupThatLeavesTheScreen) {
    QFrame popup(nullptr, Qt::Popup);
    popup.setGeometry(screen.right() - 60, 200, 240, 120);
    popup.show();
    QApplication::processEvents();
    auto findings = LayoutAudit(screen).checkWindows();
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_TRUE(findings[0].rule.startsWith(QStringLiteral("leaves the screen"))) << findings[0].rule.toStdString();
    popup.move(screen.right() - 260, 200);
    QApplication::processEvents();
    EXPECT_TRUE(LayoutAudit(screen).checkWindows().empty());
}

TEST(LayoutAudit, ContrastIsTheReadersRatio) {
    EXPECT_NEAR(LayoutAudit::contrast(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(LayoutAudit::contrast(QColor(0x777777), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(LayoutAudit::contrast(QColor(0x3a3a3a), Qt::black), 1.85, 0.02);
}

} // namespace
