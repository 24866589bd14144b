#!/usr/bin/python3
"""Asks the running application over and over whether it is there, through its single-instance
socket, and writes the time of each answer: the longest gap between two answers is the longest
time its main thread was held (the socket is read on the main thread, and the receipt is written
there). The message is a link the application does not know, which it takes and drops.

usage: instance-ping.py <socket> <output file>
Each line of the output: "<wall clock ms of the answer> <ms from the question to the answer>".
Ends when the socket is gone for good (the application ended).

usage: instance-ping.py --once <socket> <seconds>
Asks until the first answer, for at most that long; exits 0 once answered, 1 when none came. The
application reads its socket only from its main loop, whose first task is the whole start-up, so
an answer says the start-up is over.
"""
import socket
import struct
import sys
import time


def message(arguments):
    # A length, then the arguments as a list of strings the way the application decodes them:
    # a count, then each as UTF-16 big-endian bytes after their length.
    body = struct.pack(">I", len(arguments))
    for argument in arguments:
        encoded = argument.encode("utf-16-be")
        body += struct.pack(">I", len(encoded)) + encoded
    return struct.pack(">I", len(body)) + body


def ask(path, ping, seconds=None):
    # True when the application took the question and answered it.
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
        connection.settimeout(seconds)
        connection.connect(path)
        connection.sendall(ping)
        return connection.recv(1) == b"1"


def once(path, seconds):
    ping = message(["ping"])
    deadline = time.monotonic() + seconds
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            return 1
        try:
            if ask(path, ping, left):
                return 0
        except OSError:  # not listening yet, or the time ran out while it was asked
            pass
        time.sleep(0.1)


def main():
    if sys.argv[1] == "--once":
        sys.exit(once(sys.argv[2], float(sys.argv[3])))
    path, output = sys.argv[1], sys.argv[2]
    ping = message(["ping"])
    misses = 0
    with open(output, "w", buffering=1) as out:
        while misses < 50:
            asked = time.time()
            try:
                if not ask(path, ping):
                    raise OSError("no receipt")
            except OSError:
                misses += 1
                time.sleep(0.1)
                continue
            misses = 0
            answered = time.time()
            out.write("%d %d\n" % (answered * 1000, (answered - asked) * 1000))
            # The pace between questions: a hold shorter than this is not seen apart from it.
            time.sleep(0.005)


main()
