// WebKitGTK's MiniBrowser through Debian's WebKitWebDriver and
// selenium-webdriver. MiniBrowser has no headless mode: it runs on an Xvfb
// display of its own, whose X clipboard the tests read with xclip (the
// page's clipboard read would raise MiniBrowser's permission bar, which
// blocks the page and the driver). WebKitWebDriver speaks classic WebDriver
// only: it tells of no console message, request or download, so the page's
// own record (browser.js) is all there is, from the end of its load on, and
// a saved file is looked for in the browser's home folder, where MiniBrowser
// saves.
'use strict';

const {spawn, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const {Builder, By, Key} = require('selenium-webdriver');
const {chord} = require('./keys.js');
const {savedFiles} = require('./downloads.js');
const {startXvfb} = require('./xvfb.js');

const DRIVER = process.env.CMDGEN_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const MINIBROWSER = process.env.CMDGEN_MINIBROWSER ||
                    '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

const LACKS = {
  'early-click': 'WebKitWebDriver hands the page over only once it has loaded',
  'nul-on-clipboard': 'the X clipboard\'s text ends at a NUL character',
};

const KEYS = {
  Shift: Key.SHIFT, Control: Key.CONTROL, Alt: Key.ALT, Tab: Key.TAB, Enter: Key.ENTER,
  Escape: Key.ESCAPE, F1: Key.F1, F2: Key.F2, Space: Key.SPACE,
};

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function listening(port, driverProcess) {
  for (;;) {
    if (driverProcess.exitCode !== null) throw new Error('WebKitWebDriver ended at start');
    const reached = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => {
        socket.end();
        resolve(true);
      });
      socket.on('error', () => resolve(false));
    });
    if (reached) return;
    await new Promise((later) => setTimeout(later, 50));
  }
}

// Runs `fn(arg)` in the page, awaiting what it returns.
const EVALUATE = `
  const done = arguments[arguments.length - 1];
  const arg = arguments[0];
  Promise.resolve().then(() => (FN)(arg)).then(
      (value) => done({value: value === undefined ? null : value}),
      (error) => done({error: String(error && error.stack || error)}));`;

// Whether the element has that role and accessible name. WebKitWebDriver
// gives an aria-label's name as its UTF-8 bytes read as Latin-1, a button's
// text as it is.
async function hasRole(element, role, name) {
  const told = await element.getAccessibleName();
  const asBytes = Buffer.from(told, 'latin1').toString('utf8');
  const label = /^[\x00-\xff]*$/.test(told) && !asBytes.includes('\ufffd') ? asBytes : told;
  return label === name && await element.getAriaRole() === role;
}

async function open({noWebAssembly = false, preload}) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'cmdgen-webkit-'));
  const started = [];
  let driver;
  let env;
  try {
    const {xvfb, display} = await startXvfb();
    started.push(xvfb);
    const port = await freePort();
    // A JavaScriptCore option turns WebAssembly off, as a policy may.
    env = {...process.env, DISPLAY: display, HOME: home, ...(noWebAssembly ? {JSC_useWasm: 'false'} : {})};
    const driverProcess = spawn(DRIVER, [`--port=${port}`], {stdio: 'ignore', env});
    started.push(driverProcess);
    await listening(port, driverProcess);
    driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
      'browserName': 'MiniBrowser',
      'webkitgtk:browserOptions': {
        binary: MINIBROWSER,
        // The page's clipboard calls work as in a browser that lets pages
        // write the clipboard.
        args: ['--automation', '--javascript-can-access-clipboard=true'],
      },
    }).build();
    // Large runs take longer than WebDriver's default of 30 s for a script.
    await driver.manage().setTimeouts({script: 20 * 60 * 1000});
    await driver.manage().window().setRect({width: 800, height: 700});
  } catch (error) {
    if (driver) await driver.quit().catch(() => {});
    for (const child of started.reverse()) child.kill();
    fs.rmSync(home, {recursive: true, force: true});
    throw error;
  }
  const evaluate = async (fn, arg) => {
    const result = await driver.executeAsyncScript(EVALUATE.replace('FN', String(fn)),
                                                   arg === undefined ? null : arg);
    if (result.error !== undefined) throw new Error('in the page: ' + result.error);
    return result.value;
  };
  const arrived = () => driver.executeScript(preload);
  const saves = savedFiles(home);
  return {
    page: driver,
    display: env.DISPLAY,
    requests: [],
    errors: [],
    downloads: saves.count,
    async goto(url) {
      await driver.get(url);
      await arrived();
    },
    async reload() {
      await driver.navigate().refresh();
      await arrived();
    },
    evaluate,
    click: async (selector) => (await driver.findElement(By.css(selector))).click(),
    // A pointer's place in an element is told from its middle.
    async rightClick(selector, position) {
      const element = await driver.findElement(By.css(selector));
      const {width, height} = await element.getRect();
      const at = position || {x: width / 2, y: height / 2};
      await driver.actions().move({origin: element, x: Math.round(at.x - width / 2),
                                   y: Math.round(at.y - height / 2)}).contextClick().perform();
    },
    async press(text) {
      const {modifiers, key} = chord(text);
      let actions = driver.actions();
      for (const modifier of modifiers) actions = actions.keyDown(KEYS[modifier]);
      actions = actions.sendKeys(KEYS[key] || key);
      for (const modifier of modifiers.reverse()) actions = actions.keyUp(KEYS[modifier]);
      await actions.perform();
    },
    type: (text) => driver.actions().sendKeys(text).perform(),
    // MiniBrowser binds no key to Undo (Ctrl+Z reaches the page and undoes
    // nothing, real X keys too), where a browser's Edit menu runs the
    // engine's Undo command: the tests run that command.
    undo: () => evaluate(() => { document.execCommand('undo'); }),
    async idOfRole(role, name) {
      const found = [];
      for (const element of await driver.findElements(By.css('input, textarea, button'))) {
        // A hidden control has no accessible name to ask for.
        if (!(await element.isDisplayed())) continue;
        if (await hasRole(element, role, name)) found.push(await element.getAttribute('id'));
      }
      return found.length === 1 ? found[0] : null;
    },
    hasRole: async (selector, role, name) =>
      hasRole(await driver.findElement(By.css(selector)), role, name),
    // The X clipboard's text. An empty text leaves no text on it to read.
    readClipboard() {
      const read = spawnSync('xclip', ['-selection', 'clipboard', '-target', 'UTF8_STRING', '-o'],
                             {env, encoding: 'utf8', maxBuffer: 1 << 30});
      if (read.status !== 0 && /not available/.test(read.stderr)) return '';
      if (read.status !== 0) throw new Error('xclip: ' + read.stderr);
      return read.stdout;
    },
    download: saves.take,
    // WebKitWebDriver's picture of one element comes out black in part on
    // Xvfb: the window's picture, cut to the element.
    async screenshot(selector, file) {
      const rect = await (await driver.findElement(By.css(selector))).getRect();
      fs.writeFileSync(file, Buffer.from(await driver.takeScreenshot(), 'base64'));
      const place = `${Math.round(rect.width)}x${Math.round(rect.height)}+` +
                    `${Math.round(rect.x)}+${Math.round(rect.y)}`;
      const cut = spawnSync('convert', [file, '-crop', place, '+repage', file]);
      if (cut.status !== 0) throw new Error('convert: ' + cut.stderr);
    },
    async close() {
      try {
        await driver.quit();
      } finally {
        for (const child of started.reverse()) child.kill();
        fs.rmSync(home, {recursive: true, force: true});
      }
    },
  };
}

module.exports = {open, LACKS};
