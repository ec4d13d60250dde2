// Launches Debian's headless Chromium for the tests that drive the page, the
// browser tests and the session driver alike: a fresh profile folder of its
// own, no background traffic, and the folder removed again at close.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {chromium} = require('playwright-core');

// CMake passes the Chromium it found; Debian installs it here.
const CHROMIUM = process.env.CMDGEN_CHROMIUM || '/usr/bin/chromium';

const ARGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

/**
 * Starts Chromium with a fresh profile. `options` are playwright's context
 * options beyond the common ones (a window of 800 x 700); its `args` are
 * switches added to the common ones.
 *
 *   const browser = await launchChromium({acceptDownloads: true});
 *   const page = browser.context.pages()[0];
 *   ...
 *   await browser.close();  // the browser ends, its profile folder is gone
 */
async function launchChromium({args = [], ...options} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cmdgen-chromium-'));
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: CHROMIUM,
      headless: true,
      // Headless Chromium hides scroll bars unless told; the page's own show.
      ignoreDefaultArgs: ['--hide-scrollbars'],
      viewport: {width: 800, height: 700},
      args: [...ARGS, ...args],
      ...options,
    });
  } catch (error) {
    fs.rmSync(profile, {recursive: true, force: true});
    throw error;
  }
  return {
    context,
    async close() {
      try {
        await context.close();
      } finally {
        fs.rmSync(profile, {recursive: true, force: true});
      }
    },
  };
}

module.exports = {launchChromium};
