// Members of the constant name sets; see NameSets.h.
#include "index/NameSets.h"

#include <QStringList>

namespace Rules {
namespace {

// Splits at single spaces and drops empty pieces, so a doubled or trailing space adds no empty
// member. That matters because a name without an extension is looked up as an empty string, which
// must match nothing. A word listed twice is kept once, and no member can contain a space.
QSet<QString> makeSet(const char* words) {
    const QStringList list = QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
}

} // namespace

// The function-local static is built by the first caller, safely even when several threads arrive
// together, and the returned reference stays valid until static objects are destroyed at exit.
#define TALLOWMERE_NAME_SET(function, words)          \
    const QSet<QString>& function() {                 \
        static const QSet<QString> set = makeSet(words); \
        return set;                                   \
    }

// Adjacent literals are joined with nothing between them, so each line but the last of a list must
// end in a space; without it "Build" and "dist" would become the single word "Builddist". The sets
// overlap, and the order of the tests in the calling code decides which one wins: "md" is in both
// docExtensions and codeTextExtensions, and "lock" is in both noiseExtensions and codeExtensions.
// Before adding a word, look at the tests that run ahead of the one you mean it for.
TALLOWMERE_NAME_SET(skippedFolderNames,
    "node_modules bower_components venv site-packages __pycache__ DerivedData Pods Carthage build Build "
    "dist out target obj coverage wandb mlruns lightning_logs")
TALLOWMERE_NAME_SET(codeSkippedFolderNames,
    "vendor Vendor vendored third_party third-party thirdparty 3rdparty external extern deps build Build "
    "dist out target obj coverage htmlcov generated __generated__ wandb mlruns lightning_logs")
TALLOWMERE_NAME_SET(imageExtensions,
    "jpg jpeg jpe jfif png gif bmp tif tiff webp heic heif avif psd tga pnm ppm pgm cr2 nef arw dng raf orf rw2")
TALLOWMERE_NAME_SET(audioExtensions,
    "mp3 m4a m4b aac wav wave flac ogg oga opus aiff aif wma amr caf mka")
TALLOWMERE_NAME_SET(videoExtensions,
    "mp4 m4v mov mkv webm avi wmv flv 3gp 3g2 mpg mpeg m2v ogv mxf")
TALLOWMERE_NAME_SET(noiseExtensions,
    "sqlite-wal sqlite-shm sqlite-journal lock db-wal db-shm db-journal tmp temp swp swo crdownload part "
    "download sb-* ds_store")
TALLOWMERE_NAME_SET(packageExtensions,
    "photoslibrary photolibrary migratedphotolibrary app framework bundle kext plugin pkg mpkg xcodeproj xcworkspace")
TALLOWMERE_NAME_SET(projectBundleExtensions, "xcodeproj xcworkspace")
TALLOWMERE_NAME_SET(docExtensions, "txt text md markdown rtf docx doc odt html htm")
TALLOWMERE_NAME_SET(codeTextExtensions, "md markdown rst adoc org txt yaml yml toml")
TALLOWMERE_NAME_SET(codeFileNames,
    "Makefile makefile GNUmakefile Dockerfile Containerfile Justfile justfile Rakefile Gemfile Podfile "
    "Brewfile Procfile Vagrantfile Jenkinsfile")
TALLOWMERE_NAME_SET(codeExtensions,
    "py ipynb c h cc cpp cxx hpp hh m mm swift tsx cts js jsx mjs cjs go rs java kt kts scala rb php cs fs "
    "sh bash zsh fish ps1 lua pl r jl dart sql vue svelte css scss sass less json jsonl yaml yml toml xml "
    "plist gradle cmake mk lock log csv tsv ini cfg conf proto graphql tf nix zig hs ex exs erl clj elm ml "
    "vim el asm metal glsl hlsl wgsl cu pyi pyc")
TALLOWMERE_NAME_SET(sourceExtensions,
    "py pyi pyx c h cc cpp cxx hpp hh hxx m mm swift ts tsx mts cts js jsx mjs cjs go rs java kt kts scala "
    "groovy rb php cs fs sh bash zsh fish ps1 lua pl pm r jl dart sql vue svelte astro html htm css scss "
    "sass less gradle cmake mk proto graphql gql tf hcl nix zig hs ex exs erl clj cljs elm ml mli vim el "
    "lisp asm s metal glsl hlsl wgsl cu cuh ino v sv tex")
TALLOWMERE_NAME_SET(searchableDropExtensions,
    "jpg jpeg jpe jfif png gif bmp tif tiff webp heic heif avif mp4 mov m4v mkv avi webm mpg mpeg pdf txt "
    "md markdown rtf csv json yaml yml xml swift py js ts tsx jsx html css go rs java kt c cpp h doc docx "
    "ppt pptx xls xlsx pages key numbers mp3 m4a wav aac flac ogg opus")

#undef TALLOWMERE_NAME_SET

} // namespace Rules
