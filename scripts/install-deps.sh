#!/usr/bin/env bash
# Installs every Debian package Zembrolt needs to build, run and test.
# Does nothing when all of them are present already.
set -euo pipefail

BUILD=(build-essential cmake pkg-config ninja-build
       qt6-base-dev qt6-multimedia-dev qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools
       qtkeychain-qt6-dev libplist-dev
       libavformat-dev libavcodec-dev libavutil-dev libswresample-dev
       libgtest-dev python3 python3-fonttools clang libclang-rt-14-dev libpulse-dev)
RUN=(libsecret-1-0 libpulse0 fonts-liberation2 xdg-utils libqt6multimedia6 qt6-qpa-plugins ca-certificates)
TEST=(pulseaudio pulseaudio-utils dbus dbus-x11 gnome-keyring libsecret-tools
      xvfb xauth xdotool x11-utils ffmpeg python3-aiosmtpd openssl imagemagick util-linux trayer)

missing=()
for p in "${BUILD[@]}" "${RUN[@]}" "${TEST[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
