# The peer hmm (greedy TIN of a height map, ../shared/peers/hmm) for the bench scripts, which
# source this file. Needs GDAL's command-line tools (gdal_translate, gdalinfo) and
# /usr/bin/time; installs libglm-dev (apt-get) when missing.
#
#   hmm_build DIR             copies the peer's sources into DIR/hmm (never builds in the
#                             shared folder), builds it there unmodified; prints the binary.
#   hmm_png HEIGHTS PNG       writes the heights of a VOQH file (see VOQGreedyTinBuilderBench
#                             --write-heights) as a 16-bit grey PNG scaled from their minimum
#                             (0) to their maximum (65535); prints "min max" in metres.
#   hmm_run HMM PNG ERROR MIN MAX CORE RUNS
#                             runs hmm RUNS times pinned to CORE at the maximum error ERROR
#                             metres (ERROR / (MAX - MIN) in hmm's units); prints one JSON line:
#                             maxError, ms (median of hmm's own "triangulating" time), msAll,
#                             vertices, measuredError (metres), peakRssMb (the largest of
#                             the runs, /usr/bin/time), core.

hmm_build() {
    local dir=$1/hmm
    if ! dpkg -s libglm-dev >/dev/null 2>&1; then
        apt-get install -y libglm-dev >/dev/null
    fi
    if [[ ! -x $dir/bin/release/hmm ]]; then
        rm -rf "$dir"
        mkdir -p "$dir"
        cp -r "$HMM_SOURCE"/. "$dir"/
        make -C "$dir" release >/dev/null
    fi
    echo "$dir/bin/release/hmm"
}

hmm_png() {
    local heights=$1 png=$2 side
    side=$(od -An -t u4 -j 4 -N 4 "$heights" | tr -d ' ')
    # The VOQH file seen as a raw raster: 12 bytes of header, then float64 rows.
    cat >"${heights%.*}.hdr" <<HDR
ENVI
samples = $side
lines = $(od -An -t u4 -j 8 -N 4 "$heights" | tr -d ' ')
bands = 1
header offset = 12
file type = ENVI Standard
data type = 5
interleave = bsq
byte order = 0
HDR
    local range min max
    range=$(gdalinfo -mm "$heights" | sed -n 's/.*Computed Min\/Max=\([^,]*\),\(.*\)/\1 \2/p')
    read -r min max <<<"$range"
    gdal_translate -q -of PNG -ot UInt16 -scale "$min" "$max" 0 65535 "$heights" "$png"
    echo "$min $max"
}

hmm_run() {
    local exe=$1 png=$2 error=$3 min=$4 max=$5 core=$6 runs=$7
    local range unit out=() peak=0 vertices= measured=
    range=$(awk -v a="$min" -v b="$max" 'BEGIN { printf "%.17g", b - a }')
    unit=$(awk -v e="$error" -v r="$range" 'BEGIN { printf "%.17g", e / r }')
    for ((k = 0; k < runs; k++)); do
        local log stl
        log=$(mktemp) stl=$(mktemp --suffix=.stl)
        /usr/bin/time -v -o "$log.time" taskset -c "$core" "$exe" "$png" "$stl" -z "$range" -e "$unit" >"$log"
        out+=("$(sed -n 's/^triangulating\.\.\. \([0-9.e+-]*\)s$/\1/p' "$log")")
        vertices=$(sed -n 's/^  points = //p' "$log")
        measured=$(sed -n 's/^  error = //p' "$log")
        local kb
        kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log.time")
        ((kb > peak)) && peak=$kb
        rm -f "$log" "$log.time" "$stl"
    done
    local sorted median all
    sorted=$(printf '%s\n' "${out[@]}" | sort -g)
    median=$(echo "$sorted" | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) * 1000 }')
    all=$(printf '%s\n' "${out[@]}" | awk '{ printf "%s%.3f", (NR > 1 ? "," : ""), $1 * 1000 }')
    printf '{"maxError":%s,"ms":%s,"msAll":[%s],"vertices":%s,"measuredError":%s,"peakRssMb":%s,"core":%s}\n' \
        "$error" "$median" "$all" "$vertices" "$(awk -v e="$measured" -v r="$range" 'BEGIN { printf "%.6f", e * r }')" \
        "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')" "$core"
}
