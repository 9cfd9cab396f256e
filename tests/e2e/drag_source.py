# A small window whose button drags the file address given as argument, for
# dropping files on the program's window in the real-window tests.
import sys

import gi

gi.require_version('Gdk', '3.0')
gi.require_version('Gtk', '3.0')
from gi.repository import Gdk, Gtk  # noqa: E402

uri = sys.argv[1]
window = Gtk.Window(title='quarnel-e2e-drag-source')
window.set_default_size(200, 200)
button = Gtk.Button(label='drag me')
button.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
button.drag_source_add_uri_targets()
button.connect('drag-data-get', lambda _w, _c, data, _i, _t: data.set_uris([uri]))
window.add(button)
window.connect('destroy', Gtk.main_quit)
window.show_all()
Gtk.main()
