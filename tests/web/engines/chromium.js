// Chromium through playwright-core: the engine's own events tell of the
// page's errors, requests and downloads.
'use strict';

const fs = require('node:fs');
const {launchChromium} = require('../chromium.js');

// What the engine cannot do: none of the page's checks is beyond it.
const LACKS = {};

/**
 * Opens a fresh Chromium on a blank page. `noWebAssembly` turns the
 * JavaScript compiler off, and WebAssembly with it, as a locked-down
 * browser's policy does.
 *
 *   const driver = await open({noWebAssembly: false, preload: 'window.x = 1;'});
 *   await driver.goto('file:///.../cmdgen.html');
 */
async function open({noWebAssembly = false, preload}) {
  const browser = await launchChromium({acceptDownloads: true,
                                        args: noWebAssembly ? ['--js-flags=--jitless'] : []});
  const context = browser.context;
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const page = context.pages()[0] || await context.newPage();
  await page.addInitScript(preload);
  const requests = [];
  const errors = [];
  let downloads = 0;
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('download', () => ++downloads);
  return {
    page,
    requests,
    errors,
    downloads: () => downloads,
    goto: (url, {early} = {}) => page.goto(url, {waitUntil: early ? 'commit' : 'load'}),
    reload: ({early} = {}) => page.reload({waitUntil: early ? 'commit' : 'load'}),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    click: (selector) => page.click(selector),
    rightClick: (selector, position) => page.click(selector, {button: 'right', position}),
    press: (chord) => page.keyboard.press(chord),
    type: (text) => page.keyboard.type(text),
    undo: () => page.keyboard.press('Control+z'),
    async idOfRole(role, name) {
      const found = page.getByRole(role, {name, exact: true});
      return (await found.count()) === 1 ? found.getAttribute('id') : null;
    },
    async hasRole(selector, role, name) {
      return (await page.locator(selector).and(page.getByRole(role, {name, exact: true})).count()) === 1;
    },
    readClipboard: () => page.evaluate(() => navigator.clipboard.readText()),
    async download(action) {
      const [download] = await Promise.all([page.waitForEvent('download'), action()]);
      return {name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path())};
    },
    screenshot: (selector, file) => page.locator(selector).screenshot({path: file}),
    close: () => browser.close(),
  };
}

module.exports = {open, LACKS};
