// Settling leftovers of killed runs before a verb moves files.
#include "LeftoverNotice.h"

#include "Platform/TerminalText.h"
#include "cleanup/InterruptedWork.h"

#include <QTextStream>

void settleInterruptedWork() {
    QTextStream err(stderr);
    for (const QString& line : InterruptedWork::settleOnce().lines())
        err << "furrow: " << TerminalText::printable(line) << '\n';
}
