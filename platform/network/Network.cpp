#include "platform/network/Network.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "files/Descriptors.h"
#include "formats/Recording.h"
#include "platform/Outside.h"

namespace kestal {

struct NetSocket {
  int handle = -1;
  bool connected = false;
  bool listening = false;
  bool closed = false;    // by its owner; destroyed once the queue is sent
  std::string unsent;     // the send queue, from unsent_from on
  size_t unsent_from = 0;
};

namespace {

bool g_started = false;
std::vector<NetSocket*> g_queued;  // sockets whose send queue is not empty

size_t Unsent(const NetSocket* s) { return s->unsent.size() - s->unsent_from; }

void Destroy(NetSocket* s) {
  if (s->handle != -1) close(s->handle);
  delete s;
}

// Sends of size bytes what the kernel takes now; returns how many it took.
// broken is set when the connection failed.
size_t SendNow(int handle, const char* data, size_t size, bool& broken) {
  size_t done = 0;
  while (done < size) {
    const ssize_t sent = send(handle, data + done, size - done, MSG_NOSIGNAL);
    if (sent > 0) {
      done += size_t(sent);
    } else if (!(sent < 0 && errno == EINTR)) {
      // EAGAIN: the peer has not read yet, the rest waits.
      broken = !(sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
      break;
    }
  }
  return done;
}

// Sends from the queue what the kernel takes now. False when the connection
// broke, which empties the queue: those bytes can no longer arrive.
bool SendQueued(NetSocket* s) {
  bool broken = false;
  s->unsent_from += SendNow(s->handle, s->unsent.data() + s->unsent_from, Unsent(s), broken);
  if (broken || Unsent(s) == 0) {
    s->unsent.clear();
    s->unsent_from = 0;
  } else if (s->unsent_from > s->unsent.size() / 2) {
    s->unsent.erase(0, s->unsent_from);  // keeps appending cheap
    s->unsent_from = 0;
  }
  return !broken;
}

void Queue(NetSocket* s) {
  if (std::find(g_queued.begin(), g_queued.end(), s) == g_queued.end()) g_queued.push_back(s);
}

bool MakeNonBlocking(int handle) {
  int flags = fcntl(handle, F_GETFL, 0);
  return flags != -1 && fcntl(handle, F_SETFL, flags | O_NONBLOCK) == 0;
}

// The first IPv4 address of host, by the system's lookup.
bool Resolve(const char* host, in_addr& address) {
  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return false;
  address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return true;
}

// This machine's host name, always terminated.
bool HostName(char (&name)[256]) {
  if (gethostname(name, sizeof name) != 0) return false;
  name[sizeof name - 1] = '\0';
  return true;
}

// A TCP socket, after relief when the descriptors have run out.
int NewSocket() {
  int handle = socket(AF_INET, SOCK_STREAM, 0);
  if (handle == -1 && RelieveDescriptorShortage(errno)) handle = socket(AF_INET, SOCK_STREAM, 0);
  return handle;
}

void Clear(char* buffer, int size) {
  if (buffer && size > 0) buffer[0] = '\0';
}

bool LocalNameLive(char* buffer, int size) {
  Clear(buffer, size);
  if (!g_started || !buffer || size <= 0) return false;
  char name[256];
  if (!HostName(name)) return false;
  std::snprintf(buffer, size_t(size), "%s", name);
  return true;
}

bool LocalAddressLive(char* buffer, int size) {
  Clear(buffer, size);
  if (!g_started || !buffer || size <= 0) return false;
  char name[256];
  if (!HostName(name)) return false;
  in_addr address;
  if (!Resolve(name, address)) return false;
  const unsigned char* b = reinterpret_cast<const unsigned char*>(&address.s_addr);
  std::snprintf(buffer, size_t(size), "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
  return true;
}

NetSocket* OpenAddressLive(const std::string& host, int port) {
  if (!g_started) return nullptr;
  sockaddr_in target;
  std::memset(&target, 0, sizeof target);
  target.sin_family = AF_INET;
  target.sin_port = htons(uint16_t(port));
  if (!Resolve(host.c_str(), target.sin_addr)) return nullptr;
  int handle = NewSocket();
  if (handle == -1) return nullptr;
  if (!MakeNonBlocking(handle)) {
    close(handle);
    return nullptr;
  }
  if (connect(handle, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0 &&
      errno != EINPROGRESS) {
    close(handle);
    return nullptr;
  }
  NetSocket* result = new NetSocket;
  result->handle = handle;
  return result;
}

NetSocket* ListenLive(int port) {
  if (!g_started) return nullptr;
  int handle = NewSocket();
  if (handle == -1) return nullptr;
  // A game restarted right after closing its listener should get the port back.
  int reuse = 1;
  setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in local;
  std::memset(&local, 0, sizeof local);
  local.sin_family = AF_INET;
  local.sin_port = htons(uint16_t(port));
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  if (!MakeNonBlocking(handle) ||
      bind(handle, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      listen(handle, 1) != 0) {
    close(handle);
    return nullptr;
  }
  NetSocket* result = new NetSocket;
  result->handle = handle;
  result->listening = true;
  return result;
}

bool ConnectedLive(NetSocket* s) {
  if (!g_started || !s) return false;
  if (s->connected) {
    SendQueued(s);  // every poll of a socket moves its queue on
    return true;
  }
  if (s->listening) {
    int accepted = accept(s->handle, nullptr, nullptr);
    if (accepted == -1 && RelieveDescriptorShortage(errno))
      accepted = accept(s->handle, nullptr, nullptr);
    if (accepted == -1) return false;
    MakeNonBlocking(accepted);
    // Only one connection is ever taken: the listener goes away with it.
    close(s->handle);
    s->handle = accepted;
    s->listening = false;
    s->connected = true;
    return true;
  }
  if (s->handle == -1) return false;
  pollfd wait = {s->handle, POLLOUT, 0};
  if (poll(&wait, 1, 1) != 1 || !(wait.revents & POLLOUT)) return false;
  // Writability also signals a failed connection. Reading SO_ERROR clears it,
  // so a failed attempt drops its handle for good: it never reports connected.
  int error = 0;
  socklen_t length = sizeof error;
  if ((wait.revents & (POLLERR | POLLHUP)) ||
      getsockopt(s->handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
    close(s->handle);
    s->handle = -1;
    return false;
  }
  s->connected = true;
  return true;
}

int PendingLive(NetSocket* s) {
  if (!ConnectedLive(s)) return -1;
  int pending = 0;
  if (ioctl(s->handle, FIONREAD, &pending) != 0) return -1;
  return pending;
}

int ReadLive(NetSocket* s, void* buffer, int size) {
  if (!ConnectedLive(s) || size < 0) return -1;
  ssize_t got = recv(s->handle, buffer, size_t(size), 0);
  return got < 0 ? -1 : int(got);
}

// A non-blocking send takes only what fits in the kernel's buffer; the rest
// joins the queue, since dropping it would corrupt the stream. ConnectedLive
// has already sent what it could of the queue.
bool WriteLive(NetSocket* s, const void* data, int size) {
  if (!ConnectedLive(s) || size <= 0) return true;
  if (Unsent(s) >= size_t(kMostUnsent)) return false;
  const char* bytes = static_cast<const char*>(data);
  bool broken = false;
  const size_t taken = Unsent(s) == 0 ? SendNow(s->handle, bytes, size_t(size), broken) : 0;
  if (broken || taken == size_t(size)) return true;  // broken: nothing more can arrive
  s->unsent.append(bytes + taken, size_t(size) - taken);
  Queue(s);
  return true;
}

// A recorded run notes what each call gave; a replayed one is given it and
// never reaches the network: its sockets have no handle. (An input script's
// run uses the network live.)
bool Replayed() { return outside::CurrentMode() == outside::Mode::kReplay; }

int64_t Noted(ValueSource source, const std::function<int64_t()>& live) {
  return outside::Active() ? outside::Value(source, live) : live();
}

NetSocket* Opened(const std::function<NetSocket*()>& live) {
  NetSocket* made = nullptr;
  const bool opened = Noted(ValueSource::kSocketOpened, [&] {
    made = live();
    return int64_t(made != nullptr);
  });
  if (!Replayed() || !opened) return made;
  NetSocket* replayed = new NetSocket;
  replayed->connected = true;  // its state comes from the recording
  return replayed;
}

// Bytes a call gave (received data, a host name): recorded after its
// count, given back no longer than the buffer.
int NotedBytes(char* buffer, int got, int size) {
  if (!outside::Active() || got <= 0) return got;
  std::string bytes;
  outside::FileRead([&](std::string& live) {
    live.assign(buffer, size_t(got));
    return true;
  }, bytes);
  if (!Replayed()) return got;
  const int given = int(std::min(bytes.size(), size_t(size)));
  std::memcpy(buffer, bytes.data(), size_t(given));
  return given;
}

bool LocalText(char* buffer, int size, bool (*live)(char*, int)) {
  if (!outside::Active()) return live(buffer, size);
  Clear(buffer, size);
  const int length = int(Noted(ValueSource::kLocalName, [&] {
    return live(buffer, size) ? int64_t(std::strlen(buffer)) : int64_t(-1);
  }));
  if (length < 0 || !buffer || size <= 0) return false;
  const int given = NotedBytes(buffer, length, size - 1);
  if (given >= 0) buffer[given] = '\0';
  return true;
}

}  // namespace

bool InitNetwork() {
  g_started = true;
  return true;
}

// The process is ending: queues still waiting are sent for as long as their
// peers keep taking bytes, and given up after kLingerMs without progress.
void CloseNetwork() {
  constexpr int kLingerMs = 2000;
  while (!g_queued.empty()) {
    std::vector<pollfd> waits;
    for (NetSocket* s : g_queued) waits.push_back({s->handle, POLLOUT, 0});
    if (poll(waits.data(), nfds_t(waits.size()), kLingerMs) <= 0) break;
    DrainSockets();
  }
  for (NetSocket* s : g_queued)
    if (s->closed) Destroy(s);
  g_queued.clear();
  g_started = false;
}

bool IsNetworkStarted() { return g_started; }

bool GetLocalName(char* buffer, int size) { return LocalText(buffer, size, LocalNameLive); }

bool GetLocalAddress(char* buffer, int size) { return LocalText(buffer, size, LocalAddressLive); }

NetSocket* OpenAddress(const std::string& host, int port) {
  return Opened([&] { return OpenAddressLive(host, port); });
}

NetSocket* ListenOnPort(int port) {
  return Opened([&] { return ListenLive(port); });
}

bool IsConnected(NetSocket* s) {
  return Noted(ValueSource::kSocketConnected, [&] { return int64_t(ConnectedLive(s)); }) != 0;
}

int GetPendingReadSize(NetSocket* s) {
  const int64_t pending = Noted(ValueSource::kSocketPending, [&] { return int64_t(PendingLive(s)); });
  return int(std::clamp<int64_t>(pending, -1, INT32_MAX));
}

int ReadSocket(NetSocket* s, void* buffer, int size) {
  const int64_t got = Noted(ValueSource::kSocketRead, [&] { return int64_t(ReadLive(s, buffer, size)); });
  return NotedBytes(static_cast<char*>(buffer), int(std::clamp<int64_t>(got, -1, size)), size);
}

bool WriteSocket(NetSocket* s, const void* data, int size) {
  return Noted(ValueSource::kSocketWritten, [&] { return int64_t(WriteLive(s, data, size)); }) != 0;
}

void CloseSocket(NetSocket* s) {
  if (!s) return;
  s->closed = true;
  // DrainSockets ends it once the queue is sent, while the network runs.
  if (g_started && s->connected && SendQueued(s) && Unsent(s) > 0) return;
  g_queued.erase(std::remove(g_queued.begin(), g_queued.end(), s), g_queued.end());
  Destroy(s);
}

void DrainSockets() {
  for (size_t i = 0; i < g_queued.size();) {
    NetSocket* s = g_queued[i];
    if (SendQueued(s) && Unsent(s) > 0) {
      ++i;
      continue;
    }
    g_queued.erase(g_queued.begin() + std::ptrdiff_t(i));
    if (s->closed) Destroy(s);
  }
}

}  // namespace kestal
