// SPDX-License-Identifier: MIT
// The page in a real headless Chromium, driven through its own controls, against the native lcdscreen:
// the canvas, the downloads and the page's own commands give lcdscreen's pictures; lint marks sit at
// lint's places; the address reopens the same display. Needs KELVOR_SITE, KELVOR_LCDSCREEN, and the
// packages of web/package.json on NODE_PATH; KELVOR_SCREENSHOT names where the README's picture goes.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {spawnSync} = require('child_process');
const puppeteer = require('puppeteer-core');
const {PNG} = require('pngjs');
const {GifReader} = require('omggif');

const site = process.env.KELVOR_SITE;
const lcdscreen = process.env.KELVOR_LCDSCREEN;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvor-browser-'));

// ---- A static server for the site folder, on a free port of 127.0.0.1 ----------------------------------

const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm'};
function serve(root) {
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).replace(/^\/+/, '');
        const file = path.join(root, name || 'index.html');
        if (path.relative(root, file).startsWith('..') || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {'Content-Type': types[path.extname(file)] ?? 'application/octet-stream'});
        fs.createReadStream(file).pipe(response);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findChromium() {
    if (process.env.KELVOR_CHROMIUM) return process.env.KELVOR_CHROMIUM;
    for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            const candidate = path.join(dir, name);
            if (fs.existsSync(candidate)) return candidate;
        }
    }
    throw new Error('chromium not found on PATH');
}

let server, browser, base;
test.before(async () => {
    server = await serve(site);
    base = `http://127.0.0.1:${server.address().port}/`;
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync'];
    // Chromium will not start as root with its sandbox; every other user keeps it.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    browser = await puppeteer.launch({
        executablePath: findChromium(),
        headless: true,
        timeout: 120000,
        userDataDir: fs.mkdtempSync(path.join(work, 'profile-')),
        args,
    });
});
test.after(async () => {
    await browser?.close();
    server?.close();
    fs.rmSync(work, {recursive: true, force: true});
});

async function openPage(url = base) {
    const page = await browser.newPage();
    // A loaded machine may be slow; every wait is for a state, so a long limit costs nothing when all is well.
    page.setDefaultTimeout(120000);
    await page.setViewport({width: 1200, height: 900});
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(url);
    await page.waitForSelector('body[data-ready="true"]');
    page.errors = errors;
    return page;
}

// ---- Pictures --------------------------------------------------------------------------------------------

function run(args, options = {}) {
    const r = spawnSync(lcdscreen, args, {encoding: 'utf8', ...options});
    assert.strictEqual(r.status, 0, `lcdscreen ${args.join(' ')}: ${r.stderr}`);
    return r;
}

function readPng(file) {
    const png = PNG.sync.read(fs.readFileSync(file));
    return {width: png.width, height: png.height, rgba: Uint8Array.from(png.data)};
}

// The canvas at its zoom, checked to be whole blocks of one colour, as the control's own pixels.
async function canvasPicture(page, selector = '#lcd') {
    const shown = await page.$eval(selector, (c) => ({
        width: c.width, height: c.height, pixelWidth: Number(c.dataset.width), pixelHeight: Number(c.dataset.height),
        data: Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data),
    }));
    const zoom = shown.width / shown.pixelWidth;
    assert.ok(Number.isInteger(zoom) && zoom >= 1, `a whole-number zoom, not ${zoom}`);
    assert.strictEqual(shown.height, shown.pixelHeight * zoom);
    const rgba = new Uint8Array(shown.pixelWidth * shown.pixelHeight * 4);
    for (let y = 0; y < shown.height; ++y) {
        for (let x = 0; x < shown.width; ++x) {
            const from = (y * shown.width + x) * 4;
            const to = (Math.floor(y / zoom) * shown.pixelWidth + Math.floor(x / zoom)) * 4;
            for (let c = 0; c < 4; ++c) {
                if (x % zoom === 0 && y % zoom === 0) rgba[to + c] = shown.data[from + c];
                else assert.strictEqual(shown.data[from + c], rgba[to + c], `crisp block at ${x},${y}`);
            }
        }
    }
    return {width: shown.pixelWidth, height: shown.pixelHeight, rgba, zoom};
}

function assertSamePicture(actual, expected, what) {
    assert.strictEqual(`${actual.width}x${actual.height}`, `${expected.width}x${expected.height}`, what);
    const differing = actual.rgba.findIndex((v, i) => v !== expected.rgba[i]);
    assert.strictEqual(differing, -1, `${what}: first differing pixel at ${Math.floor(differing / 4)}`);
}

// Every frame of a GIF as shown (each drawn over what the ones before left), with its delay.
function readGif(file) {
    const gif = new GifReader(new Uint8Array(fs.readFileSync(file)));
    const canvas = new Uint8Array(gif.width * gif.height * 4);
    const frames = [];
    for (let i = 0; i < gif.numFrames(); ++i) {
        gif.decodeAndBlitFrameRGBA(i, canvas);
        frames.push({delay: gif.frameInfo(i).delay, rgba: Uint8Array.from(canvas)});
    }
    return {width: gif.width, height: gif.height, loop: gif.loopCount(), frames};
}

// ---- Driving the page's controls -------------------------------------------------------------------------

async function setText(page, name, value) {
    await page.click(`#prop-${name}`, {clickCount: 3});
    await page.keyboard.type(value);
    await page.keyboard.press('Enter');
}

async function typeInto(page, selector, text) {
    await page.click(selector);
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await page.keyboard.press('Backspace');
    for (const line of text.split('\n').entries()) {
        if (line[0] > 0) await page.keyboard.press('Enter');
        await page.keyboard.type(line[1]);
    }
}

async function step(page, count) {
    const start = Number(await page.$eval('#lcd', (c) => c.dataset.events));
    for (let i = 0; i < count; ++i) await page.click('#step');
    await page.waitForSelector(`#lcd[data-events="${start + count}"]`);
}

const script = '[animationdelay(120); horzscroll(1);]\n[horzscroll(1);]\n[setintensity(40); horzscroll(-1);]\n' +
               '[animationdelay(300); infopaneloff(0);]\n[gotoline(0);]';
const setup = [['NoOfChars', '14'], ['DotMatrix', 'mat7x9'], ['PixelOn', '#ff8000'], ['PixelShape', 'psRound'],
               ['AnimationRepeating', 'True']];
const lines = ['Hello \\x0aWeb\\x0b', 'zwei Zeilen \u20ac\u00e4'];

// The set-up above, made with the page's own controls, as a person would.
async function makeSetup(page) {
    await setText(page, 'NoOfChars', '14');
    await page.select('#prop-DotMatrix', 'mat7x9');
    await setText(page, 'PixelOn', '#ff8000');
    await page.select('#prop-PixelShape', 'psRound');
    await page.click('#prop-AnimationRepeating');
    await setText(page, 'NoOfLines', '2');
    await typeInto(page, '#lines', lines.join('\n'));
    await typeInto(page, '#script', script);
    await page.waitForFunction((n) => document.querySelector('#form').textContent.includes(n),
                               {}, 'NoOfLines = 2');
}
const setupArgs = [...setup, ['NoOfLines', '2']].flatMap(([n, v]) => ['--set', `${n}=${v}`])
    .concat(lines.flatMap((l) => ['--line', l]), ['--utf8']);

test('controls, script and steps give lcdscreen play\'s picture; the address reopens it', async () => {
    const page = await openPage();
    await makeSetup(page);
    const scriptFile = path.join(work, 'script.txt');
    fs.writeFileSync(scriptFile, script);
    const frames = path.join(work, 'frames');
    run(['play', ...setupArgs, '--script', scriptFile, '--events', '7', '--frames', frames, '--quiet']);
    for (const events of [0, 1, 3, 7]) {
        const now = Number(await page.$eval('#lcd', (c) => c.dataset.events));
        await step(page, events - now);
        const frame = path.join(frames, `frame-${String(events).padStart(4, '0')}.png`);
        assertSamePicture(await canvasPicture(page), readPng(frame), `after ${events} events`);
    }
    const shown = await canvasPicture(page);
    const share = await page.$eval('#share', (e) => e.value);
    const form = await page.$eval('#form', (e) => e.textContent);
    const again = await openPage(share);
    assertSamePicture(await canvasPicture(again), shown, 'the shared address');
    assert.strictEqual(await again.$eval('#form', (e) => e.textContent), form);
    assert.strictEqual(await again.$eval('#script', (e) => e.value), script);
    assert.strictEqual(await again.$eval('#lines', (e) => e.value), lines.join('\n'));
    assert.strictEqual(await again.$eval('#prop-NoOfChars', (e) => e.value), '14');
    assert.deepStrictEqual([page.errors, again.errors], [[], []]);
    await again.close();
    await page.close();
});

test('play runs the virtual clock at the chosen speed; pause stops it', async () => {
    const page = await openPage();
    await makeSetup(page);
    await page.select('#speed', '10');
    await page.click('#play');
    await page.waitForFunction(() => Number(document.querySelector('#lcd').dataset.events) >= 6);
    await page.click('#play');
    const events = Number(await page.$eval('#lcd', (c) => c.dataset.events));
    assert.strictEqual(await page.$eval('#play', (b) => b.textContent), 'Play');
    const scriptFile = path.join(work, 'script.txt');
    fs.writeFileSync(scriptFile, script);
    const out = path.join(work, 'played.png');
    run(['play', ...setupArgs, '--script', scriptFile, '--events', String(events), '--output', out, '--quiet']);
    assertSamePicture(await canvasPicture(page), readPng(out), `after playing ${events} events`);
    await page.close();
});

test('lint problems are marked at lint\'s line and column', async () => {
    const page = await openPage();
    const bad = '[horzscroll(1);]\n[setintensity(5); horzscroll (x);]\n[horzscrol(1);]';
    await typeInto(page, '#script', bad);
    const scriptFile = path.join(work, 'bad.txt');
    fs.writeFileSync(scriptFile, bad);
    const r = spawnSync(lcdscreen, ['lint', '--script', scriptFile], {encoding: 'latin1'});
    assert.strictEqual(r.status, 1);
    const expected = r.stdout.trim().split('\n').map((l) => {
        const [, line, column, severity] = /^.*?:(\d+):(\d+): (\w+): /.exec(l);
        return {line, column, severity, text: l.slice(scriptFile.length + 1)};
    });
    const listed = await page.$$eval('#problems button', (bs) => bs.map((b) => b.textContent));
    assert.deepStrictEqual(listed, expected.map((e) => e.text));
    const marks = await page.$$eval('#script-marks mark', (ms) => ms.map((m) => ({
        line: m.dataset.line, column: m.dataset.column, severity: m.className, text: m.textContent})));
    const firstPerLine = expected.filter((e, i) => expected.findIndex((o) => o.line === e.line) === i);
    assert.deepStrictEqual(marks.map(({line, column, severity}) => ({line, column, severity})),
                           firstPerLine.map(({line, column, severity}) => ({line, column, severity})));
    // The mark starts at that byte of that line.
    const error = marks.find((m) => m.severity === 'error');
    assert.ok(bad.split('\n')[error.line - 1].slice(error.column - 1).startsWith(error.text));
    // A problem's button takes the caret there.
    await page.click('#problems button.error');
    const caret = await page.$eval('#script', (t) => t.selectionStart);
    const lineStarts = bad.split('\n').slice(0, error.line - 1).reduce((n, l) => n + l.length + 1, 0);
    assert.strictEqual(caret, lineStarts + Number(error.column) - 1);
    await page.close();
});

test('a refused value shows the control\'s message; a usage error shows at its control', async () => {
    const page = await openPage();
    await setText(page, 'NoOfChars', '0');
    const expected = spawnSync(lcdscreen, ['render', '--set', 'NoOfChars=0', '--output', path.join(work, 'x.png')],
                               {encoding: 'latin1'}).stderr.trim();
    await page.waitForFunction((t) => document.querySelector('#messages').textContent.includes(t), {}, expected);
    await setText(page, 'Intensity', '128');
    const usage = spawnSync(lcdscreen, ['render', '--set', 'Intensity=128', '--output', path.join(work, 'x.png')],
                            {encoding: 'latin1'});
    assert.strictEqual(usage.status, 2);
    const shown = await page.$eval('#prop-Intensity-error', (e) => e.textContent);
    assert.ok(shown && usage.stderr.includes(shown), `"${shown}" in "${usage.stderr.trim()}"`);
    assert.strictEqual(await page.$eval('#prop-Intensity', (e) => e.getAttribute('aria-invalid')), 'true');
    assert.ok(!(await page.$eval('#share', (e) => e.value)).includes('Intensity'), 'a refused value is not kept');
    await page.close();
});

test('the downloads and the page\'s own commands give the same pictures and animation', async () => {
    const page = await openPage();
    await makeSetup(page);
    await step(page, 4);
    const downloads = fs.mkdtempSync(path.join(work, 'downloads-'));
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads, eventsEnabled: true});
    const downloaded = (button, name) => new Promise((resolve, reject) => {
        session.on('Browser.downloadProgress', function done(e) {
            if (e.state === 'completed') {
                session.off('Browser.downloadProgress', done);
                resolve(path.join(downloads, name));
            } else if (e.state === 'canceled') {
                reject(new Error(`${name}: download cancelled`));
            }
        });
        page.click(button).catch(reject);
    });
    await page.click('#gif-events', {clickCount: 3});
    await page.keyboard.type('16');
    await page.keyboard.press('Tab');
    const png = readPng(await downloaded('#download-png', 'kelvor-lcd.png'));
    const gif = readGif(await downloaded('#download-gif', 'kelvor-lcd.gif'));
    assertSamePicture(png, await canvasPicture(page), 'the PNG is the canvas');

    // The page's commands, run as they stand, with the native tool first on PATH.
    const commands = await page.$eval('#command', (e) => e.textContent);
    const dir = fs.mkdtempSync(path.join(work, 'commands-'));
    const r = spawnSync('bash', ['-euo', 'pipefail', '-c', commands], {
        cwd: dir, encoding: 'latin1', env: {...process.env, PATH: path.dirname(lcdscreen) + path.delimiter + process.env.PATH},
    });
    assert.strictEqual(r.status, 0, r.stderr);
    assertSamePicture(png, readPng(path.join(dir, 'kelvor-lcd.png')), 'the PNG is lcdscreen\'s');
    const native = readGif(path.join(dir, 'kelvor-lcd.gif'));
    assert.strictEqual(gif.loop, native.loop, 'loops as the tool\'s does');
    assert.deepStrictEqual(gif.frames.map((f) => f.delay), native.frames.map((f) => f.delay), 'the same delays');
    assert.ok(gif.frames.length > 3);
    gif.frames.forEach((f, i) => assertSamePicture({width: gif.width, height: gif.height, rgba: f.rgba},
                                                   {width: native.width, height: native.height, rgba: native.frames[i].rgba},
                                                   `GIF frame ${i}`));
    await session.detach();
    await page.close();
});

test('the clock shows the clock\'s own panel and follows its choices', async () => {
    const page = await openPage();
    const size = await page.$eval('#clock', (c) => [Number(c.dataset.width), Number(c.dataset.height)]);
    assert.deepStrictEqual(size, [292, 28]);
    const label = () => page.$eval('#clock', (c) => c.getAttribute('aria-label'));
    assert.match(await label(), /binary [01]{5} [01]{6} [01]{6}$/);
    await page.click('#clock-binary');
    assert.match(await label(), /hexadecimal [0-9A-F]{2} [0-9A-F]{2} [0-9A-F]{2}$/);
    assert.match(await page.$eval('#clock-label', (e) => e.textContent), /^\d\d:\d\d:\d\d$/);
    await page.click('#clock-numeric');
    assert.strictEqual(await page.$eval('#clock-label', (e) => e.hidden), true);
    await page.close();
});

test('every control has a name for screen readers and works from the keyboard', async () => {
    const page = await openPage();
    const unnamed = await page.$$eval('input, select, textarea, button', (all) => all
        .filter((e) => !e.closest('[hidden]') && e.labels?.length === 0 && !e.getAttribute('aria-label') &&
                       !e.getAttribute('aria-labelledby') && !(e.tagName === 'BUTTON' && e.textContent.trim()) &&
                       !e.closest('fieldset')?.querySelector('legend'))
        .map((e) => e.outerHTML.slice(0, 80)));
    assert.deepStrictEqual(unnamed, []);
    // Keys alone: a script typed, the step button reached with Tab and pressed with the space bar.
    await page.focus('#script');
    await page.keyboard.type('[horzscroll(1);]');
    await page.focus('#play');
    await page.keyboard.press('Tab');
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'step');
    await page.keyboard.press('Space');
    await page.waitForSelector('#lcd[data-events="1"]');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#lcd[data-events="0"]');
    await page.close();
});

test('without WebAssembly the page says so; from a folder it runs', async () => {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
    await page.goto(base);
    const text = await page.$eval('#status', (e) => e.textContent);
    assert.match(text, /WebAssembly/);
    assert.strictEqual(await page.$eval('#app', (e) => e.hidden), true);
    await page.close();
    const local = await openPage('file://' + path.join(site, 'index.html') + '#line=Folder');
    assert.match(await local.$eval('#lcd', (c) => c.getAttribute('aria-label')), /Folder/);
    await local.close();
});

test('a picture of the page for the README', {skip: !process.env.KELVOR_SCREENSHOT && 'KELVOR_SCREENSHOT not set'},
     async () => {
    const page = await openPage(base + '#set=NoOfChars%3D16&set=PixelOn%3D%23ff8000&set=Color%3DclBlack' +
                                '&set=PixelOff%3D%23302010&set=DotMatrix%3Dmat7x9&line=Kelvor%20LCD%20%5Cx0aweb%5Cx0b' +
                                '&script=%5Banimationdelay(150)%3B%20horzscroll(1)%3B%5D%0A%5Bhorzscrol(1)%3B%5D&events=3');
    await page.setViewport({width: 1100, height: 1000});
    await page.screenshot({path: process.env.KELVOR_SCREENSHOT});
    await page.close();
});
