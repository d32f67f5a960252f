// TCP sockets for games: connect to a host, or listen on a port and take one
// incoming connection. Everything is non-blocking so a frame loop never waits
// on the network; callers poll IsConnected and GetPendingReadSize. Nothing
// works until InitNetwork has run (engine.ini may forbid it): every operation
// then returns its failure value.
#pragma once

#include <string>

namespace kestal {

struct NetSocket;

bool InitNetwork();
void CloseNetwork();  // also when it was never started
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
void WriteSocket(NetSocket* socket, const void* data, int size);
void CloseSocket(NetSocket* socket);

}  // namespace kestal
