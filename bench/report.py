#!/usr/bin/env python3
"""The benchmark's table, built from its figures ("<key> <value>" lines) and the
goals below: one row per measure, each goal's "Met" computed from the figures.

usage: report.py <figures file>
"""
import sys


def tenth(x):
    """A ratio as a goal states it: to one decimal."""
    return round(x, 1)


def cpu(v, prefix, wall):
    """The launcher's CPU time as a share of one core, alone and with what the
    wineserver did for it (its quiet rate subtracted)."""
    server = max(0.0, v[f"idle.wineserver_{prefix}cpu_ms"] - v["idle.wineserver_quiet_ms"] * v[wall])
    own_ms = v[f"idle.{prefix}cpu_ms"]
    return own_ms, server, own_ms / (v[wall] * 10), (own_ms + server) / (v[wall] * 10)


def growth(v, who):
    return (v[f"search.1000.{who}_us"] / v[f"search.100.{who}_us"],
            v[f"search.5000.{who}_us"] / v[f"search.1000.{who}_us"])


def within(a, b, factor):
    return tenth(a / b) <= factor and tenth(b / a) <= factor


class Goal:
    """A goal's threshold, written once: its text is made from it, and whether it is
    met is judged against it."""

    def __init__(self, limit, text, met):
        self.limit = limit
        self.text = text.format(limit=limit)
        self._met = met

    def met(self, v):
        return self._met(v, self.limit)


# Each row: the measure, then functions of the figures giving Tesmiro's figure,
# the yardstick's and their ratio, and the goal (None: information only).
ROWS = [
    ("Start to launch, against the same system work in the first design's order",
     lambda v: f"{v['start.launcher_ms']:.1f} ms",
     lambda v: f"{v['start.same_work_ms']:.1f} ms (window, COM, diagnosis file, Winsock, window search, claim, "
               "four link saves, script, ShellExecuteEx)",
     lambda v: f"{v['start.same_work_ratio']:.2f}× (rounds' middle half {v['start.same_work_ratio_q1']:.2f}–"
               f"{v['start.same_work_ratio_q3']:.2f}×)",
     Goal(1.0, "< {limit:.1f}×, median of the rounds' ratios", lambda v, limit: v["start.same_work_ratio"] < limit)),
    ("Start to launch, against a minimal launcher",
     lambda v: f"{v['start.launcher_ms']:.1f} ms",
     lambda v: f"{v['start.minimal_ms']:.1f} ms (registry and ShellExecuteA only)",
     lambda v: f"{v['start.ratio']:.2f}× ({v['start.ratio_q1']:.2f}–{v['start.ratio_q3']:.2f}×)",
     Goal(1.3, "≤ {limit}×", lambda v, limit: tenth(v["start.ratio"]) <= limit)),
    # What the shell adds to a launch: the floor below the minimal launcher.
    ("Start to launch without the shell, against the minimal launcher",
     lambda v: "–",
     lambda v: f"{v['start.create_process_ms']:.1f} ms (registry and CreateProcessA only), "
               f"minimal launcher {v['start.minimal_ms']:.1f} ms",
     lambda v: f"{v['start.create_process_ratio']:.2f}× ({v['start.create_process_ratio_q1']:.2f}–"
               f"{v['start.create_process_ratio_q3']:.2f}×)",
     None),
    ("Start to the splash on the screen, against the same run's launch",
     lambda v: f"{v['start.splash_ms']:.1f} ms",
     lambda v: f"{v['start.launcher_ms']:.1f} ms (start to launch)",
     lambda v: f"{v['start.splash_ratio']:.2f}× ({v['start.splash_ratio_q1']:.2f}–{v['start.splash_ratio_q3']:.2f}×)",
     Goal(1.15, "≤ {limit}×, median of the runs' ratios",
          lambda v, limit: round(v["start.splash_ratio"], 2) <= limit)),
    ("Four shortcut saves, within the start (median)",
     lambda v: f"{v['start.four_link_saves_ms']:.1f} ms", lambda v: "–", lambda v: "–", None),
    ("Quiet search, 1,000 windows (median)",
     lambda v: f"{v['search.1000.launcher_us']:.0f} µs",
     lambda v: f"{v['search.1000.bare_us']:.0f} µs (EnumWindows + GetClassNameA)",
     lambda v: f"{v['search.1000.ratio']:.2f}×",
     Goal(1.1, "≤ {limit}×", lambda v, limit: tenth(v["search.1000.ratio"]) <= limit)),
    # Wine: the cost per window varies with the number of windows; the search grows
    # linearly when it grows as the bare loop over the same windows does.
    ("Search growth 100 → 1,000 → 5,000",
     lambda v: " / ".join(f"{v[f'search.{n}.launcher_us']:.0f}" for n in (100, 1000, 5000)) + " µs",
     lambda v: " / ".join(f"{v[f'search.{n}.bare_us']:.0f}" for n in (100, 1000, 5000)) + " µs",
     lambda v: "×{:.1f}, ×{:.1f} (bare loop ×{:.1f}, ×{:.1f})".format(*growth(v, "launcher"), *growth(v, "bare")),
     Goal(1.1, "grows as the bare loop (within {limit}×)",
          lambda v, limit: all(within(g, b, limit) for g, b in zip(growth(v, "launcher"), growth(v, "bare"))))),
    ("Quiet search over 50 Java frames of another program",
     lambda v: f"{v['search.foreign50.java_us']:.0f} µs",
     lambda v: f"{v['search.foreign50.neutral_us']:.0f} µs (50 windows of another class)",
     lambda v: f"{v['search.foreign50.extra_us'] / 1000:+.1f} ms",
     Goal(50, "under +{limit} ms", lambda v, limit: v["search.foreign50.extra_us"] < limit * 1000)),
    ("CPU over the whole run (start included)",
     lambda v: "{0:.0f} ms in {1:.1f} s = {2:.2f} %".format(cpu(v, "", "idle.wall_s")[0], v["idle.wall_s"],
                                                             cpu(v, "", "idle.wall_s")[2]),
     lambda v: f"wineserver for it: {cpu(v, '', 'idle.wall_s')[1]:.0f} ms",
     lambda v: f"{cpu(v, '', 'idle.wall_s')[3]:.2f} % with it", None),
    ("CPU while waiting (after the first 10 s), own",
     lambda v: "{0:.0f} ms in {1:.1f} s = {2:.2f} %".format(cpu(v, "settled_", "idle.settled_wall_s")[0],
                                                             v["idle.settled_wall_s"],
                                                             cpu(v, "settled_", "idle.settled_wall_s")[2]),
     lambda v: f"wineserver for it: {cpu(v, 'settled_', 'idle.settled_wall_s')[1]:.0f} ms",
     lambda v: f"{cpu(v, 'settled_', 'idle.settled_wall_s')[3]:.2f} % with it",
     Goal(0.1, "< {limit} % of one core, own", lambda v, limit: cpu(v, "settled_", "idle.settled_wall_s")[2] < limit)),
    ("Splash picture decode (median)",
     lambda v: f"{v['decode.SPLASH_us']:.0f} µs", lambda v: f"background: {v['decode.BACKGROUND_us']:.0f} µs",
     lambda v: "–", None),
    ("Size, win32 (setup / system)",
     lambda v: f"{v['size.win32.setup_kb']:.0f} / {v['size.win32.system_kb']:.0f} KB", lambda v: "–", lambda v: "–",
     Goal(300, "≤ {limit} KB each",
          lambda v, limit: v["size.win32.setup_kb"] <= limit and v["size.win32.system_kb"] <= limit)),
    ("Size, win64 (setup / system)",
     lambda v: f"{v['size.win64.setup_kb']:.0f} / {v['size.win64.system_kb']:.0f} KB", lambda v: "–", lambda v: "–",
     Goal(300, "≤ {limit} KB each",
          lambda v, limit: v["size.win64.setup_kb"] <= limit and v["size.win64.system_kb"] <= limit)),
    ("Peak working set, against the same system parts",
     lambda v: f"{v['memory.launcher_peak_ws_kb'] / 1024:.1f} MB",
     lambda v: f"{v['memory.empty_libraries_peak_ws_kb'] / 1024:.1f} MB (a window, COM, a shell link, Winsock, controls)",
     lambda v: f"+{(v['memory.launcher_peak_ws_kb'] - v['memory.empty_libraries_peak_ws_kb']) / 1024:.1f} MB",
     Goal(2, "≤ +{limit} MB",
          lambda v, limit: (v["memory.launcher_peak_ws_kb"] - v["memory.empty_libraries_peak_ws_kb"]) / 1024 <= limit)),
    ("Peak working set, against an empty program (information)",
     lambda v: f"{v['memory.launcher_peak_ws_kb'] / 1024:.1f} MB",
     lambda v: f"{v['memory.empty_peak_ws_kb'] / 1024:.1f} MB (empty program)",
     lambda v: f"+{(v['memory.launcher_peak_ws_kb'] - v['memory.empty_peak_ws_kb']) / 1024:.1f} MB", None),
    ("Peak working set, against a window (information)",
     lambda v: f"{v['memory.launcher_peak_ws_kb'] / 1024:.1f} MB",
     lambda v: f"{v['memory.empty_window_peak_ws_kb'] / 1024:.1f} MB (empty program with one window)",
     lambda v: f"+{(v['memory.launcher_peak_ws_kb'] - v['memory.empty_window_peak_ws_kb']) / 1024:.1f} MB",
     None),
]


def main():
    figures = {}
    for line in open(sys.argv[1], encoding="utf-8"):
        parts = line.split()
        if len(parts) >= 2:
            figures[parts[0]] = float(parts[1])
    print("| Measure | Tesmiro | Yardstick | Ratio | Goal | Met |")
    print("|---|---|---|---|---|---|")
    for what, ours, base, ratio, goal in ROWS:
        try:
            cells = [ours(figures), base(figures), ratio(figures)]
            verdict = "–" if goal is None else "yes" if goal.met(figures) else "**no**"
        except KeyError as missing:
            sys.exit(f"report: no figure {missing} in {sys.argv[1]}")
        print(f"| {what} | {' | '.join(cells)} | {'–' if goal is None else goal.text} | {verdict} |")


if __name__ == "__main__":
    main()
