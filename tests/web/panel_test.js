// The run-options panel in the page: opened by its switch and by F2, its
// layout, names and tab order from the window core (window_facts), Generate
// with its options against cmdgen-cli's bytes for the same options, the plain
// bytes once it is closed, refused fields, and rows that follow the start box.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');
const {openPage, readClipboard, click, ids, byId} = require('./browser.js');
const {cliBytes, windowFacts} = require('./support.js');

const facts = windowFacts();
const PANEL = facts.panel;
const SWITCH = '运行选项';
const CLOSE = 'OptionsPanel-close';

// A field's accessible name, by its kind and placeholder.
function nameOf(kind, placeholder = 0, panel = PANEL) {
  const control = panel.controls.find((each) => each.field && each.field.kind === kind &&
                                                each.field.placeholder === placeholder);
  return control.accessible_name;
}
// The format item that writes IPv4 addresses, and cmdgen-cli's name of it.
const IP4_ITEM = PANEL.format_items.find((label) => label.includes('IPv4'));

// cmdgen-cli's bytes with options; `blocks` in place of the end number.
function cliBytesWith(templateText, startList, endNumber, options) {
  const args = ['-t', templateText, '-s', startList];
  if (options.blocks !== undefined) args.push('-n', options.blocks);
  else args.push('-e', endNumber);
  for (const name of ['step', 'format', 'every', 'cycle']) {
    if (options[name] !== undefined) args.push('--' + name, options[name]);
  }
  const run = spawnSync(process.env.CMDGEN_CLI, args, {maxBuffer: 1 << 30});
  if (run.error) throw run.error;
  if (run.status !== 0) throw new Error(`cmdgen-cli failed: ${run.stderr}`);
  return run.stdout;
}

let session;
let page;

test.before(async () => {
  session = await openPage();
  page = session.page;
});
test.after(async () => {
  await session.close();
});
test.beforeEach(async () => {
  await page.reload();
  await page.evaluate(() => window.cmdgen.ready);
});

// The focused control: a panel's field by its accessible name, any other by its id.
const focusedName = () => page.evaluate(() => {
  const focused = document.activeElement;
  return focused.closest('#OptionsPanel') ? focused.getAttribute('aria-label') : focused.id;
});
const panelShown = () => page.isVisible('#OptionsPanel');
// A field of the panel by its accessible name: an edit box or the drop-down.
function field(name) {
  return `#OptionsPanel [aria-label="${name}"]`;
}
// Types into edit boxes and chooses drop-down items by their labels, as a
// script does it (the events that the user's typing and choosing fire).
async function setFields(texts) {
  for (const [name, text] of texts) {
    const chosen = await page.evaluate(([at, label]) => {
      const target = document.querySelector(at);
      if (target.tagName !== 'SELECT') return null;
      target.focus();
      target.selectedIndex = Array.from(target.options).findIndex((item) => item.text === label);
      target.dispatchEvent(new Event('input', {bubbles: true}));
      target.dispatchEvent(new Event('change', {bubbles: true}));
      return target.selectedIndex;
    }, [field(name), text]);
    if (chosen === null) await page.fill(field(name), text);
    else assert.ok(chosen >= 0, `${name} has no item ${text}`);
  }
}
// An attribute of the element, null where it has none.
const attribute = (selector, name) => page.evaluate(([at, attributeName]) =>
  document.querySelector(at).getAttribute(attributeName), [selector, name]);
const mainFrame = () => page.evaluate(() =>
  document.getElementById('MainWindow').getBoundingClientRect().toJSON());
// Generate into an emptied box, then the bytes that Copy puts on the clipboard.
async function generatedBytes() {
  await click(page, ids.clear);
  await click(page, ids.generate);
  await click(page, ids.copy);
  return Buffer.from(await readClipboard(page));
}
// Where every control of the main window stands.
function mainPlaces() {
  return page.evaluate(() => Array.from(document.querySelectorAll('#client > *'), (element) => {
    const box = element.getBoundingClientRect();
    return [element.id, box.left, box.top, box.width, box.height];
  }));
}

test('the switch and F2 open the panel, F2, Esc and its close button close it; ' +
     'nothing of the main window moves', async () => {
  const before = await mainPlaces();
  const frame = await mainFrame();
  const switched = () => attribute(byId(SWITCH), 'aria-checked');

  assert.equal(await page.idOfRole('switch', PANEL.caption), SWITCH);
  await page.click(byId(SWITCH));
  assert.ok(await panelShown());
  assert.equal(await switched(), 'true');
  assert.equal(await focusedName(), PANEL.tab_order[0]);
  await page.keyboard.press('F2');
  assert.ok(!(await panelShown()));
  assert.equal(await switched(), 'false');

  // F2 in the main window opens it from any control; closing gives the focus back.
  for (const [from, close] of [[ids.template, 'Escape'], [ids.generate, 'F2'], [ids.end, CLOSE]]) {
    await page.focus(byId(from));
    await page.keyboard.press('F2');
    assert.ok(await panelShown(), from);
    assert.equal(await focusedName(), PANEL.tab_order[0]);
    if (close === CLOSE) await page.click(byId(CLOSE));
    else await page.keyboard.press(close);
    assert.ok(!(await panelShown()), close);
    assert.equal(await focusedName(), from, close);
  }

  // Esc in the main window keeps its meaning there: the panel stays.
  await page.click(byId(SWITCH));
  await page.focus(byId(ids.template));
  await page.keyboard.press('Escape');
  assert.ok(await panelShown());
  // The switch closes it too.
  await page.click(byId(SWITCH));
  assert.ok(!(await panelShown()));
  assert.deepEqual(await mainPlaces(), before);
  assert.deepEqual(await mainFrame(), frame);
});

test('a right-click on the window\'s background shows the one item that opens the panel; ' +
     'Esc takes the menu away; on a box the browser\'s own menu', async () => {
  // A point of the client area that no control covers, from the layout.
  const covered = (x, y) => facts.controls.some((control) =>
    x >= control.left && x < control.left + control.width && y >= control.top &&
    y < control.top + control.height);
  let free = null;
  for (let y = 2; !free && y < facts.min_client_height; y += 4) {
    for (let x = 2; !free && x < facts.min_client_width; x += 4) {
      if (!covered(x, y)) free = {x, y};
    }
  }
  const item = '#panel-menu [role="menuitem"]';
  assert.equal(await page.textContent(item), PANEL.menu_item);
  // The menu's event at a point of the element (its middle without one), as
  // a right-click fires it; whether the page kept the browser's menu away.
  const rightClick = (selector, point) => page.evaluate(([at, where]) => {
    const element = document.querySelector(at);
    const box = element.getBoundingClientRect();
    const x = box.left + (where ? where.x : box.width / 2);
    const y = box.top + (where ? where.y : box.height / 2);
    const target = document.elementFromPoint(x, y);
    const event = new MouseEvent('contextmenu', {bubbles: true, cancelable: true, button: 2,
                                                 clientX: x, clientY: y});
    target.dispatchEvent(event);
    return event.defaultPrevented;
  }, [selector, point]);
  await page.focus(byId(ids.end));
  assert.ok(await rightClick('#client', free));
  assert.ok(await page.isVisible(item));
  await page.keyboard.press('Escape');
  assert.ok(!(await page.isVisible(item)));
  assert.equal(await focusedName(), ids.end);
  assert.ok(!(await panelShown()));

  assert.ok(await rightClick('#client', free));
  await page.click(item);
  assert.ok(!(await page.isVisible(item)));
  assert.ok(await panelShown());
  assert.equal(await focusedName(), PANEL.tab_order[0]);

  assert.ok(!(await rightClick(byId(ids.template))));
  assert.ok(!(await page.isVisible(item)));
});

test('the panel: its caption, every control at its place with its text or name, ' +
     'its tab order round, and Enter moves nothing', async () => {
  await page.click(byId(SWITCH));
  assert.equal(await page.textContent('#OptionsPanel-caption'), PANEL.caption);
  const shown = await page.evaluate(() => {
    const client = document.getElementById('panel-client');
    const rows = document.getElementById('panel-rows');
    const origin = (element) => element.getBoundingClientRect();
    return Array.from(client.querySelectorAll('.label, input, select, #panel-status'))
        .map((element) => {
          const inRows = rows.contains(element);
          const from = origin(inRows ? rows : client);
          const box = origin(element);
          return {
            in_rows: inRows, left: box.left - from.left, top: box.top - from.top + (inRows ? rows.scrollTop : 0),
            width: box.width, height: box.height,
            text: element.matches('.label') ? element.textContent : '',
            accessible_name: element.getAttribute('aria-label') || '',
          };
        });
  });
  const place = ({in_rows, left, top, width, height, text, accessible_name}) =>
    JSON.stringify({in_rows, left, top, width, height, text, accessible_name});
  assert.deepEqual(shown.map(place).sort(), PANEL.controls.map(place).sort());
  const client = await page.evaluate(() => {
    const element = document.getElementById('panel-client');
    return [element.clientWidth, element.clientHeight];
  });
  assert.deepEqual(client, [PANEL.client_width, PANEL.client_height]);

  const reached = [];
  for (let i = 0; i < PANEL.tab_order.length; ++i) {
    await page.keyboard.press('Tab');
    reached.push(await focusedName());
  }
  assert.deepEqual(reached, [...PANEL.tab_order.slice(1), PANEL.tab_order[0]]);
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focusedName(), PANEL.tab_order.at(-1));
  await page.keyboard.press('Enter');
  assert.equal(await focusedName(), PANEL.tab_order.at(-1));
  assert.ok(await panelShown());
});

test('Generate with the panel shown gives cmdgen-cli\'s bytes for the same options; ' +
     'closed, the plain bytes', async () => {
  const template = 'ip address {1}\r\ndescription port {2}';
  const cases = [
    // {1} counting by 4 as IPv4 addresses, up to an address.
    {start: '10.1.0.1', end: '10.1.0.21',
     fields: [[nameOf('step', 1), '4'], [nameOf('format', 1), IP4_ITEM]],
     options: {step: '4', format: 'ip4'}},
    // Every field: a repeat and a cycle on {2}, and 块数 in place of the end number.
    {start: '10.1.0.1,5', end: '12',
     fields: [[nameOf('step', 1), '4'], [nameOf('format', 1), IP4_ITEM], [nameOf('every', 2), '2'],
              [nameOf('cycle', 2), '3'], [nameOf('blocks'), '9']],
     options: {step: '4', format: 'ip4', every: ',2', cycle: ',3', blocks: '9'}},
  ];
  for (const {start, end, fields, options} of cases) {
    await page.reload();
    await page.evaluate(() => window.cmdgen.ready);
    await page.fill(byId(ids.template), template.replace(/\r\n/g, '\n'));
    await page.fill(byId(ids.start), start);
    await page.fill(byId(ids.end), end);
    await page.focus(byId(ids.template));
    await page.keyboard.press('F2');
    await setFields(fields);
    const expected = cliBytesWith(template, start, end, options);
    assert.ok(expected.toString().startsWith('ip address 10.1.0.1\r\n'), expected.toString());
    assert.ok(expected.toString().includes('ip address 10.1.0.5\r\n'), expected.toString());
    assert.deepEqual(await generatedBytes(), expected, JSON.stringify(options));

    await page.click(byId(SWITCH));
    assert.deepEqual(await generatedBytes(), cliBytes(template, start, end), 'closed');
    // Reopened, the fields are as they were, and in effect again.
    await page.click(byId(SWITCH));
    assert.deepEqual(await generatedBytes(), expected, 'reopened');
  }
});

test('保存为文件 with the panel shown saves the bytes of its options', async () => {
  const template = 'vlan {1}';
  await page.fill(byId(ids.template), template);
  await page.fill(byId(ids.start), '100');
  await page.fill(byId(ids.end), '1');
  await page.click(byId(SWITCH));
  await setFields([[nameOf('step', 1), '-10'], [nameOf('blocks'), '4']]);
  const saved = await page.download(() => page.click(byId(ids.save)));
  assert.ok(saved.bytes.equals(cliBytesWith(template, '100', '1', {step: '-10', blocks: '4'})));
});

test('a refused field is marked and named as the user leaves it; Generate refuses, ' +
     'naming it, and writes nothing', async () => {
  await page.fill(byId(ids.template), 'vlan {1}');
  await page.fill(byId(ids.start), '1');
  await page.fill(byId(ids.end), '5');
  await page.fill(byId(ids.output), 'kept');
  await page.click(byId(SWITCH));
  const problemCases = [
    [nameOf('step', 1), 'abc'],     // no number
    [nameOf('every', 1), '0'],      // out of the plan's range
    [nameOf('cycle', 1), '2'],      // a cycle of {1} with an end number
    [nameOf('blocks'), '1.5'],      // no whole number
  ];
  for (const [name, text] of problemCases) {
    await page.fill(field(name), text);
    await page.keyboard.press('Tab');
    const status = await page.textContent('#panel-status');
    assert.ok(status.startsWith(name + '：'), `${name}: ${status}`);
    assert.equal(await attribute(field(name), 'aria-invalid'), 'true', name);

    await page.click(byId(ids.generate));
    await page.waitForSelector('#RunRefusal[open]');
    assert.equal(await page.textContent('#RunRefusal-title'), facts.refusal_caption);
    assert.ok((await page.textContent('#RunRefusal-text')).startsWith(status), name);
    await page.click('#RunRefusal button[value="ok"]');
    await page.evaluate(() => window.cmdgen.idle());
    assert.equal(await page.inputValue(byId(ids.output)), 'kept', name);

    await page.fill(field(name), '');
    await page.keyboard.press('Tab');
    assert.equal(await page.textContent('#panel-status'), '', name);
    assert.equal(await attribute(field(name), 'aria-invalid'), null, name);
  }
  // The same text with the panel closed is not looked at.
  await page.fill(field(problemCases[0][0]), problemCases[0][1]);
  await page.click(byId(SWITCH));
  await page.click(byId(ids.generate));
  // A refusal would hold the command queue until it is answered.
  await Promise.race([
    page.evaluate(() => window.cmdgen.idle()),
    page.waitForSelector('#RunRefusal[open]').then(() => assert.fail('refused with the panel closed')),
  ]);
  assert.equal(await page.inputValue(byId(ids.output)),
               'kept' + cliBytes('vlan {1}', '1', '5').toString().replace(/\r\n/g, '\n'));
});

test('the rows follow the start box and keep their texts by placeholder', async () => {
  const rowNames = () => page.evaluate(() => Array.from(
      document.querySelectorAll('#panel-rows [aria-label]'), (element) => element.getAttribute('aria-label')));
  const orderFor = (start) => windowFacts('', start, '').panel.tab_order;
  await page.click(byId(SWITCH));
  assert.deepEqual(await rowNames(), PANEL.tab_order.slice(0, -1));

  await page.fill(byId(ids.start), '1,2,3');
  const three = windowFacts('', '1,2,3', '').panel;
  assert.deepEqual(await rowNames(), three.tab_order.slice(0, -1));
  await setFields([[nameOf('step', 3, three), '7'], [nameOf('format', 2, three), IP4_ITEM],
                   [nameOf('blocks', 0, three), '5']]);

  for (const start of ['1', '', '1,2,3']) {
    await page.fill(byId(ids.start), start);
    assert.deepEqual(await rowNames(), orderFor(start).slice(0, -1), start);
  }
  assert.equal(await page.inputValue(field(nameOf('step', 3, three))), '7');
  assert.equal(await page.evaluate((at) => document.querySelector(at).selectedOptions[0].text,
                                   field(nameOf('format', 2, three))), IP4_ITEM);
  assert.equal(await page.inputValue(field(nameOf('blocks', 0, three))), '5');

  // Beyond the rows the panel shows, no row is made.
  const many = Array.from({length: PANEL.max_rows + 5}, (unused, index) => index + 1).join(',');
  await page.fill(byId(ids.start), many);
  assert.equal((await rowNames()).length, orderFor(many).length - 1);
});
