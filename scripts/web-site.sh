#!/usr/bin/env bash
# Puts the page around the browser build into its site folder: the hand-written page, the web
# manifest with icons drawn by the program's own icon tool, and the service worker stamped with
# the build's version (a hash of every file of the site) and the list of files it caches.
#
#   scripts/web-site.sh SITE_DIR [ICON_TOOL]
#
# SITE_DIR already holds the build's quorvel.js, .wasm and .data; ICON_TOOL is a host build's
# quorvel_icon (arguments: output PNG, size in pixels), by default the one of the native asset
# build that scripts/web.sh makes.
set -euo pipefail
cd "$(dirname "$0")/.."
site=${1:?site folder}
icon_tool=${2:-build/web-assets/desktop-icon/quorvel_icon}

for file in quorvel.js quorvel.wasm quorvel.data; do
  [ -f "$site/$file" ] || { echo "web-site: $site/$file is missing" >&2; exit 1; }
done

cp src/web/site/index.html src/web/site/page.js src/web/site/page.css \
   src/web/site/manifest.webmanifest "$site"/
for size in 192 512; do
  "$icon_tool" "$site/icon-$size.png" "$size"
done

python3 - "$site" src/web/site/sw.js <<'PY'
import hashlib, json, pathlib, sys

site, template = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*")
               if p.is_file() and p.name != "sw.js")
digest = hashlib.sha256()
for name in files:
    digest.update(name.encode() + b"\0" + hashlib.sha256((site / name).read_bytes()).digest())
worker = (template.read_text()
          .replace("@VERSION@", digest.hexdigest()[:16])
          .replace("@FILES@", json.dumps(files)))
(site / "sw.js").write_text(worker)
print(f"web-site: {len(files)} files, cache version {digest.hexdigest()[:16]}")
PY
