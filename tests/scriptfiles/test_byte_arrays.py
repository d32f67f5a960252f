"""Byte arrays, their element hooks and methods, string conversion and MD5,
run by the engine. Digests are checked against RFC 1321 and md5sum."""
import hashlib
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lib"))
from games import Base, Checker  # noqa: E402

RFC1321 = [
    ("", "d41d8cd98f00b204e9800998ecf8427e"),
    ("a", "0cc175b9c0f1b6a831c399e269772661"),
    ("abc", "900150983cd24fb0d6963f7d28e17f72"),
    ("message digest", "f96b697d7cb7938d525a2f31aaf161d0"),
    ("abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"),
    ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"),
    ("1234567890" * 8, "57edf4a22be3c955ac49da2e2107b67a"),
]

# Script errors: (statement, text expected on standard output).
ERRORS = [
    ("CreateByteArray(4)[4];", "Byte array access out of bounds (4)"),
    ("CreateByteArray(4)[-1];", "Byte array access out of bounds (-1)"),
    ("CreateByteArray(4)[4] = 1;", "Byte array access out of bounds (4)"),
    ("CreateByteArray(4).length = 3;", "Invalid integer."),
    ("CreateByteArray(4).name = 3;", "Invalid integer."),
    ("CreateByteArray(4).slice(4);", "Invalid start position in bytearray.slice call\n4"),
    ("CreateByteArray(0).slice(0);", "Invalid start position in bytearray.slice call\n0"),
    ("CreateByteArray(4).slice(0, 5);", "Invalid end position in bytearray.slice call\n5"),
    ("CreateByteArray(4).slice(3, 1);", "Invalid size generated in bytearray.slice call\n-2"),
    ("HashByteArray([1, 2]);", "Invalid bytearray object"),
    ("HashByteArray({});", "Invalid byte array object"),
    ("var a = CreateByteArray(1); a.concat.call({}, a);", "ksByteArrayConcat called on invalid object"),
    ("CreateStringFromByteArray();", "CreateStringFromByteArray called with less than 1 parameters"),
    ("HashFromFile('missing.bin');", "HashFromFile could not open 'missing.bin'"),
    ("HashFromFile('../../x');", "Invalid filename: '../../x'"),
]

MAIN = r"""
function bytes(a) { var out = []; for (var i = 0; i < a.length; ++i) out.push(a[i]); return out.join(","); }
function fromList(list) { var a = CreateByteArray(list.length); for (var i = 0; i < list.length; ++i) a[i] = list[i]; return a; }
var errors = [%(errors)s];
function game(which) {
  if (which !== undefined) { errors[which](); return; }
  var a = CreateByteArray(4);
  same(a.length, 4, "length");
  same(bytes(a), "0,0,0,0", "zero bytes");
  a[0] = 300; a[1] = -1; a[2] = "7"; a[3] = 2.9;
  same(bytes(a), "44,255,7,2", "stored values keep their low 8 bits");
  same(a.foo, undefined, "other names read as undefined");
  same(typeof a.concat, "function", "concat is a method");
  same(a.slice.length, 1, "slice declares one argument");
  same(CreateByteArray(-1), null, "negative length gives null");

  var b = fromList([1, 2, 3, 4]);
  same(bytes(b.slice(1)), "2,3,4", "slice(1)");
  same(bytes(b.slice(0, 4)), "1,2,3,4", "slice(0, 4)");
  same(b.slice(2, 2).length, 0, "slice(2, 2)");
  same(bytes(b.slice(0, -1)), "1,2,3", "slice(0, -1)");
  same(bytes(b.concat(fromList([9]))), "1,2,3,4,9", "concat");
  same(bytes(b), "1,2,3,4", "concat leaves its receiver");
  same(CreateByteArray(0).concat(CreateByteArray(0)).length, 0, "empty concat");

  var text = "Hello \xe9\xff world";
  same(CreateStringFromByteArray(CreateByteArrayFromString(text)), text, "string round trip");
  same(CreateByteArrayFromString("ab\0cd").length, 2, "string ends at its zero character");
  var z = CreateStringFromByteArray(fromList([65, 0, 66]));
  check(z.length === 3 && z.charCodeAt(1) === 0, "zero bytes become characters");

  var rfc = %(rfc)s;
  for (var i = 0; i < rfc.length; ++i)
    same(HashByteArray(CreateByteArrayFromString(rfc[i][0])), rfc[i][1], "MD5 of '" + rfc[i][0] + "'");
  same(HashByteArray(fromList([0, 255, 0])), "%(zeros)s", "MD5 with zero bytes");
  same(HashFromFile("big.bin"), "%(file_md5)s", "HashFromFile of 5 MB");
  same(HashFromFile("empty.bin"), "d41d8cd98f00b204e9800998ecf8427e", "HashFromFile of an empty file");
  finish();
}
"""

checker = Checker()
with Base() as base:
    big = os.urandom(5 * 1024 * 1024 + 123)
    root = base.add_game("bytes", "", files={"other/big.bin": big, "other/empty.bin": b""})
    md5sum = subprocess.run(["md5sum", os.path.join(root, "other", "big.bin")],
                            capture_output=True, text=True, check=True).stdout.split()[0]
    rfc = "[" + ",".join('["%s", "%s"]' % pair for pair in RFC1321) + "]"
    errors = ",".join("function() { %s }" % statement for statement, _ in ERRORS)
    with open(os.path.join(root, "scripts", "main.js"), "a") as f:
        f.write(MAIN % {"errors": errors, "rfc": rfc, "file_md5": md5sum,
                        "zeros": hashlib.md5(b"\0\xff\0").hexdigest()})

    code, out = base.run(["-game", "bytes"])
    checker.check(code == 0, "clean exit (%d): %s" % (code, out[-400:]))
    checker.lines(base.result("bytes"), 20 + len(RFC1321), "byte arrays")

    for index, (statement, message) in enumerate(ERRORS):
        out = base.run_until(["-game", "bytes", "-parameters", str(index)], message)
        checker.check(message in out, "%s reports %r; got %r" % (statement, message, out[-300:]))

checker.exit()
