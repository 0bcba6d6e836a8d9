/*
 * Splits a file name at its last dot; both functions share one dot finder, so stem and extension
 * agree.
 */
#include "cleanup/FileNameParts.h"

namespace FileNameParts {
namespace {

qsizetype extensionDot(const QString& name)
{
    const auto dot = name.lastIndexOf(QLatin1Char('.'));
    // The -1 that lastIndexOf gives for no dot passes through.
    return dot <= 0 || dot == name.size() - 1 ? -1 : dot;
}

} // namespace

QString extension(const QString& name)
{
    const auto dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString stem(const QString& name)
{
    const auto dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}

} // namespace FileNameParts
