#!/usr/bin/python3
"""Figures of the offline page in headless Chromium: its size, the time from navigation to the
first result (opened from a file, and served from web/site/ on a local server: the first visit and
later ones from the service worker's cache), and the engine's setups per second in the page beside
the same function compiled natively (page_engine_bench) and beside durnell-cli --batch.

Usage: /usr/bin/python3 bench/web/page_bench.py [BUILD_DIR]
"""
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
sys.argv[1:] = [BUILD]
import page_tests  # noqa: E402  (the same browser, page and request generator as the tests)
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402


def keystroke(page, value):
    """Milliseconds from typing a capacity to the next frame after it."""
    return page.d.execute_async_script("""
        const done = arguments[arguments.length - 1];
        const field = document.getElementById('capacity');
        const start = performance.now();
        field.value = arguments[0];
        field.dispatchEvent(new Event('input'));
        requestAnimationFrame(() => setTimeout(() => done(performance.now() - start), 0));""", value)


def large_setup(page):
    """A valid setup whose notes fill its 1 MiB: the time to open it and to take a keystroke, beside
    a setup without notes."""
    head = '{"format": "durnell-setup", "version": 1, "channels": 16, "disks": 2, "capacity": 500, "notes": "'
    with tempfile.TemporaryDirectory() as folder:
        for name, notes in (("no notes", ""), ("1 MiB of notes", "a" * (1024 * 1024 - len(head) - 2))):
            path = os.path.join(folder, "setup.durnell")
            with open(path, "w", encoding="utf-8") as f:
                f.write(head + notes + '"}')
            page.open()
            start = time.perf_counter()
            page.el("openFile").send_keys(path)
            WebDriverWait(page.d, 60).until(lambda _: page.result() not in ("0", ""))
            opened = (time.perf_counter() - start) * 1000
            keys = [keystroke(page, str(600 + i)) for i in range(7)]
            print(f"a setup with {name}: opened in {opened:.0f} ms, a keystroke to the next frame "
                  f"{statistics.median(keys):.1f} ms (median of 7)")


def first_results(page, open_page, runs=7, before=lambda: None):
    """Median milliseconds from navigation to the first result, as the page tells (readyAt) and as
    the driver sees it."""
    firsts, walls = [], []
    for _ in range(runs):
        page.d.get("about:blank")
        before()
        start = time.perf_counter()
        open_page()
        walls.append((time.perf_counter() - start) * 1000)
        assert page.result() == "15 days 22 hours"
        firsts.append(page.js("return window.durnell.readyAt"))
    return statistics.median(firsts), statistics.median(walls)


def main():
    page_file = page_tests.PAGE
    print(f"page size: {os.path.getsize(page_file)} bytes")
    setup = json.dumps({"format": "durnell-setup", "version": 1, "model": "NVR", "standard": "NTSC",
                        "channels": 16, "disks": 4, "capacity": 3000})
    address = "#setup=" + page_tests.base64url(setup)

    if os.path.isdir(page_tests.SITE):
        # The served folder: the first visit from the server, then from the service worker's cache.
        driver = page_tests.browser()
        try:
            with page_tests.Server() as server:
                page = page_tests.Page(driver)
                origin = server.url.rstrip("/")
                forget = lambda: driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
                    "origin": origin, "storageTypes": "service_workers,cache_storage"})
                first, first_wall = first_results(page, lambda: page.serve(server.url + address), before=forget)
                page.serve(server.url + address)
                driver.execute_async_script("navigator.serviceWorker.ready.then(arguments[arguments.length - 1])")
                kept, kept_wall = first_results(page, lambda: page.serve(server.url + address))
        finally:
            driver.quit()
        print(f"navigation to first result, served: {first:.0f} ms on a first visit, {kept:.0f} ms from the "
              f"service worker's cache (medians of 7; {first_wall:.0f} and {kept_wall:.0f} ms as the driver "
              f"sees them)")

    driver = page_tests.browser()
    try:
        page = page_tests.Page(driver)
        first, wall = first_results(page, lambda: page.open(address))
        print(f"navigation to first result, from file://: {first:.0f} ms in the page "
              f"(median of 7; {wall:.0f} ms as the driver sees it)")

        count = 200000
        rates = []
        for _ in range(3):
            seconds = page.js("const t = performance.now(); window.durnell.bench(arguments[0]);"
                              "return (performance.now() - t) / 1000;", count)
            rates.append(count / seconds)
        in_page = max(rates)

        large_setup(page)

        rng = random.Random(1)
        lines = [json.dumps(page_tests.random_request(rng)) for _ in range(20000)]
        seconds = page.js("const t = performance.now(); window.durnell.answerAll(arguments[0]);"
                          "return (performance.now() - t) / 1000;", lines)
        page_answers = len(lines) / seconds
    finally:
        driver.quit()

    native_out = subprocess.run([os.path.join(BUILD, "bin", "page_engine_bench"), "--benchmark_format=json"],
                                capture_output=True, text=True, check=True).stdout
    native = json.loads(native_out)["benchmarks"][0]["items_per_second"]
    stdin = "\n".join(lines) + "\n"
    start = time.perf_counter()
    subprocess.run([page_tests.CLI, "--batch"], input=stdin, capture_output=True, text=True, check=True)
    cli_answers = len(lines) / (time.perf_counter() - start)

    print(f"engine, 16-channel setups per second: {in_page:,.0f} in the page, {native:,.0f} natively "
          f"({native / in_page:.2f}x)")
    print(f"batch lines answered per second (JSON.parse and the hand-over included): {page_answers:,.0f} in the "
          f"page, {cli_answers:,.0f} by durnell-cli --batch (process start included)")


if __name__ == "__main__":
    main()
