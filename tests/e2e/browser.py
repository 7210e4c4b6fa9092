"""Loads a page in Debian's Chromium, headless, through the DevTools protocol on a pipe, and
gives back a PNG screenshot, the console's errors and every address the page asked for.

    png, errors = render(path, width, height)
    page = load(path, width, height)   # .png, .errors, .requests, .value
    image = read_png(png)              # image.pixel(x, y) -> (r, g, b)
"""

import base64
import fcntl
import json
import os
import shutil
import struct
import subprocess
import tempfile
import threading
import zlib

BROWSER = "chromium"
FLAGS = (
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--hide-scrollbars",
    "--remote-debugging-pipe",
)
TIMEOUT = 60


def available():
    return shutil.which(BROWSER) is not None


class Page:
    """What one load of a page gave."""

    def __init__(self, png, errors, requests, value):
        self.png = png
        self.errors = errors
        self.requests = requests
        # What the expression given to load() gave, as JSON makes it.
        self.value = value


class _Pipe:
    """The DevTools protocol over Chromium's pipe: JSON messages ended by NUL, commands on
    the browser's fd 3 and answers and events on its fd 4."""

    def __init__(self, to_browser, from_browser):
        self.to_browser = to_browser
        self.from_browser = from_browser
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def read_message(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("the browser closed its DevTools pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=None):
        """Sends a command and waits for its answer; events seen meanwhile are kept."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self.read_message()
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            self.events.append(answer)

    def wait_for(self, method):
        """Waits for an event; every event stays in self.events."""
        for event in self.events:
            if event.get("method") == method:
                return event
        while True:
            event = self.read_message()
            self.events.append(event)
            if event.get("method") == method:
                return event


def _console_errors(events):
    errors = []
    for event in events:
        method = event.get("method")
        params = event.get("params", {})
        if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            errors.append(" ".join(str(arg.get("value", arg.get("description", "")))
                                   for arg in params.get("args", [])))
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            errors.append(details.get("exception", {}).get("description")
                          or details.get("text", "exception"))
        elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
            entry = params["entry"]
            errors.append(f"{entry.get('source')}: {entry.get('text')} {entry.get('url', '')}")
    return errors


def load(html_path, width, height, reduced_motion=False, expression=None):
    """Loads the page file in a fresh headless Chromium of width x height CSS pixels and
    screenshots that viewport; reduced_motion asks the page to leave out its animations, as a
    reader who has turned them off in his system does. expression is JavaScript evaluated in
    the loaded page, its value given back in Page.value (the layout of an element, say)."""
    profile = tempfile.mkdtemp(prefix="sagmax-chromium-")
    to_browser_read, to_browser = os.pipe()
    from_browser, from_browser_write = os.pipe()
    flags = [*FLAGS, f"--user-data-dir={profile}", f"--window-size={width},{height}"]
    # Chromium's sandbox cannot start as root; it is only dropped then.
    if os.geteuid() == 0:
        flags.append("--no-sandbox")

    def give_browser_its_pipes():
        # Through copies above both places, so that neither end is overwritten before it moves.
        reading = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD, 10)
        writing = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD, 10)
        os.dup2(reading, 3)
        os.dup2(writing, 4)
        os.close(reading)
        os.close(writing)

    process = subprocess.Popen(
        [BROWSER, *flags, "about:blank"],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        close_fds=False, preexec_fn=give_browser_its_pipes,
    )
    os.close(to_browser_read)
    os.close(from_browser_write)
    # A browser that hangs is ended, so that the test fails rather than waits for ever.
    watchdog = threading.Timer(TIMEOUT, process.kill)
    watchdog.start()
    pipe = _Pipe(to_browser, from_browser)
    try:
        targets = pipe.send("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        session = pipe.send("Target.attachToTarget",
                            {"targetId": page["targetId"], "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Log", "Network"):
            pipe.send(f"{domain}.enable", session=session)
        pipe.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False},
                  session=session)
        if reduced_motion:
            pipe.send("Emulation.setEmulatedMedia",
                      {"features": [{"name": "prefers-reduced-motion", "value": "reduce"}]},
                      session=session)
        pipe.events.clear()
        pipe.send("Page.navigate", {"url": "file://" + os.path.abspath(html_path)},
                  session=session)
        pipe.wait_for("Page.loadEventFired")
        value = None
        if expression:
            result = pipe.send("Runtime.evaluate",
                               {"expression": expression, "returnByValue": True},
                               session=session)
            if "exceptionDetails" in result:
                raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
            value = result["result"].get("value")
        shot = pipe.send("Page.captureScreenshot",
                         {"format": "png", "captureBeyondViewport": False}, session=session)
        seen = list(pipe.events)
        try:
            pipe.send("Browser.close")
        except RuntimeError:
            pass
    finally:
        watchdog.cancel()
        os.close(to_browser)
        os.close(from_browser)
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        shutil.rmtree(profile, ignore_errors=True)
    requests = [e["params"]["request"]["url"] for e in seen
                if e.get("method") == "Network.requestWillBeSent"]
    return Page(base64.b64decode(shot["data"]), _console_errors(seen), requests, value)


def render(html_path, width, height, reduced_motion=False):
    """The page's screenshot as PNG bytes, and the console's errors."""
    page = load(html_path, width, height, reduced_motion)
    return page.png, page.errors


class Image:
    def __init__(self, width, height, channels, rows):
        self.width = width
        self.height = height
        self.channels = channels
        self.rows = rows

    def pixel(self, x, y):
        """The (r, g, b) of a pixel, (0, 0) top left."""
        row = self.rows[y]
        at = x * self.channels
        return tuple(row[at : at + 3])


def read_png(data):
    """Decodes an 8-bit RGB or RGBA PNG, as Chromium writes its screenshots."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at = 8
    idat = b""
    width = height = channels = None
    while at < len(data):
        (length,) = struct.unpack(">I", data[at : at + 4])
        kind = data[at + 4 : at + 8]
        body = data[at + 8 : at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"unsupported PNG: depth {depth}, colour type {colour}")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1 : at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else up_left
                line[i] = (line[i] + predictor) & 0xFF
        rows.append(bytes(line))
        previous = line
    return Image(width, height, channels, rows)
