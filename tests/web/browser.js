// Opens the built page from disk in Debian's headless Chromium, through
// playwright-core; every page opened is closed with the check that it asked
// nothing of any network and reported no error.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {launchChromium} = require('./chromium.js');
const {windowFacts} = require('./support.js');

const PAGE = process.env.CMDGEN_PAGE;

if (!PAGE || !fs.existsSync(PAGE)) {
  throw new Error('CMDGEN_PAGE must name the built cmdgen.html (got ' + PAGE + ')');
}

// The page's ids of the window's controls, by what the commands know them
// as, from the window's layout (window_facts; the tests set
// CMDGEN_WINDOW_FACTS), and of the button that only the page has.
function windowIds() {
  const {controls} = windowFacts();
  const named = (field, value) => controls.find((control) => control[field] === value).name;
  return Object.freeze({
    template: named('edit_box', 'template'),
    output: named('edit_box', 'output'),
    start: named('edit_box', 'start'),
    end: named('edit_box', 'end'),
    generate: named('command', 'generate'),
    copy: named('command', 'copy'),
    clear: named('command', 'clear'),
    save: '保存为文件',
  });
}
const ids = process.env.CMDGEN_WINDOW_FACTS ? windowIds() : null;

function byId(id) {
  return '[id="' + id + '"]';
}

// Launches Chromium with a fresh profile and opens the page; `requests`
// lists every request the page makes after its own file, `errors` every
// error it reports. Options: noWait, not waiting for the engine;
// browserArgs, more switches for Chromium; expectedErrors, a pattern that
// every error the page reports must match (none without it).
async function openPage(options = {}) {
  const browser = await launchChromium({acceptDownloads: true, args: options.browserArgs || []});
  const context = browser.context;
  const url = pathToFileURL(path.resolve(PAGE)).href;
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const page = context.pages()[0] || await context.newPage();
  const requests = [];
  page.on('request', (request) => {
    if (request.url() !== url) requests.push(request.url());
  });
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await page.goto(url);
  if (!options.noWait) await page.evaluate(() => window.cmdgen.ready);
  return {
    page,
    requests,
    errors,
    url,
    // Closes the browser, then fails if the page asked anything of a
    // network (a file it saved is a download from its own memory, not a
    // request) or reported an error that was not expected.
    async close() {
      await browser.close();
      const asked = requests.filter((request) => !request.startsWith('blob:'));
      if (asked.length > 0) throw new Error('the page made requests: ' + asked.join(', '));
      const unexpected = errors.filter((error) => !(options.expectedErrors || /(?!)/).test(error));
      if (unexpected.length > 0) throw new Error('the page reported: ' + unexpected.join('\n'));
    },
  };
}

// The clipboard's text, read back through the page.
function readClipboard(page) {
  return page.evaluate(() => navigator.clipboard.readText());
}

// Clicks a control for real and waits until the page's commands are done.
async function click(page, id) {
  await page.click(byId(id));
  await page.evaluate(() => window.cmdgen.idle());
}

// The ids of the controls that the focus reaches with each of `presses`
// presses of Tab (or Shift+Tab, when `backwards`).
async function tabPath(page, presses, backwards = false) {
  const reached = [];
  for (let i = 0; i < presses; ++i) {
    await page.keyboard.press(backwards ? 'Shift+Tab' : 'Tab');
    reached.push(await page.evaluate(() => document.activeElement.id));
  }
  return reached;
}

// Fills a box with a text as the user would type or paste it.
async function fill(page, id, text) {
  await page.fill(byId(id), text);
}

module.exports = {openPage, readClipboard, click, fill, ids, byId, tabPath};
