#!/usr/bin/python3
"""Makes a file manager's thumbnail of a site file the way GNOME's file
manager does: through GNOME's thumbnail factory, which finds the installed
thumbnailer for the file's type and runs it under bubblewrap. Checks the
thumbnail against pictures written by `moundry --screenshot --size 128`.

Usage: thumbnail-factory.py SITE REFERENCE.png...
Exits 0 when the thumbnail equals every reference picture, pixel for pixel.
"""
import sys

import gi

gi.require_version("GnomeDesktop", "3.0")
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, Gio, GnomeDesktop  # noqa: E402


def pixels(pixbuf):
    """The picture as (width, height, channels, rows without padding)."""
    width, height = pixbuf.get_width(), pixbuf.get_height()
    channels, stride = pixbuf.get_n_channels(), pixbuf.get_rowstride()
    data = pixbuf.get_pixels()
    rows = b"".join(data[y * stride:y * stride + width * channels] for y in range(height))
    return width, height, channels, rows


def main():
    site, references = sys.argv[1], sys.argv[2:]
    file = Gio.File.new_for_path(site)
    info = file.query_info("standard::content-type,time::modified", Gio.FileQueryInfoFlags.NONE)
    content_type = info.get_content_type()
    print(f"{site}: {content_type}")
    factory = GnomeDesktop.DesktopThumbnailFactory.new(GnomeDesktop.DesktopThumbnailSize.NORMAL)
    uri = file.get_uri()
    mtime = info.get_modification_date_time().to_unix()
    if not factory.can_thumbnail(uri, content_type, mtime):
        sys.exit(f"no thumbnailer for {content_type}")
    thumbnail = factory.generate_thumbnail(uri, content_type, None)
    made = pixels(thumbnail)
    print(f"thumbnail: {made[0]} x {made[1]}, {made[2]} channels")
    failed = False
    for reference in references:
        expected = pixels(GdkPixbuf.Pixbuf.new_from_file(reference))
        same = made == expected
        print(f"{reference}: {expected[0]} x {expected[1]}, {'equal' if same else 'DIFFERENT'}")
        failed |= not same
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
