#include "platform/network/Network.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/Descriptors.h"

namespace kestal {

struct NetSocket {
  int handle = -1;
  bool connected = false;
  bool listening = false;
};

namespace {

bool g_started = false;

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

}  // namespace

bool InitNetwork() {
  g_started = true;
  return true;
}

void CloseNetwork() { g_started = false; }

bool IsNetworkStarted() { return g_started; }

bool GetLocalName(char* buffer, int size) {
  Clear(buffer, size);
  if (!g_started || !buffer || size <= 0) return false;
  char name[256];
  if (!HostName(name)) return false;
  std::snprintf(buffer, size_t(size), "%s", name);
  return true;
}

bool GetLocalAddress(char* buffer, int size) {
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

NetSocket* OpenAddress(const std::string& host, int port) {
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

NetSocket* ListenOnPort(int port) {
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

bool IsConnected(NetSocket* s) {
  if (!g_started || !s) return false;
  if (s->connected) return true;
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

int GetPendingReadSize(NetSocket* s) {
  if (!IsConnected(s)) return -1;
  int pending = 0;
  if (ioctl(s->handle, FIONREAD, &pending) != 0) return -1;
  return pending;
}

int ReadSocket(NetSocket* s, void* buffer, int size) {
  if (!IsConnected(s) || size < 0) return -1;
  ssize_t got = recv(s->handle, buffer, size_t(size), 0);
  return got < 0 ? -1 : int(got);
}

// A non-blocking send takes only what fits in the kernel's buffer; dropping the
// rest would corrupt the stream, so the remainder is sent as the peer drains
// it. A peer that takes nothing for kStallMs ends the attempt.
void WriteSocket(NetSocket* s, const void* data, int size) {
  if (!IsConnected(s) || size <= 0) return;
  constexpr int kStallMs = 10000;
  const char* next = static_cast<const char*>(data);
  size_t left = size_t(size);
  while (left > 0) {
    ssize_t sent = send(s->handle, next, left, MSG_NOSIGNAL);
    if (sent > 0) {
      next += sent;
      left -= size_t(sent);
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return;
    pollfd wait = {s->handle, POLLOUT, 0};
    if (poll(&wait, 1, kStallMs) != 1 || (wait.revents & (POLLERR | POLLHUP))) return;
  }
}

void CloseSocket(NetSocket* s) {
  if (!s) return;
  if (s->handle != -1) close(s->handle);
  delete s;
}

}  // namespace kestal
