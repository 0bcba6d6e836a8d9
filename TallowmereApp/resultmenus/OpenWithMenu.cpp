// OpenWithMenu: the applications from the desktop's associations.
#include "resultmenus/OpenWithMenu.h"

#include <QMenu>

void OpenWithMenu::fill(QMenu& submenu, const QString&, const QStringList&, QWidget*)
{
    submenu.addAction(QStringLiteral("No Compatible Applications"))->setEnabled(false);
}
