#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Runs apt-get as root; as another user it names the missing packages and stops.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config make
  libssl-dev zlib1g-dev libprotobuf-dev protobuf-compiler libasio-dev
  libcurl4-openssl-dev libcpp-httplib-dev libglm-dev libbullet-dev librecast-dev
  libicu-dev nlohmann-json3-dev libzxing-dev libqrcodegencpp-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev rapidjson-dev clang-19 libclang-rt-19-dev lld
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  echo "setup: missing Debian packages: ${missing[*]}" >&2
  echo "setup: install them as root: apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
