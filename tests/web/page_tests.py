#!/usr/bin/python3
"""The offline page (durnell.html) in headless Chromium through chromedriver: the page's engine
against durnell-cli --batch, its controls, files, address, languages, print, phone width, the
network and accessibility.

Usage: /usr/bin/python3 tests/web/page_tests.py BUILD_DIR
"""
import base64
import functools
import http.server
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
PAGE = os.path.join(BUILD, "web", "durnell.html")
SITE = os.path.join(BUILD, "web", "site")
CLI = os.path.join(BUILD, "bin", "durnell-cli")
AXE = os.path.join(ROOT, "tests", "web", "vendor", "axe.min.js")
RANDOM_SETUPS = int(os.environ.get("DURNELL_WEB_SETUPS", "10000"))


def browser(width=1200, height=1400, languages=None, downloads=None):
    options = Options()
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                f"--window-size={width},{height}", "--hide-scrollbars"):
        options.add_argument(arg)
    options.binary_location = "/usr/bin/chromium"
    prefs = {}
    if languages:
        options.add_argument(f"--lang={languages.split(',')[0]}")
        prefs["intl.accept_languages"] = languages
    if downloads:
        prefs["download.default_directory"] = downloads
        prefs["download.prompt_for_download"] = False
    if prefs:
        options.add_experimental_option("prefs", prefs)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    if width < 500:  # narrower than a headless window can be: a phone's screen, emulated
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": True})
    return driver


class Server:
    """The served folder on a static web server of this machine's loopback, on a free port."""

    def __init__(self, folder=SITE):
        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                     functools.partial(Quiet, directory=folder))
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.thread.join()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.thread.is_alive():
            self.stop()


def cli(*args, stdin=None):
    done = subprocess.run([CLI, *args], input=stdin, capture_output=True, text=True, check=False)
    return done.stdout


def cli_open_message(path):
    """What durnell-cli says of a setup file it cannot open (its message without the program's
    name), or None when it opens."""
    done = subprocess.run([CLI, "--setup", path, "--json"], capture_output=True, text=True, check=False)
    return done.stderr.strip().removeprefix("durnell-cli: ") if done.returncode else None


def base64url(text):
    return base64.urlsafe_b64encode(text.encode("utf-8")).decode("ascii").rstrip("=")


def engine_codes():
    """The engine's named codes (Model960H, StandardPal, ...) and their values."""
    with open(os.path.join(ROOT, "engine", "channel_config.h"), encoding="utf-8") as f:
        return {name: int(value) for name, value in re.findall(r"\b(\w+) = (\d+)", f.read())}


def worked_examples():
    """The worked examples of tests/support/worked_examples.h, its codes read from the engine."""
    codes = engine_codes()
    with open(os.path.join(ROOT, "tests", "support", "worked_examples.h"), encoding="utf-8") as f:
        source = f.read()
    found = re.findall(r'\{"([^"]*)",\s*(\w+),\s*(\w+),\s*(\d+),\s*(\w+),\s*(\d+),\s*(\d+),\s*(\d+),'
                       r'\s*(\d+),\s*(\d+),\s*"([^"]*)"\}', source)
    value = lambda word: int(word) if word.isdigit() else codes[word]
    return [dict(name=n, model=value(m), standard=value(s), channels=int(c), resolution=value(r),
                 frameRate=int(fr), disks=int(d), capacity=int(cap), days=int(days), hours=int(h), text=t)
            for n, m, s, c, r, fr, d, cap, days, h, t in found]


def array_cases():
    """The disks in arrays of tests/support/array_cases.h, every door's shared cases."""
    codes = engine_codes()
    with open(os.path.join(ROOT, "tests", "support", "array_cases.h"), encoding="utf-8") as f:
        source = f.read()
    found = re.findall(r'\{"([^"]*)",\s*(\w+),\s*(\d+),\s*(\d+),\s*(\d+),\s*"(\w+)",\s*(\d+),\s*(\d+),'
                       r'\s*(-?\d+),\s*(\d+),\s*(-?\d+),\s*(-?\d+),\s*"([^"]*)",\s*"([^"]*)",\s*"([^"]*)"\}', source)
    return [dict(name=n, model=codes[m], channels=int(c), disks=int(d), capacity=int(cap), level=level,
                 spares=int(sp), dataDisks=int(dd), arrayGB=int(a), usableGB=int(u), days=int(days),
                 hours=int(h), text=t, reason=r, status=st)
            for n, m, c, d, cap, level, sp, dd, a, u, days, h, t, r, st in found]


def way_cases():
    """The ways to a target of tests/support/way_cases.h, every door's shared cases: the setup and target."""
    codes = engine_codes()
    with open(os.path.join(ROOT, "tests", "support", "way_cases.h"), encoding="utf-8") as f:
        source = f.read()
    found = re.findall(r'\{"([^"]*)",\s*(\w+),\s*(\w+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),', source)
    return [dict(name=n, model=codes[m], standard=codes[s], channels=int(c), disks=int(d), capacity=int(cap),
                 days=int(days), hours=int(h))
            for n, m, s, c, d, cap, days, h in found]


def example_request(e):
    request = {"model": e["model"], "standard": e["standard"], "channels": e["channels"],
               "disks": e["disks"], "capacity": e["capacity"]}
    channel = {}
    if e["resolution"]:
        channel["resolution"] = e["resolution"]
    if e["frameRate"]:
        channel["frameRate"] = e["frameRate"]
    if channel:
        request["channel"] = [dict(channel) for _ in range(e["channels"])]
    return request


def random_request(rng):
    """A setup as a batch line: names or codes, edge values, unpriceable channels."""
    models = ["960H", "HD-SDI", "HD-SDI UNIV", "NVR", "TVI", "CVI", "AHD_720P"]
    r = {}
    if rng.random() < 0.9:
        m = rng.randrange(7)
        r["model"] = models[m] if rng.random() < 0.5 else m
    if rng.random() < 0.8:
        s = rng.randrange(2)
        r["standard"] = ["NTSC", "PAL"][s] if rng.random() < 0.5 else s
    channels = rng.choice([4, 8, 16])
    if rng.random() < 0.9:
        r["channels"] = channels
    else:
        channels = 4
    if rng.random() < 0.8:
        r["disks"] = rng.choice([1, 2, 3, 4, 8, rng.randrange(1, 64), rng.randrange(1, 2147483647)])
    r["capacity"] = rng.choice([1, 10, 18, 45, 68, 100, 500, 1000, 2000, 4000, 8000, 24000,
                                rng.randrange(1, 100000), rng.randrange(1, 2147483647)])
    if rng.random() < 0.85:
        entries = []
        for _ in range(rng.randrange(1, channels + 1)):
            e = {}
            if rng.random() < 0.3:
                e["record"] = rng.choice(["on", "off", 0, 1, True, False])
            if rng.random() < 0.5:
                e["quality"] = rng.choice(["VL", "L", "M", "H", "VH", 0, 1, 2, 3, 4])
            if rng.random() < 0.5:
                e["resolution"] = rng.choice(["CIF", "2CIF", "D1", "960H", "720P", "1080P", "HD720P", 1, 2, 3, 4, 10, 24])
            if rng.random() < 0.5:
                e["frameRate"] = rng.choice(["off", 0, 2, 3, 4, 5, 6, 7, 8, 10, 13, 15, 25, 30, 50, 60, 120])
            if rng.random() < 0.4:
                e["recordHours"] = rng.choice([0, 1, 2, 8, 12, 23, 24, 25, 99])
            if rng.random() < 0.4:
                e["bitrate"] = rng.choice([0, 1, 499, 500, 1024, 4096, 8192, 8193, 20000])
            entries.append(e)
        r["channel"] = entries
    if rng.random() < 0.15:
        r["array"] = rng.choice(["none", "raid0", "raid1", "raid5", "raid6", "raid10", "RAID5", "raid7"])
    if rng.random() < 0.1:
        r["spares"] = rng.choice([0, 1, 2, 5])
    if r.get("model") in ("NVR", 3) and "channel" in r and rng.random() < 0.3:
        r["channel"][0]["camera"] = {"mp": rng.choice([1, 2, 4, 8, 7]), "codec": rng.choice(["h264", "h265+", "mpeg"]),
                                     "scene": rng.choice(["quiet", "normal", "busy"])}
    if rng.random() < 0.1:
        r["targetDays"] = rng.choice([0, 1, 7, 30, 90, 400, 30000])
        if rng.random() < 0.5:
            r["targetHours"] = rng.choice([0, 1, 12, 23, 24])
        if rng.random() < 0.5:
            r["ways"] = rng.choice([True, False, 1])
        if rng.random() < 0.3:
            del r["capacity"]
    elif rng.random() < 0.02:
        r["ways"] = True  # without a target: refused
    return r


def bad_line(rng):
    """A line every door must refuse or read alike: no JSON, texts with a NUL or half a surrogate
    pair inside, numbers beyond a double or exactly beyond 2^53, deep nests, blank lines."""
    return rng.choice([
        "", "   ", "not json", "[1, 2]", "{}", '{"capacity": 500', '{"capacity": 500} {}', '{"capacity": 1e400}',
        '{"capacity": 500, "disks": 9007199254740993}', '{"capacity": 18446744073709551615}',
        '{"capacity": 500, "colour": 1}', "[" * 40, "[" * 40 + "]" * 40, '{"capacity": 500, "channel": [' + "[" * 20 + "]" * 20 + "]}",
        json.dumps({"model": "NVR\u0000 more", "capacity": 500}), json.dumps({"capacity\u0000x": 500}),
        json.dumps({"capacity": 500, "array": "raid5\u0000x"}),
        json.dumps({"capacity": 500, "channel": [{"quality": "L\u0000junk"}]}),
        json.dumps({"model": "NVR", "capacity": 500, "channel": [{"camera": {"mp": 4, "codec": "h265\u0000x", "scene": "busy"}}]}),
        json.dumps({"capacity": "500\u0000"}), json.dumps({"model": "x\ud800y", "capacity": 500}),
        json.dumps({"capacity": 500, "zzz": {"a": "\udc00"}}), json.dumps({"x\udbff": 1}),
        json.dumps({"capacity": 500, "site": "ok \ud83d\ude00"}),
    ])


def camera_cases():
    """The cameras every door is checked with, read from the table the C++ tests share."""
    with open(os.path.join(ROOT, "tests", "support", "camera_cases.h"), encoding="utf-8") as f:
        text = f.read()
    pattern = re.compile(r'\{"([^"]*)",\s*Standard(Ntsc|Pal),\s*(\d+),\s*"([^"]*)",\s*"([^"]*)",\s*(\d+),\s*'
                         r'"([^"]*)",\s*"([^"]*)"\}')
    cases = [{"name": m[0], "standard": m[1].upper(), "mp": int(m[2]), "codec": m[3], "scene": m[4],
              "kbps": int(m[5]), "note": m[6], "result": m[7]} for m in pattern.findall(text)]
    assert len(cases) >= 5, "the camera cases were not found"
    return cases


class Page:
    """One browser with the page open."""

    def __init__(self, driver):
        self.d = driver

    def open(self, fragment=""):
        self.d.get("file://" + PAGE + fragment)
        self.wait_ready()
        return self

    def serve(self, url):
        self.d.get(url)
        self.wait_ready()
        return self

    def wait_ready(self):
        WebDriverWait(self.d, 20).until(lambda d: d.execute_script("return document.documentElement.dataset.ready"))

    def js(self, script, *args):
        return self.d.execute_script(script, *args)

    def el(self, element_id):
        return self.d.find_element(By.ID, element_id)

    def cell(self, row, col):
        return self.el(f"cell-{row}-{col}")

    def choose(self, element, label):
        Select(element).select_by_visible_text(label)

    def type_into(self, element_id, text):
        field = self.el(element_id)
        field.clear()
        field.send_keys(text)

    def commit(self, row, col, text):
        """Types into a cell's field as a person does (the page drops anything but digits), then
        leaves it, which commits."""
        field = self.cell(row, col)
        self.js("arguments[0].value = ''", field)
        field.send_keys(text)
        self.js("arguments[0].dispatchEvent(new Event('change'))", field)
        self.settle()

    def settle(self):
        """Waits for what the page does once the focus has moved on (it redraws the table then)."""
        self.d.execute_async_script("setTimeout(arguments[arguments.length - 1])")

    def result(self):
        return self.js("return document.getElementById('result').textContent")

    def message(self):
        """The message box's text, closed with its OK button; None when none is open."""
        if not self.js("return document.getElementById('message').open"):
            return None
        text = self.js("return document.getElementById('messageText').textContent")
        self.el("messageOk").click()
        return text

    def state(self):
        return self.js("return window.durnell.state()")

    def open_file(self, path):
        """Opens a file through the page's Open; its message, or None when it opened."""
        before = self.js("return window.durnell.setupText()")
        self.el("openFile").send_keys(path)
        WebDriverWait(self.d, 10).until(
            lambda _: self.js("return document.getElementById('message').open")
            or self.js("return window.durnell.setupText()") != before)
        return self.message()

    def stale(self):
        return self.js("return document.getElementById('result').hasAttribute('data-stale')")

    def printed(self):
        """The report as Chromium prints it, as text."""
        pdf = self.d.execute_cdp_cmd("Page.printToPDF", {"preferCSSPageSize": True})
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "report.pdf")
            with open(path, "wb") as f:
                f.write(base64.b64decode(pdf["data"]))
            return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True).stdout

    def calculate(self, disks, capacity):
        self.type_into("disks", str(disks))
        self.type_into("capacity", str(capacity))
        self.el("calculate").click()
        return self.result()


class PageTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.driver = browser()
        cls.page = Page(cls.driver)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        self.page.open()

    # --- the engine in the page against the command line -------------------------------------
    def answers(self, lines, language_index=0, texts=False):
        self.page.js("document.getElementById('language').selectedIndex = arguments[0];"
                     "document.getElementById('language').dispatchEvent(new Event('change'))", language_index)
        out = []
        call = "answerTexts" if texts else "answerAll"
        for start in range(0, len(lines), 1000):
            out += self.page.js(f"return window.durnell.{call}(arguments[0])", lines[start:start + 1000])
        return out

    def test_random_setups_answer_as_the_command_line(self):
        """Setups with arrays, spares, cameras, targets and ways, and lines of every fault: the page's
        answer is the command line's, byte for byte, messages included."""
        rng = random.Random(23)
        lines = [bad_line(rng) if rng.random() < 0.1 else json.dumps(random_request(rng)) for _ in range(RANDOM_SETUPS)]
        expected = cli("--batch", stdin="\n".join(lines) + "\n").splitlines()
        self.assertEqual(len(expected), len(lines))
        got = self.answers(lines, texts=True)
        for line, want, have in zip(lines, expected, got):
            self.assertEqual(want, have, line)
        kinds = [json.loads(a) for a in expected]
        self.assertGreater(sum("plans" in a for a in kinds), len(lines) // 40, "targets are answered")
        self.assertGreater(sum("ways" in a for a in kinds), len(lines) // 100, "ways are answered")
        self.assertLess(sum("error" in a for a in kinds), len(lines) // 4, "the random setups are mostly valid")

    def test_korean_answers_as_the_command_line(self):
        rng = random.Random(5)
        lines = [json.dumps(random_request(rng)) for _ in range(1000)]
        expected = cli("--batch", "--language", "kor", stdin="\n".join(lines) + "\n").splitlines()
        self.assertEqual(expected, self.answers(lines, 1, texts=True))

    def test_worked_examples_in_english_and_korean(self):
        examples = worked_examples()
        self.assertGreaterEqual(len(examples), 8)
        lines = [json.dumps(example_request(e)) for e in examples]
        for e, have in zip(examples, self.answers(lines, 0)):
            self.assertEqual((e["text"].rstrip(), e["days"], e["hours"]), (have["text"], have["days"], have["hours"]),
                             e["name"])
        korean = [json.loads(l)["text"] for l in cli("--batch", "--language", "kor", stdin="\n".join(lines) + "\n").splitlines()]
        self.assertEqual(korean, [a["text"] for a in self.answers(lines, 1)])

    def test_worked_examples_through_the_controls(self):
        for e in worked_examples():
            if e["frameRate"]:
                continue  # 60 frames/s: no menu of the table offers it
            with self.subTest(e["name"]):
                self.page.open()
                p = self.page
                p.js("document.getElementById('standard').selectedIndex = arguments[0];"
                     "document.getElementById('standard').dispatchEvent(new Event('change'))", e["standard"])
                models = [m["value"] for m in p.state()["models"]]
                p.choose(p.el("model"), p.state()["models"][models.index(e["model"])]["label"])
                p.choose(p.el("channelCount"), str(e["channels"]))
                self.assertEqual(e["text"].rstrip(), p.calculate(e["disks"], e["capacity"]))

    # --- the window's rules through the page's controls --------------------------------------
    def test_disk_arrays_through_the_controls_and_as_batch_lines(self):
        cases = array_cases()
        self.assertGreaterEqual(len(cases), 10)
        p = self.page
        for c in cases:
            with self.subTest(c["name"]):
                p.open()
                models = [m["value"] for m in p.state()["models"]]
                p.choose(p.el("model"), p.state()["models"][models.index(c["model"])]["label"])
                p.choose(p.el("channelCount"), str(c["channels"]))
                levels = ["none", "raid0", "raid1", "raid5", "raid6", "raid10"]
                p.js("document.getElementById('arrayLevel').selectedIndex = arguments[0];"
                     "document.getElementById('arrayLevel').dispatchEvent(new Event('change'))",
                     levels.index(c["level"]))
                p.type_into("spares", str(c["spares"]))
                self.assertEqual(c["text"], p.calculate(c["disks"], c["capacity"]))
                self.assertEqual(c["status"], p.el("reason").text)
                state = p.state()
                self.assertTrue(state["report"]["totals"][2][1].startswith(f'{c["usableGB"]} GB ('))
                if c["arrayGB"] >= 0 and (c["level"] != "none" or c["spares"]):
                    self.assertIn(f'Array capacity: {c["arrayGB"]} GB', state["resultTip"])
                # The file the page saves carries the array, as the programs write it.
                args = ["--model", str(c["model"]), "--channels", str(c["channels"]), "--disks", str(c["disks"]),
                        "--capacity", str(c["capacity"]), "--array", c["level"], "--spares", str(c["spares"])]
                with tempfile.TemporaryDirectory() as folder:
                    path = os.path.join(folder, "a.durnell")
                    cli(*args, "--save-setup", path)
                    # Disks the array's rules refuse are no input to the programs: they save nothing.
                    if c["arrayGB"] < 0 and (c["level"] != "none" or c["spares"]):
                        self.assertFalse(os.path.exists(path))
                        continue
                    with open(path, encoding="utf-8") as f:
                        self.assertEqual(f.read(), p.js("return window.durnell.setupText()"))
        # As batch lines, the page's engine answers as durnell-cli does.
        lines = [json.dumps({"model": c["model"], "channels": c["channels"], "disks": c["disks"],
                             "capacity": c["capacity"], "array": c["level"], "spares": c["spares"]}) for c in cases]
        expected = [json.loads(l) for l in cli("--batch", stdin="\n".join(lines) + "\n").splitlines()]
        self.assertEqual(expected, self.answers(lines, 0))
        for c, have in zip(cases, expected):
            self.assertEqual((c["text"], c["reason"] or None), (have["text"], have["reason"]), c["name"])

    def test_the_plan_follows_the_disk_array(self):
        p = self.page
        p.open()
        p.choose(p.el("model"), "TVI")
        p.choose(p.el("channelCount"), "16")
        p.choose(p.el("arrayLevel"), "RAID 6")
        p.type_into("spares", "1")
        p.type_into("planDays", "30")
        self.assertEqual("Disk array: RAID 6, hot spares: 1", p.el("planArray").text)
        rows = p.el("planRows").find_elements(By.TAG_NAME, "tr")
        eight = [r for r in rows if r.find_element(By.TAG_NAME, "th").text == "8 TB (7.28 TiB)"][0]
        self.assertEqual("7", eight.find_elements(By.TAG_NAME, "td")[0].text)
        eight.find_element(By.TAG_NAME, "button").click()
        self.assertEqual(("7", "34 days 15 hours"), (p.el("disks").get_attribute("value"), p.result()))

    def test_cells_and_header_row_change_the_channels(self):
        p = self.page
        p.choose(p.el("model"), "TVI")
        p.choose(p.cell(2, 1), "Medium")
        p.commit(0, 5, "12")  # the header's hours: every channel
        p.commit(3, 5, "07")  # a value inside the limits keeps its text
        p.commit(4, 5, "30")  # above 24 means 24
        hours = [p.cell(r, 5).get_attribute("value") for r in range(1, 5)]
        self.assertEqual(["12", "12", "07", "24"], hours)
        self.assertEqual("Medium", Select(p.cell(2, 1)).first_selected_option.text)
        setup = json.loads(p.js("return window.durnell.setupText()"))
        self.assertEqual([12, 12, 7, 24], [c["recordHours"] for c in setup["channel"]])
        self.assertEqual("M", setup["channel"][1]["quality"])
        # A resolution puts the channel's rate back to the base rate; the header sets every channel.
        p.choose(p.cell(1, 4), "15")
        p.choose(p.cell(1, 3), "HD720P")
        self.assertEqual("30", Select(p.cell(1, 4)).first_selected_option.text)
        # With the resolutions differing, the header's rate is refused with the window's message.
        p.choose(p.cell(0, 4), "10")
        self.assertIn("same resolution", p.message())
        self.assertEqual("30", Select(p.cell(2, 4)).first_selected_option.text)
        p.choose(p.cell(0, 3), "D1")
        p.choose(p.cell(0, 4), "10")
        self.assertIsNone(p.message())
        self.assertEqual(["10"] * 4, [Select(p.cell(r, 4)).first_selected_option.text for r in range(1, 5)])
        # The rates the recorders cannot record are offered grayed.
        disabled = [o.text for o in Select(p.cell(1, 4)).options if not o.is_enabled()]
        self.assertEqual(["60", "120"], disabled)

    def test_switched_off_channel_is_greyed_with_only_its_first_cell_active(self):
        p = self.page
        p.choose(p.cell(2, 0), "Off")
        row = p.cell(2, 0).find_element(By.XPATH, "ancestor::tr")
        self.assertIn("off", row.get_attribute("class"))
        self.assertTrue(p.cell(2, 0).is_enabled())
        self.assertEqual(["On", "Off"], [Select(p.cell(r, 0)).first_selected_option.text for r in (1, 2)])
        self.assertEqual([False] * 4, [p.cell(2, c).is_enabled() for c in (1, 3, 4, 5)])
        p.choose(p.cell(0, 0), "Off")
        self.assertEqual("", p.calculate(1, 500))
        self.assertEqual("No channel records.", p.el("reason").text)

    def test_model_count_and_standard_rebuild_and_reset_as_the_window(self):
        p = self.page
        p.choose(p.el("model"), "NVR")
        headers = [th.text.replace("\n", " ") for th in p.el("headerRow").find_elements(By.TAG_NAME, "th")]
        self.assertEqual(["Channel", "Max Bitrate", "Frame Rate (fps)", "Recording Hours / Day", "On motion (%)"], headers)
        self.assertEqual("4096", p.cell(1, 2).get_attribute("value"))
        p.commit(1, 2, "100")
        self.assertEqual("500", p.cell(1, 2).get_attribute("value"))
        self.assertEqual(4, int(p.cell(1, 2).get_attribute("maxlength")))
        self.assertEqual("15 days 22 hours", (p.choose(p.el("channelCount"), "16"), p.calculate(4, 3000))[1])
        self.assertEqual("4096", p.cell(1, 2).get_attribute("value"))  # the count's change rebuilt the table
        p.choose(p.cell(1, 4), "8")
        p.choose(p.el("standard"), "PAL")
        self.assertEqual("25", Select(p.cell(1, 4)).first_selected_option.text)
        self.assertEqual(("0", "0"), (p.el("capacity").get_attribute("value"), p.result()))
        self.assertEqual("4", p.el("disks").get_attribute("value"))

    def test_a_value_off_the_menu_is_the_cells_own_option(self):
        """A setup's value the cell's menu does not list opens as the window opens it: the current,
        selected option at its place among the menu's values, marked as the setup's own; another
        option changes it, and the setup keeps it until then."""
        p = self.page
        setup = json.dumps({"format": "durnell-setup", "version": 1, "model": "TVI", "standard": "PAL",
                            "channels": 4, "disks": 1, "capacity": 1000,
                            "channel": [{"frameRate": 12}, {"frameRate": 13}]})
        p.open("#setup=" + base64url(setup))
        self.assertIsNone(p.message())
        with tempfile.NamedTemporaryFile("w", suffix=".durnell", encoding="utf-8") as f:
            f.write(setup)
            f.flush()
            self.assertEqual(json.loads(cli("--setup", f.name, "--json"))["text"], p.result())
        select = Select(p.cell(1, 4))
        chosen = select.first_selected_option
        self.assertEqual(("12", "true", False), (chosen.text, chosen.get_attribute("data-own"), chosen.is_enabled()))
        labels = [o.text for o in select.options]
        self.assertEqual(labels.index("13") - 1, labels.index("12"))
        # A value the menu offers has no option of its own.
        self.assertEqual([], [o for o in Select(p.cell(2, 4)).options if o.get_attribute("data-own")])
        self.assertEqual(12, json.loads(p.js("return window.durnell.setupText()"))["channel"][0]["frameRate"])
        p.choose(p.cell(1, 4), "25")
        self.assertEqual(["25"], [o.text for o in Select(p.cell(1, 4)).all_selected_options])
        self.assertEqual([], [o for o in Select(p.cell(1, 4)).options if o.get_attribute("data-own")])

    def test_calculate_warns_of_a_missing_capacity_or_disk_count(self):
        p = self.page
        p.el("calculate").click()
        self.assertEqual("Please enter the capacity of one hard disk (GB).", p.message())
        p.type_into("capacity", "500")
        p.type_into("disks", "0")
        p.el("calculate").click()
        self.assertEqual("ERROR : Please Insert HDD COUNT", p.message())
        self.assertEqual("0", p.result())

    def test_plan_for_a_target_and_apply(self):
        p = self.page
        p.choose(p.el("model"), "TVI")
        p.choose(p.el("channelCount"), "16")
        p.type_into("planDays", "30")
        rows = p.el("planRows").find_elements(By.TAG_NAME, "tr")
        self.assertEqual(14, len(rows))
        four = [r for r in rows if r.find_element(By.TAG_NAME, "th").text == "4 TB (3.64 TiB)"][0]
        self.assertEqual("7", four.find_elements(By.TAG_NAME, "td")[0].text)
        self.assertEqual("30 days 4 hours", four.find_elements(By.TAG_NAME, "td")[1].text)
        four.find_element(By.TAG_NAME, "button").click()
        self.assertEqual(("7", "4000", "30 days 4 hours"),
                         (p.el("disks").get_attribute("value"), p.el("capacity").get_attribute("value"), p.result()))
        p.choose(p.cell(0, 0), "Off")
        self.assertEqual("No channel records.", p.el("planReason").text)

    def ways_setup(self, c):
        p = self.page
        p.open()
        p.js("document.getElementById('standard').selectedIndex = arguments[0];"
             "document.getElementById('standard').dispatchEvent(new Event('change'))", c["standard"])
        models = [m["value"] for m in p.state()["models"]]
        p.choose(p.el("model"), p.state()["models"][models.index(c["model"])]["label"])
        p.choose(p.el("channelCount"), str(c["channels"]))
        p.type_into("disks", str(c["disks"]))
        p.type_into("capacity", str(c["capacity"]))
        p.type_into("planDays", str(c["days"]))
        p.type_into("planHours", str(c["hours"]))

    def test_the_ways_answer_as_the_command_line(self):
        cases = way_cases()
        self.assertGreaterEqual(len(cases), 4)
        p = self.page
        for c in cases:
            with self.subTest(c["name"]):
                self.ways_setup(c)
                args = ["--model", str(c["model"]), "--standard", str(c["standard"]), "--channels",
                        str(c["channels"]), "--disks", str(c["disks"]), "--capacity", str(c["capacity"]),
                        "--target-days", str(c["days"]), "--target-hours", str(c["hours"]), "--ways"]
                expected = json.loads(cli(*args, "--json"))["ways"]
                have = p.js("return window.durnell.ways(arguments[0], arguments[1]).ways", str(c["days"]), str(c["hours"]))
                rows = p.el("waysRows").find_elements(By.TAG_NAME, "tr")
                self.assertEqual(len(expected), len(rows))
                for want, way, row in zip(expected, have, rows):
                    self.assertEqual((want["change"], want["days"], want["hours"]),
                                     (way["change"], way["days"], way["hours"]))
                    if way["applies"] and isinstance(want["value"], int):
                        self.assertEqual(want["value"], way["value"])
                    self.assertEqual(want["reason"] is None, way["applies"] and way["days"] is not None)
                    self.assertEqual(way["applies"], row.find_element(By.TAG_NAME, "button").is_enabled())
                # Worded as the command line's table words them: the setting, the change, and
                # what it records or why it has none.
                table = cli(*args).split("\n\n")[-1].splitlines()[1:]
                said = [[cell.text for cell in row.find_elements(By.CSS_SELECTOR, "th, td")][:3] for row in rows]
                self.assertEqual([re.split(r"\s{2,}", line) for line in table],
                                 [[k, "-" if c == "\u2013" else c, t] for k, c, t in said])

    def test_apply_change_changes_the_setup_and_calculates(self):
        p = self.page
        c = way_cases()[0]  # TVI NTSC 16 channels, 2 x 4000 GB, 30 days
        self.ways_setup(c)
        before = p.js("return window.durnell.setupText()")
        address = p.js("return window.durnell.address()")
        frame_rate = p.el("waysRows").find_element(By.CSS_SELECTOR, "tr[data-change=frameRate]")
        self.assertEqual("Record at most 5 frames/s", frame_rate.find_elements(By.TAG_NAME, "td")[0].text)
        frame_rate.find_element(By.TAG_NAME, "button").click()
        self.assertEqual("32 days 1 hour", p.result())
        cells = lambda col: [[c["text"] for c in r["cells"] if c["col"] == col][0] for r in p.state()["rows"]]
        self.assertEqual(["5"] * 16, cells(4))
        self.assertNotEqual(before, p.js("return window.durnell.setupText()"))
        # The setup as the programs write it with that change, and the address follows it.
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "a.durnell")
            cli("--model", "TVI", "--channels", "16", "--disks", "2", "--capacity", "4000", "--frame-rate", "5",
                "--save-setup", path)
            with open(path, encoding="utf-8") as f:
                self.assertEqual(f.read(), p.js("return window.durnell.setupText()"))
        self.assertNotEqual(address, p.js("return window.durnell.address()"))
        # Reached now: every way says so and none can be applied.
        buttons = p.el("waysRows").find_elements(By.TAG_NAME, "button")
        self.assertEqual([False] * 6, [b.is_enabled() for b in buttons])
        # Hours a day changes the typed cells; the disks way the disk field.
        self.ways_setup(c)
        p.el("waysRows").find_element(By.CSS_SELECTOR, "tr[data-change=hours] button").click()
        self.assertEqual((["6"] * 16, "34 days 11 hours"), (cells(5), p.result()))
        self.ways_setup(c)
        p.el("waysRows").find_element(By.CSS_SELECTOR, "tr[data-change=disks] button").click()
        self.assertEqual(("7", "30 days 4 hours"), (p.el("disks").get_attribute("value"), p.result()))

    # --- files and the address ----------------------------------------------------------------
    def test_save_and_open_a_setup_file_through_a_real_file(self):
        with tempfile.TemporaryDirectory() as folder:
            d = browser(downloads=folder)
            try:
                p = Page(d).open()
                d.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
                p.choose(p.el("model"), "NVR")
                p.choose(p.el("channelCount"), "8")
                p.choose(p.el("standard"), "PAL")
                p.choose(p.cell(3, 0), "Off")
                p.commit(2, 2, "2048")
                p.choose(p.cell(5, 4), "13")
                p.commit(0, 5, "12")
                p.calculate(2, 4000)
                p.el("save").click()
                saved = os.path.join(folder, "setup.durnell")
                for _ in range(100):
                    if os.path.exists(saved):
                        break
                    time.sleep(0.1)
                with open(saved, "rb") as f:
                    page_bytes = f.read()
                desktop = os.path.join(folder, "desktop.durnell")
                cli("--model", "NVR", "--channels", "8", "--standard", "PAL", "--channel", "3:record=off",
                    "--channel", "2:bitrate=2048", "--channel", "5:frame-rate=13", "--hours", "12",
                    "--disks", "2", "--capacity", "4000", "--save-setup", desktop)
                with open(desktop, "rb") as f:
                    self.assertEqual(f.read(), page_bytes)
                result = p.result()
                p.el("reset").click()
                p.choose(p.el("model"), "960H")
                p.el("openFile").send_keys(saved)
                WebDriverWait(d, 10).until(lambda _: p.result() == result)
                self.assertEqual(page_bytes.decode("utf-8"), p.js("return window.durnell.setupText()"))
                # A file that is no setup says why and leaves the window as it was.
                bad = os.path.join(folder, "bad.durnell")
                with open(bad, "w", encoding="utf-8") as f:
                    f.write('{"format": "durnell-setup", "version": 1,\n "channels": 5}')
                p.el("openFile").send_keys(bad)
                WebDriverWait(d, 10).until(lambda _: p.js("return document.getElementById('message').open"))
                self.assertEqual('The setup "bad.durnell" cannot be opened. The value of "channels" is not valid.',
                                 p.message())
                self.assertEqual(result, p.result())
            finally:
                d.quit()

    def test_an_opened_files_site_customer_and_notes_are_saved_and_printed(self):
        p = self.page
        with tempfile.TemporaryDirectory() as folder:
            downloads = os.path.join(folder, "downloads")
            os.mkdir(downloads)
            source = os.path.join(folder, "harbour.durnell")
            with open(source, "w", encoding="utf-8") as f:
                json.dump({"format": "durnell-setup", "version": 1, "model": "TVI", "disks": 2, "capacity": 1000,
                           "site": "Warehouse north", "customer": "Harbour Logistics",
                           "notes": "Camera 3\nabove the gate"}, f)
            desktop = os.path.join(folder, "desktop.durnell")
            cli("--setup", source, "--save-setup", desktop)
            p.d.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
            p.el("openFile").send_keys(source)
            WebDriverWait(p.d, 10).until(lambda _: "Harbour" in p.js("return window.durnell.setupText()"))
            p.el("save").click()
            saved = os.path.join(downloads, "harbour.durnell")
            WebDriverWait(p.d, 10).until(lambda _: os.path.exists(saved))
            with open(saved, "rb") as f, open(desktop, "rb") as g:
                self.assertEqual(g.read(), f.read())
            printed = p.js("return document.getElementById('reportSite').textContent")
            self.assertIn("Customer: Harbour Logistics", printed)

    def test_address_round_trip_and_change(self):
        p = self.page
        p.choose(p.el("model"), "AHD_720P")
        p.choose(p.el("standard"), "PAL")
        p.choose(p.el("channelCount"), "8")
        p.calculate(1, 1000)
        self.assertEqual("3 days 19 hours", p.result())
        hash_ = p.js("return window.durnell.address()")
        setup = p.js("return window.durnell.setupText()")
        self.assertEqual("#setup=" + base64url(setup) + "&lang=eng", hash_)
        length = p.js("return history.length")
        p.choose(p.el("channelCount"), "16")
        self.assertEqual(length, p.js("return history.length"))  # replaced, never pushed
        p.open()
        p.d.get("file://" + PAGE + hash_)
        p.wait_ready()
        self.assertEqual(("3 days 19 hours", setup), (p.result(), p.js("return window.durnell.setupText()")))
        # A new address while the page is open loads its setup.
        other = json.dumps({"format": "durnell-setup", "version": 1, "model": "NVR", "standard": "NTSC",
                            "channels": 16, "disks": 4, "capacity": 3000})
        p.js("location.hash = arguments[0]", "#setup=" + base64url(other))
        WebDriverWait(p.d, 10).until(lambda _: p.result() == "15 days 22 hours")
        self.assertEqual("NVR", Select(p.el("model")).first_selected_option.text)

    def test_a_bad_or_foreign_fragment_gives_a_message_and_the_defaults(self):
        p = self.page
        cases = [
            ("#setup=!!!", "The setup in the address cannot be opened. The file is not valid JSON (line 1)."),
            ("#setup=" + base64url('{"format": "durnell-setup", "version": 1, "model": "XYZ"}'),
             'The setup in the address cannot be opened. The value of "model" is not valid.'),
            ("#setup=" + base64url('{"model": "NVR"'), "The setup in the address cannot be opened. The file is not valid JSON (line 1)."),
            ("#setup=" + base64url('{"format": "durnell-setup", "version": 9}'),
             "The setup in the address cannot be opened. The file was written by a newer version of the "
             "calculator (setup version 9); please update the calculator."),
            ("#section-2", "The address holds no calculator setup. The calculator starts with its defaults."),
        ]
        for fragment, message in cases:
            with self.subTest(fragment):
                p.d.get("about:blank")
                p.open(fragment)
                self.assertEqual(message, p.message())
                self.assertEqual(("960H", "4", "0"), (Select(p.el("model")).first_selected_option.text,
                                                      Select(p.el("channelCount")).first_selected_option.text,
                                                      p.result()))
                self.assertTrue(p.js("return location.hash.startsWith('#setup=')"))

    # --- a result belongs to its setup ---------------------------------------------------------
    def test_a_stale_result_is_greyed_reworded_and_never_printed(self):
        p = self.page
        self.assertEqual("9 days 3 hours", p.calculate(1, 500))
        self.assertEqual((False, ""), (p.stale(), p.el("reason").text))
        p.choose(p.cell(1, 1), "Low")
        stale = "The inputs have changed: press Calculate for their recording time."
        self.assertEqual((True, stale, "9 days 3 hours"), (p.stale(), p.el("reason").text, p.result()))
        self.assertEqual("italic", p.js("return getComputedStyle(document.getElementById('result')).fontStyle"))
        # The printed report is of the setup as it is now, never the stale result.
        current = json.loads(cli("--capacity", "500", "--channel", "1:quality=L", "--json"))["text"]
        self.assertNotEqual("9 days 3 hours", current)
        printed = p.printed()
        self.assertIn(current, printed)
        self.assertNotIn("9 days 3 hours", printed)
        # A new language words the result anew; it stays stale until Calculate.
        p.choose(p.el("language"), "한국어")
        self.assertEqual(("9일 3시간", True), (p.result(), p.stale()))
        p.el("calculate").click()
        self.assertEqual((False, ""), (p.stale(), p.el("reason").text))
        korean = json.loads(cli("--capacity", "500", "--channel", "1:quality=L", "--language", "kor", "--json"))["text"]
        self.assertEqual(korean, p.result())
        # Typing a disk count is an edit too.
        p.type_into("disks", "2")
        self.assertTrue(p.stale())

    # --- texts and numbers read as the programs read them ------------------------------------
    def test_files_open_and_are_refused_as_the_programs_do(self):
        """Texts with a NUL or half a surrogate pair inside, numbers beyond a double or exactly beyond
        2^53, nests too deep, bytes that are no UTF-8, a byte-order mark: the page opens what the
        programs open, says what they say of the rest, and keeps every character it opens."""
        setup = '{"format": "durnell-setup", "version": 1, '
        texts = {
            "nul_model": setup + '"model": "NVR\\u0000 more"}',
            "nul_site": setup + '"capacity": 500, "site": "before\\u0000after"}',
            "nul_quality": setup + '"channel": [{"quality": "L\\u0000junk"}]}',
            "nul_capacity": setup + '"capacity": "500\\u0000"}',
            "surrogate_site": setup + '\n\n"site": "x\\ud800y"}',
            "surrogate_nested": setup + '"zzz": {"a":\n "\\udc00"}}',
            "pair_site": setup + '"capacity": 500, "site": "\\ud83d\\ude00 ok"}',
            "deep_open": setup + '"channel": ' + "[" * 100,
            "deep_closed": setup + '"channel": ' + "[" * 30 + "]" * 30 + "}",
            "deep_then_bad": setup + '"channel": ' + "[" * 30 + "]" * 30 + ", }",
            "version_2_63": '{"format": "durnell-setup", "version": 9223372036854775808}',
            "version_2_64_less_1": '{"format": "durnell-setup", "version": 18446744073709551615}',
            "version_2_64": '{"format": "durnell-setup", "version": 18446744073709551616}',
            "version_2_53_and_1": '{"format": "durnell-setup", "version": 9007199254740993}',
            "version_1e400": '{"format": "durnell-setup", "version": 1e400}',
            "disks_2_53_and_1": setup + '"disks": 9007199254740993}',
            "empty": "",
            "blank_lines": "  \n\n",
        }
        with tempfile.TemporaryDirectory() as folder:
            paths = {}
            for name, text in texts.items():
                paths[name] = os.path.join(folder, name + ".durnell")
                with open(paths[name], "w", encoding="utf-8") as f:
                    f.write(text)
            paths["not_utf8"] = os.path.join(folder, "not_utf8.durnell")
            with open(paths["not_utf8"], "wb") as f:
                f.write(b'{"format": "durnell-setup",\n "version": 1, "site": "\xff"}\n\n')
            for name, path in paths.items():
                with self.subTest(name):
                    self.page.open()
                    want = cli_open_message(path)
                    self.assertEqual(want, self.page.open_file(path))
                    if want is None:
                        saved = os.path.join(folder, name + ".saved")
                        cli("--setup", path, "--save-setup", saved)
                        with open(saved, encoding="utf-8") as f:
                            self.assertEqual(f.read(), self.page.js("return window.durnell.setupText()"))

    def test_a_file_with_a_byte_order_mark_opens(self):
        """Notepad writes one: the page opens the file as the programs open it without the mark."""
        text = '{"format": "durnell-setup", "version": 1, "model": "TVI", "disks": 2, "capacity": 4000}'
        with tempfile.TemporaryDirectory() as folder:
            marked, plain, saved = (os.path.join(folder, n) for n in ("marked.durnell", "plain.durnell", "saved"))
            with open(marked, "w", encoding="utf-8-sig") as f:
                f.write(text)
            with open(plain, "w", encoding="utf-8") as f:
                f.write(text)
            self.assertIsNone(self.page.open_file(marked))
            cli("--setup", plain, "--save-setup", saved)
            with open(saved, encoding="utf-8") as f:
                self.assertEqual(f.read(), self.page.js("return window.durnell.setupText()"))
            if cli_open_message(marked) is not None:
                self.skipTest("the programs' reader does not take the mark yet")

    def test_a_setup_no_door_could_read_back_is_neither_saved_nor_put_in_the_address(self):
        """A setup of 1 MiB whose notes fill it opens; written out with all 16 channels it is larger
        than 1 MiB, so Save says so with the window's message and writes nothing, and the address
        keeps only the language."""
        head = '{"format": "durnell-setup", "version": 1, "channels": 16, "capacity": 500, "notes": "'
        notes = "a" * (1024 * 1024 - len(head) - 2)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "full.durnell")
            with open(path, "w", encoding="utf-8") as f:
                f.write(head + notes + '"}')
            self.assertEqual(1024 * 1024, os.path.getsize(path))
            p = self.page
            p.d.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
            self.assertIsNone(p.open_file(path))
            self.assertEqual(len(notes), p.js("return window.durnell.freeTexts().notes.length"))
            p.el("save").click()
            self.assertEqual('The setup "full.durnell" cannot be saved. The file is larger than 1 MiB.', p.message())
            self.assertEqual("#lang=eng", p.js("return window.durnell.address()"))
            time.sleep(1)
            self.assertEqual(["full.durnell"], os.listdir(folder))

    # --- languages ----------------------------------------------------------------------------
    def test_language_switch_direction_and_address(self):
        p = self.page
        p.choose(p.el("language"), "한국어")
        self.assertEqual(("ko-KR", "ltr", "계산"), (p.js("return document.documentElement.lang"),
                                                   p.js("return document.documentElement.dir"), p.el("calculate").text))
        self.assertTrue(p.js("return window.durnell.address().endsWith('&lang=kor')"))
        p.choose(p.el("language"), "עברית")
        self.assertEqual("rtl", p.js("return document.documentElement.dir"))
        self.assertEqual("he-IL", p.js("return document.documentElement.lang"))
        names = [o.text for o in Select(p.el("language")).options]
        self.assertEqual(11, len(set(names)))

    def test_the_browser_language_is_the_default(self):
        for languages, label in (("ko-KR,en", "계산"), ("de-DE,zh-TW", "計算"), ("de-DE,fr", "Calculate")):
            with self.subTest(languages):
                d = browser(languages=languages)
                try:
                    p = Page(d).open()
                    self.assertEqual(label, p.el("calculate").text)
                finally:
                    d.quit()

    # --- offline, print, phone, accessibility --------------------------------------------------
    def test_works_with_the_network_blocked_and_requests_nothing(self):
        d = browser()
        try:
            d.execute_cdp_cmd("Network.enable", {})
            d.execute_cdp_cmd("Network.emulateNetworkConditions",
                              {"offline": True, "latency": 0, "downloadThroughput": 0, "uploadThroughput": 0})
            p = Page(d).open()
            self.assertEqual("9 days 3 hours", p.calculate(1, 500))
            self.assertEqual(0, p.js("return performance.getEntriesByType('resource').length"))
            policy = p.js("return document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]').content")
            for part in ("default-src 'none'", "connect-src 'none'", "'wasm-unsafe-eval'"):
                self.assertIn(part, policy)
            # Only the served folder may install: the one file names no manifest, no worker.
            self.assertNotIn("'self'", policy)
            self.assertEqual(0, p.js("return document.querySelectorAll('link[rel=manifest]').length"))
            self.assertEqual([], [e for e in d.get_log("browser") if e["level"] == "SEVERE"])
        finally:
            d.quit()

    def test_the_served_folder_installs_and_answers_offline_after_one_visit(self):
        d = browser()
        try:
            with Server() as server:
                p = Page(d).serve(server.url)
                self.assertEqual([], d.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"])
                manifest = d.execute_cdp_cmd("Page.getAppManifest", {})
                self.assertEqual([], manifest["errors"])
                self.assertEqual("standalone", json.loads(manifest["data"])["display"])
                policy = p.js("return document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]').content")
                for part in ("default-src 'none'", "connect-src 'none'", "manifest-src 'self'", "worker-src 'self'"):
                    self.assertIn(part, policy)
                # The worker has kept the page once it is ready.
                kept = d.execute_async_script(
                    "const done = arguments[arguments.length - 1];"
                    "navigator.serviceWorker.ready.then(() => caches.keys())"
                    ".then((names) => Promise.all(names.map((n) => caches.open(n).then((c) => c.keys()))))"
                    ".then((lists) => done(lists.flat().map((r) => new URL(r.url).pathname)));")
                self.assertIn("/", kept)
                server.stop()
            d.execute_cdp_cmd("Network.enable", {})
            d.execute_cdp_cmd("Network.emulateNetworkConditions",
                              {"offline": True, "latency": 0, "downloadThroughput": 0, "uploadThroughput": 0})
            d.refresh()
            p.wait_ready()
            self.assertEqual("9 days 3 hours", p.calculate(1, 500))
            self.assertTrue(p.js("return navigator.serviceWorker.controller !== null"))
            self.assertEqual([], [e for e in d.get_log("browser") if e["level"] == "SEVERE"])
        finally:
            d.quit()

    def test_print_puts_the_report_on_one_page(self):
        p = self.page
        p.choose(p.el("model"), "NVR")
        p.choose(p.el("channelCount"), "16")
        p.calculate(4, 3000)
        with tempfile.TemporaryDirectory() as folder:
            for paper, (w, h) in (("A4", (8.27, 11.69)), ("Letter", (8.5, 11))):
                pdf = p.d.execute_cdp_cmd("Page.printToPDF", {"paperWidth": w, "paperHeight": h, "preferCSSPageSize": True})
                path = os.path.join(folder, paper + ".pdf")
                with open(path, "wb") as f:
                    f.write(base64.b64decode(pdf["data"]))
                info = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
                self.assertRegex(info, r"Pages:\s+1\n", paper)
                text = subprocess.run(["pdftotext", path, "-"], capture_output=True, text=True).stdout
                for part in ("Recording Time Report", "15 days 22 hours", "GB / Day", "Total", "16"):
                    self.assertIn(part, text, paper)

    # --- the bitrate estimated from a camera --------------------------------------------------
    def estimate(self, row, megapixels, codec, scene):
        """Opens the camera dialog of a bitrate cell (row 0: every channel), chooses and takes it."""
        p = self.page
        p.el(f"camera-{row}").click()
        self.assertTrue(p.js("return document.getElementById('camera').open"))
        Select(p.el("cameraMegapixels")).select_by_value(str(megapixels))
        Select(p.el("cameraCodec")).select_by_value(str(codec))
        Select(p.el("cameraScene")).select_by_value(str(scene))
        figures = (p.el("cameraEstimate").text, p.el("cameraNote").text)
        p.el("cameraOk").click()
        return figures

    def test_the_camera_cases_through_the_dialog(self):
        p = self.page
        codecs = {"h264": 0, "h265": 1, "h264+": 2, "h265+": 3}
        scenes = {"quiet": 0, "normal": 1, "busy": 2}
        for case in camera_cases():
            with self.subTest(case["name"]):
                p.open()
                p.choose(p.el("standard"), case["standard"])
                p.choose(p.el("model"), "NVR")
                estimate, note = self.estimate(0, case["mp"], codecs[case["codec"].lower()],
                                               scenes[case["scene"].lower()])
                self.assertEqual(f"Estimated bitrate: {case['kbps']} kbit/s", estimate)
                self.assertEqual(bool(case["note"]), bool(note))
                self.assertEqual([str(case["kbps"])] * 4, [p.cell(r, 2).get_attribute("value") for r in range(1, 5)])
                self.assertEqual(case["result"], p.calculate(1, 1000))

    def test_a_camera_is_kept_marked_saved_and_dropped_by_a_typed_bitrate(self):
        p = self.page
        p.choose(p.el("model"), "NVR")
        self.estimate(2, 8, 0, 2)  # 8 MP H.264, a busy scene: over the limit
        field = p.cell(2, 2)
        self.assertEqual("8192", field.get_attribute("value"))
        self.assertIn("estimated", field.get_attribute("class"))
        self.assertIn("8 MP", field.get_attribute("title"))
        self.assertEqual("camera-2", p.js("return document.activeElement.id"))  # the focus comes back
        report = p.js("return [...document.querySelectorAll('#reportRows td')].map((td) => td.textContent)")
        self.assertIn("8192*", report)
        self.assertTrue(p.js("return document.getElementById('reportCameraNote').textContent.startsWith('*')"))
        setup = json.loads(p.js("return window.durnell.setupText()"))
        self.assertEqual(2, setup["version"])
        self.assertEqual({"mp": 8, "codec": "h264", "scene": "busy"}, setup["channel"][1]["camera"])
        # Through the address the camera comes back.
        hash_ = p.js("return window.durnell.address()")
        p.open()
        p.d.get("file://" + PAGE + hash_)
        p.wait_ready()
        self.assertIn("estimated", p.cell(2, 2).get_attribute("class"))
        # Escape cancels; a typed bitrate drops the camera.
        p.el("camera-2").click()
        p.js("document.getElementById('camera').dispatchEvent(new Event('cancel', {cancelable: true}))")
        self.assertFalse(p.js("return document.getElementById('camera').open"))
        p.commit(2, 2, "3000")
        self.assertNotIn("estimated", p.cell(2, 2).get_attribute("class"))
        self.assertNotIn("camera", p.js("return window.durnell.setupText()"))

    # Whatever sticks out of the viewport sideways, and the controls smaller than a fingertip.
    LAYOUT = """const width = document.documentElement.clientWidth;
        const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
        const wide = [...document.querySelectorAll('#app *')].filter(shown)
            .filter((e) => !e.closest('.tablewrap') || getComputedStyle(document.getElementById('channelsWrap')).overflowX === 'visible')
            .filter((e) => { const r = e.getBoundingClientRect(); return r.left < -0.5 || r.right > width + 0.5; })
            .map((e) => e.id || e.tagName);
        const small = [...document.querySelectorAll('#app button, #app select, #app input, #app textarea')].filter(shown)
            .filter((e) => { const r = e.getBoundingClientRect(); return r.width < 44 || r.height < 44; })
            .map((e) => e.id);
        return [document.documentElement.scrollWidth - width, wide.slice(0, 5), small.slice(0, 5)];"""

    def test_phone_and_laptop_widths_fit_every_model(self):
        """At 360 px every channel's values of a 16-channel table of each model type lie within the
        viewport (reached by scrolling down only), large enough to touch, in English and Hebrew; at
        1280 px the page does not scroll sideways either."""
        for width, height, languages in ((360, 800, ("eng", "heb")), (1280, 900, ("eng",))):
            d = browser(width=width, height=height)
            try:
                for language in languages:
                    p = Page(d).open("#lang=" + language)
                    for model in [m["label"] for m in p.state()["models"]]:
                        with self.subTest(width=width, language=language, model=model):
                            p.choose(p.el("model"), model)
                            p.choose(p.el("channelCount"), "16")
                            overflow, wide, small = p.js(self.LAYOUT)
                            self.assertEqual((0, []), (overflow, wide))
                            if width > 600:
                                continue
                            self.assertEqual([], small)
                            # Each channel's card: its number and every value side by side in view.
                            for row in (1, 16):
                                cards = p.js("""const tr = document.getElementById('cell-' + arguments[0] + '-0').closest('tr');
                                    return [...tr.querySelectorAll('select, input, span')].map((e) => {
                                      const r = e.getBoundingClientRect(); return [r.left, r.right]; });""", row)
                                self.assertGreater(len(cards), 4)
                                for left, right in cards:
                                    self.assertTrue(0 <= left and right <= width, (row, left, right))
            finally:
                d.quit()

    def test_phone_result_stays_in_view_and_marks_a_stale_result(self):
        d = browser(width=360, height=800)
        try:
            p = Page(d).open()
            p.choose(p.el("channelCount"), "16")
            p.calculate(1, 500)
            self.assertFalse(p.stale())
            field = p.cell(16, 5)
            p.js("arguments[0].scrollIntoView({block: 'center'}); arguments[0].focus(); arguments[0].select()", field)
            field.send_keys("12", Keys.TAB)
            inside = p.js("""const r = document.getElementById('result').getBoundingClientRect();
                const c = document.getElementById('calculate').getBoundingClientRect();
                return r.top >= 0 && c.bottom <= innerHeight && r.width > 0;""")
            self.assertTrue(inside, "the result and Calculate in view after editing channel 16")
            self.assertTrue(p.stale())
            p.el("calculate").click()
            self.assertFalse(p.stale())
            # The channel's number stays on screen while its card scrolls past the top.
            top = p.js("""const th = document.getElementById('cell-16-0').closest('th');
                th.closest('tr').scrollIntoView({block: 'start'}); scrollBy(0, 30);
                return th.getBoundingClientRect().top;""")
            self.assertGreaterEqual(top, -0.5)
        finally:
            d.quit()

    # --- keys ---------------------------------------------------------------------------------
    def test_tab_and_shift_tab_move_on_from_a_typed_field(self):
        p = self.page
        for key, expected in ((Keys.TAB, "motion-1"), (Keys.SHIFT + Keys.TAB, "cell-1-4")):
            with self.subTest(expected):
                field = p.cell(1, 5)
                p.js("arguments[0].focus(); arguments[0].select()", field)
                field.send_keys("7", key)
                p.settle()
                self.assertEqual(expected, p.js("return document.activeElement.id"))
                self.assertEqual("7", p.state()["rows"][0]["cells"][-1]["text"])
                p.commit(1, 5, "24")

    def test_a_list_changes_the_channels_only_on_a_committed_choice(self):
        """Arrow keys only move a closed list's choice; Enter, or leaving it, commits, as for a
        native list; the header's list then sets every channel."""
        p = self.page
        for commit in (Keys.ENTER, Keys.TAB):
            with self.subTest(commit=commit):
                p.open()
                before = [row["cells"][1]["command"] for row in p.state()["rows"]]
                header = p.cell(0, 1)
                p.js("arguments[0].focus()", header)
                header.send_keys(Keys.ARROW_DOWN)
                chosen = int(p.js("return arguments[0].value", header))
                if chosen == before[0]:
                    header.send_keys(Keys.ARROW_DOWN)
                    chosen = int(p.js("return arguments[0].value", header))
                self.assertEqual(before, [row["cells"][1]["command"] for row in p.state()["rows"]])
                header.send_keys(commit)
                p.settle()
                self.assertEqual([chosen] * len(before), [row["cells"][1]["command"] for row in p.state()["rows"]])

    def test_enter_in_the_disk_fields_and_ctrl_enter_calculate(self):
        p = self.page
        self.assertIn("Ctrl", p.js("return getComputedStyle(document.getElementById('calculate'), '::after').content"))
        for field in ("disks", "capacity"):
            with self.subTest(field):
                p.open()
                p.type_into("disks", "1")
                p.type_into("capacity", "500")
                p.el(field).send_keys(Keys.ENTER)
                self.assertEqual("9 days 3 hours", p.result())
        # From a cell still being typed into: the number counts.
        p.open()
        p.type_into("disks", "1")
        p.type_into("capacity", "500")
        p.js("arguments[0].focus(); arguments[0].select()", p.cell(1, 5))
        p.cell(1, 5).send_keys("12", Keys.CONTROL + Keys.ENTER)
        self.assertEqual("12", p.state()["rows"][0]["cells"][-1]["text"])
        self.assertFalse(p.stale())
        self.assertNotEqual("9 days 3 hours", p.result())

    # --- the recorder's limits, motion, the check at handover, free texts -----------------------
    # Rows of tests/support/limit_cases.h: model, bitrate, array level, spares, bays, largest disk,
    # incoming, disks, capacity, result, status.
    LIMIT_CASES = (
        ("TVI", 0, 4, 1, "4", "", "", 5, 8000, "", "5 disks do not fit the recorder's 4 drive bays."),
        ("TVI", 0, 4, 1, "8", "", "", 8, 8000, "43 days 7 hours", ""),
        ("TVI", 0, 0, 0, "4", "20", "", 4, 20000, "87 days 9 hours", ""),
        ("NVR", 8192, 0, 0, "", "", "128", 4, 4000, "10 days 16 hours",
         "The channels send 139.52 Mbit/s, more than the recorder's incoming 128 Mbit/s."),
        ("NVR", 8192, 0, 0, "", "", "160", 4, 4000, "10 days 16 hours", ""),
    )

    def test_limits_typed_on_the_page_give_the_shared_cases(self):
        p = self.page
        for model, bitrate, level, spares, bays, disk, incoming, disks, capacity, result, status in self.LIMIT_CASES:
            with self.subTest(model=model, bays=bays, disk=disk, incoming=incoming):
                p.open()
                p.choose(p.el("model"), model)
                p.choose(p.el("channelCount"), "16")
                if bitrate:
                    p.commit(0, 2, str(bitrate))
                Select(p.el("arrayLevel")).select_by_index(level)
                p.type_into("spares", str(spares))
                for field, value in (("bays", bays), ("maxDisk", disk), ("maxIncoming", incoming)):
                    if value:
                        p.type_into(field, value)
                self.assertEqual((result, status), (p.calculate(disks, capacity), p.el("reason").text))
                printed = p.printed()
                if bays:
                    self.assertRegex(printed, r"Drive bays\s+" + bays)
                if status and incoming:
                    self.assertIn("139.52 Mbit/s", printed)
        # The incoming bandwidth is an NVR's; a value beyond the field's is marked and refused.
        p.choose(p.el("model"), "TVI")
        self.assertFalse(p.el("maxIncoming").is_enabled())
        p.type_into("bays", "65")
        self.assertEqual("true", p.el("bays").get_attribute("aria-invalid"))
        self.assertEqual(6, p.state()["limits"]["bays"], "the last value the field took stays")

    def motion_mix(self):
        """The mix of tests/support/motion_cases.h: NVR, 16 channels, each with its hours and share."""
        p = self.page
        hours = [24, 24, 24, 24, 12, 12, 12, 12, 24, 24, 24, 24, 8, 8, 8, 8]
        shares = [100, 90, 80, 75, 70, 60, 50, 50, 40, 33, 30, 25, 20, 10, 5, 1]
        p.choose(p.el("model"), "NVR")
        p.choose(p.el("channelCount"), "16")
        for row in range(1, 17):
            p.commit(row, 5, str(hours[row - 1]))
            field = p.el(f"motion-{row}")
            p.js("arguments[0].value = arguments[1]; arguments[0].dispatchEvent(new Event('change'))",
                 field, str(shares[row - 1]))
            p.settle()
        return p.calculate(3, 4000)

    def test_motion_shares_per_channel_and_for_all(self):
        p = self.page
        self.assertEqual("42 days 18 hours", self.motion_mix())
        self.assertIn("24 · 90 %", p.printed())
        # 24 hours at 50 % record exactly as 12 hours.
        p.open()
        p.commit(0, 5, "12")
        twelve = p.calculate(1, 500)
        p.open()
        p.js("const f = document.getElementById('motion-0'); f.value = '50'; f.dispatchEvent(new Event('change'))")
        p.settle()
        self.assertEqual(twelve, p.calculate(1, 500))
        self.assertEqual({50}, {row["motion"] for row in p.state()["rows"]})

    def test_the_check_at_handover_and_its_report(self):
        p = self.page
        self.motion_mix()
        for gb, hours, sentence in (("6621.75", "576", None),
                                    ("2665.25", "168", "The recorder writes 38 % more than calculated"),
                                    ("662.18", "72", "The recorder writes 20 % less than calculated"),
                                    ("0", "24", "Enter the gigabytes the recorder has written")):
            with self.subTest(gb):
                p.type_into("measuredGB", gb)
                p.type_into("measuredHours", hours)
                lines = p.el("handoverLines").text
                if sentence:
                    self.assertIn(sentence, lines)
                else:
                    self.assertIn("the disks keep 42 days 18 hours", lines)
                    self.assertNotIn("than calculated", lines)
        p.type_into("measuredGB", "2665.25")
        p.type_into("measuredHours", "168")
        printed = p.printed()
        self.assertIn("Measured at handover", printed)
        self.assertIn("38 % more", printed)
        p.type_into("measuredGB", "abc")
        self.assertEqual("true", p.el("measuredGB").get_attribute("aria-invalid"))

    def test_site_customer_notes_and_the_plans_target_kept_in_the_address(self):
        p = self.page
        p.calculate(1, 1000)
        p.type_into("site", "Gate 3")
        p.type_into("notes", "Rack B")
        p.type_into("planDays", "45")
        hash_ = p.js("return window.durnell.address()")
        self.assertTrue(hash_.endswith("&days=45&hours=0"), hash_)
        p.d.get("about:blank")
        p.open(hash_)
        self.assertEqual(("Gate 3", "Rack B", "45"), (p.el("site").get_attribute("value"),
                                                      p.el("notes").get_attribute("value"),
                                                      p.el("planDays").get_attribute("value")))
        self.assertIn("Site: Gate 3", p.printed())

    def test_accessibility_axe_reports_no_violations(self):
        with open(AXE, encoding="utf-8") as f:
            axe = f.read()
        p = self.page
        for setup in ("eng", "nvr", "heb", "dark"):
            with self.subTest(setup):
                if setup == "dark":
                    p.d.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                        {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
                    p.d.get("about:blank")
                    p.open()
                    p.choose(p.el("model"), "NVR")
                    p.calculate(1, 10)
                    self.assertEqual("rgb(21, 21, 21)", p.js("return getComputedStyle(document.documentElement).backgroundColor"))
                elif setup == "nvr":
                    p.choose(p.el("model"), "NVR")
                    p.choose(p.cell(2, 0), "Off")
                    p.calculate(1, 10)  # an empty result with its reason
                else:
                    p.d.get("about:blank")
                    p.open("#lang=" + setup)
                p.js(axe)
                result = p.d.execute_async_script(
                    "const done = arguments[arguments.length - 1];"
                    "axe.run(document).then((r) => done(r.violations.map((v) => v.id + ': ' + v.nodes.length)));")
                self.assertEqual([], result)
        p.d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
        # Every table is named.
        self.assertEqual([], p.js("""return [...document.querySelectorAll('#app table')]
            .filter((t) => !t.caption && !t.getAttribute('aria-labelledby') && !t.getAttribute('aria-label'))
            .map((t) => t.id);"""))
        # Every control has a name, and the table is a real table with header cells.
        unnamed = p.js("""return [...document.querySelectorAll('#app select, #app input:not([hidden]), #app button')]
            .filter((e) => !(e.labels && e.labels.length) && !e.getAttribute('aria-label') && !e.textContent.trim())
            .map((e) => e.id);""")
        self.assertEqual([], unnamed)
        self.assertGreater(len(p.el("channels").find_elements(By.CSS_SELECTOR, "thead th[scope=col]")), 3)


if __name__ == "__main__":
    runner = unittest.TextTestRunner(verbosity=2)
    outcome = runner.run(unittest.defaultTestLoader.loadTestsFromTestCase(PageTests))
    failed = len(outcome.failures) + len(outcome.errors)
    print(f"{outcome.testsRun - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)
