"""language.xml and the English text file. A line break inside a text is
written as a new line here and stored as the reader's line-break entity."""

from common import write_text, xml_attr
from gamedata import INTRO_ORDER, BONUS_AFTER_STORY, upgrade_cost
from menu import CAPTIONS as MENU_CAPTIONS

LANGUAGE_FILE = "english.xml"

FIXED = {
    # The game writes the version number after it, from x 895 on: a short
    # word keeps the line clear of the screen's right edge.
    "VERSION": "Ver.",
    # The menu's footer and the credits' last line; font 0 draws the sign.
    "COPYRIGHT": "© 2026 The Corvalen team",
    "EMPTY_RECORD": "Nobody yet",
    "LEVEL_COMPLETE_CONGRATULATION": "Well done!",
    "LEVEL_FAILED": "Not this time...",
    "LEVEL_COMPLETE": "Level complete",
    "LEVEL_FAILED_TRY_AGAIN": "Try again!",
    "RESUME": "Resume",
    "SAVE_AND_EXIT": "Save & exit",
    "OK": "OK",
    "TRY_AGAIN": "Try again",
    "FINISH": "Finish",
    "BUY": "Buy",
    "SKIP": "Skip",
    "PLAY": "Play",
    "FISH_PERSON": "Fish",
    "TURTLE_PERSON": "Turtle",
    "CLOSED": "Closed",
    "CASH": "Cash",
    "LEVEL": "Level",
    "MENU_NORMAL": "Goal",
    "MENU_EXPERT": "Expert",
    # The screen's own picture carries the title: the note tells how to choose.
    "CHANGE_PET": "Click Fish or Turtle to choose your pet.\nThe fish helps your fish grow,\nthe turtle gives you extra time.",
    # A briefing's first line is the page's heading, in the panel's strip;
    # an empty line keeps the rest clear below it.
    "TRAINING_1": "Welcome to your own aquarium shop!\n\nCustomers order fish: raise them\nand sell them when they are grown.\nEach fish shows what it wishes for:\nkeep it happy while it grows.\nThe tips will show you how.",
    "TRAINING_2": "Four days by the sea!\n\nSomething new: the vitamins.\nGiven with food, they make\nyour fish grow faster.",
    # Drawn in black under the white briefing, like a story level's goal
    # lines: the goal alone, the help stays with the white text.
    "MINIGAME_TUTORIAL": "Goal: save all the turtles you can!",
    # The game writes the amount after these, a space between: a "$" at
    # their end would stand apart from its number. The cash bar at the top
    # counts without one as well.
    "GOAL": "Cash goal:",
    "EXPERT": "Expert goal:",
    # The first line is the page's heading; the rest fills the page above
    # the goals.
    "PAUSE": "Pause\n\nEvery fish waits for you.",
    "STATISTICS_1": "Earned",
    "STATISTICS_2": "Time",
    "STATISTICS_3": "Combos",
    "STATISTICS_4": "Fish sold to order",
    "STATISTICS_5": "Fish sold online",
    "STATISTICS_6": "Fish sold",
    "STATISTICS_7": "Fish & orders lost",
    # Shares line 1 with the cash, between its label and its value.
    "EXPERT_MODE": "Top!",
    "BONUS_STATISTICS_1": "Turtles saved",
    "BONUS_STATISTICS_2": "Turtles lost",
    "BONUS_STATISTICS_3": "Bonus cash",
    # True whether every turtle was saved or some were lost.
    "MINIGAME_BONUS": "Thank you for helping the turtles!\nYou walk faster in the next level.",
    "TIP_HEADER": "Tip",
    "BUY_AQUARIUM_HEADER": "New aquarium",
    "BUY_AQUARIUM_TEXT_1": (
        "Buy another aquarium\nfor your shop. Each one\n"
        "raises a fish of its own,\nso you can serve more\n"
        "customers at the same time.\nMore fish at once\n"
        "mean more cash a day!"
    ),
    "UPGRADE_AQUARIUM_HEADER": "Upgrade",
    "UPGRADE_AQUARIUM_TEXT_1": (
        "A better aquarium:\nclear water and a bright\n"
        "lamp show the fish at\ntheir best. Every fish\n"
        "sold from this aquarium\nbrings 10% more cash.\n"
        "Customers notice!"
    ),
    "UPGRADE_AQUARIUM_TEXT_2": (
        "An even better aquarium:\nfiner glass and a brighter\n"
        "lamp. Every fish sold\nfrom this aquarium\n"
        "brings 20% more cash\ninstead of 10%.\nCustomers love it!"
    ),
    "UPGRADE_AQUARIUM_TEXT_3": (
        "The finest aquarium\nin town: customers come\n"
        "from far away to buy\nfrom it. Every fish\n"
        "sold from this aquarium\nbrings 30% more cash\n"
        "instead of 20%."
    ),
    "UPGRADE_PET_TEXT_1": (
        "A bigger aquarium for\nyour pet: it is happier\n"
        "there and helps you a\nlittle more in every level.\n"
        "A small price for a friend!"
    ),
    "UPGRADE_PET_TEXT_2": (
        "A nicer aquarium for your\npet: with more room to play\n"
        "it is in a good mood,\nand its help grows again\n"
        "in every level."
    ),
    "UPGRADE_PET_TEXT_3": (
        "A cosy aquarium for your\npet: soft sand, warm light\n"
        "and a place to hide.\nIt helps you even more\n"
        "in every level."
    ),
    "UPGRADE_PET_TEXT_4": (
        "A splendid aquarium for\nyour pet: it shows it\nproudly "
        "to every customer,\nand its help is strong\nin every level."
    ),
    "UPGRADE_PET_TEXT_5": (
        "A palace for your pet:\nnothing could be finer.\n"
        "Your best friend gives\nthe greatest help\nin every level."
    ),
    "BUY_COMPUTER_HEADER": "Computer",
    "BUY_COMPUTER_TEXT_1": (
        "With a computer you take\norders by e-mail as well.\n"
        "When it rings, walk over\nand click it to take\n"
        "the order. More orders\nmean more customers\nand more cash!"
    ),
    "UPGRADE_MACHINE_HEADER": "Interior machine",
    "UPGRADE_MACHINE_TEXT_1": (
        "A faster machine builds\ninteriors quicker, and its\n"
        "ingredients are ready again\nsooner after each use.\n"
        "Less waiting for interiors!"
    ),
    "UPGRADE_MACHINE_TEXT_2": (
        "The fastest machine:\ninteriors are ready in\n"
        "no time, and the ingredients\nrecharge faster than ever.\n"
        "Serve every fish at once!"
    ),
    "BUY_AUDIO_SYSTEM_HEADER": "Audio system",
    "BUY_AUDIO_SYSTEM_TEXT_1": (
        "Music calms the fish:\nclick the audio system, and\n"
        "while it plays, wishes and\norders wait longer for you.\n"
        "It needs a short rest\nbetween two songs, then\n"
        "it is ready to play again."
    ),
    "UPGRADE_AUDIO_SYSTEM_HEADER": "Audio system",
    "UPGRADE_AUDIO_SYSTEM_TEXT_1": (
        "Better speakers: the music\nplays longer and calms\n"
        "the fish more, so wishes\nand orders wait longer.\n"
        "After a song the audio\nsystem is ready again\n"
        "sooner than before."
    ),
    "UPGRADE_AUDIO_SYSTEM_TEXT_2": (
        "The best sound in town:\nlong, calm music for\n"
        "all fish. Wishes and\norders wait longest,\n"
        "and the rest between\ntwo songs is the\nshortest of all."
    ),
    "UPGRADE_FOOTWEAR_HEADER": "Footwear",
    "UPGRADE_FOOTWEAR_TEXT_1": (
        "Sandals: light and quick.\nYou walk faster\n"
        "between the aquariums,\nthe machine and\nthe shelves."
    ),
    "UPGRADE_FOOTWEAR_TEXT_2": (
        "Sports boots: the fastest\nway around the shop.\n"
        "Every wish and order\nis met sooner, and\n"
        "no fish has to wait."
    ),
    "COMBO": "Combo",
    "SELL": "Sold",
    "FISH_DIE": "Fish lost",
    "FAST_BONUS": "Fast",
    "EXTRA_GROWTH": "Growth",
    "EXTRA_COST": "Value",
    "PET_FISH_ABILITY": "Pet help",
    "PET_TURTLE_ABILITY": "Extra time",
    "BONUS_LEVEL_GOAL": "Saved: ",
}

# Lines 1, 3, 4, 6, 8, 10 and 12 stand in the heading style, the others under
# them. The game's title opens the credits alone, with a blank line 2 under it
# (a space: every credits text is there, none left out by mistake): a line
# there would sit as close under it as a name under its heading. Only what is
# true is listed: who made the game, who drew its pictures and made its
# sounds (the team: nothing in it comes from elsewhere), and whom it thanks;
# the team's entry comes first, right under the title's ornament, and
# ornaments part the title and the copyright line from the entries.
CREDITS = [
    "Corvalen", " ",
    "* * *",
    "Made by", "The Corvalen team",
    "Pictures and comics", "Drawn by the team",
    "Sounds and music", "Made by the team",
    "Thanks", "Everyone who tested the shop",
    "* * *", " ",
]

TIPS = {
    1: "A customer wants a fish!\nClick the order card,\nthen the aquarium\nthe arrow shows.",
    2: "First the fish wants an\ninterior: its wish bubble\nshows the rock and the green\ngrass. Click them on the\nmachine: together the two\nparts make one interior.",
    3: "Now click the machine\nto build the interior.\nIt works a moment on\nthe parts you chose.",
    4: "The machine is working.\nThe bar on the machine\nshows how far it is.\nWait a moment: when the\ninterior is ready it appears\non the machine to take.",
    5: "Click the finished interior,\nthen click the aquarium\nto put it in. Now the\nfish has its interior.",
    6: "Well done! Watch the wish\nbubble over the fish: it\ntells what it wants next.\nEach wish met helps it grow.",
    7: "The fish is hungry.\nTake the food it asks for\nand bring it to the aquarium.\nIts wish bubble shows which.",
    8: "Every wish you meet makes\nthe fish grow. Wait for the\nnext wish: the wish bubble\nover the aquarium will\nshow it.",
    9: "Hungry again! Bring\nthe other food this time.\nLook at the wish bubble:\nit shows the food\nthe fish wants now.",
    10: "The fish is fully grown.\nClick the sell button\nover the aquarium.\nThe customer pays you\nand the aquarium is free.",
    11: "Two more customers! An order\ncard tells which fish they want\nand how long they will wait.\nPut the first order card\ninto the left aquarium.\nMore fish at once earn more.",
    12: "Put the second order card\ninto the other aquarium.\nNow two fish grow\nat the same time.",
    13: "Choose the stone and\nthe blue grass for the\nsecond fish: its wish\nbubble shows them.",
    14: "Start the machine.\nClick it once: it builds\nthe interior from the\nstone and the blue grass\nyou chose.",
    15: "While the machine works,\nchoose the next interior:\nthe rock and the green grass.\nThe machine keeps one more\ninterior waiting, so you lose\nno time between the two.",
    16: "Click the machine again:\nthe second interior waits.",
    17: "Take the first interior to the\nright aquarium: its wish bubble\nshows these parts. Click the\ninterior on the machine, then\nthe aquarium. The next one\nis built at once.",
    18: "Take the second interior\nto the left aquarium.\nThen both fish have\ntheir new interiors.",
    19: "This fish wants air from the\ncompressor: click the switch\nthe arrow points at on its\naquarium. Some fish want the\nlamp on or off: their wish\nbubbles show which switch.",
    20: "Your fish get hungry:\ntheir wish bubbles show\nwhich food each wants.\nWatch them both.",
    21: "You have two hands:\ntake both foods at once.",
    22: "Now feed both fish:\nbring each its food.",
    23: "Hungry again! Each fish's\nwish bubble shows\nwhat it wants.\nBring each fish\nthe food it asks for.",
    24: "Take both foods again,\none in each hand.",
    25: "Feed both fish: click\neach aquarium in turn.",
    26: "Both fish are grown!\nSell them for cash:\nclick the sell button\nover each aquarium.",
    27: "The machine is here too.\nChoose the rock and\nthe green grass\nfor the fish's interior.",
    28: "Start the machine:\nclick it once, and\nit builds the interior\nfrom the rock and\nthe green grass.",
    29: "The interior is on its way.\nThe bar on the machine\nshows how far it is.\nWait until it is ready.",
    30: "Take the interior\nto the aquarium: click\nit on the machine, then\nclick the aquarium.",
    31: "Wait for the fish's wish.\nIn a moment it shows in\nthe wish bubble over\nthe aquarium.",
    32: "A vitamin makes a fish\ngrow faster. Take the food\nand the green vitamin\ntogether: one in each hand,\nthey are given at once.",
    33: "Give the food with the\nvitamin to the fish: it\ngrows much faster! The\ncharge clock shows when\nthe next vitamin is ready.\nUntil then, feed as before.",
    34: "Sell the grown fish.\nThe vitamin stays by the\nfoods from now on: use it\neach time it is charged.\nFaster growth sells more\nfish each day. Good luck!",
}

# The upgrade level each shop hint offers: (element of upgrades.xml, level
# bought; None for a flat price). Its price closes the hint's text.
SHOP_OFFERS = {
    "BUY_AQUARIUM_TEXT_1": ("Aquarium", 1),
    "UPGRADE_AQUARIUM_TEXT_1": ("Aquarium", 2),
    "UPGRADE_AQUARIUM_TEXT_2": ("Aquarium", 3),
    "UPGRADE_AQUARIUM_TEXT_3": ("Aquarium", 4),
    "UPGRADE_PET_TEXT_1": ("PetAquarium", 2),
    "UPGRADE_PET_TEXT_2": ("PetAquarium", 3),
    "UPGRADE_PET_TEXT_3": ("PetAquarium", 4),
    "UPGRADE_PET_TEXT_4": ("PetAquarium", 5),
    "UPGRADE_PET_TEXT_5": ("PetAquarium", 6),
    "BUY_COMPUTER_TEXT_1": ("Computer", None),
    "UPGRADE_MACHINE_TEXT_1": ("Machine", 2),
    "UPGRADE_MACHINE_TEXT_2": ("Machine", 3),
    "BUY_AUDIO_SYSTEM_TEXT_1": ("AudioSystem", 1),
    "UPGRADE_AUDIO_SYSTEM_TEXT_1": ("AudioSystem", 2),
    "UPGRADE_AUDIO_SYSTEM_TEXT_2": ("AudioSystem", 3),
    "UPGRADE_FOOTWEAR_TEXT_1": ("Footwear", 2),
    "UPGRADE_FOOTWEAR_TEXT_2": ("Footwear", 3),
}


def priced_shop_hints(texts):
    """Ends every shop hint with the price of what it offers, after a blank
    line: the player sees why BUY stays away while the savings fall short."""
    for tid, (element, level) in SHOP_OFFERS.items():
        texts[tid] = "%s\n\nPrice: $%d" % (texts[tid], upgrade_cost(element, level))


LOCATION_NAMES = {1: "the harbour shop", 2: "the beach shop", 3: "the city aquarium"}


# What each count of a level's setup adds to the shop, by the count reached.
TOOL_NAMES = {
    "food_types": {3: "a third food", 4: "a fourth food", 5: "the green vitamin",
                   6: "the yellow vitamin"},
    "brush_types": {1: "a brush", 2: "a second brush"},
    "medic_types": {1: "a medicine", 2: "a second medicine"},
    "machine_ingridients": {3: "houses for the machine", 4: "corals for the machine"},
}


def new_tools(n):
    """What story level n brings to the shop that the level played before it
    (a training or bonus level included) did not have: the things that blink
    in at its start."""
    from gamedata import level_list
    seq = level_list()
    at = next(i for i, (kind, k, _) in enumerate(seq) if kind == "story" and k == n)
    before, now = seq[at - 1][2] if at else None, seq[at][2]
    out = []
    for key, names in TOOL_NAMES.items():
        low = before[key] if before else now[key]
        out.extend(names[c] for c in range(low + 1, now[key] + 1) if c in names)
    # Only the harbour shop has a slot that opens later; the other shops
    # show all of theirs from the first day.
    if before and now["location"] == 1 and now["base_aquariums"] > before["base_aquariums"]:
        out.append("an aquarium")
    return out


# The longest line of a page laid over the game: the page is narrow enough
# to be filled by its texts, not left half empty around them.
PAGE_LINE = 37


def wrapped(line):
    """A briefing line too long for the page breaks in two: before its last
    "and" when both halves fit, else at the space that leaves the halves
    most alike."""
    if len(line) <= PAGE_LINE:
        return [line]
    if " and " in line:
        cut = line.rindex(" and ")
        if cut <= PAGE_LINE and len(line) - cut - 1 <= PAGE_LINE:
            return [line[:cut], line[cut + 1:]]
    spaces = [k for k, c in enumerate(line) if c == " "]
    cut = min(spaces, key=lambda k: max(k, len(line) - k - 1))
    return [line[:cut], line[cut + 1:]]


# The most lines of a story briefing: the goal lines stand below the page's
# seventh row.
BRIEFING_LINES = 6

# What the game pays for a wish met quickly, outside training.
FAST_BONUS_CASH = 5


def briefing(n):
    from gamedata import story_tasks, new_kinds
    tasks, computer = story_tasks(n)
    loc = 1 + (n - 1) // 15
    k = (n - 1) % 15 + 1
    # the heading, then an empty line over the rule under the panel's heading
    lines = ["Day %d in %s." % (k, LOCATION_NAMES[loc]), ""]
    # Name exactly the kinds that are new today; story_tasks orders each of them.
    fresh = [FISH_NAMES[kind].lower() for kind in new_kinds(n)]
    if fresh:
        lines.extend(wrapped("New customers ask for the %s!" % " and the ".join(reversed(fresh))))
    tools = new_tools(n)
    if tools:
        # what is new blinks in once the briefing is closed: the room behind
        # the page does not show it yet
        things = " and ".join(tools) + "."
        head = "Arriving as the day starts:"
        lines.extend([head, things] if len(things) <= PAGE_LINE else wrapped(head + " " + things))
    # A vitamin's jar is small and stands among the foods, not on the wall
    # with the medicine bottles: say where to look.
    if any("vitamin" in tool for tool in tools):
        lines.append("Its jar stands by the foods.")
    # An e-mail order comes only to a shop with a computer: it is told apart
    # from the customers who surely come.
    lines.append("%d customers are expected today." % len(tasks))
    # Training pays no Fast bonus: the first day after it tells of it.
    if n == 2:
        lines.extend(["A wish met quickly pays", "a fast bonus of $%d." % FAST_BONUS_CASH])
    if computer:
        lines.append("Your computer brings an e-mail order.")
    if n == 45:
        lines.append("The last day: show what you can do!")
    elif not tools:
        lines.append("Keep every fish happy.")
    # The goal stands where a seventh line would: a longer page keeps one
    # empty line above it by telling the arrivals in one line.
    if len(lines) > BRIEFING_LINES and tools:
        k = lines.index(head)
        short = "Arriving today: " + lines[k + 1]
        if len(short) <= PAGE_LINE:
            lines[k:k + 2] = [short]
    return "\n".join(lines)


def minigame_briefing(b):
    names = ["The first little turtles are hatching.",
             "More turtles are heading for the sea.",
             "The gulls are getting hungry...",
             "A turtle beach by the new shop.",
             "The gulls have called their friends.",
             "A big hatch tonight!",
             "Turtles at the city harbour.",
             "The gulls are faster than ever.",
             "The last and biggest turtle run!"]
    return names[b - 1] + "\n\nHelp the turtles reach the sea:\nclick the gulls to chase them away\nand a turtle to make it hurry."


FISH_NAMES = {
    "FISH_1": "Sunny guppy", "FISH_2": "Blue tetra", "THORN_FISH": "Thorn fish",
    "CAT_FISH": "Catfish", "JELLY_FISH_1": "Moon jelly", "JELLY_FISH_2": "Rose jelly",
    "CRAMP_FISH": "Spark ray", "GOLD_FISH_1": "Goldfish", "GOLD_FISH_2": "Fan goldfish",
    "SAW_FISH": "Sawfish", "SHARK_1": "Reef shark", "SHARK_2": "Tiger shark",
    "ANGLER_FISH": "Anglerfish", "SHOAL_FISHES": "Neon shoal", "OCTOPUS": "Octopus",
    "CRAB": "Hermit crab", "SHELL": "Pearl shell",
}


def all_texts():
    t = dict(FIXED)
    priced_shop_hints(t)
    t.update(MENU_CAPTIONS)
    for i, s in enumerate(CREDITS, 1):
        t["CREDITS_%d" % i] = s
    for i, s in TIPS.items():
        t["TIP_%d" % i] = s
    for n in range(1, 46):
        t["BRIEFING_%d" % n] = briefing(n)
    for b in range(1, len(BONUS_AFTER_STORY) + 1):
        t["MINIGAME_BRIEFING_%d" % b] = minigame_briefing(b)
    for k in INTRO_ORDER:
        t["FISH_NAME_%s" % k] = FISH_NAMES[k]
    return t


def language_xml():
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            "<!-- The language in use and the text file of each language. -->\n"
            "<Languages>\n"
            '  <Language current="English"/>\n'
            '  <English text_data="%s"/>\n'
            "</Languages>\n" % LANGUAGE_FILE)


def text_xml():
    out = ['<?xml version="1.0" encoding="utf-8"?>', "<Texts>"]
    for k, v in all_texts().items():
        out.append('  <text id="%s" data="%s"/>' % (k, xml_attr(v)))
    out.append("</Texts>")
    return "\n".join(out) + "\n"


def write_all(out_dir):
    write_text(out_dir + "/language.xml", language_xml())
    write_text(out_dir + "/" + LANGUAGE_FILE, text_xml())
