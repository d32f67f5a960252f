// The socket layer against plain POSIX peers on 127.0.0.1.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/network/Network.h"

namespace kestal {
namespace {

// Port and address are stored in network byte order. Port 0, which FreePort passes, leaves the
// choice of port to the system when the socket is bound.
sockaddr_in Loopback(int port) {
  sockaddr_in address;
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A port nothing listens on (bound, then released).
int FreePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  // The structure still holds port 0 after bind, so the port the system chose has to be read back.
  // It comes in network order, hence the ntohs below.
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  close(s);
  return ntohs(address.sin_port);
}

// Returns a connected, blocking descriptor that the caller closes. On failure it gives -1 and
// leaves nothing open, so a refused connection can be tested with a single call.
int Connect(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(port);
  if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(s);
    return -1;
  }
  return s;
}

// Polls until condition holds, for at most five seconds.
template <class F>
bool Eventually(F condition) {
  // The steady clock keeps the limit right when the system time is changed. The condition is
  // tested before the clock, so it runs at least once.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Starts the network before each test and closes it afterwards, so no test depends on the state
// another one left.
class SocketTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(InitNetwork()); }
  void TearDown() override { CloseNetwork(); }
  // A listening socket that has taken a plain client (client); null if not.
  NetSocket* Accepted(int& client) {
    const int port = FreePort();
    NetSocket* server = ListenOnPort(port);
    client = server ? Connect(port) : -1;
    // connect can return as soon as the system has queued the connection, before the server has
    // taken it, so IsConnected is polled until it agrees.
    if (client != -1 && Eventually([&] { return IsConnected(server); })) return server;
    CloseSocket(server);
    return nullptr;
  }
};

TEST_F(SocketTest, ListenerTakesOneClient) {
  int port = FreePort();
  NetSocket* server = ListenOnPort(port);
  ASSERT_TRUE(server);
  EXPECT_FALSE(IsConnected(server));
  // The pending size tells two states apart: -1 means there is no connection yet, while a
  // connected socket with nothing waiting gives 0, as checked below.
  EXPECT_EQ(GetPendingReadSize(server), -1);
  int client = Connect(port);
  ASSERT_NE(client, -1);
  ASSERT_TRUE(Eventually([&] { return IsConnected(server); }));

  char buffer[16];
  EXPECT_EQ(ReadSocket(server, buffer, sizeof buffer), -1) << "nothing to read is not 0";
  EXPECT_EQ(GetPendingReadSize(server), 0);
  EXPECT_EQ(Connect(port), -1) << "a second client is refused";

  ASSERT_EQ(send(client, "abc", 3, 0), 3);
  // Sent bytes need a moment to arrive. Waiting for all three lets the single read below expect
  // the whole text.
  ASSERT_TRUE(Eventually([&] { return GetPendingReadSize(server) == 3; }));
  EXPECT_EQ(ReadSocket(server, buffer, sizeof buffer), 3);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  WriteSocket(server, "xyz", 3);
  ASSERT_EQ(recv(client, buffer, sizeof buffer, 0), 3);
  close(client);
  // Until the close arrives, ReadSocket gives -1 for nothing to read, so only the 0 ends the wait.
  ASSERT_TRUE(Eventually([&] { return ReadSocket(server, buffer, sizeof buffer) == 0; }))
      << "0 once the peer closed";
  CloseSocket(server);
}

TEST_F(SocketTest, RefusedConnectionNeverReportsConnected) {
  NetSocket* socket = OpenAddress("127.0.0.1", FreePort());
  ASSERT_TRUE(socket);  // the attempt starts
  bool ever = false;
  // The refusal may arrive at any time during these polls. One true answer is kept in ever, so
  // even a brief false report fails the test.
  for (int i = 0; i < 200; ++i) ever = ever || IsConnected(socket);
  EXPECT_FALSE(ever);
  EXPECT_EQ(GetPendingReadSize(socket), -1);
  CloseSocket(socket);
}

// The factor 7 alone would repeat every 256 bytes, so i / 4096 shifts the values block by block:
// Pattern(0) is 0 and Pattern(4096) is 1. A lost or swapped block then shows. The whole repeats
// after 1 MiB, which is why the tests compare the size as well.
char Pattern(size_t i) { return char(i * 7 + i / 4096); }

// Reads everything the peer sends until it closes (or five quiet seconds);
// done is set at the end.
std::thread Reader(int client, std::vector<char>& received, std::atomic<bool>& done,
                   std::chrono::microseconds pause) {
  // The thread holds references to received and done, so both must outlive it, and the caller
  // joins it before looking at received.
  return std::thread([client, &received, &done, pause] {
    char chunk[65536];
    for (;;) {
      pollfd wait = {client, POLLIN, 0};
      // poll returns 0 after five seconds without data, which ends the reader instead of hanging
      // the test.
      if (poll(&wait, 1, 5000) != 1) break;
      ssize_t got = recv(client, chunk, sizeof chunk, 0);
      if (got <= 0) break;
      received.insert(received.end(), chunk, chunk + got);
      std::this_thread::sleep_for(pause);
    }
    done = true;
  });
}

// The pump's part while a reader takes the bytes: drain until it is done.
void DrainUntil(const std::atomic<bool>& done) {
  // The count bounds the wait: 20000 rounds of at least a millisecond are 20 seconds or more,
  // after which the test goes on to its checks.
  for (int i = 0; i < 20000 && !done; ++i) {
    DrainSockets();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST_F(SocketTest, LargeWritesArriveWhole) {
  int client;
  NetSocket* server = Accepted(client);
  ASSERT_TRUE(server);
  std::vector<char> data(8 << 20);
  for (size_t i = 0; i < data.size(); ++i) data[i] = Pattern(i);
  std::vector<char> received;
  std::atomic<bool> done{false};
  std::thread reader = Reader(client, received, done, std::chrono::microseconds(200));
  EXPECT_TRUE(WriteSocket(server, data.data(), int(data.size())));
  CloseSocket(server);  // what still waits is sent all the same
  // Must come before the join: the reader ends only at the peer's close or after five quiet
  // seconds, and the bytes still queued go out while the sockets are drained.
  DrainUntil(done);
  reader.join();
  EXPECT_TRUE(received == data) << received.size() << " of " << data.size() << " bytes";
  close(client);
}

// A peer that reads nothing: writes return at once and queue, and fail once
// 64 MB wait. When the peer reads at last, every accepted byte arrives in
// order, also those still queued when the socket was closed.
TEST_F(SocketTest, SilentPeerBoundsTheQueueAndLosesNothing) {
  int client;
  NetSocket* server = Accepted(client);
  ASSERT_TRUE(server);
  std::vector<char> piece(1 << 20);
  size_t accepted = 0;
  // 200 pieces of 1 MiB are far more than the queue may hold, so the loop is meant to end with a
  // refused write.
  for (int i = 0; i < 200; ++i) {
    // Each piece continues the pattern where the accepted bytes end, so the stream can be checked
    // as one run from index 0.
    for (size_t k = 0; k < piece.size(); ++k) piece[k] = Pattern(accepted + k);
    // A refused piece is not counted. The exact size check at the end therefore also shows that a
    // failing write queues no part of its data.
    if (!WriteSocket(server, piece.data(), int(piece.size()))) break;
    accepted += piece.size();
  }
  EXPECT_GE(accepted, size_t(kMostUnsent));
  // The 32 MiB on top leave room for what the system's own socket buffers took before the queue
  // began to fill.
  EXPECT_LT(accepted, size_t(kMostUnsent) + (32u << 20)) << "the queue grew past its bound";
  CloseSocket(server);

  std::vector<char> received;
  std::atomic<bool> done{false};
  // The reader starts only now, after the close, so nothing was read while the queue filled up.
  std::thread reader = Reader(client, received, done, std::chrono::microseconds(0));
  DrainUntil(done);
  reader.join();
  ASSERT_EQ(received.size(), accepted);
  size_t wrong = 0;
  for (size_t i = 0; i < received.size(); ++i) wrong += received[i] != Pattern(i);
  EXPECT_EQ(wrong, 0u);
  close(client);
}

TEST(NetworkNotStarted, EverythingFails) {
  // Puts the network in the closed state whatever ran before in this process.
  CloseNetwork();
  // The old text shows that a failing call empties the buffer rather than leaving it as it was.
  char name[32] = "left over";
  EXPECT_FALSE(GetLocalName(name, sizeof name));
  EXPECT_STREQ(name, "");
  std::strcpy(name, "left over");
  EXPECT_FALSE(GetLocalAddress(name, sizeof name));
  EXPECT_STREQ(name, "");
  EXPECT_FALSE(OpenAddress("127.0.0.1", 80));
  EXPECT_FALSE(ListenOnPort(FreePort()));
  EXPECT_FALSE(IsConnected(nullptr));
  EXPECT_EQ(ReadSocket(nullptr, name, 1), -1);
}

TEST(LocalName, MatchesTheSystem) {
  ASSERT_TRUE(InitNetwork());
  char name[256], expected[256];
  ASSERT_TRUE(GetLocalName(name, sizeof name));
  gethostname(expected, sizeof expected);
  EXPECT_STREQ(name, expected);
  char small[4];
  ASSERT_TRUE(GetLocalName(small, sizeof small));
  // Four bytes hold three characters and the terminating zero. A longer name is cut and the call
  // still succeeds.
  EXPECT_EQ(std::string(small), std::string(expected).substr(0, 3));
  CloseNetwork();
}

}  // namespace
}  // namespace kestal
