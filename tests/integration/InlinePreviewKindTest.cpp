// The preview kind of a file name: the fixed extension lists in their order,
// then the MIME database's type for the extension (a C source is text
// because its type is a kind of plain text; an archive or an unknown
// extension is generic).
#include "integration/InlinePreviewKind.h"

#include <gtest/gtest.h>

namespace {
struct KindCase {
    const char* name;
    InlinePreviewKind kind;
};

const KindCase kindCases[] = {
    {"REPORT.PDF", InlinePreviewKind::pdf},
    {"/home/u/Downloads/scan.pdf", InlinePreviewKind::pdf},
    {"notes.rtf", InlinePreviewKind::text},
    {"letter.doc", InlinePreviewKind::richDocument},
    {"budget.XLSX", InlinePreviewKind::richDocument},
    {"novel.epub", InlinePreviewKind::richDocument},
    {"main.c", InlinePreviewKind::text},
    {"widget.cpp", InlinePreviewKind::text},
    {"bundle.zip", InlinePreviewKind::generic},
    {"mystery.qqq", InlinePreviewKind::generic},
    {"Makefile", InlinePreviewKind::generic},
    {"photo.JPG", InlinePreviewKind::image},
    {"icon.svg", InlinePreviewKind::image},
    // Not in the fixed lists, but an image type.
    {"scan.jp2", InlinePreviewKind::image},
    {"clip.MOV", InlinePreviewKind::video},
    {"clip.webm", InlinePreviewKind::video},
    {"song.flac", InlinePreviewKind::audio},
    {"song.opus", InlinePreviewKind::audio},
    {"server.log", InlinePreviewKind::text},
    {"page.html", InlinePreviewKind::text},
    {"setup.sh", InlinePreviewKind::text},
};
} // namespace

TEST(InlinePreviewKind, FollowsTheExtensionListsThenTheMimeType)
{
    for (const KindCase& c : kindCases)
        EXPECT_EQ(InlinePreviewKinds::toText(InlinePreviewKinds::kind(QString::fromUtf8(c.name))),
                  InlinePreviewKinds::toText(c.kind))
            << c.name;
}
