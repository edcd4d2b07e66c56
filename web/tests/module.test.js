// SPDX-License-Identifier: MIT
// The module against the native tool: the same set-up gives the same picture, pixel for pixel, the same
// boxes and the same usage errors; lint reports the same problems. Run with the site folder and the
// native lcdscreen: node --test module.test.js (KELVOR_SITE, KELVOR_LCDSCREEN).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {spawnSync} = require('child_process');

const site = process.env.KELVOR_SITE;
const lcdscreen = process.env.KELVOR_LCDSCREEN;
const examples = path.join(__dirname, '..', '..', 'tools', 'lcdscreen', 'examples');

let modulePromise;
function loadModule() {
    modulePromise ??= require(path.join(site, 'kelvor-lcd.js'))({
        wasmBinary: fs.readFileSync(path.join(site, 'kelvor-lcd.wasm')),
    });
    return modulePromise;
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvor-web-'));
test.after(() => fs.rmSync(work, {recursive: true, force: true}));

function run(args) {
    const r = spawnSync(lcdscreen, args, {encoding: 'latin1'});
    return {status: r.status, stdout: r.stdout, stderr: r.stderr};
}

// A binary PPM (P6, 255) as {width, height, rgba}.
function readPpm(file) {
    const data = fs.readFileSync(file);
    const header = data.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    assert.ok(header, 'a P6 picture');
    const width = Number(header[1]), height = Number(header[2]);
    const rgb = data.subarray(header[0].length);
    const rgba = new Uint8Array(width * height * 4);
    for (let i = 0; i < width * height; ++i) {
        rgba.set(rgb.subarray(i * 3, i * 3 + 3), i * 4);
        rgba[i * 4 + 3] = 255;
    }
    return {width, height, rgba};
}

function setupArgs(setup) {
    const args = [];
    for (const [name, value] of setup.set ?? []) args.push('--set', `${name}=${value}`);
    for (const line of setup.lines ?? []) args.push('--line', line);
    return args;
}

function makeDisplay(lcd, setup) {
    const display = new lcd.Display();
    for (const [name, value] of setup.set ?? []) assert.strictEqual(display.set(name, value), '');
    for (const line of setup.lines ?? []) assert.strictEqual(display.addLine(line, false), '');
    return display;
}

function picture(display) {
    const p = display.picture();
    return {width: p.width, height: p.height, rgba: Uint8Array.from(p.data)};
}

function assertSamePicture(actual, expected, what) {
    assert.strictEqual(`${actual.width}x${actual.height}`, `${expected.width}x${expected.height}`, what);
    const differing = actual.rgba.findIndex((v, i) => v !== expected.rgba[i]);
    assert.strictEqual(differing, -1, `${what}: first differing pixel at ${Math.floor(differing / 4)}`);
}

const setups = {
    'defaults with a line': {lines: ['Hello']},
    'two lines of 7x9, round dots, web colours, inverse and blink': {
        set: [['NoOfLines', '2'], ['NoOfChars', '12'], ['DotMatrix', 'mat7x9'], ['PixelShape', 'psRound'],
              ['PixelOn', '#ff8000'], ['Color', 'clNavy'], ['Intensity', '$40'], ['BorderStyle', 'bsSingle']],
        lines: ['AB\\x0aCD\\x0bEF', 'x\\x0cblink\\x0d \\xe9\\xff'],
    },
    'a 9x12 panel sized by Width, dot borders, invisible later': {
        set: [['DotMatrix', 'mat9x12'], ['Width', '300'], ['DotMatrixBorders', '[mbLeft, mbTop]'],
              ['PixelSize', 'pix3x3'], ['SpecialEffects', '[spBlinking]']],
        lines: ['9x12'],
    },
    'invisible': {set: [['Visible', 'False'], ['Color', 'clRed']], lines: ['gone']},
};

test('render: the same picture as lcdscreen render', async () => {
    const lcd = await loadModule();
    for (const [what, setup] of Object.entries(setups)) {
        const out = path.join(work, 'render.ppm');
        const r = run(['render', ...setupArgs(setup), '--output', out]);
        assert.strictEqual(r.status, 0, r.stderr);
        const display = makeDisplay(lcd, setup);
        display.paint();
        assertSamePicture(picture(display), readPpm(out), what);
        display.delete();
    }
});

test('play: the same picture as lcdscreen play after each of several events', async () => {
    const lcd = await loadModule();
    const cases = [
        ['bounce.txt', {lines: ['Bounce'], set: [['NoOfChars', '12']]}, [0, 1, 3, 6]],
        ['info-panel.txt', {lines: ['Info panel', 'second'], set: [['NoOfLines', '2']]}, [1, 2, 5, 12]],
        ['blinking-banner.txt', {lines: ['\\x0cBlink\\x0d on']}, [1, 2, 3]],
    ];
    for (const [scriptName, setup, counts] of cases) {
        const scriptFile = path.join(examples, scriptName);
        const script = fs.readFileSync(scriptFile, 'latin1');
        const display = makeDisplay(lcd, setup);
        display.start(script, null);
        let done = 0;
        for (const events of counts) {
            while (done < events) {
                assert.ok(display.step(), `${scriptName}: event ${done + 1}`);
                ++done;
            }
            const out = path.join(work, 'play.ppm');
            const r = run(['play', ...setupArgs(setup), '--script', scriptFile, '--events', String(events),
                           '--output', out, '--quiet']);
            assert.strictEqual(r.status, 0, r.stderr);
            assertSamePicture(picture(display), readPpm(out), `${scriptName} after ${events} events`);
        }
        display.delete();
    }
});

test('advance delivers the events due on the virtual clock', async () => {
    const lcd = await loadModule();
    const display = makeDisplay(lcd, {lines: ['Timing']});
    display.start('[animationdelay(200); horzscroll(1);]\n[horzscroll(1);]\n[gotoline(0);]\n', null);
    assert.strictEqual(display.nextDelay(), 250); // the control's own delay until the first event sets 200
    assert.strictEqual(display.advance(249), 0);
    assert.strictEqual(display.advance(1), 1);
    assert.strictEqual(display.nextDelay(), 200);
    assert.strictEqual(display.advance(1000), 5);
    assert.strictEqual(display.state().now, 1250);
    display.delete();
});

test('boxes and usage errors carry the tool\'s own messages', async () => {
    const lcd = await loadModule();
    const display = new lcd.Display();
    for (const [name, value] of [['NoOfChars', '0'], ['PixelWidth', '0']]) {
        assert.strictEqual(display.set(name, value), '');
        const r = run(['render', '--set', `${name}=${value}`, '--output', path.join(work, 'x.ppm')]);
        assert.deepStrictEqual(display.takeMessages(), r.stderr.trim().split('\n'), `${name}=${value}`);
    }
    for (const [name, value] of [['NoOfChar', '3'], ['Intensity', '128'], ['DotMatrix', 'mat5x8'],
                                 ['PixelOn', 'clLimee'], ['Visible', 'yes']]) {
        const error = display.set(name, value);
        assert.notStrictEqual(error, '', `${name}=${value} is refused`);
        const r = run(['render', '--set', `${name}=${value}`, '--output', path.join(work, 'x.ppm')]);
        assert.strictEqual(r.status, 2);
        assert.ok(r.stderr.includes(error), `${name}=${value}: "${error}" in "${r.stderr.trim()}"`);
    }
    assert.notStrictEqual(display.addLine('bad \\q escape', false), '');
    display.delete();
});

test('a script error goes to the messages and the run goes on, as play reports it', async () => {
    const lcd = await loadModule();
    const display = makeDisplay(lcd, {lines: ['Err']});
    const script = '[horzscroll(x);]\n[horzscroll(1);]\n';
    const scriptFile = path.join(work, 'err.txt');
    fs.writeFileSync(scriptFile, script);
    const r = run(['play', '--line', 'Err', '--script', scriptFile, '--events', '3', '--trace', '--quiet']);
    const trace = r.stdout.trim().split('\n').map((l) => JSON.parse(l));
    assert.ok(trace[0].error);
    display.start(script, null);
    for (const event of trace) {
        assert.ok(display.step());
        const state = display.state();
        for (const key of ['error', 'currentLine', 'displayLines', 'lineExecuted', 'intensity', 'animationDelay'])
            assert.deepStrictEqual(state[key], event[key], `event ${event.event}: ${key}`);
        assert.deepStrictEqual(display.takeMessages(), event.error ? [event.error] : []);
    }
    display.delete();
});

test('lint: the same problems at the same places as lcdscreen lint', async () => {
    const lcd = await loadModule();
    const script = '[horzscroll (1);]\n[horzscrol(1);]\n[setintensity(x);]\n[gotoline(9);] trailing\n';
    const scriptFile = path.join(work, 'script');
    fs.writeFileSync(scriptFile, script);
    const r = run(['lint', '--script', scriptFile]);
    assert.strictEqual(r.status, 1);
    const expected = r.stdout.trim().split('\n').map((l) => l.replace(scriptFile, 'script'));
    const problems = lcd.lint(script);
    assert.deepStrictEqual(problems.map((p) => p.text), expected);
    assert.ok(problems.length >= 3);
    assert.deepStrictEqual(lcd.lint('[horzscroll(1);]\n'), []);
});

test('the property list is lcdscreen properties --json', async () => {
    const lcd = await loadModule();
    const r = run(['properties', '--json']);
    assert.deepStrictEqual(JSON.parse(lcd.propertyListJson()), JSON.parse(r.stdout));
});

test('the clock face is the clock\'s control with its line', async () => {
    const lcd = await loadModule();
    const clock = new lcd.Display();
    clock.loadClockForm();
    const form = path.join(work, 'clock.dfm');
    fs.writeFileSync(form, clock.describe());
    for (const [binary, line] of [[true, '01101:000101:001001'], [false, '     0D:05:09']]) {
        clock.clockTick(13, 5, 9, true, binary);
        assert.deepStrictEqual(clock.state().displayLines, [line.padEnd(19)]);
        clock.paint();
        const out = path.join(work, 'clock.ppm');
        const r = run(['render', '--form', form, '--line', line, '--output', out]);
        assert.strictEqual(r.status, 0, r.stderr);
        assertSamePicture(picture(clock), readPpm(out), `clock, binary ${binary}`);
    }
    assert.strictEqual(lcd.numericTime24(13, 5, 9), '13:05:09');
    assert.deepStrictEqual(['clLime', '$00FF8000', 'clBtnFace', 'x'].map((c) => lcd.colourHex(c)),
                           ['#00ff00', '#0080ff', lcd.colourHex('$FF00000F'), '']);
    clock.delete();
});
