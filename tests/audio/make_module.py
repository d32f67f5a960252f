"""Writes a small four-channel tracker module (the "M.K." layout): one looped
square-wave sample, played as a single note that lasts 16 rows."""
import struct
import sys


def module_bytes(rows=16):
    sample = bytes([0x60] * 16 + [0xA0] * 16)  # signed 8-bit square wave, 32 bytes
    header = b"tone".ljust(20, b"\0")
    header += b"square".ljust(22, b"\0") + struct.pack(">HBBHH", len(sample) // 2, 0, 64, 0, len(sample) // 2)
    header += (b"\0" * 22 + struct.pack(">HBBHH", 0, 0, 0, 0, 1)) * 30
    header += bytes([1, 127]) + bytes(128) + b"M.K."
    pattern = bytearray(64 * 4 * 4)
    period = 214  # C-3
    pattern[0:4] = bytes([(1 & 0xF0) | (period >> 8), period & 0xFF, (1 & 0x0F) << 4, 0])
    # Pattern break on the last row ends the song there.
    at = ((rows - 1) * 4 + 1) * 4
    pattern[at:at + 4] = bytes([0, 0, 0x0D, 0])
    return header + bytes(pattern) + sample


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(module_bytes(int(sys.argv[2]) if len(sys.argv) > 2 else 16))
