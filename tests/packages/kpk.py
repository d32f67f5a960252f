"""An independent package writer and reader, built on Python's zlib and struct."""
import struct
import zlib


def build(items, version=1, forged=None):
    """items: list of (name, bytes); returns the package bytes. forged maps a
    name to (the size its directory entry declares, the compressed bytes stored
    for it) for entries that lie."""
    data = b""
    directory = b""
    for name, payload in items:
        size, packed = (forged or {}).get(name) or (len(payload), zlib.compress(payload))
        raw = name.encode("latin-1") + b"\0"
        directory += struct.pack("<HHIII", 1, len(raw), 16 + len(data), size, len(packed))
        directory += raw
        data += packed
    header = b".kpk" + struct.pack("<HIIH", version, len(items), 16 + len(data), 0)
    return header + data + directory


def parse(blob):
    """Returns a list of (name, bytes) read with zlib directly."""
    magic, version, count, offset, _ = struct.unpack_from("<4sHIIH", blob, 0)
    assert magic == b".kpk" and version == 1, (magic, version)
    entries = []
    for _ in range(count):
        _, name_length, data_offset, size, packed = struct.unpack_from("<HHIII", blob, offset)
        name = blob[offset + 16:offset + 16 + name_length].split(b"\0")[0].decode("latin-1")
        payload = zlib.decompress(blob[data_offset:data_offset + packed])
        assert len(payload) == size, name
        entries.append((name, payload))
        offset += 16 + name_length
    return entries
