// The panel's sheets and quick-action menu follow the controller's targets:
// a target opens its dialog, closing the dialog clears the target, a kind
// with no dialog clears its target at once, and the menu comes and goes with
// its target.
#include "panel/PanelSheetPresenter.h"

#include "PanelFakes.h"
#include "PanelFixtures.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

struct PresenterRig {
    PresenterRig() {
        host.resize(780, 500);
        host.show();
        PanelSheetPresenter::setSheetFactory(PanelSheetKind::moveToFolder,
                                             [this](SearchPanelController&, const ResultRow& row, QWidget* parent) {
                                                 made << row.id;
                                                 return new QDialog(parent);
                                             });
        PanelSheetPresenter::setMenuFactory(
            [this](SearchPanelController&, const ResultRow& row, QWidget* parent, std::function<void()> close) {
                made << QStringLiteral("menu ") + row.id;
                dismiss = std::move(close);
                auto* label = new QLabel(QStringLiteral("menu"), parent);
                label->setFixedSize(300, 200);
                return label;
            });
        presenter = std::make_unique<PanelSheetPresenter>(*rig.panel, &host);
    }
    ~PresenterRig() {
        presenter.reset();
        PanelSheetPresenter::setSheetFactory(PanelSheetKind::moveToFolder, {});
        PanelSheetPresenter::setMenuFactory({});
    }
    PanelRig rig;
    QWidget host;
    QStringList made;
    std::function<void()> dismiss;
    std::unique_ptr<PanelSheetPresenter> presenter;
};

} // namespace

TEST(PanelSheetPresenter, SheetFollowsItsTargetBothWays) {
    PresenterRig p;
    const ResultRow row = panelRow(QStringLiteral("/tmp/a.pdf"), FileKind::pdf);
    p.rig.panel->setMoveToFolderTarget(row);
    QDialog* sheet = p.presenter->openSheet(PanelSheetKind::moveToFolder);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // Setting the same row again keeps the open sheet.
    p.rig.panel->setMoveToFolderTarget(row);
    EXPECT_EQ(p.presenter->openSheet(PanelSheetKind::moveToFolder), sheet);
    EXPECT_EQ(p.made, QStringList{row.id});

    // The dialog closing clears the target.
    sheet->reject();
    EXPECT_FALSE(p.rig.panel->moveToFolderTarget().has_value());
    EXPECT_EQ(p.presenter->openSheet(PanelSheetKind::moveToFolder), nullptr);

    // Clearing the target closes the dialog.
    p.rig.panel->setMoveToFolderTarget(row);
    QPointer<QDialog> second = p.presenter->openSheet(PanelSheetKind::moveToFolder);
    ASSERT_TRUE(second);
    p.rig.panel->setMoveToFolderTarget(std::nullopt);
    EXPECT_FALSE(second && second->isVisible());
    EXPECT_EQ(p.presenter->openSheet(PanelSheetKind::moveToFolder), nullptr);
}

TEST(PanelSheetPresenter, KindWithoutDialogClearsItsTarget) {
    PresenterRig p;
    p.rig.panel->setPdfCutTarget(panelRow(QStringLiteral("/tmp/b.pdf"), FileKind::pdf));
    EXPECT_FALSE(p.rig.panel->pdfCutTarget().has_value());
    EXPECT_EQ(p.presenter->openSheet(PanelSheetKind::pdfCut), nullptr);
}

TEST(PanelSheetPresenter, MenuComesAndGoesWithItsTarget) {
    PresenterRig p;
    const ResultRow row = panelRow(QStringLiteral("/tmp/c.txt"), FileKind::doc);
    p.rig.panel->setQuickActionTarget(row);
    QPointer<QWidget> menu = p.presenter->menu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->parentWidget(), &p.host);
    EXPECT_EQ(menu->x(), (780 - 300) / 2);
    p.host.resize(900, 500);
    QApplication::sendPostedEvents();
    EXPECT_EQ(menu->x(), (900 - 300) / 2);

    // The menu's own dismissal clears the target and removes it.
    p.dismiss();
    EXPECT_FALSE(p.rig.panel->quickActionTarget().has_value());
    EXPECT_EQ(p.presenter->menu(), nullptr);
}
