// SPDX-License-Identifier: MIT
// The playground: the display control of the module on a canvas, its properties, lines and script, the
// animation on the control's own virtual clock, the set-up in the page's address, and the clock's face.
'use strict';

(function () {
    const $ = (id) => document.getElementById(id);
    const status = $('status');

    function fatal(text) {
        status.textContent = text;
        status.classList.add('fatal');
        $('app').hidden = true;
    }

    // ---- What the browser must have --------------------------------------------------------------------

    function missingFeature() {
        if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
            return 'This browser cannot run WebAssembly, which the display is made of. ' +
                   'Please open the page in a current browser with WebAssembly turned on.';
        if (typeof KelvorLCD !== 'function' || !Array.isArray(globalThis.KelvorProperties))
            return 'The display module did not load: the page\'s folder is incomplete ' +
                   '(kelvor-lcd.js and properties.js must sit beside index.html).';
        const canvas = document.createElement('canvas');
        if (!canvas.getContext || !canvas.getContext('2d') || typeof ImageData !== 'function')
            return 'This browser has no canvas to draw the display on.';
        if (typeof URLSearchParams !== 'function' || typeof Blob !== 'function')
            return 'This browser lacks what the page needs (URLSearchParams, Blob).';
        return null;
    }

    // The WebAssembly itself: fetched beside the page, or, from a folder (file:// cannot fetch), from the
    // script that holds it.
    function loadModule() {
        if (location.protocol !== 'file:')
            return KelvorLCD({});
        return new Promise((resolve, reject) => {
            const script = document.createElement('script');
            script.src = 'kelvor-lcd-wasm.js';
            script.onload = () => {
                const text = atob(globalThis.KelvorLCDWasm);
                const bytes = new Uint8Array(text.length);
                for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
                KelvorLCD({wasmBinary: bytes}).then(resolve, reject);
            };
            script.onerror = () => reject(new Error('kelvor-lcd-wasm.js did not load'));
            document.head.appendChild(script);
        });
    }

    const problem = missingFeature();
    if (problem) {
        fatal(problem);
        return;
    }
    loadModule().then((lcd) => {
        try {
            start(lcd);
        } catch (error) {
            fatal('The page could not start the display: ' + error.message);
        }
    }, (error) => fatal('The display module could not start: ' + error.message));

    // ---- The page ----------------------------------------------------------------------------------------

    function start(lcd) {
        const properties = globalThis.KelvorProperties;
        const byName = new Map(properties.map((p) => [p.name.toLowerCase(), p]));
        // Replaying a link's events must stay quick: the most a run plays, and a link holds.
        const MAX_EVENTS = 10000;

        // The set-up: property assignments in the order they were made, then the lines, then the script;
        // and how many events have been played.
        const state = {sets: [], lines: '', script: '', events: 0};
        let display = null;
        let playing = false;
        let lastFrame = null;

        // ---- Drawing -------------------------------------------------------------------------------------

        // The picture at a whole-number zoom, nearest neighbour: each control pixel a zoom-by-zoom block.
        function draw(canvas, source, zoom) {
            const picture = source.picture();
            const width = Math.max(picture.width, 1), height = Math.max(picture.height, 1);
            const image = new ImageData(width, height);
            if (picture.width > 0 && picture.height > 0) image.data.set(picture.data);
            const scratch = document.createElement('canvas');
            scratch.width = width;
            scratch.height = height;
            scratch.getContext('2d').putImageData(image, 0, 0);
            canvas.width = width * zoom;
            canvas.height = height * zoom;
            canvas.style.width = canvas.width + 'px';
            canvas.style.height = canvas.height + 'px';
            const context = canvas.getContext('2d');
            context.imageSmoothingEnabled = false;
            context.drawImage(scratch, 0, 0, canvas.width, canvas.height);
            canvas.dataset.width = String(picture.width);
            canvas.dataset.height = String(picture.height);
            return image;
        }

        function zoom() {
            return Number($('zoom').value);
        }

        function showDisplay() {
            draw($('lcd'), display, zoom());
            const s = display.state();
            $('events').textContent = s.events === 1 ? '1 event' : s.events + ' events';
            $('lcd').setAttribute('aria-label', 'The display, showing: ' +
                                  (s.displayLines.map((l) => l.trim()).filter((l) => l).join(' / ') || 'nothing'));
            $('lcd').dataset.events = String(s.events);
        }

        // ---- Messages --------------------------------------------------------------------------------------

        function addMessages(messages, where) {
            for (const text of messages) {
                const item = document.createElement('li');
                item.textContent = where ? where + ': ' + text : text;
                $('messages').appendChild(item);
            }
        }

        // ---- Building the display from the set-up ------------------------------------------------------

        function splitLines(text) {
            if (text === '') return [];
            const lines = text.split('\n').map((l) => (l.endsWith('\r') ? l.slice(0, -1) : l));
            if (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
            return lines;
        }

        // A new display with the set-up applied, the script started and `events` events played. Returns the
        // usage errors by property name (those assignments are not kept) and the error of the lines.
        function rebuild(events) {
            if (display) display.delete();
            display = new lcd.Display();
            $('messages').textContent = '';
            const errors = new Map();
            const kept = [];
            for (const [name, value] of state.sets) {
                const error = display.set(name, value);
                if (error) errors.set(name, error);
                else kept.push([name, value]);
                addMessages(display.takeMessages(), name + ' = ' + value);
            }
            state.sets = kept;
            let linesError = '';
            const goodLines = [];
            for (const line of splitLines(state.lines)) {
                const error = display.addLine(line, true);
                if (error) {
                    linesError = linesError || error;
                    continue;
                }
                goodLines.push(line);
                addMessages(display.takeMessages(), 'line');
            }
            $('lines-error').textContent = linesError;
            $('lines').setAttribute('aria-invalid', linesError ? 'true' : 'false');
            $('form').textContent = display.describe();
            addMessages(display.takeMessages(), '');
            display.start(state.script, null);
            addMessages(display.takeMessages(), 'start');
            let played = 0;
            while (played < events && display.step()) ++played;
            addMessages(display.takeMessages(), '');
            state.events = played;
            showDisplay();
            updateControls();
            updateShare(goodLines);
            return errors;
        }

        // ---- Property controls --------------------------------------------------------------------------

        const controls = new Map(); // name -> {property, read(), write(value), error element}

        // The value each property has on the display now, from its form description (what describe wrote);
        // properties it leaves out have their defaults.
        function currentValues() {
            const values = new Map(properties.map((p) => [p.name, p.default]));
            for (const line of $('form').textContent.split('\n')) {
                const m = /^ {2}([A-Za-z]+) = (.*)$/.exec(line);
                if (m && values.has(m[1])) values.set(m[1], m[2]);
            }
            return values;
        }

        function setNames(value) {
            return value.replace(/^\[|\]$/g, '').split(',').map((s) => s.trim()).filter((s) => s);
        }

        function makeControl(property) {
            const row = document.createElement('div');
            row.className = 'property';
            const id = 'prop-' + property.name;
            const error = document.createElement('p');
            error.className = 'field-error';
            error.id = id + '-error';
            error.setAttribute('role', 'alert');
            const help = document.createElement('p');
            help.className = 'help';
            help.id = id + '-help';
            help.textContent = property.help;
            let read, write, focusable;
            const describedBy = error.id + ' ' + help.id;

            const label = document.createElement('label');
            label.htmlFor = id;
            label.textContent = property.name;

            if (property.kind === 'boolean') {
                const box = document.createElement('input');
                box.type = 'checkbox';
                box.id = id;
                read = () => (box.checked ? 'True' : 'False');
                write = (v) => { box.checked = v.toLowerCase() === 'true'; };
                box.addEventListener('change', () => apply(property.name, read()));
                row.append(box, label);
                focusable = box;
            } else if (property.kind === 'enumeration') {
                const select = document.createElement('select');
                select.id = id;
                for (const v of property.values) select.add(new Option(v, v));
                read = () => select.value;
                write = (v) => {
                    const match = property.values.find((n) => n.toLowerCase() === v.toLowerCase());
                    if (match) select.value = match;
                };
                select.addEventListener('change', () => apply(property.name, read()));
                row.append(label, select);
                focusable = select;
            } else if (property.kind === 'set') {
                const group = document.createElement('fieldset');
                group.id = id;
                const legend = document.createElement('legend');
                legend.textContent = property.name;
                group.append(legend);
                const boxes = property.values.map((v) => {
                    const l = document.createElement('label');
                    const box = document.createElement('input');
                    box.type = 'checkbox';
                    box.value = v;
                    box.addEventListener('change', () => apply(property.name, read()));
                    l.append(box, ' ' + v);
                    group.append(l);
                    return box;
                });
                read = () => '[' + boxes.filter((b) => b.checked).map((b) => b.value).join(', ') + ']';
                write = (v) => {
                    const names = setNames(v).map((n) => n.toLowerCase());
                    for (const b of boxes) b.checked = names.includes(b.value.toLowerCase());
                };
                row.append(group);
                focusable = group;
            } else {
                // Integers, colours and text: the value as written on a command line, checked by the control's
                // own rules when applied (Enter or leaving the field).
                const input = document.createElement('input');
                input.type = 'text';
                input.id = id;
                input.spellcheck = false;
                input.autocomplete = 'off';
                if (property.kind === 'integer')
                    input.title = property.values[0] + ' to ' + property.values[1] + ', or $ and hexadecimal digits';
                row.append(label, input);
                if (property.kind === 'colour') {
                    const list = document.createElement('datalist');
                    list.id = id + '-names';
                    for (const v of property.values) list.append(new Option(v, v));
                    input.setAttribute('list', list.id);
                    input.title = 'a colour name, #RRGGBB, or $00BBGGRR';
                    const picker = document.createElement('input');
                    picker.type = 'color';
                    picker.setAttribute('aria-label', property.name + ' picker');
                    picker.addEventListener('change', () => {
                        input.value = picker.value;
                        apply(property.name, input.value);
                    });
                    row.append(list, picker);
                    write = (v) => {
                        input.value = v;
                        picker.value = lcd.colourHex(v) || '#000000';
                    };
                } else {
                    write = (v) => { input.value = property.kind === 'text' ? v.replace(/^'|'$/g, '') : v; };
                }
                read = () => input.value.trim();
                input.addEventListener('change', () => apply(property.name, read()));
                input.addEventListener('keydown', (e) => {
                    if (e.key === 'Enter') apply(property.name, read());
                });
                focusable = input;
            }
            focusable.setAttribute('aria-describedby', describedBy);
            row.append(help, error);
            $('properties').append(row);
            controls.set(property.name, {property, read, write, error, focusable});
        }

        function updateControls() {
            const values = currentValues();
            for (const [name, control] of controls) {
                if (document.activeElement === control.focusable && control.error.textContent) continue;
                control.write(values.get(name));
            }
        }

        // A changed set-up starts the run afresh (and goes on playing if it was).
        function restart() {
            const wasPlaying = playing;
            setPlaying(false);
            const errors = rebuild(0);
            if (wasPlaying) setPlaying(true);
            return errors;
        }

        // One property set from its control: the assignment moves to the end of the set-up, as the newest.
        function apply(name, value) {
            const control = controls.get(name);
            state.sets = state.sets.filter(([n]) => n !== name);
            state.sets.push([name, value]);
            const errors = restart();
            const error = errors.get(name) || '';
            control.error.textContent = error;
            control.focusable.setAttribute('aria-invalid', error ? 'true' : 'false');
            if (!error) control.error.textContent = '';
        }

        // ---- Script problems ----------------------------------------------------------------------------

        // Marks each problem at its line and column in the layer behind the editor, and lists it.
        function lintScript() {
            const problems = lcd.lint(state.script);
            const marks = $('script-marks');
            marks.textContent = '';
            const lines = state.script.split('\n');
            const at = new Map();
            for (const p of problems) if (!at.has(p.line)) at.set(p.line, p);
            lines.forEach((line, index) => {
                const p = at.get(index + 1);
                if (!p) {
                    marks.append(line + '\n');
                    return;
                }
                const column = Math.min(p.column - 1, line.length);
                const mark = document.createElement('mark');
                mark.className = p.severity;
                mark.dataset.line = String(p.line);
                mark.dataset.column = String(p.column);
                mark.textContent = line.slice(column) || ' ';
                marks.append(line.slice(0, column), mark, '\n');
            });
            const list = $('problems');
            list.textContent = '';
            for (const p of problems) {
                const item = document.createElement('li');
                const button = document.createElement('button');
                button.type = 'button';
                button.className = 'problem ' + p.severity;
                button.dataset.line = String(p.line);
                button.dataset.column = String(p.column);
                button.textContent = p.line + ':' + p.column + ': ' + p.severity + ': ' + p.message +
                                     (p.reason ? ' (' + p.reason + ')' : '');
                button.addEventListener('click', () => goTo(p.line, p.column));
                item.append(button);
                list.append(item);
            }
            if (problems.length === 0) {
                const item = document.createElement('li');
                item.className = 'none';
                item.textContent = 'No problems.';
                list.append(item);
            }
            $('script').setAttribute('aria-invalid', problems.some((p) => p.severity === 'error') ? 'true' : 'false');
        }

        function goTo(line, column) {
            const editor = $('script');
            const lines = editor.value.split('\n');
            let offset = 0;
            for (let i = 0; i < line - 1 && i < lines.length; ++i) offset += lines[i].length + 1;
            offset += column - 1;
            editor.focus();
            editor.setSelectionRange(offset, offset);
        }

        // ---- Play ---------------------------------------------------------------------------------------

        function setPlaying(on) {
            playing = on && display.nextDelay() >= 0;
            $('play').textContent = playing ? 'Pause' : 'Play';
            $('play').setAttribute('aria-pressed', playing ? 'true' : 'false');
            lastFrame = null;
            if (playing) requestAnimationFrame(frame);
        }

        // Real time times the speed advances the virtual clock; every event due in it is delivered.
        function frame(now) {
            if (!playing) return;
            if (lastFrame !== null) {
                const delivered = display.advance((now - lastFrame) * Number($('speed').value));
                if (delivered > 0) {
                    addMessages(display.takeMessages(), '');
                    state.events = display.state().events;
                    showDisplay();
                    updateShare();
                }
                if (display.nextDelay() < 0 || state.events >= MAX_EVENTS) {
                    setPlaying(false);
                    return;
                }
            }
            lastFrame = now;
            requestAnimationFrame(frame);
        }

        // ---- The address, the commands and the downloads ------------------------------------------------

        function encodeState() {
            const params = new URLSearchParams();
            for (const [name, value] of state.sets) params.append('set', name + '=' + value);
            for (const line of splitLines(state.lines)) params.append('line', line);
            if (state.script) params.set('script', state.script);
            if (state.events) params.set('events', String(state.events));
            if (zoom() !== 3) params.set('zoom', String(zoom()));
            return params.toString();
        }

        // The address's set-up, read strictly: known keys only, property names that exist, counts in range.
        // Values are never run: they go to the control's setters, which check them as the tool does.
        function decodeState(hash) {
            const params = new URLSearchParams(hash.replace(/^#/, ''));
            const next = {sets: [], lines: [], script: '', events: 0, zoom: 3, notes: []};
            for (const [key, value] of params) {
                if (key === 'set') {
                    const eq = value.indexOf('=');
                    const property = eq > 0 ? byName.get(value.slice(0, eq).trim().toLowerCase()) : undefined;
                    if (!property) next.notes.push('the link names no property in "' + value + '"');
                    else next.sets.push([property.name, value.slice(eq + 1)]);
                } else if (key === 'line') {
                    next.lines.push(value.replace(/[\r\n]/g, ''));
                } else if (key === 'script') {
                    next.script = value;
                } else if (key === 'events') {
                    if (/^\d{1,5}$/.test(value) && Number(value) <= MAX_EVENTS) next.events = Number(value);
                    else next.notes.push('the link\'s event count "' + value + '" is not a count');
                } else if (key === 'zoom') {
                    if ([...$('zoom').options].some((o) => o.value === value)) next.zoom = Number(value);
                } else {
                    next.notes.push('the link\'s "' + key + '" means nothing here');
                }
            }
            return next;
        }

        function loadFromAddress() {
            const next = decodeState(location.hash);
            setPlaying(false);
            state.sets = next.sets;
            state.lines = next.lines.join('\n');
            state.script = next.script;
            $('lines').value = state.lines;
            $('script').value = state.script;
            $('zoom').value = String(next.zoom);
            for (const control of controls.values()) control.error.textContent = '';
            const errors = rebuild(next.events);
            for (const [name, error] of errors) controls.get(name).error.textContent = error;
            addMessages(next.notes, 'link');
            lintScript();
        }

        // Single quotes for a POSIX shell: safe for every byte.
        function shellQuote(text) {
            return /^[A-Za-z0-9_@%+=:,./-]+$/.test(text) ? text : "'" + text.replace(/'/g, "'\\''") + "'";
        }

        function commandLines(lines) {
            const setup = [];
            for (const [name, value] of state.sets) setup.push('--set', shellQuote(name + '=' + value));
            for (const line of lines) setup.push('--line', shellQuote(line));
            if (lines.some((l) => /[^\x00-\x7f]/.test(l))) setup.push('--utf8');
            const scriptLines = splitLines(state.script);
            let end = 'EOF';
            while (scriptLines.includes(end)) end += '_';
            const gifEvents = gifEventCount();
            return ["cat > kelvor-script.txt <<'" + end + "'", ...scriptLines, end,
                    ['lcdscreen play', ...setup, '--script kelvor-script.txt --events', String(state.events),
                     '--output kelvor-lcd.png'].join(' '),
                    ['lcdscreen play', ...setup, '--script kelvor-script.txt --events', String(gifEvents),
                     '--animation kelvor-lcd.gif'].join(' ')].join('\n') + '\n';
        }

        let shownLines = [];
        function updateShare(lines) {
            if (lines) shownLines = lines;
            const encoded = encodeState();
            const url = location.href.replace(/#.*$/, '') + (encoded ? '#' + encoded : '');
            history.replaceState(null, '', url);
            $('share').value = url;
            $('command').textContent = commandLines(shownLines);
        }

        function gifEventCount() {
            const n = Number($('gif-events').value);
            return Number.isInteger(n) && n >= 0 && n <= 10000 ? n : 100;
        }

        function download(blob, name) {
            const a = document.createElement('a');
            a.href = URL.createObjectURL(blob);
            a.download = name;
            document.body.append(a);
            a.click();
            a.remove();
            setTimeout(() => URL.revokeObjectURL(a.href), 60000);
        }

        function downloadPng() {
            const picture = display.picture();
            const canvas = document.createElement('canvas');
            canvas.width = Math.max(picture.width, 1);
            canvas.height = Math.max(picture.height, 1);
            const image = new ImageData(canvas.width, canvas.height);
            if (picture.width > 0 && picture.height > 0) image.data.set(picture.data);
            canvas.getContext('2d').putImageData(image, 0, 0);
            canvas.toBlob((blob) => download(blob, 'kelvor-lcd.png'), 'image/png');
        }

        // The animation as play --animation makes it: the picture before the first event and after each one,
        // each shown until the next event on the virtual clock (hundredths, at least 2; the last one the
        // timer's interval while it runs, else a second), a picture equal to the one before lengthening it.
        function downloadGif() {
            const events = gifEventCount();
            const run = new lcd.Display();
            try {
                for (const [name, value] of state.sets) run.set(name, value);
                for (const line of shownLines) run.addLine(line, true);
                run.start(state.script, null);
                run.takeMessages();
                const shownFor = () => (run.nextDelay() >= 0 ? run.nextDelay() : 1000);
                const frames = [];
                const add = (ms) => {
                    const p = run.picture();
                    const last = frames[frames.length - 1];
                    if (last && last.width === p.width && last.height === p.height &&
                        last.data.every((v, i) => v === p.data[i])) {
                        last.ms += ms;
                        return;
                    }
                    frames.push({width: p.width, height: p.height, data: Uint8Array.from(p.data), ms});
                };
                add(shownFor());
                for (let i = 0; i < events && run.step(); ++i) add(shownFor());
                download(new Blob([encodeGif(frames)], {type: 'image/gif'}), 'kelvor-lcd.gif');
            } catch (error) {
                addMessages([error.message], 'GIF');
            } finally {
                run.delete();
            }
        }

        function encodeGif(frames) {
            const gif = globalThis.gifenc.GIFEncoder();
            const width = Math.max(...frames.map((f) => f.width), 1);
            const height = Math.max(...frames.map((f) => f.height), 1);
            for (const f of frames) {
                // Every pixel exactly the colour the control drew: the frame's own colours as its palette.
                const palette = [];
                const indexOf = new Map();
                const indexes = new Uint8Array(width * height);
                for (let y = 0; y < height; ++y) {
                    for (let x = 0; x < width; ++x) {
                        const inside = x < f.width && y < f.height;
                        const o = (y * f.width + x) * 4;
                        const key = inside ? (f.data[o] << 16) | (f.data[o + 1] << 8) | f.data[o + 2] : 0;
                        let index = indexOf.get(key);
                        if (index === undefined) {
                            if (palette.length === 256)
                                throw new Error('the picture has more than 256 colours, which a GIF cannot hold');
                            index = palette.length;
                            indexOf.set(key, index);
                            palette.push([key >> 16, (key >> 8) & 255, key & 255]);
                        }
                        indexes[y * width + x] = index;
                    }
                }
                const hundredths = Math.min(Math.max(Math.round(f.ms / 10), 2), 65535);
                gif.writeFrame(indexes, width, height, {palette, delay: hundredths * 10, repeat: 0});
            }
            gif.finish();
            return gif.bytes();
        }

        // ---- The clock ----------------------------------------------------------------------------------

        const clock = new lcd.Display();
        clock.loadClockForm();
        clock.takeMessages();
        function tick() {
            const now = new Date();
            const binary = $('clock-binary').checked, military = $('clock-military').checked;
            const line = clock.clockTick(now.getHours(), now.getMinutes(), now.getSeconds(), military, binary);
            clock.takeMessages();
            draw($('clock'), clock, 2);
            // 24-hour form: two digits each; otherwise the reader's regional long time format. The spoken
            // time is the label's, as the desktop clock says it.
            const numeric = military ? lcd.numericTime24(now.getHours(), now.getMinutes(), now.getSeconds())
                                     : now.toLocaleTimeString();
            $('clock').setAttribute('aria-label', lcd.spokenTime(numeric, line, binary));
            $('clock-label').textContent = numeric;
            $('clock-label').hidden = !$('clock-numeric').checked;
            pending = setTimeout(tick, 1000 - (Date.now() % 1000) + 5);
        }
        let pending = null;
        function tickNow() {
            clearTimeout(pending);
            tick();
        }
        for (const id of ['clock-binary', 'clock-military', 'clock-numeric'])
            $(id).addEventListener('change', tickNow);

        // ---- Wiring -------------------------------------------------------------------------------------

        for (const property of properties) makeControl(property);
        $('play').addEventListener('click', () => setPlaying(!playing));
        $('step').addEventListener('click', () => {
            setPlaying(false);
            if (state.events < MAX_EVENTS && display.step()) {
                addMessages(display.takeMessages(), '');
                state.events = display.state().events;
                showDisplay();
                updateShare();
            }
        });
        $('rewind').addEventListener('click', () => {
            setPlaying(false);
            rebuild(0);
        });
        $('zoom').addEventListener('change', () => {
            showDisplay();
            updateShare();
        });
        $('lines').addEventListener('input', () => {
            state.lines = $('lines').value;
            restart();
        });
        $('script').addEventListener('input', () => {
            state.script = $('script').value;
            restart();
            lintScript();
        });
        $('script').addEventListener('scroll', () => {
            $('script-marks').scrollTop = $('script').scrollTop;
            $('script-marks').scrollLeft = $('script').scrollLeft;
        });
        $('gif-events').addEventListener('change', () => updateShare());
        $('download-png').addEventListener('click', downloadPng);
        $('download-gif').addEventListener('click', downloadGif);
        const copy = (text) => navigator.clipboard && navigator.clipboard.writeText(text).catch(() => {});
        $('copy-share').addEventListener('click', () => copy($('share').value));
        $('copy-command').addEventListener('click', () => copy($('command').textContent));
        window.addEventListener('hashchange', () => {
            if (location.hash.replace(/^#/, '') !== encodeState()) loadFromAddress();
        });

        loadFromAddress();
        tick();
        status.textContent = 'Ready.';
        $('app').hidden = false;
        document.body.dataset.ready = 'true';
    }
})();
