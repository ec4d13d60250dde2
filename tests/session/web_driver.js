// Plays session actions into the browser page in Debian's headless Chromium,
// through playwright-core, for web_driver.py. One JSON request a line on
// standard input, one JSON answer a line on standard output:
//
//   {"op": "start"}                         a fresh page; {"ok": true}
//   {"op": "keys", "keys": ["Tab", ...]}    presses the keys one after another
//   {"op": "type", "text": "..."}           types the text
//   {"op": "paste", "text": "..."}          puts the text on the clipboard, presses Ctrl+V
//   {"op": "click", "id": "按钮2"}           clicks the control for real
//   {"op": "clipboard"}                     {"text": the clipboard's text}
//   {"op": "state", "boxes": [id, ...]}     {"boxes": {id: value}, "focus": id}
//   {"op": "errors"}                        {"errors": [...]}: what the page
//                                           reported since the last start, and
//                                           any request beyond its own file
//
// Every answer comes once the page's commands clicked so far have finished;
// a failure answers {"error": message}.
'use strict';

const path = require('node:path');
const readline = require('node:readline');
const {pathToFileURL} = require('node:url');
const {launchChromium} = require('../web/chromium.js');

const [page_file] = process.argv.slice(2);
const url = pathToFileURL(path.resolve(page_file)).href;
let browser = null;
let page = null;
// The page's uncaught errors, console errors and requests: it works offline.
let errors = [];

function byId(id) {
  return '[id="' + id + '"]';
}

async function idle() {
  await page.evaluate(() => window.cmdgen.idle());
}

const operations = {
  async start() {
    if (browser === null) {
      browser = await launchChromium();
      await browser.context.grantPermissions(['clipboard-read', 'clipboard-write']);
      page = browser.context.pages()[0] || await browser.context.newPage();
      page.on('pageerror', (error) => errors.push(String(error)));
      page.on('console', (message) => {
        if (message.type() === 'error') errors.push(message.text());
      });
      page.on('request', (request) => {
        if (request.url() !== url) errors.push('a request for ' + request.url());
      });
    }
    errors = [];
    await page.goto(url);
    await page.evaluate(() => window.cmdgen.ready);
    return {ok: true};
  },
  async keys(request) {
    for (const key of request.keys) await page.keyboard.press(key);
    await idle();
    return {ok: true};
  },
  async type(request) {
    await page.keyboard.type(request.text);
    await idle();
    return {ok: true};
  },
  async paste(request) {
    await page.evaluate((text) => navigator.clipboard.writeText(text), request.text);
    await page.keyboard.press('Control+V');
    await idle();
    return {ok: true};
  },
  async click(request) {
    await page.click(byId(request.id));
    await idle();
    return {ok: true};
  },
  async clipboard() {
    return {text: await page.evaluate(() => navigator.clipboard.readText())};
  },
  async state(request) {
    return page.evaluate((ids) => {
      const boxes = {};
      for (const id of ids) boxes[id] = document.getElementById(id).value;
      return {boxes, focus: document.activeElement ? document.activeElement.id : ''};
    }, request.boxes);
  },
  async errors() {
    return {errors};
  },
};

async function main() {
  const lines = readline.createInterface({input: process.stdin});
  for await (const line of lines) {
    let answer;
    try {
      const request = JSON.parse(line);
      answer = await operations[request.op](request);
    } catch (error) {
      answer = {error: String(error && error.stack || error)};
    }
    process.stdout.write(JSON.stringify(answer) + '\n');
  }
  if (browser !== null) await browser.close();
}

main().catch((error) => {
  process.stderr.write(String(error && error.stack || error) + '\n');
  process.exit(1);
});
