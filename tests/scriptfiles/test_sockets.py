"""Sockets on 127.0.0.1 against real peers: a listening game answers curl and
takes only one client; a connecting game swaps 1 MB each way with a Python
server; with Network/Allowed=0 everything fails. Every wait is bounded."""
import os
import socket
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from games import Base, Checker  # noqa: E402

COMMON = r"""
function waitFor(condition, ms) {
  var end = GetTime() + ms;
  while (!condition()) if (GetTime() > end) return false;
  return true;
}
function signal(name) { var f = OpenRawFile(name, true); f.close(); }
function exists(name) { var l = GetFileList("other"); for (var i = 0; i < l.length; ++i) if (l[i] == name) return true; return false; }
"""

SERVER_GAME = COMMON + r"""
function game() {
  var s = ListenOnPort(%(port)d);
  check(s !== null, "listening socket");
  same(s.isConnected(), false, "not connected before a client");
  signal("listening");
  check(waitFor(function() { return s.isConnected(); }, 15000), "client accepted");
  signal("accepted");
  var request = "";
  waitFor(function() {
    var n = s.getPendingReadSize();
    if (n > 0) request += CreateStringFromByteArray(s.read(n));
    return request.indexOf("\r\n\r\n") >= 0;
  }, 15000);
  check(request.indexOf("GET /hello HTTP/1.") == 0, "HTTP request received: " + request.substr(0, 20));
  // The test tries a second client now; it must never be accepted.
  waitFor(function() { return exists("second-tried"); }, 15000);
  s.write(CreateByteArrayFromString("HTTP/1.0 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello"));
  s.close();
  same(s.isConnected(), false, "closed socket is not connected");
  finish();
}
"""

CLIENT_GAME = COMMON + r"""
var SIZE = 1 << 20;
function game() {
  var s = OpenAddress("127.0.0.1", %(port)d);
  check(s !== null, "socket made");
  check(waitFor(function() { return s.isConnected(); }, 15000), "connected");
  same(s.read(16), null, "read with nothing waiting gives null");
  same(s.getPendingReadSize(), 0, "nothing pending");
  var out = CreateByteArray(SIZE);
  for (var i = 0; i < SIZE; ++i) out[i] = (i * 7 + 3) & 255;
  var started = GetTime();
  s.write(out);
  check(waitFor(function() { return s.getPendingReadSize() > 0; }, 15000), "reply arrives");
  same(s.read(0).length, 0, "read(0) is empty while data waits");
  var got = 0, wrong = -1;
  waitFor(function() {
    var chunk = s.read(65536);
    if (chunk === null) return false;
    if (chunk.length == 0) return true;  // the server closed
    for (var i = 0; i < chunk.length; ++i, ++got)
      if (wrong < 0 && chunk[i] != ((got * 13 + 5) & 255)) wrong = got;
    return got >= SIZE;
  }, 30000);
  var ms = GetTime() - started;
  same(got, SIZE, "received 1 MB");
  same(wrong, -1, "every received byte as sent");
  OpenLog("throughput.log").write("round trip ms " + ms);
  s.close();
  finish();
}
"""

# Against a peer that never reads: 512 writes of 64 KB, a frame each, all
# quick (the kernel takes about 4 MB, the rest queues); the result is written
# then, and the writes go on until the 64 MB queue stops the script.
SILENT_GAME = COMMON + r"""
function game() {
  var s = OpenAddress("127.0.0.1", %(port)d);
  check(waitFor(function() { return s.isConnected(); }, 15000), "connected");
  var piece = CreateByteArray(65536), worst = 0;
  for (var i = 0; i < 512; ++i) {
    var started = GetTime();
    s.write(piece);
    FlipScreen();
    worst = Math.max(worst, GetTime() - started);
  }
  check(worst < 1000, "slowest frame " + worst + " ms");
  OpenLog("frames.log").write("slowest frame ms " + worst);
  var f = OpenRawFile("result.txt", true);
  f.write(CreateByteArrayFromString(__lines.join("\n") + "\n"));
  f.close();
  for (;;) { s.write(piece); FlipScreen(); }
}
"""

# Against a slow reader: 4 MB in 64 KB writes, a frame each, then close and
# Exit at once; every byte must still arrive, in order.
SLOW_GAME = COMMON + r"""
function game() {
  var s = OpenAddress("127.0.0.1", %(port)d);
  check(waitFor(function() { return s.isConnected(); }, 15000), "connected");
  for (var i = 0; i < 64; ++i) {
    var piece = CreateByteArray(65536);
    for (var k = 0; k < 65536; ++k) piece[k] = (i * 65536 + k) * 7 %% 251;
    s.write(piece);
    FlipScreen();
  }
  s.close();
  finish();
}
"""

DENIED_GAME = r"""
function game() {
  same(OpenAddress("127.0.0.1", %(port)d), null, "OpenAddress fails");
  same(ListenOnPort(%(port)d), null, "ListenOnPort fails");
  same(GetLocalName(), "", "no local name");
  same(GetLocalAddress(), "", "no local address");
  finish();
}
"""

ALLOWED_GAME = r"""
var errors = [function() { var s = OpenAddress("127.0.0.1", %(port)d); s.close(); s.write(CreateByteArray(1)); }];
function game(which) {
  if (which !== undefined) { errors[which](); return; }
  same(GetLocalName(), "%(host)s", "local name");
  var s = OpenAddress("127.0.0.1", %(closed)d);
  check(s !== null, "connection attempt to a closed port starts");
  var end = GetTime() + 300, ever = false;
  while (GetTime() < end) ever = ever || s.isConnected();
  same(ever, false, "a refused connection never reports connected");
  finish();
}
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_file(path, seconds):
    end = time.time() + seconds
    while time.time() < end and not os.path.exists(path):
        time.sleep(0.01)
    return os.path.exists(path)


checker = Checker()
with Base() as base:
    # A listening game answers curl, then refuses a second client.
    port = free_port()
    root = base.add_game("server", SERVER_GAME % {"port": port})
    game = base.popen(["-game", "server"])
    other = os.path.join(root, "other")
    checker.check(wait_file(os.path.join(other, "listening"), 20), "game listens")
    curl = subprocess.Popen(["curl", "-s", "--max-time", "20", "http://127.0.0.1:%d/hello" % port],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    checker.check(wait_file(os.path.join(other, "accepted"), 20), "game accepted curl")
    second_accepted = True
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=2) as second:
            second.sendall(b"GET / HTTP/1.0\r\n\r\n")
            second.settimeout(2)
            second_accepted = second.recv(1) != b""
    except OSError:
        second_accepted = False
    checker.check(not second_accepted, "second client never accepted")
    open(os.path.join(other, "second-tried"), "w").close()
    body, _ = curl.communicate(timeout=30)
    checker.check(body == b"hello", "curl got the game's answer: %r" % body)
    out, _ = game.communicate(timeout=30)
    checker.check(game.returncode == 0, "server game exit %d" % game.returncode)
    checker.lines(base.result("server"), 5, "listening game")

    # A connecting game swaps 1 MB each way with a Python server.
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(30)
    port = listener.getsockname()[1]
    size = 1 << 20
    received = bytearray()
    server_error = []

    def serve():
        try:
            conn, _ = listener.accept()
            with conn:
                conn.settimeout(30)
                while len(received) < size:
                    data = conn.recv(65536)
                    if not data:
                        break
                    received.extend(data)
                conn.sendall(bytes((i * 13 + 5) & 255 for i in range(size)))
        except OSError as e:
            server_error.append(e)

    thread = threading.Thread(target=serve)
    thread.start()
    base.add_game("client", CLIENT_GAME % {"port": port})
    code, out = base.run(["-game", "client"], timeout=120)
    thread.join(timeout=60)
    listener.close()
    checker.check(not server_error, "server ran: %r" % server_error)
    checker.check(bytes(received) == bytes((i * 7 + 3) & 255 for i in range(size)),
                  "server received 1 MB as sent (%d bytes)" % len(received))
    checker.lines(base.result("client"), 8, "connecting game")

    # A peer that accepts and never reads.
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    silent_peer = []
    accept = threading.Thread(target=lambda: silent_peer.append(listener.accept()[0]))
    accept.start()
    base.add_game("silent", SILENT_GAME % {"port": listener.getsockname()[1]})
    message = "socket.write() failed: 64 MB are already waiting to be sent"
    out = base.run_until(["-game", "silent"], message, timeout=120)
    checker.check(message in out, "the full queue stops the script: %r" % out[-300:])
    checker.lines(base.result("silent"), 2, "writes to a silent peer")
    accept.join(timeout=10)
    for conn in silent_peer:
        conn.close()
    listener.close()

    # A slow reader gets every byte, also those still queued at the exit.
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(30)
    slow = bytearray()

    def read_slowly():
        conn, _ = listener.accept()
        with conn:
            conn.settimeout(30)
            while True:
                data = conn.recv(65536)
                if not data:
                    break
                slow.extend(data)
                time.sleep(0.01)

    reader = threading.Thread(target=read_slowly)
    reader.start()
    base.add_game("slow", SLOW_GAME % {"port": listener.getsockname()[1]})
    code, out = base.run(["-game", "slow"], timeout=120)
    reader.join(timeout=60)
    listener.close()
    checker.lines(base.result("slow"), 1, "writes to a slow reader")
    checker.check(bytes(slow) == bytes(i * 7 % 251 for i in range(64 * 65536)),
                  "the slow reader got all 4 MB in order (%d bytes)" % len(slow))

    # Refused connections; the local name; socket methods after close.
    closed = free_port()
    base.add_game("allowed", ALLOWED_GAME % {"port": closed, "closed": closed,
                                             "host": socket.gethostname()})
    code, out = base.run(["-game", "allowed"])
    checker.lines(base.result("allowed"), 3, "network allowed")
    out = base.run_until(["-game", "allowed", "-parameters", "0"], "socket is closed!")
    checker.check("socket is closed!" in out, "write after close: %r" % out[-200:])

with Base(engine_ini="[Network]\nAllowed=0\n") as base:
    base.add_game("denied", DENIED_GAME % {"port": free_port()})
    code, out = base.run(["-game", "denied"])
    checker.check(code == 0, "denied game exit %d" % code)
    checker.lines(base.result("denied"), 4, "network not allowed")

checker.exit()
