// Prints one line for a results folder of voq-host terrain: the SHA-256 of terrain.ply
// without its "comment run" line, of terrain.png without its "run" text chunk, and of
// report.txt without its run, time and memory lines ("run:", "step ..."), so that two
// builds' results can be compared byte for byte apart from what changes at every run.
// Usage: node command-digest.mjs DIR
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';

const dir = process.argv[2];
const sha = (b) => createHash('sha256').update(b).digest('hex').slice(0, 16);

const ply = readFileSync(`${dir}/terrain.ply`);
const end = ply.indexOf('end_header\n') + 'end_header\n'.length;
const header = ply.subarray(0, end).toString('latin1').split('\n').filter((l) => !l.startsWith('comment run')).join('\n');

const png = readFileSync(`${dir}/terrain.png`);
const kept = [png.subarray(0, 8)];
for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const chunk = png.subarray(at, at + 12 + length);
    const type = chunk.toString('latin1', 4, 8);
    const key = chunk.toString('latin1', 8, 8 + Math.min(length, 4));
    if (!(type === 'tEXt' && key === 'run\0')) kept.push(chunk);
    at += 12 + length;
}

const report = readFileSync(`${dir}/report.txt`, 'utf8').split('\n')
    .filter((l) => !l.startsWith('run:') && !l.startsWith('step ') && !l.startsWith('file read:')).join('\n');

console.log(`ply ${sha(Buffer.concat([Buffer.from(header, 'latin1'), ply.subarray(end)]))} ` +
    `png ${sha(Buffer.concat(kept))} report ${sha(report)}`);
