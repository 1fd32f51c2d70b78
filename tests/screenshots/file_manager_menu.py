#!/usr/bin/python3
"""Opens the context menu of a file in a running file manager, as a person does, and checks the
"Lumvane Kerbo" submenu through the accessibility tree (which holds what the menu shows).

    file_manager_menu.py APPLICATION LIST_VIEW_KEYS FILE_NAME EXPECTED CHOICE PICTURE

APPLICATION is the file manager's accessible name (thunar, nemo, ...), LIST_VIEW_KEYS the keys
that switch it to a view whose rows the accessibility tree holds (xdotool's names, as
"ctrl+2"), FILE_NAME the name of the file as its view shows it, EXPECTED a file with the
submenu's items one a line, CHOICE the item to pick at the end, PICTURE the PNG written with
the submenu open. Exit status 0 when the
submenu holds exactly the expected items and the choice was clicked; 1 otherwise."""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

SUBMENU = "Lumvane Kerbo"
SCREEN = Atspi.CoordType.SCREEN


def children(node):
    try:
        count = node.get_child_count()
    except gi.repository.GLib.Error:
        return []
    return [child for child in (node.get_child_at_index(i) for i in range(count)) if child]


def find(node, wanted, depth=0):
    """The first accessible below node (depth first) for which wanted(node) holds."""
    try:
        if wanted(node):
            return node
    except gi.repository.GLib.Error:
        return None
    if depth > 30:
        return None
    for child in children(node):
        found = find(child, wanted, depth + 1)
        if found:
            return found
    return None


def wait_for(what, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = what()
        if found:
            return found
        time.sleep(0.3)
    return None


def application(name):
    desktop = Atspi.get_desktop(0)
    return find(desktop, lambda node: node.get_role() == Atspi.Role.APPLICATION and node.get_name() == name)


def tells_showing(node):
    """GTK 4 does not tell which nodes are showing, and places its popovers wrongly on the
    screen: there a visible node counts, and it is reached through its actions."""
    try:
        return int(node.get_application().get_toolkit_version().split(".")[0]) < 4
    except (gi.repository.GLib.Error, ValueError, AttributeError):
        return True


def visible(node):
    states = node.get_state_set()
    box = node.get_extents(SCREEN)
    if not tells_showing(node):
        return states.contains(Atspi.StateType.VISIBLE) and box.width > 0 and box.height > 0
    on_screen = box.x >= 0 and box.y >= 0 and box.width > 0 and box.height > 0
    return states.contains(Atspi.StateType.VISIBLE) and states.contains(Atspi.StateType.SHOWING) and on_screen


def menu_items(node):
    """The menu items shown below node, in their order."""
    items = []

    def collect(current, depth):
        for child in children(current):
            try:
                if child.get_role() == Atspi.Role.MENU_ITEM and child.get_name() and visible(child):
                    items.append(child)
                elif depth < 40:
                    collect(child, depth + 1)
            except gi.repository.GLib.Error:
                continue

    collect(node, 0)
    return items


def target(node, on_text):
    """The point to rest the pointer on: the middle of the node, or near its left end, on the
    name itself, where a file manager's list tells a click on a file from one beside it."""
    box = node.get_extents(SCREEN)
    x = box.x + min(box.width // 4, 60) if on_text else box.x + box.width // 2
    return x, box.y + box.height // 2


def choose(node):
    """Picks a menu item: with the pointer where the screen is known, else by its action."""
    if tells_showing(node) or not node.get_n_actions():
        pointer(node, button=1)
    else:
        node.do_action(0)
        time.sleep(0.8)


def pointer(node, button=None, on_text=False):
    x, y = target(node, on_text)
    subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
    time.sleep(0.6)
    if button:
        subprocess.run(["xdotool", "click", str(button)], check=True)
        time.sleep(0.8)


def fail(message):
    print(f"file_manager_menu: {message}", file=sys.stderr)
    return 1


def main(app_name, list_view_keys, file_name, expected_file, choice, picture):
    with open(expected_file, encoding="utf-8") as lines:
        expected = [line.rstrip("\n") for line in lines if line.strip()]
    app = wait_for(lambda: application(app_name))
    if not app:
        return fail(f"{app_name} is not running")
    frame = wait_for(lambda: find(app, lambda node: node.get_role() == Atspi.Role.FRAME and visible(node)))
    if not frame:
        return fail(f"{app_name} shows no window")
    # Without a window manager the keys go to the window under the pointer.
    pointer(frame)
    subprocess.run(["xdotool", "key", list_view_keys], check=True)
    icon = wait_for(lambda: find(app, lambda node: node.get_name() == file_name and visible(node)))
    if not icon:
        return fail(f"{file_name} is not shown")
    pointer(icon, button=3, on_text=True)
    entry = wait_for(lambda: find(app, lambda node: node.get_name() == SUBMENU and
                                  node.get_role() in (Atspi.Role.MENU, Atspi.Role.MENU_ITEM) and visible(node)))
    if not entry:
        subprocess.run(["import", "-window", "root", picture], check=True)
        return fail("the context menu has no Lumvane Kerbo entry")
    pointer(entry)
    items = wait_for(lambda: menu_items(entry), timeout=3)
    if not items:
        # A menu made of popovers (GTK 4) opens the submenu in place when it is clicked; the
        # page it leaves still counts as visible, so the submenu is what has come.
        before = {node.get_name() for node in menu_items(app)}
        choose(entry)
        items = wait_for(lambda: [node for node in menu_items(app) if node.get_name() not in before])
    subprocess.run(["import", "-window", "root", picture], check=True)
    shown = [item.get_name() for item in items or []]
    print("\n".join(shown))
    if shown != expected:
        return fail(f"the submenu shows {shown}, not {expected}")
    chosen = next(item for item in items if item.get_name() == choice)
    choose(chosen)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 7:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
