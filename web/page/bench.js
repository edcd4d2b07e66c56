// SPDX-License-Identifier: MIT
// The native benchmarks' scenes, timed in the browser: one animation event and one repaint of the 40 by 4
// panel (9x12 dots of 4x4 pixels), and one repaint of the clock's face. Results in window.benchResults.
'use strict';

(function () {
    // The native benchmarks' sample text: the same words, cut to the panel's width.
    const words = ['Binary', 'clock', '13:05:09', 'dots', 'LCD', 'panel', '(5x7)', 'lime', 'on', 'green', '#42',
                   'scroll', 'Intensity', '=127;', '[ok]', 'y/n?'];
    function sampleText(lines, chars) {
        const text = [];
        let w = 0;
        for (let i = 0; i < lines; ++i) {
            let line = '';
            while (line.length < chars) line += (line ? ' ' : '') + words[w++ % words.length];
            text.push(line.slice(0, chars));
        }
        return text;
    }

    function largePanel(lcd) {
        const d = new lcd.Display();
        for (const [n, v] of [['Color', 'clBlack'], ['PixelOff', '$00003000'], ['PixelOn', 'clLime'],
                              ['DotMatrix', 'mat9x12'], ['PixelSize', 'pix4x4'], ['NoOfLines', '4'],
                              ['NoOfChars', '40']])
            if (d.set(n, v)) throw new Error(n);
        d.paint();
        for (const line of sampleText(4, 40)) d.addLine(line, false);
        return d;
    }

    // Mean time of one call, in nanoseconds: repeated until half a second has passed, best of five runs.
    function time(f) {
        for (let i = 0; i < 50; ++i) f();
        let best = Infinity;
        for (let run = 0; run < 5; ++run) {
            let n = 0;
            const start = performance.now();
            let now = start;
            while (now - start < 500) {
                for (let i = 0; i < 20; ++i) f();
                n += 20;
                now = performance.now();
            }
            best = Math.min(best, ((now - start) * 1e6) / n);
        }
        return best;
    }

    KelvorLCD({}).then((lcd) => {
        const results = {};
        const tick = largePanel(lcd);
        tick.set('AnimationRepeating', 'True');
        tick.start('[horzscroll(1); setintensity(96); vertscroll(1);]\n' +
                   '[horzscroll(1); setintensity(127); vertscroll(1);]\n', null);
        tick.step();
        tick.step();
        if (tick.takeMessages().length) throw new Error('the animation showed a message');
        results['AnimationTick/40x4_mat9x12_pix4x4'] = time(() => tick.step());
        const large = largePanel(lcd);
        results['LargePaint/40x4_mat9x12_pix4x4'] = time(() => large.paint());
        const clock = new lcd.Display();
        clock.loadClockForm();
        clock.clockTick(13, 5, 9, true, true);
        clock.paint();
        results['ClockFacePaint/binary'] = time(() => clock.paint());
        document.getElementById('results').textContent = JSON.stringify(results, null, 1);
        document.getElementById('status').textContent = 'Done.';
        window.benchResults = results;
    }).catch((e) => {
        document.getElementById('status').textContent = 'Failed: ' + e.message;
        window.benchResults = {error: e.message};
    });
})();
