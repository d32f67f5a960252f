// TCP sockets for games: connect to a host, or listen on a port and take one
// incoming connection. Everything is non-blocking so a frame loop never waits
// on the network; callers poll IsConnected and GetPendingReadSize. Nothing
// works until InitNetwork has run (engine.ini may forbid it): every operation
// then returns its failure value.
//
// Written bytes are never dropped: what the kernel does not take at once
// waits in the socket's send queue, sent before any later write and drained
// by DrainSockets (the message pump calls it), also after the socket was
// closed, and at CloseNetwork while the peers keep reading. A write fails
// only while kMostUnsent bytes already wait, so a peer that never reads
// cannot make the queue grow without end.
#pragma once

#include <string>

namespace kestal {

struct NetSocket;

bool InitNetwork();
void CloseNetwork();  // also when it was never started; sends what waits first
bool IsNetworkStarted();

// The host name / first IPv4 address as text, at most size - 1 characters,
// always zero-terminated (empty on failure).
bool GetLocalName(char* buffer, int size);
bool GetLocalAddress(char* buffer, int size);

NetSocket* OpenAddress(const std::string& host, int port);
NetSocket* ListenOnPort(int port);
bool IsConnected(NetSocket* socket);
int GetPendingReadSize(NetSocket* socket);              // -1 when not connected
int ReadSocket(NetSocket* socket, void* buffer, int size);  // 0 = closed by peer, -1 = none
constexpr int kMostUnsent = 64 << 20;
// False, sending nothing, while kMostUnsent bytes wait already.
bool WriteSocket(NetSocket* socket, const void* data, int size);
void CloseSocket(NetSocket* socket);  // the queue is still sent
// Sends what the kernel takes now from every queue; never waits.
void DrainSockets();

}  // namespace kestal
