// The constant name sets by which the crawl, file classification, the code
// extractor and the application recognise folders and files. Built once on
// first use, shared read-only, compared exactly (extensions are lower-cased by
// the caller unless the set says otherwise).
#pragma once

#include <QSet>
#include <QString>

namespace Rules {

const QSet<QString>& skippedFolderNames();
const QSet<QString>& codeSkippedFolderNames();
const QSet<QString>& imageExtensions();
const QSet<QString>& audioExtensions();
const QSet<QString>& videoExtensions();
const QSet<QString>& noiseExtensions();
const QSet<QString>& packageExtensions();
// Compared without lower-casing the folder entry's extension.
const QSet<QString>& projectBundleExtensions();
const QSet<QString>& docExtensions();
const QSet<QString>& codeTextExtensions();
// Whole file names, exact.
const QSet<QString>& codeFileNames();
const QSet<QString>& codeExtensions();
const QSet<QString>& sourceExtensions();
const QSet<QString>& searchableDropExtensions();

} // namespace Rules
