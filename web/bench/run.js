// SPDX-License-Identifier: MIT
// One run: the native benchmarks and the same scenes in headless Chromium, side by side with their ratio, and
// the module's size. node run.js SITE KELVOR_BENCH (the packages of web/package.json on NODE_PATH).
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {spawnSync} = require('child_process');
const puppeteer = require('puppeteer-core');

const [site, nativeBench] = process.argv.slice(2);
const names = ['AnimationTick/40x4_mat9x12_pix4x4', 'LargePaint/40x4_mat9x12_pix4x4', 'ClockFacePaint/binary'];

function nativeTimes() {
    const filter = '^(' + names.join('|') + ')$';
    const r = spawnSync(nativeBench, ['--benchmark_filter=' + filter, '--benchmark_color=false',
                                      '--benchmark_min_time=0.5', '--benchmark_repetitions=5',
                                      '--benchmark_report_aggregates_only=true'], {encoding: 'utf8'});
    if (r.status !== 0) throw new Error('native benchmark failed: ' + r.stderr);
    // The console's median lines: NAME_median, then the time on the wall and its unit.
    const times = {};
    for (const m of r.stdout.matchAll(/^(\S+)_median\s+([\d.]+) (ns|us|ms)\b/gm))
        times[m[1]] = Number(m[2]) * {ns: 1, us: 1e3, ms: 1e6}[m[3]];
    for (const name of names)
        if (!(name in times)) throw new Error('the native benchmark did not report ' + name);
    return times;
}

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css'};
async function browserTimes() {
    const server = http.createServer((req, res) => {
        const file = path.join(site, path.basename(new URL(req.url, 'http://127.0.0.1').pathname));
        if (!fs.existsSync(file)) return res.writeHead(404).end();
        res.writeHead(200, {'Content-Type': types[path.extname(file)] ?? 'application/octet-stream'});
        fs.createReadStream(file).pipe(res);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvor-bench-'));
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync'];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const chromium = process.env.KELVOR_CHROMIUM ||
        (process.env.PATH ?? '').split(path.delimiter).map((d) => path.join(d, 'chromium')).find(fs.existsSync);
    const browser = await puppeteer.launch({executablePath: chromium, headless: true, userDataDir: profile, args});
    try {
        const page = await browser.newPage();
        await page.goto(`http://127.0.0.1:${server.address().port}/bench.html`);
        await page.waitForFunction(() => window.benchResults, {timeout: 120000});
        const results = await page.evaluate(() => window.benchResults);
        if (results.error) throw new Error(results.error);
        return results;
    } finally {
        await browser.close();
        server.close();
        fs.rmSync(profile, {recursive: true, force: true});
    }
}

(async () => {
    const native = nativeTimes();
    const browser = await browserTimes();
    const us = (ns) => (ns / 1000).toFixed(2).padStart(10);
    console.log('scene'.padEnd(36) + 'native µs'.padStart(10) + 'browser µs'.padStart(12) + 'ratio'.padStart(8));
    for (const name of names)
        console.log(name.padEnd(36) + us(native[name]) + '  ' + us(browser[name]) +
                    (browser[name] / native[name]).toFixed(2).padStart(8));
    const wasm = fs.readFileSync(path.join(site, 'kelvor-lcd.wasm'));
    const js = fs.readFileSync(path.join(site, 'kelvor-lcd.js'));
    const kb = (n) => (n / 1024).toFixed(1) + ' KB';
    console.log(`module: kelvor-lcd.wasm ${kb(wasm.length)}, gzip -9 ${kb(zlib.gzipSync(wasm, {level: 9}).length)}` +
                ` (goal: under 300 KB); kelvor-lcd.js ${kb(js.length)}, gzip -9 ${kb(zlib.gzipSync(js, {level: 9}).length)}`);
})().catch((e) => {
    console.error('bench: ' + e.message);
    process.exit(1);
});
