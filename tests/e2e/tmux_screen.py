"""Runs sagmax inside a real terminal emulator (tmux, 80 x 25) and reads the screen back."""

import os
import re
import shlex
import subprocess
import time
import uuid

from harness import COMMAND, PATIENCE

ROWS = 25
COLUMNS = 80

# SGR colour index to the PC text-mode palette (which lists blue before red).
PC_COLOUR = [0, 4, 2, 6, 1, 5, 3, 7]

SGR = re.compile(r"\x1b\[([0-9;]*)m")


class Cell:
    __slots__ = ("char", "colour")

    def __init__(self, char, colour):
        self.char = char
        self.colour = colour


def parse_capture(text):
    """Turns `capture-pane -e -p` output into rows of cells with PC colours (+16 blinks)."""
    rows = []
    bold = blink = False
    foreground = 7
    for line in text.split("\n")[:ROWS]:
        cells = []
        at = 0
        while at < len(line):
            match = SGR.match(line, at)
            if match:
                values = [int(v) if v else 0 for v in match.group(1).split(";")] or [0]
                for value in values:
                    if value == 0:
                        bold = blink = False
                        foreground = 7
                    elif value == 1:
                        bold = True
                    elif value == 5:
                        blink = True
                    elif value == 22:
                        bold = False
                    elif value == 25:
                        blink = False
                    elif 30 <= value <= 37:
                        foreground = PC_COLOUR[value - 30]
                    elif value == 39:
                        foreground = 7
                    elif 90 <= value <= 97:
                        foreground = PC_COLOUR[value - 90] | 8
                at = match.end()
                continue
            colour = foreground | (8 if bold else 0) | (16 if blink else 0)
            cells.append(Cell(line[at], colour))
            at += 1
        while len(cells) < COLUMNS:
            cells.append(Cell(" ", 7))
        rows.append(cells)
    while len(rows) < ROWS:
        rows.append([Cell(" ", 7) for _ in range(COLUMNS)])
    return rows


class Screen:
    def __init__(self, rows):
        self.rows = rows

    def text(self, row):
        return "".join(cell.char for cell in self.rows[row - 1])

    def at(self, row, column, length):
        return self.text(row)[column - 1 : column - 1 + length]

    def colours(self, row, column, length):
        return {cell.colour for cell in self.rows[row - 1][column - 1 : column - 1 + length]}


class TmuxRun:
    """One sagmax run in its own tmux server, inside a small shell script that records the
    terminal modes before and after, the exit status, the times and any key left unread.

    command is the shell command that runs sagmax, by default the program alone."""

    def __init__(self, directory, before_run="", command=None):
        self.directory = directory
        self.socket = "sagmax-test-" + uuid.uuid4().hex[:12]
        script = os.path.join(directory, ".run.sh")
        with open(script, "w") as f:
            f.write(
                "stty -g > .stty-before\n"
                f"{before_run}\n"
                "date +%s.%N > .started\n"
                f"{command or shlex.join(COMMAND)}\n"
                "echo $? > .status\n"
                "date +%s.%N > .ended\n"
                "stty -g > .stty-after\n"
                "key=''; read -r -t 1 -n 1 key; printf %s \"$key\" > .leftover\n"
                "touch .done\n"
                "sleep 600\n"
            )
        self.tmux(
            "new-session", "-d", "-x", "80", "-y", "25", "-c", directory,
            "bash " + shlex.quote(script),
        )
        self.tmux("set-option", "-g", "status", "off")

    def tmux(self, *arguments):
        return subprocess.run(
            ["tmux", "-L", self.socket, "-f", "/dev/null", *arguments],
            check=True, capture_output=True, text=True,
        ).stdout

    def screen(self):
        return Screen(parse_capture(self.tmux("capture-pane", "-p", "-e", "-t", "0")))

    def cursor_visible(self):
        return self.tmux("display-message", "-p", "-t", "0", "#{cursor_flag}").strip() == "1"

    def send(self, *keys):
        self.tmux("send-keys", "-t", "0", *keys)

    def pid(self):
        """The pid of the sagmax process (or of the emulator running it), a child of the
        script's shell."""
        shell = self.tmux("display-message", "-p", "-t", "0", "#{pane_pid}").strip()
        # The kernel keeps the first 15 bytes of a program's name.
        name = os.path.basename(COMMAND[0])[:15]
        found = subprocess.run(["pgrep", "-P", shell, "-x", name], capture_output=True,
                               text=True).stdout.split()
        return int(found[0]) if found else None

    def wait_for_text(self, text, timeout=PATIENCE):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if any(text in self.screen().text(row) for row in range(1, ROWS + 1)):
                return True
            time.sleep(0.05)
        return False

    def wait_until_done(self, timeout=PATIENCE):
        deadline = time.monotonic() + timeout
        marker = os.path.join(self.directory, ".done")
        while time.monotonic() < deadline:
            if os.path.exists(marker):
                return True
            time.sleep(0.05)
        return False

    def recorded(self, name):
        with open(os.path.join(self.directory, name)) as f:
            return f.read().strip()

    def status(self):
        return int(self.recorded(".status"))

    def seconds(self):
        return float(self.recorded(".ended")) - float(self.recorded(".started"))

    def terminal_modes(self):
        """The terminal's modes right now, as `stty -g` gives them."""
        tty = self.tmux("display-message", "-p", "-t", "0", "#{pane_tty}").strip()
        return subprocess.run(["stty", "-g", "-F", tty], check=True, capture_output=True,
                              text=True).stdout.strip()

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)
