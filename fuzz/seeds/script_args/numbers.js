ProbeInt(3); ProbeInt(-2147483648); ProbeInt(2147483647.5); ProbeInt(1e300); ProbeInt(NaN);
ProbeInt("12"); ProbeInt(null); ProbeDouble(0.5); ProbeDouble(-Infinity); ProbeDouble("x");
ProbeBool(true); ProbeBool(0); ProbeBool(undefined);
