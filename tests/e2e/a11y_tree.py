"""What a screen reader reads of the running window, through AT-SPI.

Run by a11y-e2e.sh with Debian's python3 (pyatspi), on the X display and the
session bus the script made, once the window is up:

    a11y_tree.py PROGRAM_PID WORK_FOLDER SHOT_FOLDER

It reads roles, names, states and actions of the main window, its menus and
its dialogs, and reaches every command from the keyboard alone (keys sent
with xdotool), reading the effects through AT-SPI or from the files the
program writes. Every wait has a time limit. Exit code 0 passed, 1 failed.
"""

import os
import shutil
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PID = int(sys.argv[1])
WORK = sys.argv[2]
SHOTS = sys.argv[3]

# Seconds each wait may take at most.
WAIT = 10.0
# An answer over the accessibility bus that takes longer than this keeps a
# screen reader waiting: readers give up after a few seconds.
QUICK_REPLY = 1.0

APP = None  # the program on the accessibility bus, once found
failures = []
# The pop-up menus met so far: the program's windows do not list them.
menus_seen = []
focused = []  # objects that took the focus, newest last


def fail(what):
    failures.append(what)
    print("FAIL: " + what, flush=True)


def check(condition, what):
    if not condition:
        fail(what)
    return condition


def note(what):
    print("    " + what, flush=True)


# Seconds between the keys of a quick sequence, as a user types them.
KEY_GAP = 0.1


def on_focus(event):
    """Asks each object that takes the focus for its states at once, as a
    screen reader does before it speaks."""
    if event.detail1 != 1:
        return
    try:
        event.source.getState()
    except Exception:  # the object may be gone already
        pass
    focused.append(event.source)


pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_until(condition, what, seconds=WAIT, quiet=False):
    end = time.monotonic() + seconds
    error = None
    while time.monotonic() < end:
        pump(0.05)
        try:
            value = condition()
        except Exception as e:  # an object may go while it is read
            value, error = None, e
        if value:
            return value
    if quiet:  # the caller tries again
        return None
    # The last error seen says more than the time alone.
    fail("timed out after %g s waiting for %s%s" % (
        seconds, what, " (last error: %r)" % error if error else ""))
    return None


# ------------------------------------------------------------ reading objects

def role(acc):
    return acc.getRoleName()


def states(acc):
    return {pyatspi.stateToString(s) for s in acc.getState().getStates()}


def actions(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return {}
    return {action.getName(i): action.getKeyBinding(i) for i in range(action.nActions)}


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def descendants(acc):
    for child in children(acc):
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(acc, wanted_role, name=None):
    for each in descendants(acc):
        if role(each) == wanted_role and (name is None or each.name == name):
            return each
    return None


def describe(acc):
    return "%s %r" % (role(acc), acc.name)


def text_of(acc):
    text = acc.queryText()
    return text.getText(0, text.characterCount)


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == PID:
            return app
    return None


def windows(app):
    app.clearCache()
    return [w for w in children(app) if w is not None]


def window_named(app, name):
    for each in windows(app):
        if each.name == name and "visible" in states(each):
            return each
    return None


def top_of(acc):
    while acc.parent is not None and role(acc.parent) != "application":
        acc = acc.parent
    return acc


# ------------------------------------------------------------ keyboard

def run(command, seconds=WAIT):
    """A tool's run; False when it failed or took longer than its limit."""
    try:
        return subprocess.run(command, check=False, timeout=seconds, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0
    except subprocess.TimeoutExpired:
        return False


def activate(window):
    """Has the window manager give the window the focus, as a click would."""
    # The window manager may refuse to activate a window a moment after
    # another took the focus; the focus is then set directly as well.
    run(["xdotool", "windowactivate", window], seconds=3)
    run(["xdotool", "windowfocus", "--sync", window], seconds=3)


def key(*keys, window=None):
    """Keys typed as on a keyboard, to the window given or to the one that
    has the focus (an open menu holds it)."""
    if window:
        activate(window)
    run(["xdotool", "key", "--clearmodifiers"] + list(keys))


def type_text(text):
    run(["xdotool", "type", "--delay", "20", text])


def x_window(title):
    """The X window of that title; None when there is none, an error when
    xdotool cannot say."""
    done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                          capture_output=True, text=True, timeout=WAIT)
    found = done.stdout.split()
    if not found and done.stderr.strip():
        raise RuntimeError("xdotool search: " + done.stderr.strip())
    return found[0] if found else None


def main_x_window():
    found = wait_until(lambda: x_window("Karbules"), "the main window on the X server")
    if not found:
        # Minimised or gone: the window manager's word on it, for the report.
        for window in subprocess.run(["xdotool", "search", "--name", "^Karbules$"],
                                     capture_output=True, text=True, timeout=WAIT).stdout.split():
            note(subprocess.run(["xprop", "-id", window, "WM_STATE", "_NET_WM_STATE"],
                                capture_output=True, text=True, timeout=WAIT).stdout)
    return found


def press_main(*keys):
    """Keys typed over the main window."""
    key(*keys, window=main_x_window())


def screenshot(name):
    if shutil.which("import") is None:
        return
    os.makedirs(SHOTS, exist_ok=True)
    # Without -window, import waits for a mouse click.
    run(["import", "-window", "root", os.path.join(SHOTS, name)])


def newest_focus(condition, what, seconds=WAIT, quiet=False):
    """Waits for an object to take the focus that meets the condition."""
    def seen():
        for acc in reversed(focused):
            try:
                if condition(acc):
                    return acc
            except Exception:
                pass
        return None
    return wait_until(seen, what, seconds, quiet)


def wait_for_window(app, name):
    return wait_until(lambda: window_named(app, name), "the window %r" % name)


def wait_gone(app, name):
    return wait_until(lambda: window_named(app, name) is None, "%r to close" % name)


# ------------------------------------------------------------ checks

def check_main_window(app):
    main = wait_until(lambda: window_named(app, "Karbules"), "the main window")
    if not main:
        return None
    check(role(main) == "frame", "the main window's role is %r, not frame" % role(main))
    bar = find(main, "filler", "Menu bar") or find(main, "tool bar", "Menu bar")
    if check(bar is not None, "no menu bar in the main window"):
        for caption in ("File", "Edit", "Karbules", "Options", "Help", "Minimize", "Close"):
            button = find(bar, "push button", caption)
            if check(button is not None, "no %r button on the bar" % caption):
                check("Press" in actions(button), "the %r button has no Press action" % caption)
    text = find(main, "text", "Karbule")
    if check(text is not None, "no text area named 'Karbule'"):
        check({"focusable", "read only"} <= states(text),
              "the text area's states are %s" % sorted(states(text)))
        check(text.description != "", "the text area has no description")
    status = find(main, "label")
    check(status is not None and status.name.startswith("Showing"),
          "the status line reads %r" % (status.name if status else None))
    return main


def open_menu(mnemonic, what):
    """Opens a bar menu with Alt and its letter; returns the menu, or None
    when it did not open. Down, typed KEY_GAP after the letter, moves the
    focus to its first item, which is how the menu is seen to be open. The
    letter is sent once: a key the window loses is a failure. Esc is never
    sent here: without an open menu it would minimise the window."""
    del focused[:]
    press_main("alt+" + mnemonic)
    pump(KEY_GAP)
    key("Down")
    item = newest_focus(lambda a: role(a) in ("menu item", "check box")
                        and role(a.parent) == "popup menu", "an item of the %s menu" % what,
                        seconds=4)
    if not item:
        return None
    if item.parent not in menus_seen:
        menus_seen.append(item.parent)
    return item.parent


def check_quick_keys(app):
    """Alt and a menu's letter, Down and Esc, KEY_GAP apart, while the
    listener asks every focused object for its states: the menu opens at
    once, Down reaches its first item, Esc closes it and leaves the window
    where it was (Esc without an open menu would minimise it)."""
    menus = {"f": "File", "e": "Edit", "r": "Karbules", "o": "Options", "h": "Help"}
    for letter, name in menus.items():
        del focused[:]
        press_main("alt+" + letter)
        pump(KEY_GAP)
        key("Down")
        pump(KEY_GAP)
        key("Escape")
        item = newest_focus(lambda a: role(a) in ("menu item", "check box")
                            and role(a.parent) == "popup menu", "Down in the %s menu" % name,
                            seconds=4)
        if item is not None:
            check(item.parent.name == name, "Alt+%s opened %r" % (letter, item.parent.name))
            wait_until(lambda: "showing" not in states(item.parent),
                       "Esc to close the %s menu" % name)
        main = window_named(app, "Karbules")
        if not check(main is not None and "showing" in states(main),
                     "Alt+%s, Down, Esc minimised the window" % letter):
            return
    note("Alt+letter, Down, Esc %g s apart: every menu opened and closed" % KEY_GAP)


def check_menus():
    menus = {"f": "File", "e": "Edit", "r": "Karbules", "o": "Options", "h": "Help"}
    items_by_menu = {}
    for letter, name in menus.items():
        menu = open_menu(letter, name)
        if menu is None:
            continue
        check(menu.name == name, "the %s menu is named %r" % (name, menu.name))
        items = []
        for item in children(menu):
            if role(item) == "separator":
                continue
            items.append(item.name)
            check("\t" not in item.name, "the item %r carries a tab" % item.name)
            check(len(actions(item)) > 0, "the item %r has no action" % item.name)
        items_by_menu[name] = items
        key("Escape")
        wait_until(lambda: "showing" not in states(menu), "the %s menu to close" % name)
    note("menus: %s" % items_by_menu)
    return items_by_menu


def menu_item(letter, name):
    menu = open_menu(letter, "the menu of %s" % name)
    if menu is None:
        return None
    for item in children(menu):
        if item.name == name:
            return item
    fail("no item %r" % name)
    key("Escape")
    return None


def choose_item(letter, name):
    """Opens a menu and walks down to the item with the arrow keys, then Enter."""
    if open_menu(letter, "the menu of %s" % name) is None:
        return False
    for _ in range(15):
        if focused and focused[-1].name == name:
            key("Return")
            return True
        key("Down")
        pump(0.2)
    fail("the arrow keys do not reach %r" % name)
    key("Escape")
    return False


def check_key_bindings():
    wanted = {("f", "Save karbule..."): "Ctrl+S", ("f", "Exit"): "Q",
              ("e", "Find..."): "Ctrl+F", ("r", "Show another karbule"): "Space",
              ("o", "Options..."): "Ctrl+O"}
    for (letter, name), binding in wanted.items():
        item = menu_item(letter, name)
        if item is None:
            continue  # the menu did not open, or menu_item closed it
        bindings = list(actions(item).values())
        check(any(binding in b for b in bindings),
              "%r reports the key binding %s, not %s" % (name, bindings, binding))
        key("Escape")
        pump(0.2)


def check_always_on_top():
    """A check item announced as such, on and off, switched by keyboard."""
    for wanted in (True, False, True):
        item = menu_item("o", "Always on top")
        if item is None:
            return
        check(role(item) == "check box",
              "'Always on top' has the role %r, which does not say it can be switched"
              % role(item))
        check(("checked" in states(item)) == wanted,
              "'Always on top' is %s checked, expected %s" % (
                  "" if "checked" in states(item) else "not", wanted))
        # Down from the first item lands on it; Enter switches it.
        key("Return")
        wait_until(lambda: "showing" not in states(item.parent), "the Options menu to close")
        pump(0.5)


def check_dialog_controls(dialog, title):
    """Every shown control a keyboard can reach has a name a reader can say."""
    for each in descendants(dialog):
        # A list's cells are read with their column's name; an empty one is
        # a blank value, not an unnamed control.
        if not {"focusable", "visible"} <= states(each) or role(each) in (
                "scroll bar", "filler", "table cell", "column header", "table column header"):
            continue
        named = each.name != "" or any(
            r.getRelationType() == pyatspi.RELATION_LABELLED_BY for r in each.getRelationSet())
        check(named, "%s: a %s without a name" % (title, role(each)))


def close_colour_dialog(app, what):
    """Waits for the colour dialog over Options, then closes it with Esc."""
    colors = wait_until(lambda: [w for w in windows(app) if role(w) == "dialog"
                                 and w.name != "Options" and "visible" in states(w)], what)
    if colors:
        key("Escape", window=x_window(colors[0].name))
        wait_until(lambda: not [w for w in windows(app) if w.name == colors[0].name
                                and "visible" in states(w)], "the colour dialog to close")


def check_options(app):
    press_main("ctrl+o")
    dialog = wait_for_window(app, "Options")
    if not dialog:
        return
    check(role(dialog) == "dialog", "Options has the role %r" % role(dialog))
    check_dialog_controls(dialog, "Options")
    panels = [p for p in descendants(dialog)
              if role(p) == "push button" and p.name.endswith("color")]
    check([p.name for p in panels] == ["Background color", "Font color", "Bar background color",
                                      "Bar font color", "Bar inactive color"],
          "the colour panels read %s" % [p.name for p in panels])
    for panel in panels:
        check("focusable" in states(panel), "%r cannot take the focus" % panel.name)
    screenshot("a11y-options.png")

    # Pressed by a reader: the answer comes at once, the colour dialog after it.
    if panels:
        started = time.monotonic()
        try:
            panels[0].queryAction().doAction(0)
        except GLib.GError as error:
            fail("pressing %r got no reply: %s" % (panels[0].name, error.message))
        took = time.monotonic() - started
        check(took < QUICK_REPLY, "pressing %r kept the reader waiting %.1f s"
              % (panels[0].name, took))
        close_colour_dialog(app, "the colour dialog")

    # Reached by Tab: four Tabs from the first check box land on the first panel,
    # and Space opens the colour dialog there too.
    del focused[:]
    options = x_window("Options")
    for _ in range(12):
        if focused and focused[-1].name == "Background color":
            break
        key("Tab", window=options)
        pump(0.2)
    note("Tab went through %s" % [a.name for a in focused])
    panel = newest_focus(lambda a: a.name == "Background color", "the focus on the first panel")
    if panel:
        key("space", window=options)
        close_colour_dialog(app, "the colour dialog opened by Space")
    key("Escape", window=x_window("Options"))
    wait_gone(app, "Options")


def check_find(app):
    press_main("ctrl+f")
    dialog = wait_until(lambda: [w for w in windows(app) if role(w) == "dialog"
                                 and "visible" in states(w)], "the Find dialog")
    if not dialog:
        return
    dialog = dialog[0]
    note("Find dialog: %s" % describe(dialog))
    check_dialog_controls(dialog, "Find")
    check(find(dialog, "text") is not None, "the Find dialog has no text field")
    screenshot("a11y-find.png")
    # Typing into Find is the window tests' work; here the reader closes it
    # through its Cancel button, as a screen-reader user would.
    cancel = find(dialog, "push button", "Cancel")
    if check(cancel is not None and "Press" in actions(cancel), "Find has no Cancel to press"):
        cancel.queryAction().doAction(list(actions(cancel)).index("Press"))
        wait_until(lambda: not [w for w in windows(app) if role(w) == "dialog"
                                and "visible" in states(w)], "the Find dialog to close")


def check_about(app):
    del focused[:]
    press_main("alt+h")
    key("a")
    dialog = wait_for_window(app, "About")
    if not dialog:
        return
    check(role(dialog) == "dialog", "About has the role %r" % role(dialog))
    check_dialog_controls(dialog, "About")
    links = {t.name: text_of(t) for t in descendants(dialog) if role(t) == "text"}
    check(set(links) == {"E-mail", "Web address"}, "the About box's fields read %s" % links)
    screenshot("a11y-about.png")
    # Tab to the e-mail field; Enter there opens it and leaves the box open.
    about = x_window("About")
    key("Tab", window=about)
    newest_focus(lambda a: a.name == "E-mail", "the focus on the e-mail field")
    key("Return", window=about)
    opened = os.path.join(WORK, "opened.txt")
    wait_until(lambda: os.path.exists(opened) and "mailto:" in open(opened).read(),
               "the e-mail link to be opened")
    check(window_named(app, "About") is not None, "Enter on the e-mail field closed the box")
    key("Escape", window=x_window("About"))
    wait_gone(app, "About")


def cell_names(table_acc):
    """The table's rows as a reader reads them, cell by cell."""
    table = table_acc.queryTable()
    return [[table.getAccessibleAt(row, column).name for column in range(table.nColumns)]
            for row in range(table.nRows)]


def find_table(dialog, name):
    for each in descendants(dialog):
        if role(each) in ("table", "tree table", "tree") and each.name == name:
            return each
    return None


def check_collections(app):
    """Pressed by a reader from its menu item: the reply comes at once, the
    modal dialog after it. Then the list as a reader reads it, and Ctrl+L
    opens it from the keyboard alone."""
    item = menu_item("r", "Collections...")
    if item is None:
        return
    check(role(item) == "menu item", "'Collections...' has the role %r" % role(item))
    check("Press" in actions(item), "'Collections...' has no Press action")
    key("Escape")
    wait_until(lambda: "showing" not in states(item.parent), "the Karbules menu to close")
    started = time.monotonic()
    try:
        item.queryAction().doAction(0)
    except GLib.GError as error:
        fail("pressing 'Collections...' got no reply: %s" % error.message)
    took = time.monotonic() - started
    check(took < QUICK_REPLY, "pressing 'Collections...' kept the reader waiting %.1f s" % took)
    dialog = wait_for_window(app, "Collections")
    if not dialog:
        return
    check(role(dialog) == "dialog", "Collections has the role %r" % role(dialog))
    check_dialog_controls(dialog, "Collections")
    for caption in ("Add files...", "Add folder...", "Remove", "Reset chosen", "Reset all",
                    "Open file's folder", "Close"):
        button = find(dialog, "push button", caption)
        # Remove and the others wait for a chosen file; Qt offers no action
        # on a button that is off.
        if check(button is not None, "Collections has no %r button" % caption) and \
                "enabled" in states(button):
            check("Press" in actions(button), "the %r button has no Press action" % caption)
    table = find_table(dialog, "Selected karbule files")
    if check(table is not None, "Collections has no list named 'Selected karbule files'"):
        rows = cell_names(table)
        note("Collections rows: %s" % rows)
        if check(len(rows) == 1, "Collections lists %d files, not 1" % len(rows)):
            check(rows[0][0].endswith("sayings.txt"), "the file cell reads %r" % rows[0][0])
            # As many karbules as the file holds texts between its "%" lines.
            with open(os.path.join(WORK, "sayings.txt")) as sayings:
                texts = "\n".join(sayings.read().splitlines()).split("\n%\n")
                counted = str(sum(1 for text in texts if text.strip("%\n")))
            check(rows[0][1] == counted,
                  "the number of karbules reads %r, not %s" % (rows[0][1], counted))
        headers = [table.queryTable().getColumnDescription(i)
                   for i in range(table.queryTable().nColumns)]
        check(all(headers), "Collections' columns are named %s" % headers)
    screenshot("a11y-collections.png")
    key("Escape", window=x_window("Collections"))
    wait_gone(app, "Collections")

    press_main("ctrl+l")
    if wait_for_window(app, "Collections"):
        key("Escape", window=x_window("Collections"))
        wait_gone(app, "Collections")


def check_search(app):
    """Reached by the arrow keys in its menu; Enter in the pattern searches,
    and the matches and their count are there for a reader."""
    if not choose_item("r", "Search collections..."):
        return
    dialog = wait_for_window(app, "Search collections")
    if not dialog:
        return
    check(role(dialog) == "dialog", "Search collections has the role %r" % role(dialog))
    check_dialog_controls(dialog, "Search collections")
    pattern = find(dialog, "text", "Pattern")
    check(pattern is not None, "Search collections has no text field named 'Pattern'")
    check(find(dialog, "check box", "Ignore case") is not None,
          "Search collections has no 'Ignore case' check box")
    screenshot("a11y-search.png")
    window = x_window("Search collections")
    newest_focus(lambda a: a.name == "Pattern", "the focus on the pattern")
    activate(window)
    type_text("saying")
    key("Return")
    matches = find_table(dialog, "Matches")
    if check(matches is not None, "Search collections has no list named 'Matches'"):
        rows = wait_until(lambda: len(cell_names(matches)) == 3 and cell_names(matches),
                          "the three matches")
        note("matches: %s" % rows)
    count = wait_until(lambda: [l.name for l in descendants(dialog)
                                if role(l) == "label" and "3" in l.name], "the count of matches")
    note("count: %s" % count)
    screenshot("a11y-search-found.png")
    key("Escape", window=x_window("Search collections"))
    wait_gone(app, "Search collections")


def main_text(app):
    return text_of(find(window_named(app, "Karbules"), "text", "Karbule"))


def status(app):
    return find(window_named(app, "Karbules"), "label").name


def check_keyboard_commands(app):
    """The commands without a dialog, each from the keyboard, read back."""
    first = main_text(app)
    press_main("space")
    wait_until(lambda: main_text(app) != first, "Space to show another karbule")
    second = main_text(app)
    press_main("BackSpace")
    wait_until(lambda: main_text(app) == first, "Backspace to show the previous karbule")
    press_main("space")
    wait_until(lambda: main_text(app) != first, "Space once more")

    text = find(window_named(app, "Karbules"), "text", "Karbule")
    press_main("ctrl+a")
    wait_until(lambda: text.queryText().getNSelections() == 1, "Ctrl+A to select the text")

    favorites = os.path.join(WORK, "favorites.txt")
    shown = main_text(app)
    press_main("ctrl+d")
    wait_until(lambda: os.path.exists(favorites)
               and shown.splitlines()[0] in open(favorites, errors="replace").read(),
               "Ctrl+D to append the karbule to the favorites")
    press_main("ctrl+r")
    wait_until(lambda: "favorites" in status(app).lower(), "Ctrl+R to show the favorites")
    del second

    # Terminal style by its item's letter, twice: back as it was.
    for _ in range(2):
        press_main("alt+o")
        key("t")
        pump(0.5)

    # Esc minimises: the window is no longer showing.
    press_main("Escape")
    wait_until(lambda: window_named(app, "Karbules") is None
               or "showing" not in states(window_named(app, "Karbules")),
               "Esc to minimise the window")


# What a check may leave open; a tooltip closes by itself.
CLOSABLE = ("dialog", "alert", "file chooser", "color chooser", "popup menu")


def open_windows(app):
    """The program's shown dialogs and menus."""
    shown = [w for w in windows(app) if role(w) in CLOSABLE and "showing" in states(w)]
    return shown + [m for m in menus_seen if "showing" in states(m)]


def settle(app):
    """Closes what a check left open, newest first, so that the next check
    starts from the main window alone. Esc goes to each of them, never to
    the main window, which it would minimise."""
    for _ in range(4):
        left = open_windows(app)
        if not left:
            return
        if role(left[-1]) == "popup menu":
            key("Escape")  # the open menu holds the keyboard
        else:
            window = x_window(left[-1].name) if left[-1].name else None
            if window is None:
                break
            key("Escape", window=window)
        pump(0.5)
    fail("left open after a check: %s" % [describe(w) for w in open_windows(app)])


def guarded(check_part, app, *arguments):
    """One part of the checks; an error ends that part, the others go on."""
    try:
        return check_part(*arguments)
    except Exception as error:  # pyatspi raises GLib errors and others
        fail("%s: %s: %s" % (check_part.__name__, type(error).__name__, error))
        return None
    finally:
        try:
            settle(app)
        except Exception as error:
            fail("closing what %s left open: %s" % (check_part.__name__, error))


def main():
    global APP
    app = APP = wait_until(program, "the program on the accessibility bus", 20)
    if not app:
        return 1
    check(app.name == "Karbules", "the program is named %r" % app.name)
    check_main_window(app)
    screenshot("a11y-main.png")
    # The window manager gives a new window the focus in its own time.
    activate(main_x_window())
    pump(1.0)
    guarded(check_quick_keys, app, app)
    guarded(check_menus, app)
    for each in (check_key_bindings, check_always_on_top):
        guarded(each, app)
    for each in (check_options, check_find, check_about):
        guarded(each, app, app)
    for each in (check_collections, check_search):
        guarded(each, app, app)
    guarded(check_keyboard_commands, app, app)
    if failures:
        print("%d failed" % len(failures), flush=True)
        return 1
    print("all checks passed", flush=True)
    return 0


sys.exit(main())
