"""The data check's rules on the texts and the game's tables: fishes, levels,
their numbers as the game's parsers read them, and the upgrades."""

import os
import wave

import gamereaders
from check_resource_list import INTERIOR_GROUP, KINDS
from data_faults import HERE, SAMPLE_FILES, fault, parse, read_bytes


def check_texts(data):
    lang = parse(os.path.join(data, "language.xml"))
    if lang is None:
        return {}
    current = "English"
    file = None
    for el in lang.iter():
        if el.tag == "Language":
            current = el.get("current", "")
        if el.tag == current and current:
            file = el.get("text_data")
    if not file or not os.path.isfile(os.path.join(data, file)):
        fault("language.xml: no text file for %s" % current)
        return {}
    texts = parse(os.path.join(data, file))
    if texts is None:
        return {}
    have = {}
    for el in texts.iter("text"):
        have.setdefault(el.get("id", ""), el.get("data", ""))
    for line in open(os.path.join(HERE, "checks", "required_texts.txt")):
        tid = line.strip()
        if tid and not tid.startswith("#") and not have.get(tid):
            fault("%s: text %s is missing or empty" % (file, tid))
    for tid, text in have.items():
        if len(text.encode("utf-16-le")) // 2 > 2047:
            fault("%s: text %s is too long" % (file, tid))
    return have


def check_fishes(data):
    root = parse(os.path.join(data, "fishes.xml"))
    if root is None:
        return {}
    fishes = {}
    for f in root.iter("Fish"):
        kind = f.get("type")
        if kind not in KINDS:
            fault("fishes.xml: unknown kind %s" % kind)
            continue
        if kind in fishes:
            fault("fishes.xml: %s twice" % kind)
        info = {"interior": {}, "feed": [], "growth": 0, "brushes": [], "medicines": []}
        if float(f.get("waiting_time", 0)) <= 0 or float(f.get("time_between_requests", 0)) <= 0:
            fault("fishes.xml: %s needs positive waiting_time and time_between_requests" % kind)
        for c in f:
            wt = c.get("waiting_time")
            if wt is not None and float(wt) <= 1.5:
                fault("fishes.xml: %s %s waiting_time %s is shorter than the wish bubble's opening" % (kind, c.tag, wt))
            if c.tag == "InteriorConst":
                info["interior"] = {k: v for k, v in c.attrib.items() if k != "waiting_time"}
            elif c.tag == "Feed":
                info["feed"] = [int(x) for x in c.get("types", "").split(",") if x]
                info["growth"] = float(c.get("growth_percent", 0))
                if "." in c.get("growth_percent", ""):
                    fault("fishes.xml: %s growth_percent should be a whole number" % kind)
            elif c.tag == "DirtRetention":
                info["brushes"] = [int(x) for x in c.get("brushes", "").split(",") if x]
            elif c.tag == "Morbidity":
                info["medicines"] = [int(x) for x in c.get("medicines", "").split(",") if x]
            elif c.tag == "Sell":
                info["cost"] = float(c.get("final_cost", 0))
                if info["cost"] <= 0:
                    fault("fishes.xml: %s sells for nothing" % kind)
        if not info["feed"] or any(not 1 <= t <= 4 for t in info["feed"]):
            fault("fishes.xml: %s needs foods 1-4" % kind)
        if info["growth"] <= 0:
            fault("fishes.xml: %s does not grow" % kind)
        fishes[kind] = info
    for kind in KINDS:
        if kind not in fishes:
            fault("fishes.xml: no %s" % kind)
    # The training script's fish.
    f1, sh = fishes.get("FISH_1"), fishes.get("SHOAL_FISHES")
    if f1 and (f1["interior"] != {"ground": "ROCK", "algae": "GREEN_GRASS"} or not 50 <= f1["growth"] < 100
               or not {1, 2} <= set(f1["feed"])):
        fault("fishes.xml: the training needs FISH_1 on ROCK and GREEN_GRASS, foods 1 and 2, growth 50-99")
    if sh and (sh["interior"] != {"ground": "STONE", "algae": "BLUE_GRASS"} or not 33.34 <= sh["growth"] < 50
               or not {1, 2} <= set(sh["feed"])):
        fault("fishes.xml: the training needs SHOAL_FISHES on STONE and BLUE_GRASS, foods 1 and 2, growth 34-49")
    return fishes


def check_levels(data, fishes, texts):
    root = parse(os.path.join(data, "levels.xml"))
    if root is None:
        return
    keys = ["location", "location_level", "food_types", "brush_types", "medic_types",
            "machine_ingridients", "base_aquariums"]
    carried = {}
    levels = []
    first = True
    for el in root.iter():
        if el.tag == "Setup":
            if first and set(el.attrib) != set(keys):
                fault("levels.xml: the first Setup must give all seven values")
            first = False
            carried.update({k: int(v) for k, v in el.attrib.items()})
        elif el.tag in ("Level", "BonusLevel"):
            if first:
                fault("levels.xml: a level before the first Setup")
            lv = dict(carried, bonus=el.tag == "BonusLevel", need=int(el.get("need", 0)),
                      expert=int(el.get("expert", 0)), time=float(el.get("need_time", 0)),
                      tasks=[(t.get("fish_type"), int(t.get("amount", 0))) for t in el if t.tag in ("Task", "BonusTask")],
                      customers=[(t.get("fish_type"), int(t.get("amount", 0)), float(t.get("creation_time", 0)))
                                 for t in el if t.tag == "Task"],
                      turtles=len([t for t in el if t.tag == "Turtle"]))
            levels.append(lv)
    if len(levels) < 25:
        fault("levels.xml: only %d levels" % len(levels))
        return
    t1, t2 = levels[0], levels[23]
    story = [i + 1 for i, lv in enumerate(levels) if not lv["bonus"] and i + 1 not in (1, 24)]
    bonus = [i + 1 for i, lv in enumerate(levels) if lv["bonus"]]
    if t1["bonus"] or t1["location"] != 1:
        fault("levels.xml: level 1 must be the first training level, in location 1")
    if [k for k, _ in t1["tasks"]] != ["FISH_1", "FISH_1", "SHOAL_FISHES"] or any(a != 1 for _, a in t1["tasks"]):
        fault("levels.xml: the first training level orders FISH_1, FISH_1 and SHOAL_FISHES, one each")
    if t1["machine_ingridients"] < 2 or t1["food_types"] < 2:
        fault("levels.xml: the first training level needs two ingredient groups and two foods")
    # The tips hold the arrivals from the first order until the first sale;
    # what is left of the later orders' delays is then waited out under the
    # tip that announces them.
    times = [t for _, _, t in t1["customers"]]
    if len(times) == 3 and (times[0] >= min(times[1:]) or max(times[1:]) - times[0] > 10):
        fault("levels.xml: the first training level's later orders should come 1-10 s after the first")
    if t2["bonus"] or t2["location"] != 2 or t2["food_types"] < 5 or t2["machine_ingridients"] < 2 \
            or [k for k, _ in t2["tasks"]] != ["FISH_1"]:
        fault("levels.xml: level 24 must be the second training level: location 2, vitamins, one FISH_1")
    if len(story) != 45:
        fault("levels.xml: %d story levels, the map has 45" % len(story))
    else:
        for n, idx in ((1, 2), (16, 20), (31, 39)):
            if story[n - 1] != idx:
                fault("levels.xml: story level %d must be level %d (it is %d)" % (n, idx, story[n - 1]))
        for n, idx in enumerate(story, 1):
            loc = 1 + (n - 1) // 15
            if levels[idx - 1]["location"] != loc:
                fault("levels.xml: story level %d should be in location %d" % (n, loc))
        if story[-1] != len(levels):
            fault("levels.xml: nothing may follow story level 45")
        for a, b in ((15, 16), (30, 31)):
            if any(story[a - 1] < x < story[b - 1] for x in bonus):
                fault("levels.xml: no bonus level between story levels %d and %d" % (a, b))
    # A bonus level's briefing is numbered by its place among the bonus levels.
    for b in range(1, len(bonus) + 1):
        if texts and not texts.get("MINIGAME_BRIEFING_%d" % b):
            fault("levels.xml: bonus level %d has no text MINIGAME_BRIEFING_%d" % (bonus[b - 1], b))
    for x in bonus:
        if x - 1 in bonus or x + 1 in bonus:
            fault("levels.xml: bonus levels %d and its neighbour follow each other" % x)
        if x in (2, 25):
            fault("levels.xml: level %d must be a story level" % x)
        if levels[x - 1]["turtles"] == 0:
            fault("levels.xml: bonus level %d has no turtles" % x)
    # What a level offers grows level by level within a location (training
    # and bonus levels included): the next level shows as new what the level
    # before it lacked, so a dip takes a tool away and brings it back as new.
    grow = ["location_level", "food_types", "brush_types", "medic_types", "machine_ingridients", "base_aquariums"]
    for i in range(1, len(levels)):
        a, b = levels[i - 1], levels[i]
        if b["location"] < a["location"]:
            fault("levels.xml: level %d goes back to location %d" % (i + 1, b["location"]))
        elif b["location"] == a["location"]:
            for k in grow:
                if b[k] < a[k]:
                    fault("levels.xml: level %d offers less %s than level %d" % (i + 1, k, i))
    needs = {}
    for i, lv in enumerate(levels, 1):
        if lv["bonus"]:
            continue
        if not lv["tasks"]:
            fault("levels.xml: level %d has no orders" % i)
        if lv["time"] <= 0 or lv["expert"] <= lv["need"]:
            fault("levels.xml: level %d needs a time and an expert goal above its goal" % i)
        for kind, amount in lv["tasks"]:
            if kind not in fishes:
                fault("levels.xml: level %d orders %s, which fishes.xml does not define" % (i, kind))
                continue
            f = fishes[kind]
            group = max(INTERIOR_GROUP.get(v, 9) for v in f["interior"].values()) if f["interior"] else 1
            if group > lv["machine_ingridients"] or max(f["feed"]) > min(4, lv["food_types"]) \
                    or max(f["brushes"] or [0]) > lv["brush_types"] or max(f["medicines"] or [0]) > lv["medic_types"]:
                fault("levels.xml: level %d orders %s but does not offer what it needs" % (i, kind))
            if amount < 1:
                fault("levels.xml: level %d has an order of %d fish" % (i, amount))
    goals = [levels[i - 1]["need"] for i in story]
    if goals and goals[-1] <= goals[0]:
        fault("levels.xml: the goals should rise over the game")
    # Difficulty rises: never fewer customers than the day before, and the
    # goal never a smaller share of what the customers' fish are worth.
    counts = [len(levels[i - 1]["customers"]) for i in story]
    for n in range(1, len(counts)):
        if counts[n] < counts[n - 1]:
            fault("levels.xml: story level %d has fewer customers than story level %d" % (n + 1, n))
    shares, slack = [], []
    for i in story:
        worth = sum(fishes.get(k, {}).get("cost", 0) * a for k, a, _ in levels[i - 1]["customers"])
        shares.append(levels[i - 1]["need"] / worth if worth else 0)
        slack.append(5.0 / worth if worth else 0)  # goals are rounded to tens
    for n in range(1, len(shares)):
        if shares[n] + slack[n] < shares[n - 1] - slack[n - 1]:
            fault("levels.xml: story level %d asks for a smaller share of its fish's worth (%.2f) than story level %d (%.2f)"
                  % (n + 1, shares[n], n, shares[n - 1]))


# Attributes the loaders read as text or as integer lists; every other
# attribute of these files is a number for the game's own parsers, which take
# no exponent, no '+' and no spaces.
TEXT_ATTRS = {"fish_type", "name", "type", "ground", "algae", "house", "coral", "types",
              "brushes", "medicines"}
INT_ATTRS = {"location", "location_level", "food_types", "brush_types", "medic_types",
             "machine_ingridients", "base_aquariums", "need", "expert", "amount", "path",
             "lamp", "compressor", "limit", "max", "cost"} | {"cost_%d" % i for i in range(1, 7)}


def check_numbers(data):
    for name in ("levels.xml", "fishes.xml", "upgrades.xml"):
        elements, _ = gamereaders.start_elements(read_bytes(os.path.join(data, name)))
        for _, tag, attrs in elements:
            for k, v in attrs.items():
                if k in TEXT_ATTRS and not (name == "levels.xml" and tag in ("Gull", "Turtle")):
                    if k in ("types", "brushes", "medicines") and any(
                            (gamereaders.parse_int(x) or (False,))[0] is False for x in v.split(",") if x):
                        fault("%s: %s %s=\"%s\" is not a list of whole numbers" % (name, tag, k, v))
                    continue
                parse = gamereaders.parse_int if k in INT_ATTRS or k == "type" else gamereaders.parse_float
                if parse(v) is None or not parse(v)[0]:
                    fault("%s: %s %s=\"%s\" does not read as a number in the game" % (name, tag, k, v))


def check_upgrades(data):
    root = parse(os.path.join(data, "upgrades.xml"))
    if root is None:
        return
    need = {"Footwear": ["speed_1", "speed_2", "speed_3", "cost_2", "cost_3"],
            "PetAquarium": ["cost_%d" % i for i in range(2, 7)],
            "Aquarium": ["cost_%d" % i for i in range(1, 5)],
            "Machine": ["cost_2", "cost_3", "work_time_1", "work_time_2", "work_time_3"],
            "AudioSystem": ["cost_1", "cost_2", "cost_3", "effect_1", "effect_2", "effect_3",
                            "work_time_1", "work_time_2", "work_time_3"],
            "Computer": ["cost"], "VitaminCost": ["cost", "max"], "VitaminGrowth": ["cost", "max"]}
    found = {el.tag: el for el in root.iter()}
    # The machine's sample plays while a set is built and the audio system's
    # while it works: each must last the longest work time it accompanies.
    def seconds(pos):
        if pos >= len(SAMPLE_FILES) or not os.path.isfile(SAMPLE_FILES[pos]):
            return None
        try:
            w = wave.open(SAMPLE_FILES[pos])
            return w.getnframes() / float(w.getframerate())
        except wave.Error:
            return None
    lasts = [(31, "Machine", ["work_time_1", "work_time_2", "work_time_3"])] + \
        [(35 + i, "AudioSystem", ["work_time_%d" % (i + 1)]) for i in range(3)]
    for pos, tag, attrs in lasts:
        el, length = found.get(tag), seconds(pos)
        if el is not None and length is not None:
            longest = max(float(el.get(a, 0)) for a in attrs)
            if length < longest:
                fault("sample %d lasts %.1f s, shorter than the %s work time %.1f s" % (pos, length, tag, longest))
    for tag, attrs in need.items():
        el = found.get(tag)
        if el is None:
            fault("upgrades.xml: no %s" % tag)
            continue
        for a in attrs:
            if float(el.get(a, 0)) <= 0:
                fault("upgrades.xml: %s %s must be above 0" % (tag, a))
