try { ProbeInt({valueOf: function () { throw new Error("inner"); }}); } catch (e) { ProbeString(e); }
ProbeColor(Object.create(CreateColor(0, 0, 0, 0)));
var p = new Proxy({}, {get: function () { return 7; }}); ProbeColor(p); ProbeArray(p);
