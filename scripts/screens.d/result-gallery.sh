#!/usr/bin/env bash
# The gallery view in the running browsing window, light and dark: a search
# whose first result is a PDF (its first page large on the stage, the strip
# of pictures and documents under it), and the same search under the privacy
# shield (the caption's name masked, the strip's pictures blurred, the file
# icons sharp); written to the folder result-gallery/ of the pictures.
set -euo pipefail
source "$(dirname "$0")/../screens-lib.sh" "$1"
furrow="${TALLOWMERE_FURROW:-$here/build/debug/helper/furrow}"
# The window is photographed 3 s after it opens, when the PDF page and the
# strip's pictures are drawn (the optimised build is used when there is one).
if [ -z "${TALLOWMERE_APP:-}" ] && [ -x "$here/build/release/TallowmereApp/tallowmere" ]; then
  app="$here/build/release/TallowmereApp/tallowmere"
fi
fixture="$demo/Harbour"
mkdir -p "$fixture"
# A one-page PDF naming the harbour, written by hand (objects, then the
# cross-reference table with each object's byte offset).
python3 - "$fixture/harbour survey 123-45-6789.pdf" <<'PY'
import sys
text = b"BT /F1 28 Tf 60 700 Td (Harbour survey) Tj 0 -40 Td /F1 14 Tf (Soundings along the harbour wall, spring tide.) Tj ET"
objects = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
    b"<< /Length %d >>\nstream\n" % len(text) + text + b"\nendstream",
    b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
]
out = bytearray(b"%PDF-1.4\n")
offsets = []
for number, body in enumerate(objects, 1):
    offsets.append(len(out))
    out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
start = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
for offset in offsets:
    out += b"%010d 00000 n \n" % offset
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, start)
open(sys.argv[1], "wb").write(out)
PY
printf 'Harbour tide table for the spring moorings.\n' > "$fixture/harbour tides.txt"
printf 'Harbour committee minutes: the harbour wall repairs.\n' > "$fixture/harbour minutes.txt"
if command -v ffmpeg > /dev/null; then
  ffmpeg -y -loglevel error -f lavfi -i "testsrc=size=480x320:duration=1" -frames:v 1 "$fixture/harbour pattern.png" || true
  ffmpeg -y -loglevel error -f lavfi -i "mandelbrot=size=400x400:end_pts=1" -frames:v 1 "$fixture/harbour chart.png" || true
fi
env HOME="$demo" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  "$furrow" index "$fixture" --index "$work/index" > /dev/null 2>&1
mkdir -p "$out/result-gallery" "$work/result-gallery"
common=(-roots "[\"$fixture\"]" -onboarded YES -indexDir "$work/index" -debugWindow window -debugWindowAfter 8
        -debugQuery "harbour survey" -debugViewMode gallery -debugSnapshotSettle 2.4)
# A first run fills the thumbnail cache, so the pictures below are taken with
# the strip's thumbnails in place.
shoot result-gallery/warm-up "${common[@]}" -privacyShieldActive NO > /dev/null 2>&1 || true
rm -f "$out/result-gallery/warm-up-"*.png
shoot result-gallery/gallery-pdf "${common[@]}" -privacyShieldActive NO
shoot result-gallery/gallery-shield "${common[@]}" -privacyShieldActive YES -privacyShieldMaskTitles YES \
  -privacyShieldBlurThumbnails YES -privacyShieldHideVisualSearchPreviews NO
ls "$out/result-gallery" | sed 's|^|  result-gallery/|'
