// Debian's Firefox ESR through puppeteer-core over WebDriver BiDi, headless:
// the engine's own events tell of the page's errors and requests, and the
// page's clipboard calls reach Firefox's clipboard without asking (a test
// preference). Saved files go into a folder of the profile's.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const {chord} = require('./keys.js');
const {savedFiles} = require('./downloads.js');
const {startXvfb} = require('./xvfb.js');

// CMake passes the Firefox it found; Debian installs it here.
const FIREFOX = process.env.CMDGEN_FIREFOX || '/usr/bin/firefox-esr';

const LACKS = {
  'keys-on-buttons': 'Enter and Space through WebDriver BiDi reach a focused button but click ' +
                     'nothing, on any page',
  'nul-on-clipboard': 'its clipboard drops a NUL character from a text',
};

// The tests' key names as puppeteer names the keys.
const KEY_NAMES = {Space: ' '};

async function open({noWebAssembly = false, headed = false, preload}) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'cmdgen-firefox-'));
  const saved = path.join(folder, 'saved');
  fs.mkdirSync(saved);
  let browser;
  let screen = null;
  try {
    // Headless Firefox leaves scroll bars out of its pictures: a picture of
    // the page as a user sees it needs a screen.
    if (headed) screen = await startXvfb();
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: FIREFOX,
      headless: !headed,
      env: {...process.env, ...(screen ? {DISPLAY: screen.display} : {})},
      defaultViewport: {width: 800, height: 700},
      extraPrefsFirefox: {
        'dom.events.testing.asyncClipboard': true,
        'browser.download.folderList': 2,
        'browser.download.dir': saved,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
        'browser.download.start_downloads_in_tmp_dir': false,
        'browser.helperApps.neverAsk.saveToDisk': 'text/plain',
        // The downloads panel that opens on a save would take the focus
        // from the page.
        'browser.download.alwaysOpenPanel': false,
        'javascript.options.wasm': !noWebAssembly,
      },
    });
  } catch (error) {
    if (screen) screen.xvfb.kill();
    fs.rmSync(folder, {recursive: true, force: true});
    throw error;
  }
  // A tab of its own: the tab that Firefox starts with never has the focus,
  // and a page in it hears no focus, focusin or focusout events.
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(preload);
  const requests = [];
  const errors = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  const saves = savedFiles(saved);
  const keyName = (key) => KEY_NAMES[key] || key;
  async function press(text) {
    const {modifiers, key} = chord(text);
    for (const modifier of modifiers) await page.keyboard.down(modifier);
    await page.keyboard.press(keyName(key));
    for (const modifier of modifiers.reverse()) await page.keyboard.up(modifier);
  }
  return {
    page,
    requests,
    errors,
    downloads: saves.count,
    goto: (url, {early} = {}) => page.goto(url, {waitUntil: early ? 'domcontentloaded' : 'load'}),
    reload: ({early} = {}) => page.reload({waitUntil: early ? 'domcontentloaded' : 'load'}),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    click: (selector) => page.click(selector),
    async rightClick(selector, position) {
      await (await page.$(selector)).click({button: 'right', ...(position ? {offset: position} : {})});
    },
    press,
    type: (text) => page.keyboard.type(text),
    undo: () => press('Control+z'),
    async idOfRole(role, name) {
      const found = await page.$$(`::-p-aria([name=${JSON.stringify(name)}][role="${role}"])`);
      return found.length === 1 ? found[0].evaluate((element) => element.id) : null;
    },
    async hasRole(selector, role, name) {
      const found = await page.$$(`::-p-aria([name=${JSON.stringify(name)}][role="${role}"])`);
      const same = await Promise.all(found.map((element) => element.evaluate(
          (each, at) => each === document.querySelector(at), selector)));
      return same.filter(Boolean).length === 1;
    },
    readClipboard: () => page.evaluate(() => navigator.clipboard.readText()),
    download: saves.take,
    async screenshot(selector, file) {
      await (await page.$(selector)).screenshot({path: file});
    },
    async close() {
      try {
        await browser.close();
      } finally {
        if (screen) screen.xvfb.kill();
        fs.rmSync(folder, {recursive: true, force: true});
      }
    },
  };
}

module.exports = {open, LACKS};
