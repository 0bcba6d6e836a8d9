// ResultPictureActions: desktop picture, subject cut-out, PNG and tables.
#include "resultmenus/ResultPictureActions.h"

// Answers no to each of the four tool checks, whatever the row. Each tool call does nothing but
// emit finished before it returns, so with a direct connection the handler runs inside the call,
// and a listener must connect first.
ResultPictureActions::ResultPictureActions(QObject* parent) : QObject(parent) {}

bool ResultPictureActions::canSetDesktopPicture(const ResultRow&) { return false; }
bool ResultPictureActions::canCopySubject(const ResultRow&) { return false; }
bool ResultPictureActions::canCopyAsPNG(const ResultRow&) { return false; }
bool ResultPictureActions::canExtractTable(const ResultRow&) { return false; }

void ResultPictureActions::setDesktopPicture(const ResultRow&) { Q_EMIT finished(); }
void ResultPictureActions::copySubject(const ResultRow&) { Q_EMIT finished(); }
void ResultPictureActions::copyAsPNG(const ResultRow&) { Q_EMIT finished(); }
void ResultPictureActions::copyTable(const ResultRow&, TableFormat) { Q_EMIT finished(); }
