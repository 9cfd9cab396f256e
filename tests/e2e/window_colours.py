# Prints how many distinct colours a grid of points of an X window shows: a
# blank window shows one, a drawn page many. For checking a window without a
# WebDriver session in the real-window tests.
import sys

import gi

gi.require_version('Gdk', '3.0')
gi.require_version('GdkX11', '3.0')
from gi.repository import Gdk, GdkX11  # noqa: E402

xid = int(sys.argv[1], 0)
window = GdkX11.X11Window.foreign_new_for_display(Gdk.Display.get_default(), xid)
width, height = window.get_width(), window.get_height()
pixbuf = Gdk.pixbuf_get_from_window(window, 0, 0, width, height)
pixels = pixbuf.get_pixels()
stride, channels = pixbuf.get_rowstride(), pixbuf.get_n_channels()
seen = set()
for y in range(0, height, 7):
    for x in range(0, width, 7):
        at = y * stride + x * channels
        seen.add(bytes(pixels[at:at + 3]))
print(len(seen))
