"""A small client of Chromium's remote debugging protocol over --remote-debugging-pipe: no
WebSocket library needed. Messages are JSON, each ended by a NUL byte, written to the browser's
fd 3 and read from its fd 4."""
import base64
import json
import os
import subprocess
import time


class Browser:
    def __init__(self, chromium, profile, width, height, log):
        self._to_r, self._to_w = os.pipe()
        self._from_r, self._from_w = os.pipe()
        args = [chromium, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--no-sandbox", "--no-first-run", "--no-default-browser-check", "--disable-gpu-vsync",
                "--mute-audio", "--autoplay-policy=user-gesture-required",
                f"--user-data-dir={profile}", f"--window-size={width},{height}",
                "--remote-debugging-pipe", "about:blank"]

        # The browser expects the pipe on fds 3 and 4: a shell puts it there.
        shell = ["sh", "-c", f'exec "$@" 3<&{self._to_r} 4>&{self._from_w}', "chromium"] + args
        self.proc = subprocess.Popen(shell, stdout=log, stderr=log, stdin=subprocess.DEVNULL,
                                     pass_fds=(self._to_r, self._from_w), start_new_session=True)
        os.close(self._to_r)
        os.close(self._from_w)
        self._buf = b""
        self._id = 0
        self.events = []
        self.console = []
        self.session = None

    def _send(self, method, params=None, session=None):
        self._id += 1
        msg = {"id": self._id, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = session
        os.write(self._to_w, json.dumps(msg).encode() + b"\0")
        return self._id

    def _read(self, timeout):
        import select
        while b"\0" not in self._buf:
            r, _, _ = select.select([self._from_r], [], [], timeout)
            if not r:
                raise TimeoutError("the browser did not answer")
            chunk = os.read(self._from_r, 1 << 20)
            if not chunk:
                raise EOFError("the browser closed the pipe")
            self._buf += chunk
        raw, self._buf = self._buf.split(b"\0", 1)
        return json.loads(raw)

    def call(self, method, params=None, timeout=60, session="page"):
        sid = self.session if session == "page" else session
        want = self._send(method, params, sid)
        deadline = time.time() + timeout
        while True:
            msg = self._read(max(0.1, deadline - time.time()))
            if msg.get("id") == want:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})
            self._event(msg)

    def _event(self, msg):
        method = msg.get("method", "")
        if method == "Runtime.consoleAPICalled":
            args = msg["params"].get("args", [])
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif method == "Runtime.exceptionThrown":
            d = msg["params"]["exceptionDetails"]
            self.console.append("exception: " + d.get("exception", {}).get("description", d.get("text", "")))
        else:
            self.events.append(msg)

    def open_page(self):
        target = self.call("Target.createTarget", {"url": "about:blank"}, session=None)["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True},
                                 session=None)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")

    def phone(self, width, height, scale=1):
        """A portrait phone's screen: its size, pixel ratio and touch events."""
        self.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                         "deviceScaleFactor": scale, "mobile": True})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})

    def goto(self, url):
        self.call("Page.navigate", {"url": url})

    def reload(self):
        self.call("Page.reload", {"ignoreCache": False})

    def evaluate(self, expression, timeout=60):
        r = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                           "awaitPromise": True}, timeout=timeout)
        if "exceptionDetails" in r:
            return None
        return r.get("result", {}).get("value")

    def wait_for(self, expression, seconds, poll=0.25):
        deadline = time.time() + seconds
        while time.time() < deadline:
            v = self.evaluate(expression)
            if v:
                return v
            time.sleep(poll)
        return None

    def tap(self, x, y, touch=True, hold=0.1):
        """A finger (or the mouse) down and up at page point (x, y)."""
        if touch:
            pts = [{"x": x, "y": y, "id": 1}]
            self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": pts})
            time.sleep(hold)
            self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        else:
            for t in ("mousePressed", "mouseReleased"):
                self.call("Input.dispatchMouseEvent", {"type": t, "x": x, "y": y, "button": "left",
                                                       "clickCount": 1})
                time.sleep(hold)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        raw = base64.b64decode(data)
        with open(path, "wb") as f:
            f.write(raw)
        return raw

    def close(self):
        try:
            self._send("Browser.close")
            self.proc.wait(timeout=10)
        except Exception:
            self.proc.kill()
            self.proc.wait()
