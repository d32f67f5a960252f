var c = CreateColor(1, 2, 3, 4);
ProbeColor(c); ProbeColor({red: 1, green: 2, blue: 3}); ProbeColor([1, 2, 3]);
ProbeColorMatrix(CreateColorMatrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0)); ProbeColorMatrix(c);
var b = CreateByteArray(4); b[0] = 300; ProbeByteArray(b); ProbeByteArray(c);
ProbeImage(c); ProbeSurface(b); ProbeFont(null); ProbeArray([1, [2]]); ProbeArray({length: 3});
ProbeObject(null); ProbeObject(undefined); ProbeMany("x", 1, 2, 3); ProbeMany(1, c, "s", 0.5);
ProbeInt(); BlendColorsWeighted(c, c, -1, 0); HashByteArray(CreateByteArrayFromString("abc"));
