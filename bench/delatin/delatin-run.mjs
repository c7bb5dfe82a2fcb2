// Runs delatin on the heights written by VOQGreedyTinBuilderBench --write-heights and
// prints one JSON line: time (mean and best of the timed runs, after one warm-up run),
// vertices, measured maximum error and peak resident memory of this process.
// RUNS 0: one run without warm-up, for the time of the whole process (as a command runs once).
// Usage: node delatin-run.mjs HEIGHTS MAX_ERROR [RUNS]
import { readFileSync } from 'node:fs';
import { performance } from 'node:perf_hooks';
import Delatin from 'delatin';

const [file, maxErrorText, runsText = '5'] = process.argv.slice(2);
if (!file || !maxErrorText) {
    console.error('usage: node delatin-run.mjs HEIGHTS MAX_ERROR [RUNS]');
    process.exit(2);
}
const maxError = Number(maxErrorText);
const runs = Number(runsText);

const buf = readFileSync(file);
if (buf.toString('latin1', 0, 4) !== 'VOQH') {
    console.error(`${file}: not a heights file`);
    process.exit(1);
}
const width = buf.readUInt32LE(4);
const height = buf.readUInt32LE(8);
// Copy into an aligned Float64Array (the header is 12 bytes).
const heights = new Float64Array(width * height);
new Uint8Array(heights.buffer).set(buf.subarray(12, 12 + 8 * width * height));

function once() {
    const t0 = performance.now();
    const tin = new Delatin(heights, width, height);
    tin.run(maxError);
    return { ms: performance.now() - t0, tin };
}

if (runs > 0) once(); // warm-up: lets the JIT compile the hot loops
const times = [];
let last;
for (let i = 0; i < Math.max(runs, 1); i++) {
    last = once();
    times.push(last.ms);
}
const mean = times.reduce((a, b) => a + b, 0) / times.length;
console.log(JSON.stringify({
    maxError,
    ms: mean,
    msBest: Math.min(...times),
    vertices: last.tin.coords.length / 2,
    triangles: last.tin.triangles.length / 3,
    measuredError: last.tin.getMaxError(),
    peakRssMb: process.resourceUsage().maxRSS / 1024,
    samples: width * height,
}));
