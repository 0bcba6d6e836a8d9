// The key catcher's focus rules and the full-screen observer's reports.
#include "components/KeyCatcher.h"
#include "components/WindowFullScreenObserver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
void turn() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}
} // namespace

TEST(KeyCatcher, TakesFocusWhenActiveAndPassesKeysOtherwise) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit;
    auto* catcher = new KeyCatcher;
    layout->addWidget(field);
    layout->addWidget(catcher);
    int keys = 0, resigns = 0;
    catcher->setHandlers([&](QKeyEvent*) { ++keys; }, [&] { ++resigns; });
    window.show();
    window.activateWindow();
    field->setFocus();
    turn();
    catcher->setActive(true);
    EXPECT_FALSE(catcher->hasFocus());  // one turn later
    turn();
    EXPECT_TRUE(catcher->hasFocus());
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(catcher, &tab);
    QKeyEvent quit(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
    QApplication::sendEvent(catcher, &quit);
    EXPECT_EQ(keys, 2);
    EXPECT_TRUE(catcher->hasFocus());
    // Replaced closures act on the next key.
    int replaced = 0;
    catcher->setHandlers([&](QKeyEvent*) { ++replaced; }, [&] { ++resigns; });
    QApplication::sendEvent(catcher, &tab);
    EXPECT_EQ(replaced, 1);
    field->setFocus();
    turn();
    EXPECT_EQ(resigns, 1);
    // Switching off while another widget has focus leaves it there.
    catcher->setActive(false);
    turn();
    EXPECT_TRUE(field->hasFocus());
    QApplication::sendEvent(catcher, &tab);
    EXPECT_EQ(replaced, 1);
}

TEST(KeyCatcher, TheWindowGoingInactiveResignsOnce) {
    QWidget window, other;
    auto* layout = new QVBoxLayout(&window);
    auto* catcher = new KeyCatcher;
    layout->addWidget(new QLineEdit);
    layout->addWidget(catcher);
    int resigns = 0;
    catcher->setHandlers([](QKeyEvent*) {}, [&] { ++resigns; });
    window.show();
    other.show();
    QApplication::setActiveWindow(&window);
    turn();
    catcher->setActive(true);
    turn();
    ASSERT_TRUE(catcher->hasFocus());
    // Another window becomes active: the catcher's window deactivates and
    // its focus widget loses focus for that reason; one resignation.
    QApplication::setActiveWindow(&other);
    turn();
    EXPECT_EQ(resigns, 1);
    // Inactive catchers never resign.
    catcher->setActive(false);
    QApplication::setActiveWindow(&window);
    turn();
    QApplication::setActiveWindow(&other);
    turn();
    EXPECT_EQ(resigns, 1);
}

TEST(WindowFullScreenObserver, ReportsOnInsertionAndNothingOutsideAWindow) {
    std::vector<bool> reports;
    auto* observer = new WindowFullScreenObserver;
    observer->setOnChange([&](bool full) { reports.push_back(full); });
    turn();
    EXPECT_TRUE(reports.empty());
    // A host that is not in a shown window is no window: nothing is said
    // about it (it would tell its owner "not full screen" for itself).
    QWidget host;
    observer->setParent(&host);
    turn();
    EXPECT_TRUE(reports.empty());
    QWidget window;
    new QVBoxLayout(&window);
    window.layout()->addWidget(&host);
    std::vector<bool> later;
    observer->setOnChange([&](bool full) { later.push_back(full); });
    window.show();
    turn();
    EXPECT_TRUE(reports.empty());
    ASSERT_EQ(later.size(), 1u);
    EXPECT_FALSE(later[0]);
    host.setParent(nullptr);
}
