// Prints the comparison table of bench/run-tin-bench from the JSON outputs of
// VOQGreedyTinBuilderBench (one file per maximum error) and of delatin-run.mjs.
// Usage: node compare.mjs OURS.json... -- DELATIN.jsonl
import { readFileSync } from 'node:fs';

const args = process.argv.slice(2);
const sep = args.indexOf('--');
const ours = args.slice(0, sep).map((f) => JSON.parse(readFileSync(f, 'utf8')).benchmarks[0]);
const peer = readFileSync(args[sep + 1], 'utf8').trim().split('\n').map((l) => JSON.parse(l));

const rows = [];
let ok = true;
for (let i = 0; i < ours.length; i++) {
    const o = ours[i];
    const d = peer[i];
    const timeRatio = o.real_time / d.ms;
    const vertexDiff = (o.vertices - d.vertices) / d.vertices;
    const pass = timeRatio <= 0.5 && Math.abs(vertexDiff) <= 0.05 && o.peak_rss_mb < 1024;
    ok = ok && pass;
    rows.push([
        d.maxError.toFixed(2),
        `${(100 * o.vertices / d.samples).toFixed(2)} %`,
        o.real_time.toFixed(1), d.ms.toFixed(1), timeRatio.toFixed(2),
        String(o.vertices), String(d.vertices), `${(100 * vertexDiff).toFixed(2)} %`,
        o.max_error.toFixed(3), d.measuredError.toFixed(3),
        o.peak_rss_mb.toFixed(0), d.peakRssMb.toFixed(0),
        pass ? 'yes' : 'NO',
    ]);
}
const head = ['max err (m)', 'kept', 'ours ms', 'delatin ms', 'time ratio', 'ours verts', 'delatin verts',
    'verts diff', 'ours err', 'delatin err', 'ours MB', 'delatin MB', 'targets met'];
const widths = head.map((h, c) => Math.max(h.length, ...rows.map((r) => r[c].length)));
const line = (r) => '| ' + r.map((v, c) => v.padStart(widths[c])).join(' | ') + ' |';
console.log(line(head));
console.log('|' + widths.map((w) => '-'.repeat(w + 2)).join('|') + '|');
for (const r of rows) console.log(line(r));
console.log(`\ntargets: time ratio <= 0.5, vertices within 5 %, peak memory < 1024 MB: ${ok ? 'met' : 'NOT met'}`);
process.exit(ok ? 0 : 1);
