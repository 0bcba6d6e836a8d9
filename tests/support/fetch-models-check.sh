#!/usr/bin/env bash
# scripts/fetch-models.sh against a hub of the test's own on loopback: a
# genuine file is fetched once and linked into the snapshot; a second run
# fetches nothing; a download cut short resumes from its ".incomplete" blob
# with a range request; a file of the wrong digest or size, or one the hub
# doesn't have, stops the script with a message naming it, and nothing is
# linked for it.
set -euo pipefail
script="$1"
scratch="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

revision=0123456789abcdef0123456789abcdef01234567
root="$scratch/hub/owner/model/resolve/$revision"
mkdir -p "$root/sub"
head -c 300000 /dev/urandom > "$root/weights.bin"
printf '{"a": 1}\n' > "$root/sub/config.json"
weights_sha="$(sha256sum "$root/weights.bin" | cut -d' ' -f1)"
config_sha="$(sha256sum "$root/sub/config.json" | cut -d' ' -f1)"

# A file server that answers range requests and logs each request's path and range.
cat > "$scratch/server.py" <<'PY'
import http.server, os, sys
root, log = sys.argv[1], sys.argv[2]
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        path = os.path.join(root, self.path.lstrip('/'))
        rng = self.headers.get('Range', '')
        with open(log, 'a') as f: f.write(f"{self.path} {rng}\n")
        if not os.path.isfile(path):
            self.send_error(404); return
        data = open(path, 'rb').read()
        start = 0
        if rng.startswith('bytes='):
            start = int(rng[6:].split('-')[0])
            self.send_response(206)
            self.send_header('Content-Range', f'bytes {start}-{len(data)-1}/{len(data)}')
        else:
            self.send_response(200)
        self.send_header('Content-Length', str(len(data) - start))
        self.end_headers()
        self.wfile.write(data[start:])
    def log_message(self, *args): pass
server = http.server.HTTPServer(('127.0.0.1', 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
PY
python3 "$scratch/server.py" "$scratch/hub" "$scratch/requests.log" > "$scratch/port" &
server_pid=$!
for _ in $(seq 1 200); do [ -s "$scratch/port" ] && break; sleep 0.05; done
[ -s "$scratch/port" ] || fail "the test's hub did not start"
port="$(cat "$scratch/port")"

run() {
  TALLOWMERE_MODEL_MANIFEST="$scratch/manifest.txt" HF_HUB_CACHE="$scratch/cache" HF_ENDPOINT="http://127.0.0.1:$port" \
    bash "$script" > "$scratch/out" 2>&1
}
manifest() { printf '%s\n' "# folder repo revision path bytes sha256" "$@" > "$scratch/manifest.txt"; }
snapshot="$scratch/cache/models--owner--model/snapshots/$revision"

# Genuine files, one in a folder of its own.
manifest "m owner/model $revision weights.bin 300000 $weights_sha" "m owner/model $revision sub/config.json 9 $config_sha"
run || fail "genuine files: $(cat "$scratch/out")"
cmp -s "$snapshot/weights.bin" "$root/weights.bin" || fail "weights.bin is not linked to its genuine bytes"
cmp -s "$snapshot/sub/config.json" "$root/sub/config.json" || fail "sub/config.json is not linked to its genuine bytes"
[ "$(readlink "$snapshot/sub/config.json")" = "../../../blobs/$config_sha" ] || fail "sub/config.json's link is not the hub's relative one"
requests=$(wc -l < "$scratch/requests.log")

# Already there: nothing fetched again.
run || fail "second run: $(cat "$scratch/out")"
[ "$(wc -l < "$scratch/requests.log")" = "$requests" ] || fail "a second run fetched files again"

# A download cut short resumes where it stopped.
rm -rf "$scratch/cache"
mkdir -p "$scratch/cache/models--owner--model/blobs"
head -c 120000 "$root/weights.bin" > "$scratch/cache/models--owner--model/blobs/$weights_sha.incomplete"
manifest "m owner/model $revision weights.bin 300000 $weights_sha"
run || fail "resumed download: $(cat "$scratch/out")"
grep -q "weights.bin bytes=120000-" "$scratch/requests.log" || fail "the download did not resume from byte 120000"
cmp -s "$snapshot/weights.bin" "$root/weights.bin" || fail "the resumed weights.bin is not genuine"

# Wrong digest, wrong size, missing on the hub: a clear failure, nothing linked.
wrong=0000000000000000000000000000000000000000000000000000000000000000
for line in "m owner/model $revision sub/config.json 9 $wrong|SHA-256" \
            "m owner/model $revision sub/config.json 10 $config_sha|bytes" \
            "m owner/model $revision missing.bin 5 $wrong|can't download"; do
  entry="${line%|*}"; expected="${line#*|}"
  rm -rf "$scratch/cache"
  manifest "$entry"
  if run; then fail "$entry was taken"; fi
  name="$(echo "$entry" | cut -d' ' -f4)"
  grep -q "$name" "$scratch/out" || fail "the failure does not name $name: $(cat "$scratch/out")"
  grep -q "$expected" "$scratch/out" || fail "the failure does not say \"$expected\": $(cat "$scratch/out")"
  [ ! -e "$snapshot/$name" ] || fail "$name was linked into the snapshot"
  if ls "$scratch/cache/models--owner--model/blobs/" 2>/dev/null | grep -qv incomplete; then fail "a blob was kept for $name"; fi
done
echo "fetch-models: all checks passed"
