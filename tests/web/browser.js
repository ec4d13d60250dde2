// Opens the built page from disk in one browser engine, the one that
// CMDGEN_ENGINE names (chromium, firefox or webkit; tests/web/engines/), and
// drives it with real clicks and keys through one small interface, the same
// in every engine. Every page opened is closed with the check that it asked
// nothing of any network and reported no error.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {windowFacts} = require('./support.js');

const PAGE = process.env.CMDGEN_PAGE;
const ENGINE = process.env.CMDGEN_ENGINE || 'chromium';
const ENGINES = ['chromium', 'firefox', 'webkit'];

if (!PAGE || !fs.existsSync(PAGE)) {
  throw new Error('CMDGEN_PAGE must name the built cmdgen.html (got ' + PAGE + ')');
}
if (!ENGINES.includes(ENGINE)) {
  throw new Error(`CMDGEN_ENGINE must be one of ${ENGINES.join(', ')} (got ${ENGINE})`);
}
const engine = require(`./engines/${ENGINE}.js`);

/**
 * Why the engine under test cannot check something, or false where it can:
 * for a test's skip option.
 *
 *   test('a click while the page loads', {skip: lacks('early-click')}, ...)
 */
function lacks(capability) {
  return engine.LACKS[capability] ? `${ENGINE}: ${engine.LACKS[capability]}` : false;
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

// Runs in the page before its own scripts where the engine allows it (in
// WebKit once the page has loaded): keeps what the page reports, whether or
// not the driver hears of it, and what its content security policy blocked.
const RECORD = `(() => {
  if (window.cmdgenTestRecord) return;
  const record = window.cmdgenTestRecord = [];
  addEventListener('error', (event) => record.push('error: ' +
      (event.message || (event.target && (event.target.src || event.target.href)))), true);
  addEventListener('unhandledrejection', (event) => record.push('unhandled: ' + event.reason));
  document.addEventListener('securitypolicyviolation', (event) => record.push(
      'blocked by the content security policy: ' + event.blockedURI + ' (' +
      event.violatedDirective + ')'));
  const error = console.error;
  console.error = function (...parts) {
    record.push(parts.join(' '));
    return error.apply(this, parts);
  };
})();`;

/**
 * Launches the engine with a fresh profile and opens the page. Options:
 * noWait, not waiting for the engine; noWebAssembly, the browser with
 * WebAssembly turned off; headed, the browser on a screen where it can run
 * headless (for pictures); expectedErrors, a pattern that every error the
 * page reports must match (none without it).
 *
 *   const session = await openPage();
 *   await session.page.click(byId(ids.generate));
 *   await session.close();  // fails on a request or an error
 */
async function openPage(options = {}) {
  const driver = await engine.open({noWebAssembly: Boolean(options.noWebAssembly),
                                    headed: Boolean(options.headed), preload: RECORD});
  const url = pathToFileURL(path.resolve(PAGE)).href;
  const evaluate = driver.evaluate;
  const recorded = [];
  // What the page recorded and asked for, before it leaves.
  const keepRecord = async () => {
    const seen = await evaluate(() => ({
      record: window.cmdgenTestRecord || [],
      requests: performance.getEntriesByType('resource').map((entry) => entry.name),
    })).catch(() => ({record: [], requests: []}));
    recorded.push(...seen.record);
    driver.requests.push(...seen.requests);
  };
  const ready = () => evaluate(() => window.cmdgen.ready.then(() => true));
  const page = {
    engine: ENGINE,
    url,
    evaluate,
    async reload({early = false} = {}) {
      await keepRecord();
      await driver.reload({early});
    },
    ready,
    idle: () => evaluate(() => window.cmdgen.idle().then(() => true)),
    click: driver.click,
    // A click with the right button, at `position` ({x, y} from the
    // element's top left corner) or in its middle.
    rightClick: (selector, position) => driver.rightClick(selector, position),
    keyboard: {press: driver.press, type: driver.type},
    // Undo in the focused box, as the browser gives it to its user (Ctrl+Z).
    undo: () => driver.undo(),
    title: () => evaluate(() => document.title),
    focus: (selector) => evaluate((at) => document.querySelector(at).focus(), selector),
    inputValue: (selector) => evaluate((at) => document.querySelector(at).value, selector),
    textContent: (selector) => evaluate((at) => document.querySelector(at).textContent, selector),
    isVisible: (selector) => evaluate((at) => {
      const element = document.querySelector(at);
      return element !== null && element.checkVisibility();
    }, selector),
    async waitForSelector(selector) {
      while (!(await evaluate((at) => document.querySelector(at) !== null, selector))) {
        await new Promise((later) => setTimeout(later, 20));
      }
    },
    // The box's whole text replaced, as a script does it.
    fill: (selector, text) => evaluate(([at, value]) => {
      const box = document.querySelector(at);
      box.focus();
      box.value = value;
      box.dispatchEvent(new Event('input', {bubbles: true}));
    }, [selector, text]),
    // The item of a drop-down with that text chosen, as a script chooses it.
    selectOption: (selector, label) => evaluate(([at, text]) => {
      const list = document.querySelector(at);
      const index = Array.from(list.options).findIndex((option) => option.text === text);
      if (index < 0) throw new Error(`no item ${text} in ${at}`);
      list.focus();
      list.selectedIndex = index;
      list.dispatchEvent(new Event('input', {bubbles: true}));
      list.dispatchEvent(new Event('change', {bubbles: true}));
    }, [selector, label]),
    // A box's selection as [start, end].
    selection: (selector) => evaluate((at) => {
      const box = document.querySelector(at);
      return [box.selectionStart, box.selectionEnd];
    }, selector),
    select: (selector, start, end) => evaluate(([at, from, to]) => {
      document.querySelector(at).setSelectionRange(from, to);
    }, [selector, start, end]),
    // The id of the one control with that role and accessible name, or null.
    idOfRole: driver.idOfRole,
    // Whether the element has that role and accessible name.
    hasRole: driver.hasRole,
    readClipboard: driver.readClipboard,
    writeClipboard: (text) => evaluate((written) => navigator.clipboard.writeText(written), text),
    // Runs `action`, which saves a file; resolves to its name and bytes.
    download: driver.download,
    downloads: driver.downloads,
    screenshot: driver.screenshot,
    native: driver.page,
    display: driver.display,
  };
  await driver.goto(url, {early: Boolean(options.noWait)});
  if (!options.noWait) await ready();
  return {
    page,
    // Closes the browser, then fails if the page asked anything of a
    // network (a file it saved is a download from its own memory, not a
    // request) or reported an error that was not expected.
    async close() {
      await keepRecord();
      await driver.close();
      const asked = driver.requests.filter((request) => request !== url &&
                                                        !request.startsWith('blob:') &&
                                                        !request.startsWith('data:'));
      if (asked.length > 0) throw new Error('the page made requests: ' + asked.join(', '));
      const unexpected = [...driver.errors, ...recorded].filter(
          (error) => !(options.expectedErrors || /(?!)/).test(error));
      if (unexpected.length > 0) throw new Error('the page reported: ' + unexpected.join('\n'));
    },
  };
}

// The clipboard's text, read back in the engine's way.
function readClipboard(page) {
  return page.readClipboard();
}

// Clicks a control for real and waits until the page's commands are done.
async function click(page, id) {
  await page.click(byId(id));
  await page.idle();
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

module.exports = {openPage, readClipboard, click, ids, byId, tabPath, lacks, ENGINE};
