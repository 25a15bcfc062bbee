#!/usr/bin/python3
"""Whether a screenshot shows the game's cursor at a window pixel.

Called as: cursor_drawn.py <screenshot> <data folder> <x> <y> <scale>

The cursor is menu.xml's `cursor` element: its normal cell of its picture,
drawn at the screen scale with its corner at the pointer plus (disp_x,
disp_y). The cursor counts as drawn at (x, y) when four in five of the
cell's opaque pixels are within 64 of the screenshot's in every channel;
the share is printed either way. Exit code 0 when drawn there, 1 when not.
"""
import sys
import xml.etree.ElementTree as ET

from PIL import Image


def cursor_cell(data):
    menu = ET.parse(f"{data}/menu.xml").getroot()
    cursor = menu.find("cursor")
    image_id = cursor.get("image")
    for image in ET.parse(f"{data}/resources.xml").getroot().iter("Image"):
        if image.get("id") == image_id:
            path = f"{data}/{image.get('path')}"
            break
    else:
        sys.exit(f"resources.xml has no image {image_id}")
    box = tuple(int(cursor.get(k)) for k in ("r_left", "r_top", "r_right", "r_bottom"))
    cell = Image.open(path).convert("RGBA").crop(box)
    return cell, int(float(cursor.get("disp_x", 0))), int(float(cursor.get("disp_y", 0)))


def main():
    shot_path, data, x, y, scale = sys.argv[1:6]
    x, y, scale = int(x), int(y), float(scale)
    cell, disp_x, disp_y = cursor_cell(data)
    if scale != 1.0:
        cell = cell.resize(
            (round(cell.width * scale), round(cell.height * scale)), Image.BILINEAR
        )
    shot = Image.open(shot_path).convert("RGB")
    left, top = x + disp_x, y + disp_y
    opaque = matching = 0
    for cy in range(cell.height):
        for cx in range(cell.width):
            r, g, b, a = cell.getpixel((cx, cy))
            if a < 250:
                continue
            opaque += 1
            sx, sy = left + cx, top + cy
            if not (0 <= sx < shot.width and 0 <= sy < shot.height):
                continue
            sr, sg, sb = shot.getpixel((sx, sy))
            if abs(sr - r) < 64 and abs(sg - g) < 64 and abs(sb - b) < 64:
                matching += 1
    share = matching / opaque if opaque else 0.0
    print(f"{share:.2f}")
    sys.exit(0 if share >= 0.8 else 1)


if __name__ == "__main__":
    main()
