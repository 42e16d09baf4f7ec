#!/usr/bin/env bash
# The window on a desktop: the real ventrix under Xvfb with a real window
# manager (openbox).
#   1. The main window is an ordinary application window: listed by the
#      window manager with the desktop entry's StartupWMClass, transient for
#      no window, not modal, the icon set, no minimize or maximize button.
#   2. Shift+F10, the Menu key and a right click each draw the window's menu
#      (checked on a screenshot: the menu's area holds a drawn menu, not a
#      blank box), and its "About Ventrix..." entry opens the About box: modal
#      and transient for the main window. Esc closes it.
# Screenshots are kept as artifacts.
# Usage: desktop.sh VENTRIX DESKTOP_ENTRY ARTIFACT_DIR
set -euo pipefail
source "$(dirname "$0")/../support/window-session.sh"
ventrix=$1 entry=$2 artifacts=$3
mkdir -p "$artifacts"
session_begin desktop
map_missing_ports

# Screenshots are read from Xvfb's frame buffer, which holds what the screen
# shows: the root's image (xwd -root) leaves a popup that lies wholly over
# another window black, however it is drawn.
mkdir -p "$run/fb"
start_xvfb -fbdir "$run/fb"
openbox --sm-disable >"$run/openbox.out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"

(cd "$run/work" && exec "$ventrix") >"$run/ventrix.out" 2>&1 &
app=$!
pids+=($app)
main=$(timeout 10 xdotool search --sync --onlyvisible --name '^Ventrix$' | head -1) ||
    fail "the window did not appear"
main_hex=$(printf '0x%x' "$main")

# 1. An ordinary application window, matched to its desktop entry.
class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$class" ] || fail "$entry has no StartupWMClass"
for _ in $(seq 50); do wmctrl -lx | grep -q "^$main_hex " && break; sleep 0.1; done
listed=$(wmctrl -lx | awk -v id="$main_hex" '$1 == id { print $3 }')
[ -n "$listed" ] || fail "the window manager does not list the window: $(wmctrl -lx)"
[ "${listed#*.}" = "$class" ] || fail "listed with class $listed, the entry says $class"
props=$(xprop -id "$main" WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _NET_WM_STATE _MOTIF_WM_HINTS)
grep -q 'WM_TRANSIENT_FOR:  not found' <<<"$props" || fail "the window is transient: $props"
grep -q '_NET_WM_WINDOW_TYPE_NORMAL' <<<"$props" || fail "not a normal window: $props"
! grep -q '_NET_WM_STATE_MODAL' <<<"$props" || fail "the window is announced as modal"
xprop -id "$main" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "no 32x32 icon in _NET_WM_ICON"
# _MOTIF_WM_HINTS: flags, functions, decorations; minimize and maximize are
# 0x8 and 0x10 among the functions, 0x20 and 0x40 among the decorations.
read -r functions decorations < <(sed -n 's/.*= 0x[0-9a-f]*, \(0x[0-9a-f]*\), \(0x[0-9a-f]*\).*/\1 \2/p' <<<"$props")
[ -n "$functions" ] || fail "no _MOTIF_WM_HINTS: $props"
((functions & 0x18)) && fail "minimize or maximize among the window's functions ($functions)"
((decorations & 0x60)) && fail "a minimize or maximize button among the decorations ($decorations)"
xprop -id "$main" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE && fail "the window manager offers to maximize it"
echo "desktop: an application window, listed as $listed, not transient, icon set, no minimize or maximize"

# 2. The menu, three ways.
menu_window() {  # the visible window of ventrix other than the main window and the About box
    local w
    for w in $(xdotool search --onlyvisible --class ventrix 2>/dev/null); do
        [ "$w" = "$main" ] && continue
        xprop -id "$w" WM_NAME | grep -q '"About Ventrix"' && continue
        xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && { echo "$w"; return 0; }
    done
    return 1
}

check_menu() {  # $1: the way it was opened
    local way=$1 menu="" about shot=$artifacts/desktop-menu-$1.png
    for _ in $(seq 50); do menu=$(menu_window) && break; sleep 0.1; done
    [ -n "$menu" ] || fail "$way: no menu appeared"
    sleep 0.5  # let it draw; an undrawn menu stays blank however long one waits
    convert xwd:"$run/fb/Xvfb_screen0" "$shot"
    local geometry
    geometry=$(xwininfo -id "$menu" |
        awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
             /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}')
    # A drawn menu: a light background with text in it, so many colours.
    read -r colours brightness < <(convert "$shot" -crop "$geometry" +repage \
        -format '%k %[fx:int(100*mean)]\n' info:)
    ((colours >= 8 && brightness >= 50)) ||
        fail "$way: the menu at $geometry is not drawn ($colours colours, brightness $brightness%); see $shot"
    # Where it opened: at the pointer for a click, in the window (at the
    # focused control) for a key.
    local mx my X Y WX WY WWIDTH WHEIGHT
    read -r mx my < <(sed 's/[x+]/ /g' <<<"$geometry" | awk '{print $3, $4}')
    if [ "$way" = right-click ]; then
        eval "$(xdotool getmouselocation --shell)"
        ((mx - X <= 4 && X - mx <= 4 && my - Y <= 4 && Y - my <= 4)) ||
            fail "$way: the menu opened at $mx,$my, the pointer is at $X,$Y"
    else
        eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/W/')"
        ((mx > WX && mx < WX + WWIDTH && my > WY && my < WY + WHEIGHT)) ||
            fail "$way: the menu opened at $mx,$my, outside the window"
    fi
    xdotool key a  # the mnemonic of "&About Ventrix..."
    about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About Ventrix$' | head -1) ||
        fail "$way: the About box did not open"
    local transient
    transient=$(xprop -id "$about" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
    [ "$((transient))" = "$((main))" ] || fail "$way: the About box is transient for '$transient', not the main window"
    xprop -id "$about" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "$way: the About box is not modal"
    xdotool windowfocus --sync "$about" key Escape
    for _ in $(seq 50); do xdotool search --onlyvisible --name '^About Ventrix$' >/dev/null || break; sleep 0.1; done
    ! xdotool search --onlyvisible --name '^About Ventrix$' >/dev/null || fail "$way: Esc left the About box open"
    echo "desktop: $way drew the menu ($colours colours at $geometry) and opened the About box; $shot"
}

focus_main() {
    xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
    sleep 0.2
}

focus_main
xdotool key shift+F10
check_menu shift-f10
focus_main
xdotool key Menu
check_menu menu-key
focus_main
# On the progress bar, so that the menu lies wholly over the window.
xdotool mousemove --window "$main" 100 20
sleep 0.3  # as a hand rests before it clicks
xdotool click 3
check_menu right-click
kill -0 "$app" 2>/dev/null || fail "the program ended"
