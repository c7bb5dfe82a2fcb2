// Prints the comparison table of bench/run-tin-bench and bench/run-stt-bench: ours on all
// cores and on one core, delatin, and hmm pinned to one core, on the same heights and
// maximum errors. It reports and never fails on a ratio: on a shared machine they move with
// the load, which the scripts print beside the table.
// Usage: node compare.mjs --all OURS.json... --one OURS.json... --delatin DELATIN.jsonl
//                         --hmm HMM.jsonl
// (one Google Benchmark JSON file per maximum error, in the same order as the JSON lines).
import { readFileSync } from 'node:fs';

const lists = { all: [], one: [], delatin: [], hmm: [] };
let current = null;
for (const a of process.argv.slice(2)) {
    if (a.startsWith('--')) current = lists[a.slice(2)];
    else if (current) current.push(a);
}
const bench = (f) => JSON.parse(readFileSync(f, 'utf8')).benchmarks[0];
const lines = (f) => readFileSync(f, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
const all = lists.all.map(bench);
const one = lists.one.map(bench);
const delatin = lines(lists.delatin[0]);
const hmm = lines(lists.hmm[0]);

const rows = [];
for (let i = 0; i < all.length; i++) {
    const a = all[i], o = one[i], d = delatin[i], h = hmm[i];
    rows.push([
        d.maxError.toFixed(2),
        `${(100 * a.vertices / d.samples).toFixed(2)} %`,
        a.real_time.toFixed(0), o.real_time.toFixed(0), d.ms.toFixed(0), h.ms.toFixed(0),
        (o.real_time / h.ms).toFixed(2), (a.real_time / h.ms).toFixed(2), (a.real_time / d.ms).toFixed(2),
        `${a.vertices} / ${d.vertices} / ${h.vertices}`, (a.vertices / d.vertices).toFixed(3),
        `${a.max_error.toFixed(3)} / ${d.measuredError.toFixed(3)} / ${h.measuredError.toFixed(3)}`,
        `${o.peak_rss_mb.toFixed(0)} / ${h.peakRssMb.toFixed(0)}`,
    ]);
}
const threads = all.length ? all[0].threads : 0;
const head = ['max err (m)', 'kept', `ours ${threads} thr ms`, 'ours 1 core ms', 'delatin ms', 'hmm 1 core ms',
    'ours 1 / hmm 1', `ours ${threads} / hmm 1`, `ours ${threads} / delatin`, 'vertices ours/delatin/hmm',
    'vertices ours / delatin', 'max err ours/delatin/hmm', 'MB ours 1 / hmm'];
const widths = head.map((t, c) => Math.max(t.length, ...rows.map((r) => r[c].length)));
const line = (r) => '| ' + r.map((v, c) => v.padStart(widths[c])).join(' | ') + ' |';
console.log(line(head));
console.log('|' + widths.map((w) => '-'.repeat(w + 2)).join('|') + '|');
for (const r of rows) console.log(line(r));
console.log(`\nours on all cores: ${threads} threads; ours on one core: 1 thread pinned to one core; ` +
    'hmm: one thread pinned to one core (its own triangulation time, median of its runs); ' +
    'delatin: one node process (mean of its timed runs); MB: peak resident memory of the whole process.');
