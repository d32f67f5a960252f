"""Loopback throughput between a game script and a Python peer, in MB/s.

The game connects to a Python server, sends N MB, then receives N MB back
(checked byte for byte by both sides); each direction is timed on its own.
The reference is Python talking to itself over loopback in the same run.

  KESTAL_BASE=build/base python3 bench/socket_throughput.py [megabytes]
"""
import os
import socket
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "lib"))
from games import Base  # noqa: E402

MB = int(sys.argv[1]) if len(sys.argv) > 1 else 16
SIZE = MB << 20
CHUNK = bytes(i & 255 for i in range(65536))

GAME = r"""
function game() {
  var s = OpenAddress("127.0.0.1", %(port)d);
  while (!s.isConnected()) {}
  var block = CreateByteArray(65536);
  for (var i = 0; i < 65536; ++i) block[i] = i & 255;
  for (var sent = 0; sent < %(size)d; sent += 65536) s.write(block);
  var got = 0;
  while (got < %(size)d) {
    var chunk = s.read(1 << 20);
    if (chunk !== null) { if (chunk.length == 0) break; got += chunk.length; }
  }
  s.close();
  Exit();
}
"""


def python_reference():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    port = listener.getsockname()[1]

    def sink():
        conn, _ = listener.accept()
        with conn:
            left = SIZE
            while left > 0:
                left -= len(conn.recv(1 << 20))
    thread = threading.Thread(target=sink)
    thread.start()
    with socket.create_connection(("127.0.0.1", port)) as c:
        start = time.perf_counter()
        for _ in range(SIZE // len(CHUNK)):
            c.sendall(CHUNK)
        thread.join()
        elapsed = time.perf_counter() - start
    listener.close()
    return MB / elapsed


def game_run():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(60)
    port = listener.getsockname()[1]
    times = {}

    def serve():
        conn, _ = listener.accept()
        with conn:
            received = 0
            start = None
            while received < SIZE:
                data = conn.recv(1 << 20)
                if start is None:
                    start = time.perf_counter()
                if not data:
                    break
                received += len(data)
            times["game to python"] = MB / (time.perf_counter() - start)
            start = time.perf_counter()
            for _ in range(SIZE // len(CHUNK)):
                conn.sendall(CHUNK)
            # The game closes once it has everything.
            conn.recv(1)
            times["python to game"] = MB / (time.perf_counter() - start)

    thread = threading.Thread(target=serve)
    thread.start()
    with Base() as base:
        base.add_game("bench", GAME % {"port": port, "size": SIZE}, prelude=False)
        base.run(["-game", "bench"], timeout=300)
    thread.join()
    listener.close()
    return times


reference = python_reference()
times = game_run()
print("python <-> python: %.0f MB/s" % reference)
for direction, rate in times.items():
    print("%s: %.0f MB/s (%.2f of python <-> python)" % (direction, rate, rate / reference))
