# SPDX-License-Identifier: MIT
# Wine as the project's tests run it; sourced by scripts/test and by the tests
# that need a prefix of their own.

# Without address randomization: a randomized layout now and then takes the
# fixed addresses Wine maps, and the program ends before it starts.
wine() { setarch "$(uname -m)" --addr-no-randomize "$(type -P wine)" "$@"; }
wineboot() { setarch "$(uname -m)" --addr-no-randomize "$(type -P wineboot)" "$@"; }

# No .NET or Gecko to install, and nothing written into the machine's own
# menus and file associations.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="

# Makes $WINEPREFIX (or brings it up to date) for windows drawn on an X
# server. Debian's Wine does not look for its own fonts where it installs
# them, so they go where Windows keeps them, Tahoma among them.
make_x11_wine_prefix() {
  wineboot -i >/dev/null 2>&1
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  wineserver -w
}

# The same for windows drawn on Wine's null driver, so that no X server is
# needed.
make_wine_prefix() {
  make_x11_wine_prefix
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  wineserver -w
}
