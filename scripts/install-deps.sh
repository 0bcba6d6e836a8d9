#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent and non-interactive: packages already present are not touched,
# and apt is only called when something is missing.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build ccache g++ pkg-config git lld
  # Qt 6 (core, headless pictures, widgets, D-Bus)
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-svg-dev
  # index and text
  libsqlite3-dev sqlite3 libicu-dev nlohmann-json3-dev
  # hashing and download (curl also fetches the pretrained models)
  libssl-dev libcurl4-openssl-dev curl
  # documents, text recognition
  libpoppler-qt6-dev libqpdf-dev libtesseract-dev libleptonica-dev
  tesseract-ocr-eng tesseract-ocr-osd antiword
  # independent checks of the PDFs the page tools write (qpdf --check, pdfinfo, pdftotext)
  qpdf poppler-utils
  # media
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev ffmpeg
  libexiv2-dev libtag1-dev libheif-dev
  # pictures: faces, cut-outs, look-alike prints
  libopencv-core-dev libopencv-imgproc-dev libopencv-objdetect-dev opencv-data
  libarchive-dev
  # login check for the private collection
  libpam0g-dev
  # fonts for drawn test fixtures; extended attribute tools
  fonts-dejavu-core attr file
  # copy-on-write clone tests on a loop-mounted volume
  btrfs-progs
  # the tool the duplicate-scan benchmark compares itself with
  jdupes
  # the organizer test that watches every rename a run makes
  strace
  # FCPXML checks in the document tests
  libxml2-utils
  # tests and benchmarks (OpenBLAS: the matrix-multiply peak the encoder is measured against)
  libgtest-dev libgmock-dev googletest libbenchmark-dev libopenblas-dev
  # the CMYK JPEG the palette tests write (Qt writes none)
  libjpeg-dev
  # the application's windows on X11, and the display-less runs that drive and photograph them
  qt6-qpa-plugins libxcb-cursor0 xvfb xauth dbus dbus-x11 openbox xdotool x11-utils
  # the desktop entry's check (desktop-file-validate) and gdbus for calling the session-bus service by hand
  desktop-file-utils libglib2.0-bin
  # the end-to-end checks read and hold the X clipboard and selection with Tk
  python3-tk
  # an XEmbed system tray for the display-less runs that photograph the tray item
  trayer
  # the accessibility bus and a screen reader's client library (the toast announcement test),
  # and the stand-in settings portal of the screens script
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi python3-dbus
  # the global hot key's key grab on the X server
  libxcb1-dev
  # screen shots of a chosen area on X11 where the desktop offers no screenshot portal
  maim
  # playing results inline: Qt Multimedia over GStreamer, with the plug-ins common audio and video need
  qt6-multimedia-dev gstreamer1.0-libav gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  gstreamer1.0-plugins-bad gstreamer1.0-alsa gstreamer1.0-pulseaudio
  # the programs the end-to-end checks hand results to: a text editor, a file manager that
  # offers org.freedesktop.FileManager1 on the session bus, a media player that starts at a
  # moment, and the desktop's mail composer (xdg-email)
  mousepad thunar mpv xdg-utils
  # sample photos (a cat, a cup of coffee, a motorcycle) the object detector is tested on
  python3-skimage
  # the photo library of the search quality benchmark (tests/search/data/photo-library.py):
  # sample photos, puzzle pictures, wallpapers and an educational game's photos of animals,
  # objects and landmarks (about 67 MB to download)
  python3-matplotlib python3-sklearn palapeli-data lomiri-wallpapers-16.04 gcompris-qt-data
  # memory checks of the release build, which see writes inside the media and picture libraries
  valgrind
  # the spoken clips the speech recogniser is tested on
  espeak-ng
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "install-deps: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The pretrained models, from the model hub, each file checked by size and SHA-256.
"$(dirname "$0")/fetch-models.sh"
