#!/usr/bin/env bash
# Installs what the 32-bit Windows build and its test run under Wine need, on
# a fresh Debian 12 machine (as root, or with sudo). Idempotent.
#
#  - the MinGW-w64 cross toolchain in both thread models (win32 for the
#    DLLs the host loads, posix for the tests and the host program), Wine
#    (32-bit) and the locale that gives Wine the ANSI code page 936
#    (zh_CN.UTF-8);
#  - GoogleTest's sources (Debian's googletest, built by the Windows build
#    itself) and the header-only SimpleIni, CLI11 and nlohmann-json of the
#    host program;
#  - TinyXML, which has no MinGW package, for the tests (the module reads
#    its member file with a reader of its own; the unit tests compare that
#    reader with TinyXML on the 32-bit target): built for MinGW from its
#    Debian source package, Debian patches applied, with the tests' (posix)
#    compilers, into build/mingw-deps (override with TAVRINK_MINGW_DEPS),
#    which the windows preset reads.
#
# The source package needs deb-src entries: when the machine has none, they
# are made by copying the machine's own Debian entries with Types: deb-src.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
DEPS="${TAVRINK_MINGW_DEPS:-${ROOT}/build/mingw-deps}"
HOST=i686-w64-mingw32

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

log() { echo "== setup-windows: $*" >&2; }

# ---- apt: i386 for wine32, deb-src for the source packages ---------------

need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  log "adding the i386 architecture (for wine32)"
  $SUDO dpkg --add-architecture i386
  need_update=1
fi

# The active apt source files (a file with any other suffix is ignored by
# apt, e.g. one renamed to switch it off).
active_source_files() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && echo "$f"
  done
}

has_deb_src() {
  local f
  while read -r f; do
    case "$f" in
      *.sources)
        grep -Eq '^[[:space:]]*Types:.*\bdeb-src\b' "$f" && return 0 ;;
      *)
        grep -Eq '^[[:space:]]*deb-src[[:space:]]' "$f" && return 0 ;;
    esac
  done < <(active_source_files)
  return 1
}

# Copies the machine's entries for this Debian release (suites <codename>,
# <codename>-updates, <codename>-security, ...) as deb-src entries. Entries
# of other archives are left out: they may carry no sources.
make_deb_src() {
  local codename out_sources out_list f
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME}")"
  out_sources="$(mktemp)"
  out_list="$(mktemp)"
  while read -r f; do
    case "$f" in
      */tavrink-deb-src.*) ;;
      *.sources)
        awk -v cn="${codename}" '
          BEGIN { RS = ""; ORS = "\n\n" }
          {
            types = 0; suite = 0; enabled = 1
            n = split($0, lines, "\n")
            for (i = 1; i <= n; i++) {
              if (lines[i] ~ /^Types:/ && lines[i] ~ /[ \t]deb([ \t]|$)/) types = 1
              if (lines[i] ~ /^Enabled:[ \t]*no/) enabled = 0
              if (lines[i] ~ /^Suites:/) {
                m = split(lines[i], s, /[ \t]+/)
                for (j = 2; j <= m; j++)
                  if (s[j] == cn || index(s[j], cn "-") == 1) suite = 1
              }
            }
            if (!types || !suite || !enabled) next
            out = ""
            for (i = 1; i <= n; i++) {
              line = lines[i]
              if (line ~ /^Types:/) line = "Types: deb-src"
              out = out line "\n"
            }
            printf "%s\n", out
          }' "$f" >>"${out_sources}"
        ;;
      *)
        # deb [options] URI suite components...
        awk -v cn="${codename}" '
          $1 == "deb" {
            k = 2
            if ($2 ~ /^\[/) { while (k <= NF && $k !~ /\]$/) k++; k++ }
            suite = $(k + 1)
            if (suite == cn || index(suite, cn "-") == 1) {
              sub(/^deb/, "deb-src"); print
            }
          }' "$f" >>"${out_list}"
        ;;
    esac
  done < <(active_source_files)
  if [ -s "${out_sources}" ]; then
    $SUDO install -m 644 "${out_sources}" \
      /etc/apt/sources.list.d/tavrink-deb-src.sources
  fi
  if [ -s "${out_list}" ]; then
    $SUDO install -m 644 "${out_list}" \
      /etc/apt/sources.list.d/tavrink-deb-src.list
  fi
  rm -f "${out_sources}" "${out_list}"
  if [ ! -f /etc/apt/sources.list.d/tavrink-deb-src.sources ] &&
    [ ! -f /etc/apt/sources.list.d/tavrink-deb-src.list ]; then
    echo "setup-windows: no Debian ${codename} entry to copy as deb-src" >&2
    exit 1
  fi
}

if ! has_deb_src; then
  log "adding deb-src entries copied from the machine's own"
  make_deb_src
  need_update=1
fi

# ---- packages -------------------------------------------------------------

PACKAGES=(
  cmake make dpkg-dev locales
  g++-mingw-w64-i686-win32 g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  wine wine32:i386
  googletest
  libsimpleini-dev libcli11-dev nlohmann-json3-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null |
    grep -q "install ok installed" || missing+=("$p")
done
if [ "${need_update}" -eq 1 ] || [ "${#missing[@]}" -gt 0 ]; then
  $SUDO apt-get update -q
fi
if [ "${#missing[@]}" -gt 0 ]; then
  log "installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q \
    --no-install-recommends "${missing[@]}"
fi

# ---- locale: Wine takes its ANSI code page (936) from it ------------------

if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
  log "generating the zh_CN.UTF-8 locale"
  $SUDO sed -i 's/^#[[:space:]]*\(zh_CN\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^zh_CN\.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'zh_CN.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen
fi

# ---- third-party libraries for MinGW, from Debian source packages ---------

SRC="${DEPS}/src"
mkdir -p "${SRC}" "${DEPS}/include" "${DEPS}/lib"

# Unpacks the newest source of package $1 into ${SRC} (dpkg-source applies
# the Debian patches) and prints the unpacked folder; fails when the archive
# does not serve it. Reuses an earlier unpack of the same version.
fetch_source() {
  local pkg="$1" version dir
  version="$(apt-cache showsrc "${pkg}" |
    awk '/^Version:/ { print $2 }' | sort -V | tail -n 1)"
  if [ -z "${version}" ]; then
    echo "setup-windows: no source package ${pkg}" >&2
    return 1
  fi
  dir="$(find "${SRC}" -maxdepth 3 -name ".tavrink-${pkg}-${version}" \
    -printf '%h\n' | head -n 1)"
  if [ -z "${dir}" ]; then
    log "fetching the source package ${pkg} ${version}"
    local work
    work="$(mktemp -d "${SRC}/${pkg}.XXXXXX")"
    if ! (cd "${work}" && apt-get source -q "${pkg}=${version}" >&2); then
      rm -rf "${work}"
      return 1
    fi
    dir="$(find "${work}" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
    touch "${dir}/.tavrink-${pkg}-${version}"
  fi
  echo "${dir}"
}

# Each library is rebuilt only when its source version changes; the stamp
# records what was built.
built() { [ -f "${DEPS}/lib/.$1.stamp" ] && [ "$(cat "${DEPS}/lib/.$1.stamp")" = "$2" ]; }

CXXFLAGS_DEPS=(-O2 -g0)

# Built with the compilers of thread model $1 into lib/<model>, so that it
# mixes no libstdc++ builds with the binaries that link it.
build_tinyxml() {
  local threads="$1" dir obj f
  dir="$(fetch_source tinyxml)" || return 1
  built "tinyxml-${threads}" "${dir}" && return 0
  log "building TinyXML for MinGW (${threads} thread model)"
  obj="$(mktemp -d)"
  mkdir -p "${DEPS}/lib/${threads}"
  # The objects and the definition of Debian's own build; its patched header
  # turns TIXML_USE_STL on for every user as well.
  for f in tinyxml tinyxmlparser tinyxmlerror; do
    ${HOST}-g++-${threads} "${CXXFLAGS_DEPS[@]}" -DTIXML_USE_STL \
      -c "${dir}/${f}.cpp" -o "${obj}/${f}.o"
  done
  rm -f "${DEPS}/lib/${threads}/libtinyxml.a"
  ${HOST}-ar rcs "${DEPS}/lib/${threads}/libtinyxml.a" "${obj}"/*.o
  install -m 644 "${dir}/tinyxml.h" "${DEPS}/include/"
  rm -rf "${obj}"
  echo "${dir}" >"${DEPS}/lib/.tinyxml-${threads}.stamp"
}

# Only the tests link TinyXML, and they are built with the posix thread
# model; the module and the stand-ins (win32 thread model) do not. (The host
# program's libraries are headers only: the build reaches them in
# /usr/include through links of its own, see cmake/TavrinkDepsWindows.cmake.)
if ! build_tinyxml posix; then
  echo "setup-windows: TinyXML could not be built for MinGW" >&2
  exit 1
fi
log "MinGW libraries in ${DEPS}"
