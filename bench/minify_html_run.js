// Runs minify-html (the npm package @minify-html/node) for bench_publish: reads each FILE,
// minifies it with the options closest to the publisher's passes and writes it into OUT_DIR
// under its own name, as the publisher reads a page and writes its target. The time of that
// work, taken inside node (its start-up and the loading of the package left out), is printed
// as "seconds BYTES_IN BYTES_OUT".
//
//   node minify_html_run.js PACKAGE_DIR OUT_DIR FILE...
//
// PACKAGE_DIR is the --prefix folder the package was installed into with npm.
'use strict';
const fs = require('fs');
const path = require('path');

const [packageDir, outDir, ...files] = process.argv.slice(2);
if (!packageDir || !outDir || files.length === 0) {
    console.error('usage: node minify_html_run.js PACKAGE_DIR OUT_DIR FILE...');
    process.exit(64);
}
const { minify } = require(path.join(packageDir, 'node_modules', '@minify-html', 'node'));

// Comments dropped and white space collapsed (minify-html always does both); what the
// publisher keeps is kept: closing tags, the html and head start tags, scripts and styles as
// they are, and the text between "{{" and "}}" (the publisher's codes).
const options = {
    keep_closing_tags: true,
    keep_html_and_head_opening_tags: true,
    keep_ssi_comments: true,
    minify_css: false,
    minify_js: false,
    preserve_brace_template_syntax: true,
};

let bytesIn = 0;
let bytesOut = 0;
const started = process.hrtime.bigint();
for (const file of files) {
    const page = fs.readFileSync(file);
    const minified = minify(page, options);
    fs.writeFileSync(path.join(outDir, path.basename(file)), minified);
    bytesIn += page.length;
    bytesOut += minified.length;
}
const seconds = Number(process.hrtime.bigint() - started) / 1e9;
console.log(`${seconds} ${bytesIn} ${bytesOut}`);
