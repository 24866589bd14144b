#!/usr/bin/python3
# Stand-in web sites for the end-to-end tests: answers each request with the file of a folder named
# like the last part of its path ("/v1/search?name=Tokyo" gets <folder>/search, "/favicon.ico"
# gets <folder>/favicon.ico), read anew for each request, or 404 when there is none. Every request
# is appended to <folder>/requests.log as "<scheme> <path and query>".
#
#   sites.py <folder> [<https address> <https port> <certificate> <key>]
#
# Plain HTTP on a free loopback port, always; prints "ready http://127.0.0.1:<port>" once it
# listens. With the four more arguments, HTTPS too, on that address and port with that certificate.
import http.server
import os
import ssl
import sys
import threading
import urllib.parse


def handler(folder, scheme):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            with open(os.path.join(folder, "requests.log"), "a") as log:
                log.write(f"{scheme} {self.path}\n")
            name = os.path.basename(urllib.parse.urlsplit(self.path).path)
            path = os.path.join(folder, name)
            if not name or name == "requests.log" or not os.path.isfile(path):
                self.send_error(404)
                return
            with open(path, "rb") as file:
                body = file.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    return Handler


def main(argv):
    folder = argv[1]
    plain = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler(folder, "http"))
    servers = [plain]
    if len(argv) == 6:
        secure = http.server.ThreadingHTTPServer((argv[2], int(argv[3])), handler(folder, "https"))
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(argv[4], argv[5])
        secure.socket = context.wrap_socket(secure.socket, server_side=True)
        servers.append(secure)
    for server in servers[1:]:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print(f"ready http://127.0.0.1:{plain.server_address[1]}", flush=True)
    plain.serve_forever()


if __name__ == "__main__":
    main(sys.argv)
