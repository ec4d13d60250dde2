// Takes docs/screenshots/web-<engine>-beside-qt.png: the page after one
// Generate with its initial contents, as the engine that CMDGEN_ENGINE names
// draws it, beside the Qt window's screenshot of the same moment
// (docs/screenshots/after-generate.png, from tests/e2e/take_screenshots.sh).
//
// Usage: CMDGEN_ENGINE=firefox CMDGEN_PAGE=build/bin/cmdgen.html \
//          CMDGEN_WINDOW_FACTS=build/bin/window_facts NODE_PATH=.../node_modules \
//          node tests/web/take_screenshot.js
// Needs ImageMagick's convert (scripts/deps/e2e.txt).
'use strict';

const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {openPage, click, ids, ENGINE} = require('./browser.js');

async function main() {
  const shots = path.join(__dirname, '../../docs/screenshots');
  const session = await openPage({headed: true});
  const pagePng = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'cmdgen-shot-')), 'web.png');
  await click(session.page, ids.generate);
  // Two frames, so that the engine has painted the run.
  await session.page.evaluate(() => new Promise((painted) => {
    requestAnimationFrame(() => requestAnimationFrame(() => painted()));
  }));
  await session.page.screenshot('#MainWindow', pagePng);
  await session.close();
  execFileSync('convert', [
    path.join(shots, 'after-generate.png'), pagePng, '-background', 'white', '-gravity', 'north',
    '-splice', '0x0', '+append', '-bordercolor', 'white', '-border', '8',
    path.join(shots, `web-${ENGINE}-beside-qt.png`),
  ]);
  fs.rmSync(path.dirname(pagePng), {recursive: true, force: true});
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
