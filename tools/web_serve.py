#!/usr/bin/env python3
"""Serves the web build (build/web/) over HTTP, so a phone on the same network can open it.
Prints the port and the addresses to open. Nothing but the folder's own files is served.

usage: tools/web_serve.py --dir build/web [--port 8080] [--host 0.0.0.0]
"""
import argparse
import functools
import http.server
import socket
import subprocess
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream'}

    def end_headers(self):
        # A rebuilt game is seen at the next reload.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()


def addresses():
    try:
        out = subprocess.run(['hostname', '-I'], capture_output=True, text=True, timeout=5).stdout.split()
    except (OSError, subprocess.SubprocessError):
        out = []
    return [a for a in out if ':' not in a] or [socket.gethostname()]


def main():
    p = argparse.ArgumentParser(description='Serves the web build.')
    p.add_argument('--dir', required=True)
    p.add_argument('--port', type=int, default=8080)
    p.add_argument('--host', default='0.0.0.0')
    a = p.parse_args()
    handler = functools.partial(Handler, directory=a.dir)
    try:
        server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    except OSError as e:
        sys.exit(f'web_serve: cannot listen on port {a.port}: {e.strerror} (try --serve PORT with another port)')
    port = server.server_address[1]
    print(f'web: serving {a.dir} on port {port}', flush=True)
    print(f'web: on this machine open http://127.0.0.1:{port}/', flush=True)
    if a.host in ('0.0.0.0', ''):
        for addr in addresses():
            print(f'web: on a phone on the same network open http://{addr}:{port}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
