#!/usr/bin/env python3
"""Prints every character the game can show: printable ASCII (numbers, names, formatted text)
and any other character in the content's JSON text or the game's sources. scripts/web keeps only
these glyphs of the font it packs, which takes the font from 760 kB to a few dozen.

usage: tools/font_glyphs.py CONTENT_DIR [SOURCE_DIR ...]
"""
import json
import pathlib
import sys


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in sorted(pathlib.Path(argv[1]).rglob('*.json')):
        try:
            for s in strings(json.loads(path.read_text(encoding='utf-8'))):
                chars.update(s)
        except (OSError, ValueError) as e:
            sys.stderr.write(f'font_glyphs: {path}: {e}\n')
            return 1
    for folder in argv[2:]:
        for path in sorted(pathlib.Path(folder).rglob('*')):
            if path.suffix in ('.cpp', '.h'):
                chars.update(c for c in path.read_text(encoding='utf-8', errors='replace') if ord(c) > 0x7F)
    chars.discard('\ufffd')
    sys.stdout.write(''.join(sorted(c for c in chars if c.isprintable())) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
