#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is missing.
set -eu
pkgs="g++ cmake ninja-build ccache make libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev
      libxlsxwriter-dev fonts-ipafont-gothic fonts-ipafont-mincho poppler-utils sqlite3
      python3-ezdxf qt6-translations-l10n"
missing=""
for p in $pkgs; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
