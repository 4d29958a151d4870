# Sourced by the Wayland desktop test: a program's widgets as the accessibility bus
# (AT-SPI) shows them, read and worked as a screen reader would, with gdbus.
# Objects are D-Bus paths of the application $atspi_app (see find_application).

a11y_bus=$(gdbus call --timeout 10 --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress | sed -n "s/^('\(.*\)',)$/\1/p")
[ -n "$a11y_bus" ] || fail "no accessibility bus on the session bus"

a11y() { gdbus call --timeout 10 --address "$a11y_bus" "$@"; }
atspi() {  # atspi <object> <Interface.Method> [args...]
    local object=$1 method=$2
    shift 2
    a11y --dest "$atspi_app" --object-path "$object" --method "org.a11y.atspi.$method" -- "$@"
}
string_of() { sed -n "s/^(<\{0,1\}'\(.*\)'>\{0,1\},)$/\1/p"; }  # ('x',) or (<'x'>,)
objects_in() { grep -o "'/org/a11y/atspi/accessible/[^']*'" | tr -d "'"; }

# Waits for the application that process $1 runs to join the accessibility bus, and
# makes it $atspi_app.
application_of() {
    local name
    for name in $(a11y --dest org.a11y.atspi.Registry --object-path /org/a11y/atspi/accessible/root \
        --method org.a11y.atspi.Accessible.GetChildren | grep -o "':[0-9.]*'" | tr -d "'"); do
        a11y --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.GetConnectionUnixProcessID "$name" |
            grep -qx "(uint32 $1,)" && echo "$name" && return 0
    done
    return 1
}
find_application() {
    wait_for 30 application_of "$1" || fail "process $1 is not on the accessibility bus"
    atspi_app=$(application_of "$1")
}

children() { atspi "$1" Accessible.GetChildren | objects_in; }
descendants() { local child; for child in $(children "$1"); do echo "$child"; descendants "$child"; done; }
name() { a11y --dest "$atspi_app" --object-path "$1" --method org.freedesktop.DBus.Properties.Get \
    org.a11y.atspi.Accessible Name | string_of; }
role() { atspi "$1" Accessible.GetRoleName | string_of; }
text() { atspi "$1" Text.GetText 0 -1 | string_of; }
# x,y,width,height within its window
extents() { atspi "$1" Component.GetExtents 1 | sed 's/[() ]//g; s/,*$//'; }
set_text() { atspi "$1" EditableText.SetTextContents "$2" | grep -qx '(true,)' || fail "cannot set the text of $1"; }
# Runs the object's action "Press", as a screen reader's user would press a button.
press() {
    local index=0 action
    for action in $(atspi "$1" Action.GetActions | grep -o "('[^']*'," | sed "s/^('//; s/',$//"); do
        if [ "$action" = Press ]; then
            atspi "$1" Action.DoAction "$index" | grep -qx '(true,)' || fail "pressing $1 failed"
            return 0
        fi
        index=$((index + 1))
    done
    fail "$1 has no action Press"
}

# The application's top-level object (a window, a box) of this name, if it has one.
top_level() {
    local object
    for object in $(children /org/a11y/atspi/accessible/root); do
        [ "$(name "$object")" = "$1" ] && echo "$object" && return 0
    done
    return 1
}
# The first object under $1 with this role and name.
find_in() {
    local object
    for object in $(descendants "$1"); do
        [ "$(role "$object")" = "$2" ] && [ "$(name "$object")" = "$3" ] && echo "$object" && return 0
    done
    return 1
}
