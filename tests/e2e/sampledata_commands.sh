#!/usr/bin/env bash
# The generator's format commands on the data it wrote: a pack listed,
# extracted and built again, LZ unpacked and packed again, headers printed,
# and a broken file refused with a failure status.
# Arguments: driver, game, build directory.
source "$(dirname "$0")/lib/start.sh"
tool="$3/sampledata"
data="$3/data"

"$tool" pack_list "$data/Cmn/sample.tpk" | grep -q "buoy.dds"
"$tool" pack_extract "$data/Cmn/sample.tpk" "$out/members"
"$tool" dds_info "$out/members/crate.dds" | grep -q "64 x 64  DXT1  7 levels"
"$tool" pack_build "$out/again.tpk" "$out/members/buoy.dds" "$out/members/crate.dds" "$out/members/spoon.dds"
"$tool" lz_unpack "$data/Cmn/sample.tpk" "$out/original.bin"
"$tool" lz_unpack "$out/again.tpk" "$out/again.bin"
cmp "$out/original.bin" "$out/again.bin"
"$tool" lz_pack "$out/original.bin" "$out/packed.lz"
"$tool" lz_unpack "$out/packed.lz" "$out/roundtrip.bin"
cmp "$out/original.bin" "$out/roundtrip.bin"
"$tool" model_info "$data/Cmn/buoy.xop" | grep -q "XOP kind 5"
"$tool" model_info "$data/Cmn/spoon.xbg" | grep -q "primitive code 5"

head -c 100 "$data/Cmn/crate.xop" >"$out/cut.xop"
if "$tool" model_info "$out/cut.xop" >/dev/null; then
    fail "a cut model was not refused"
fi
printf 'XYZ' >"$out/bad.tpk"
if "$tool" pack_list "$out/bad.tpk" 2>/dev/null; then
    fail "a broken pack was not refused"
fi
echo ok
