"""The heroine's frame sheets: walking, her other poses and her shadow."""

from PIL import Image, ImageDraw, ImageFilter

import footwear as FW
import packing
from common import new
from frame_sheet import Sheet
from heroine_limbs import HERO_HOT, HERO_W
from heroine_figure import heroine
from heroine_grips import ARMS_CROP, RUN_VIEW


WALKING_ARMS_MARGINS = (1, 1, ARMS_CROP, 1)


def hero_sheet(name, count, plan):
    """plan(frame) -> (key, maker)."""
    s = Sheet(name)
    for f in range(count):
        key, mk = plan(f)
        c = s.cell(key, mk, WALKING_ARMS_MARGINS if key[0] == "arms" else packing.CROP_MARGINS)
        s.frame(c, *HERO_HOT)
    return s


def walk_plan(f):
    run = f // 15
    ph = FW.walk_pose(f)
    view = RUN_VIEW.get(run, 0)
    return ("walk", view, ph), (lambda: heroine("walk", ph / FW.WALK_POSES, view, layer="body"))


def shadow_sheet(name, count):
    s = Sheet(name)

    def mk():
        # soft at its rim and falling a little to the right, away from the
        # light; the cell's outer ring stays clear
        m = Image.new("L", (100, 30), 0)
        ImageDraw.Draw(m).ellipse([7, 6, 97, 25], fill=130)
        m = m.filter(ImageFilter.GaussianBlur(2.5))
        ImageDraw.Draw(m).rectangle([0, 0, 99, 29], outline=0)
        img = new(100, 30, (20, 32, 56, 0))
        img.putalpha(m)
        return img
    c = s.cell("sh", mk)
    for _ in range(count):
        # the shadow's middle under her figure's
        s.frame(c, HERO_HOT[0] + HERO_W // 2 - 50, 186)
    return s
