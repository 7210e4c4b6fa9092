"""Runs sagmax --preview and reads its page back: the text screens' cells, and the page's
references to anything outside it."""

import html.parser
import re
import subprocess

from harness import command, run_program

SCREENS = ("mono", "ansi")


class Cell:
    __slots__ = ("char", "foreground", "background", "blink")

    def __init__(self, char, classes):
        self.char = char
        self.foreground = 7
        self.background = 0
        self.blink = False
        for name in classes:
            if name == "k":
                self.blink = True
            elif name[0] == "f":
                self.foreground = int(name[1:])
            elif name[0] == "b":
                self.background = int(name[1:])

    def colour(self):
        """The colour as tmux_screen gives it: the foreground, 16 more when blinking."""
        return self.foreground | (16 if self.blink else 0)


class _Reader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.screens = {}
        self.screen = None
        self.depth = 0
        self.cell = None
        self.headings = []
        self.heading = None

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        if tag == "div" and self.screen is None and attributes.get("id") in SCREENS:
            self.screen = attributes["id"]
            self.screens[self.screen] = []
            self.depth = 1
        elif tag == "div" and self.screen is not None:
            self.depth += 1
            self.screens[self.screen].append([])
        elif tag == "i" and self.screen is not None:
            self.cell = Cell("", (attributes.get("class") or "").split())
        elif tag == "h2":
            self.heading = ""

    def handle_data(self, data):
        if self.cell is not None:
            self.cell.char += data
        elif self.heading is not None:
            self.heading += data

    def handle_endtag(self, tag):
        if tag == "h2" and self.heading is not None:
            self.headings.append(self.heading)
            self.heading = None
        if tag == "i" and self.cell is not None:
            self.screens[self.screen][-1].append(self.cell)
            self.cell = None
        elif tag == "div" and self.screen is not None:
            self.depth -= 1
            if self.depth == 0:
                self.screen = None


class Page:
    def __init__(self, data):
        self.html = data.decode("utf-8")
        reader = _Reader()
        reader.feed(self.html)
        reader.close()
        self.screens = reader.screens
        # The headings' text: which screen, and the file a run writes it to.
        self.headings = reader.headings
        # The run's cause that the top of the page gives when a run fails on these files, or
        # None.
        said = re.search(r'<p id="run-fails">.*?<code>(.*?)</code>', self.html, re.S)
        self.run_failure = html.unescape(said.group(1)) if said else None

    def text(self, screen, line):
        """Line line (from 1) of a screen as its 80 characters."""
        return "".join(cell.char for cell in self.screens[screen][line - 1])

    def at(self, screen, line, column, length):
        return self.text(screen, line)[column - 1 : column - 1 + length]

    def outside_references(self):
        """Every address, import or URL in the page that would load something from elsewhere."""
        found = re.findall(r"""(?:src|href|xlink:href|action|srcset)\s*=\s*["']?([^"'\s>]+)""",
                           self.html)
        found += re.findall(r"@import[^;]*", self.html)
        found += re.findall(r"url\(([^)]*)\)", self.html)
        found += re.findall(r"<(?:script|link|iframe|object|embed|img|image|use)\b", self.html)
        return found


def preview(directory, *arguments, stdout=subprocess.PIPE, prefix=()):
    """Runs sagmax --preview in directory, after prefix (setpriv, say); gives the finished
    process (stdout and stderr as bytes)."""
    return run_program([*prefix, *command("--preview", *arguments)], cwd=directory,
                       stdin=subprocess.DEVNULL,
                       stdout=stdout, stderr=subprocess.PIPE, start_new_session=True, timeout=120)
