// Host names and TCP sockets for scripts. Network failures are results, not
// script errors: a socket that cannot be made is null, a failed read is null.
// Only a write to a peer that has left 64 MB unread stops the script.
#include <string>
#include <vector>

#include "platform/network/Network.h"
#include "script/Args.h"
#include "script/Records.h"
#include "script/ScriptClass.h"
#include "script/api/ByteArray.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

// Owns the socket: destroying the record closes the connection, so a script that drops its socket
// object without calling close() does not leave it open for good. As close() leaves a null pointer
// behind, the destructor may hand null to CloseSocket, which must accept it.
struct SocketRecord : ScriptRecord {
  static constexpr uint32_t kMagic = 0x70274BE2;
  static constexpr const char* kBinding = "ksSocket";
  explicit SocketRecord(NetSocket* s) : ScriptRecord(kMagic), socket(s) {}
  ~SocketRecord() override { CloseSocket(socket); }
  NetSocket* socket;  // null once closed
};

const JSClass kSocketClass = RecordClass("socket");

// Gate for the methods that need a live connection. A null result means an error has been raised,
// for a closed socket or by the receiver check, so callers just return.
SocketRecord* OpenSocketRecord(Call& c) {
  SocketRecord* record = c.Receiver<SocketRecord>();
  if (record && !record->socket) {
    c.Error("socket is closed!");
    return nullptr;
  }
  return record;
}

// Takes the receiver directly and not through OpenSocketRecord, so that asking a closed socket
// gives false and no error. That lets a polling loop end normally after close().
void ksSocketIsConnected(Call& c) {
  SocketRecord* record = c.Receiver<SocketRecord>();
  if (record) c.ReturnBool(record->socket && IsConnected(record->socket));
}

void ksSocketGetPendingReadSize(Call& c) {
  SocketRecord* record = OpenSocketRecord(c);
  if (record) c.ReturnInt(GetPendingReadSize(record->socket));
}

// A count of 0 or less skips the socket and returns an empty byte array. Otherwise the buffer is
// sized from what is waiting, filled once and cut to what arrived, so the script may get fewer
// bytes than it asked for.
void ksSocketRead(Call& c) {
  SocketRecord* record = OpenSocketRecord(c);
  if (!record || !c.AtLeast(1)) return;
  int count = c.Int(0);
  if (!c.ok()) return;
  std::vector<uint8_t> bytes;
  if (count > 0) {
    // Read at most what is waiting, so a large count allocates nothing extra;
    // with nothing waiting one byte still tells "closed" (0) from "none" (-1).
    int pending = GetPendingReadSize(record->socket);
    // A negative size is a failure and has to leave here, before it could reach the size
    // computation.
    if (pending < 0) return c.ReturnNull();
    // With 40 bytes waiting, a count of 10 gives 10 and a count of 100 gives 40; with none
    // waiting, a count of 100 gives 1.
    bytes.resize(size_t(count < pending ? count : pending > 0 ? pending : 1));
    int got = ReadSocket(record->socket, bytes.data(), int(bytes.size()));
    // Nothing to read yet also ends here as null, while a closed connection passes with 0 and
    // yields an empty array. Scripts can tell the two apart.
    if (got < 0) return c.ReturnNull();
    // Drops the unused tail, which would otherwise reach the script as zero bytes.
    bytes.resize(size_t(got));
  }
  c.ReturnObject(CreateByteArrayObject(c.cx, std::move(bytes)));
}

// The array's bytes are reached through data only after c.ok(), since a failed conversion leaves
// no usable record.
void ksSocketWrite(Call& c) {
  SocketRecord* record = OpenSocketRecord(c);
  if (!record || !c.AtLeast(1)) return;
  ByteArrayRecord* data = c.ByteArray(0);
  if (!c.ok()) return;
  // The one network failure that is a script error: the peer stopped reading.
  if (!WriteSocket(record->socket, data->bytes.data(), int(data->bytes.size())))
    c.Error("socket.write() failed: 64 MB are already waiting to be sent");
}

// Accepts a socket that is already closed, so calling close() twice raises no error.
void ksSocketClose(Call& c) {
  SocketRecord* record = c.Receiver<SocketRecord>();
  if (!record) return;
  CloseSocket(record->socket);
  // Without this the destructor would close the same socket a second time, and the other methods
  // would go on using it.
  record->socket = nullptr;
}

const NativeSpec kSocketMethods[] = {
    {"isConnected", Native<ksSocketIsConnected>, 0, "",
     "Returns whether the connection is made (a listening socket takes one waiting connection)"},
    {"getPendingReadSize", Native<ksSocketGetPendingReadSize>, 0, "",
     "Returns how many bytes can be read now"},
    {"read", Native<ksSocketRead>, 1, "count",
     "Returns up to count received bytes as a byte array, without waiting; null on failure"},
    {"write", Native<ksSocketWrite>, 1, "data", "Sends the bytes of a byte array"},
    {"close", Native<ksSocketClose>, 0, "", "Closes the connection"},
};
const OwnProperties kSocketProperties{kSocketMethods};

// Shared end of OpenAddress and ListenOnPort. A null socket becomes a null result; any other is
// given to a new record at once, which from then on is responsible for closing it.
void ReturnSocket(Call& c, NetSocket* socket) {
  if (!socket) return c.ReturnNull();
  c.ReturnObject(NewRecordObject(c.cx, kSocketClass, std::make_unique<SocketRecord>(socket),
                                 &kSocketProperties));
}

// The buffer size goes along with the pointer, so both must change together if the array is
// resized.
void ksGetLocalName(Call& c) {
  char name[256];
  GetLocalName(name, sizeof name);
  c.ReturnString(name);
}

void ksGetLocalAddress(Call& c) {
  char address[256];
  GetLocalAddress(address, sizeof address);
  c.ReturnString(address);
}

// The connection is only started here. A returned socket does not yet mean a connected one, so
// scripts poll isConnected before they read or write.
void ksOpenAddress(Call& c) {
  if (!c.AtLeast(2)) return;
  std::string address = c.String(0);
  int port = c.Int(1);
  if (c.ok()) ReturnSocket(c, OpenAddress(address, port));
}

// The returned object is of the same class as one from OpenAddress, and so has the same methods
// once a peer has connected.
void ksListenOnPort(Call& c) {
  if (!c.AtLeast(1)) return;
  int port = c.Int(0);
  if (c.ok()) ReturnSocket(c, ListenOnPort(port));
}

const NativeSpec kNetworkFunctions[] = {
    {"GetLocalName", Native<ksGetLocalName>, 0, "", "Returns this computer's host name"},
    {"GetLocalAddress", Native<ksGetLocalAddress>, 0, "",
     "Returns this computer's network address as text"},
    {"OpenAddress", Native<ksOpenAddress>, 2, "address, port",
     "Starts a TCP connection to the address and port; returns a socket, or null"},
    {"ListenOnPort", Native<ksListenOnPort>, 1, "port",
     "Returns a socket waiting for one TCP connection on the port, or null"},
};

}  // namespace

bool RegisterNetworkFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kNetworkFunctions);
}

// Only the socket is described here; byte arrays, which read and write exchange, are not a class
// of this group.
const ClassReference kNetworkClasses[] = {
    {&kSocketClass, "A TCP connection", {kSocketMethods}, {}},
};

const GroupReference kNetworkReference = {
    "Network",
    "TCP connections that never wait; poll isConnected and getPendingReadSize",
    kNetworkFunctions,
    kNetworkClasses,
};

}  // namespace kestal
