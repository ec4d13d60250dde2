// Opens the built page from disk in Debian's headless Chromium, through
// playwright-core, and counts every request the page makes.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {launchChromium} = require('./chromium.js');

const PAGE = process.env.CMDGEN_PAGE;

if (!PAGE || !fs.existsSync(PAGE)) {
  throw new Error('CMDGEN_PAGE must name the built cmdgen.html (got ' + PAGE + ')');
}

// The names of the window's controls and the dialogs, as the page's ids.
const ids = {
  template: '编辑框1',
  output: '编辑框2',
  start: '编辑框_起始数',
  end: '编辑框_终止数',
  generate: '按钮1',
  copy: '按钮2',
  clear: '按钮3',
  save: '保存为文件',
};

function byId(id) {
  return '[id="' + id + '"]';
}

// Launches Chromium with a fresh profile and opens the page; `requests`
// lists every request the page makes after its own file. Options: noWait,
// not waiting for the engine; browserArgs, more switches for Chromium.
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
    async close() {
      await browser.close();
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

// Fills a box with a text as the user would type or paste it.
async function fill(page, id, text) {
  await page.fill(byId(id), text);
}

module.exports = {openPage, readClipboard, click, fill, ids, byId};
