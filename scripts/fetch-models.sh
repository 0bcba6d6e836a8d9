#!/usr/bin/env bash
# Downloads the pretrained model files of models/hub-models.txt from the model
# hub into its cache, in the layout the hub's own clients use
# ($HF_HUB_CACHE, else $HF_HOME/hub, else ~/.cache/huggingface/hub; each file
# a blob named by its SHA-256 under models--OWNER--NAME/blobs, linked from
# snapshots/REVISION/PATH). A file already there with the right size and
# SHA-256 is not fetched again; a download cut short resumes from its
# ".incomplete" blob. A file whose size or digest differs is never linked
# into the snapshot: the script stops with a message naming it.
# The hub's address is $HF_ENDPOINT (default https://huggingface.co).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
manifest="${TALLOWMERE_MODEL_MANIFEST:-$here/models/hub-models.txt}"
endpoint="${HF_ENDPOINT:-https://huggingface.co}"
cache="${HF_HUB_CACHE:-${HF_HOME:-$HOME/.cache/huggingface}/hub}"
timeout="${HF_HUB_DOWNLOAD_TIMEOUT:-60}"

fail() { echo "fetch-models: $*" >&2; exit 1; }
digest() { sha256sum "$1" | cut -d' ' -f1; }

while read -r folder repo revision path bytes sha256; do
  case "$folder" in ''|'#'*) continue ;; esac
  repo_dir="$cache/models--${repo//\//--}"
  link="$repo_dir/snapshots/$revision/$path"
  blob="$repo_dir/blobs/$sha256"
  if [ -f "$link" ] && [ "$(stat -L -c %s "$link")" = "$bytes" ] && [ "$(digest "$link")" = "$sha256" ]; then
    continue
  fi
  mkdir -p "$repo_dir/blobs" "$(dirname "$link")"
  if ! [ -f "$blob" ] || [ "$(stat -c %s "$blob")" != "$bytes" ] || [ "$(digest "$blob")" != "$sha256" ]; then
    rm -f "$blob"
    partial="$blob.incomplete"
    # Whatever is beyond the expected size can't be part of the file.
    if [ -f "$partial" ] && [ "$(stat -c %s "$partial")" -ge "$bytes" ]; then rm -f "$partial"; fi
    url="$endpoint/$repo/resolve/$revision/$path"
    echo "fetch-models: downloading $repo $path ($bytes bytes) at revision ${revision:0:12}" >&2
    if ! curl --fail --silent --show-error --location --retry 5 --retry-delay 2 \
         --connect-timeout 30 --max-time "$((timeout * 20))" --continue-at - -o "$partial" "$url"; then
      fail "can't download $url (the partial file $partial is kept and resumed next time)"
    fi
    actual_bytes="$(stat -c %s "$partial")"
    if [ "$actual_bytes" != "$bytes" ]; then
      rm -f "$partial"
      fail "$repo $path at ${revision:0:12} has $actual_bytes bytes, expected $bytes; not installed"
    fi
    actual="$(digest "$partial")"
    if [ "$actual" != "$sha256" ]; then
      rm -f "$partial"
      fail "$repo $path at ${revision:0:12} has SHA-256 $actual, expected $sha256; not installed"
    fi
    mv "$partial" "$blob"
  fi
  # The link is relative, as the hub's clients make it: ../../blobs/SHA from
  # snapshots/REVISION, one more .. for each folder in the path.
  up="../.."
  rest="$path"
  while [ "${rest#*/}" != "$rest" ]; do up="../$up"; rest="${rest#*/}"; done
  ln -sfn "$up/blobs/$sha256" "$link"
done < "$manifest"
