// A page made late: made once, on first want, and placed in the focus order
// where a page made with its host would be, ahead of what follows the host.
#include "components/LazyPage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The focusable widgets of `window` in the order Tab visits them.
QList<QWidget*> tabOrder(QWidget& window)
{
    QList<QWidget*> order;
    for (QWidget* widget = window.nextInFocusChain(); widget != &window; widget = widget->nextInFocusChain())
        if (widget->focusPolicy() & Qt::TabFocus) order.append(widget);
    return order;
}

} // namespace

TEST(LazyPage, MadeOnceWhenFirstWantedAndTabbedToInItsHostsPlace)
{
    struct Case {
        const char* name;
        bool hostHoldsAField;  // a host with something focusable made with it, or none
    };
    for (const Case c : {Case{"host with a field", true}, Case{"host with nothing focusable", false}}) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QPushButton(QStringLiteral("Before"), &window);
        auto* host = new QWidget(&window);
        auto* hostLayout = new QVBoxLayout(host);
        QLineEdit* field = c.hostHoldsAField ? new QLineEdit(host) : nullptr;
        if (field) hostLayout->addWidget(field);
        auto* after = new QPushButton(QStringLiteral("After"), &window);
        for (QWidget* each : {static_cast<QWidget*>(before), host, static_cast<QWidget*>(after)}) layout->addWidget(each);
        window.show();

        int builds = 0;
        QLineEdit* inner = nullptr;
        LazyPage<QWidget> page([&] {
            ++builds;
            auto* made = new QWidget(host);
            auto* madeLayout = new QVBoxLayout(made);
            inner = new QLineEdit(made);
            madeLayout->addWidget(inner);
            madeLayout->addWidget(new QPushButton(QStringLiteral("Inside"), made));
            hostLayout->addWidget(made);
            return made;
        });
        EXPECT_EQ(page.built(), nullptr) << c.name;
        page.setVisible(false);
        EXPECT_EQ(builds, 0) << c.name << ": hiding a page never made makes nothing";

        page.setVisible(true);
        ASSERT_NE(page.built(), nullptr) << c.name;
        EXPECT_TRUE(page.built()->isVisible()) << c.name;
        EXPECT_EQ(page.get(), page.built());
        EXPECT_EQ(builds, 1) << c.name;

        QList<QWidget*> expected{before};
        if (field) expected.append(field);
        expected.append(inner);
        expected.append(page.built()->findChild<QPushButton*>());
        expected.append(after);
        EXPECT_EQ(tabOrder(window), expected) << c.name;
    }
}
