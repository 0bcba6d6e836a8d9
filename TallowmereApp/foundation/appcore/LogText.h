// How shell log lines write paths: the home folder as "~", and lists in the
// standard form ["~/a", "/b"] (two brackets for an empty list).
#pragma once

#include "Platform/PathText.h"

#include <QString>
#include <QStringList>

namespace LogText {

QString abbreviated(const QString& path);
QString list(const QStringList& paths, bool abbreviate = true);
// The last path component, ignoring trailing slashes; "/" for "/".
using PathText::lastComponent;

} // namespace LogText
