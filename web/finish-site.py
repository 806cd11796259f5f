#!/usr/bin/env python3
"""Finishes the browser edition's folder once the program is linked.

finish-site.py SITE SW_TEMPLATE [BROTLI]
- writes SITE/sw.js from the template, its cache named after a digest of every file it keeps
  (a new build is a new cache; a visit never mixes two builds' files);
- writes NAME.br (brotli, when a brotli program is given) and NAME.gz (gzip) beside each file
  worth compressing, for a server that sends them in place of NAME (see README, "In a browser").
"""
import gzip
import hashlib
import os
import subprocess
import sys
from pathlib import Path

# What the page needs to start and what the service worker keeps, in load order.
SITE_FILES = ["index.html", "pawzolla.js", "pawzolla.wasm", "pawzolla.data", "manifest.webmanifest",
              "favicon-32.png", "apple-touch-icon.png", "icon-192.png", "icon-512.png", "icon-maskable-512.png"]
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest")


def up_to_date(target, source):
    return target.exists() and target.stat().st_mtime >= source.stat().st_mtime


def main():
    site, template = Path(sys.argv[1]), Path(sys.argv[2])
    brotli = sys.argv[3] if len(sys.argv) > 3 and sys.argv[3] else None
    digest = hashlib.sha256()
    for name in SITE_FILES:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    files = ", ".join("'" + name + "'" for name in SITE_FILES)
    sw = template.read_text().replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", files)
    if not (site / "sw.js").exists() or (site / "sw.js").read_text() != sw:
        (site / "sw.js").write_text(sw)
    for path in sorted(site.iterdir()):
        if path.suffix not in COMPRESSED and path.name != "sw.js":
            continue
        gz = path.with_name(path.name + ".gz")
        if not up_to_date(gz, path):
            with open(path, "rb") as src, gzip.GzipFile(gz, "wb", compresslevel=9, mtime=0) as dst:
                dst.write(src.read())
        br = path.with_name(path.name + ".br")
        if brotli and not up_to_date(br, path):
            subprocess.run([brotli, "-f", "-q", "11", "-o", str(br), str(path)], check=True)
        elif not brotli and br.exists():
            os.remove(br)  # a stale copy would be served in place of the new file


if __name__ == "__main__":
    main()
