/*
 * Sets up a plain child widget, passing only the parent on to QWidget.
 */
#include "files/DrawerFooterBar.h"

DrawerFooterBar::DrawerFooterBar(const FileMetadataSnapshot& snapshot, const ResultRow& row, bool isPrivacyShieldActive,
                                 QWidget* parent)
    : QWidget(parent)
{
    (void)snapshot;
    (void)row;
    (void)isPrivacyShieldActive;
}
