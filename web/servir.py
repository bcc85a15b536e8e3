#!/usr/bin/env python3
"""Serves the calculator's static site on the loopback interface.

    python3 web/servir.py [DOSSIER] [PORT]

DOSSIER defaults to build/web/site, PORT to 8080; with PORT 0 a free port is
chosen. Once listening, the site's address is printed on one line of stdout.
Only files under DOSSIER are served, with the MIME types the browser needs
(the WebAssembly module, the web app manifest, JavaScript modules).
"""
import functools
import http.server
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".svg": "image/svg+xml",
    ".png": "image/png",
}


class Gestionnaire(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        # The page fetches nothing from any other host.
        self.send_header("Content-Security-Policy",
                         "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; "
                         "style-src 'self'; img-src 'self' data:; object-src 'none'; "
                         "base-uri 'none'; frame-ancestors 'none'")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    dossier = sys.argv[1] if len(sys.argv) > 1 else "build/web/site"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    gestionnaire = functools.partial(Gestionnaire, directory=dossier)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), gestionnaire) as serveur:
        print(f"http://127.0.0.1:{serveur.server_address[1]}/", flush=True)
        try:
            serveur.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
