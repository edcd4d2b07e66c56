// SPDX-License-Identifier: MIT
// Build step: writes the property list that the page's controls are made from (the same list as
// `lcdscreen properties --json`, from the module itself) and the module's WebAssembly as a script, so that
// the page needs no fetch and opens from a folder too; and the GIF encoder's package as a plain script
// (a folder's page cannot load modules).
'use strict';
const fs = require('fs');
const path = require('path');

const site = process.argv[2];
const gifenc = process.argv[3];
const wasm = fs.readFileSync(path.join(site, 'kelvor-lcd.wasm'));
const factory = require(path.join(site, 'kelvor-lcd.js'));

function writeWhole(name, text) {
    const tmp = path.join(site, name + '.tmp');
    fs.writeFileSync(tmp, text);
    fs.renameSync(tmp, path.join(site, name));
}

writeWhole('gifenc.js', '// SPDX-License-Identifier: MIT\n// The gifenc package (MIT licence), as a plain script.\n' +
                           '(function () {\nconst module = {exports: {}};\nconst exports = module.exports;\n' +
                           fs.readFileSync(gifenc, 'utf8') + '\nglobalThis.gifenc = module.exports;\n})();\n');

factory({wasmBinary: wasm}).then((lcd) => {
    const properties = JSON.parse(lcd.propertyListJson());
    writeWhole('properties.js', '// SPDX-License-Identifier: MIT\n// Generated from the module: do not edit.\n' +
                                    'globalThis.KelvorProperties = ' + JSON.stringify(properties, null, 1) + ';\n');
    writeWhole('kelvor-lcd-wasm.js', '// SPDX-License-Identifier: MIT\n// Generated: the module\'s WebAssembly.\n' +
                                         'globalThis.KelvorLCDWasm = "' + wasm.toString('base64') + '";\n');
});
