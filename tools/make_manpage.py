#!/usr/bin/env python3
"""Writes the manual page gripdunk(6) from the game's own --help text, gzipped the way Debian
ships manual pages (no name or time stamp inside, so builds repeat byte for byte).

  python3 tools/make_manpage.py BINARY VERSION OUT.6.gz

--help is a usage line, paragraphs of description, then sections: a line ending in ':' and
entries indented by two spaces, an entry's text starting in a column of its own, continued on
lines indented to that column.
"""
import gzip
import io
import subprocess
import sys


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def parse(help_text):
    lines = help_text.rstrip("\n").split("\n")
    if not lines or not lines[0].startswith("usage: "):
        sys.exit("make_manpage: --help does not start with a usage line")
    synopsis = lines[0][len("usage: "):]
    description, sections, current = [], [], None
    for line in lines[1:]:
        if not line.strip():
            continue
        if not line.startswith(" ") and line.endswith(":"):
            current = (line[:-1], [])
            sections.append(current)
        elif current is None:
            description.append(line.strip())
        elif line.startswith("  ") and not line.startswith("   "):
            body = line[2:]
            # The entry's name ends at the first run of two spaces (or one, for long names).
            cut = body.find("  ")
            if cut < 0:
                cut = body.find(" ")
            name, text = (body, "") if cut < 0 else (body[:cut], body[cut:].strip())
            current[1].append([name, text])
        elif current[1]:
            current[1][-1][1] += " " + line.strip()
    return synopsis, description, sections


def page(version, synopsis, description, sections):
    out = [
        '.TH GRIPDUNK 6 "" "gripdunk %s" "Games"' % version,
        ".SH NAME",
        "gripdunk \\- climb with a ragdoll, take the ball and dunk it",
        ".SH SYNOPSIS",
        ".B " + roff(synopsis.split(" ", 1)[0]),
        roff(synopsis.split(" ", 1)[1]) if " " in synopsis else "",
        ".SH DESCRIPTION",
        roff(" ".join(description)),
    ]
    for title, entries in sections:
        out.append(".SH " + roff(title.upper()))
        for name, text in entries:
            out += [".TP", ".B " + roff(name), roff(text)]
    return "\n".join(line for line in out if line) + "\n"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    binary, version, target = sys.argv[1:]
    help_text = subprocess.run([binary, "--help"], check=True, capture_output=True, text=True).stdout
    text = page(version, *parse(help_text)).encode()
    buf = io.BytesIO()
    with gzip.GzipFile(filename="", mode="wb", fileobj=buf, mtime=0, compresslevel=9) as z:
        z.write(text)
    with open(target, "wb") as f:
        f.write(buf.getvalue())


if __name__ == "__main__":
    main()
