// Runs one peer of bench_css on a style sheet: postcss (parse, then toString) or css-tree
// (parse, then generate), from the Debian packages node-postcss and node-css-tree. The sheet is
// read once; after one warm-up run, which also tells whether the peer gave the text back byte
// for byte, the work is timed inside node for at least a second (three runs or more) and the
// median printed as "seconds EXACT PEAK_MB", EXACT 1 or 0, PEAK_MB the growth of the process's
// largest resident size over its size before the first run.
//
//   NODE_PATH=/usr/share/nodejs node css_peers_run.js postcss|csstree FILE
'use strict';
const fs = require('fs');

const [peer, file] = process.argv.slice(2);
if (!peer || !file) {
    console.error('usage: node css_peers_run.js postcss|csstree FILE');
    process.exit(64);
}
let run;
if (peer === 'postcss') {
    const postcss = require('postcss');
    run = (text) => postcss.parse(text).toString();
} else if (peer === 'csstree') {
    const csstree = require('css-tree');
    run = (text) => csstree.generate(csstree.parse(text));
} else {
    console.error(`unknown peer ${peer}`);
    process.exit(64);
}

const text = fs.readFileSync(file, 'utf8');
const before = process.memoryUsage().rss;
const exact = run(text) === text ? 1 : 0;
const times = [];
const begun = process.hrtime.bigint();
while (times.length < 3 || Number(process.hrtime.bigint() - begun) / 1e9 < 1.0) {
    const started = process.hrtime.bigint();
    run(text);
    times.push(Number(process.hrtime.bigint() - started) / 1e9);
}
times.sort((a, b) => a - b);
const peakMb = (process.resourceUsage().maxRSS * 1024 - before) / (1024 * 1024);
console.log(`${times[Math.floor(times.length / 2)]} ${exact} ${peakMb.toFixed(1)}`);
