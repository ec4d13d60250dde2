// The page as the desktop window: its layout, texts and keys, and the three
// commands clicked and typed for real.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const {openPage, readClipboard, click, ids, byId, tabPath, lacks} = require('./browser.js');
const {cliBytes, windowFacts, asBoxText} = require('./support.js');

const facts = windowFacts();
const initialText = (id) => facts.controls.find((control) => control.name === id).text;
// The template, start list and end number the window starts with.
const INITIAL = [ids.template, ids.start, ids.end].map(initialText);
let session;
let page;

test.before(async () => {
  session = await openPage();
  page = session.page;
});
test.after(async () => {
  await session.close();
});
// Every test starts from a freshly opened page.
test.beforeEach(async () => {
  await page.reload();
  await page.ready();
});

const value = (id) => page.inputValue(byId(id));
const focusedId = () => page.evaluate(() => document.activeElement.id);
const selection = (id) => page.selection(byId(id));

test('the window: caption, frame, and every control at its place with its text and name',
     async () => {
  assert.equal(await page.title(), facts.caption);
  assert.equal(await page.textContent('#caption-text'), facts.caption);
  const frame = await page.evaluate(() => {
    const box = document.getElementById('MainWindow').getBoundingClientRect();
    return {width: box.width, height: box.height};
  });
  assert.deepEqual(frame, {width: facts.outer_width, height: facts.outer_height});
  const client = await page.evaluate(() => {
    const element = document.getElementById('client');
    return [element.clientWidth, element.clientHeight];
  });
  assert.ok(client[0] >= facts.min_client_width && client[1] >= facts.min_client_height, `${client}`);

  assert.equal(facts.controls.length, 11);
  for (const control of facts.controls) {
    const shown = await page.evaluate((id) => {
      const element = document.getElementById(id);
      const box = element.getBoundingClientRect();
      const origin = document.getElementById('client').getBoundingClientRect();
      return {
        left: box.left - origin.left, top: box.top - origin.top, width: box.width,
        height: box.height, text: element.matches('textarea, input') ? element.value : element.textContent,
        visible: element.checkVisibility(), enabled: !element.disabled,
      };
    }, control.name);
    assert.deepEqual(shown, {
      left: control.left, top: control.top, width: control.width, height: control.height,
      text: asBoxText(control.text), visible: true, enabled: true,
    }, control.name);
    if (control.kind === 'edit') {
      assert.equal(await page.idOfRole('textbox', control.accessible_name), control.name);
    } else if (control.kind === 'button') {
      assert.equal(await page.idOfRole('button', control.text), control.name);
    }
  }
});

test('at start the focus is on the first control of the tab order, a box\'s caret at its beginning',
     async () => {
  const first = facts.tab_order[0];
  assert.equal(await focusedId(), first);
  if (facts.controls.find((control) => control.name === first).kind === 'edit') {
    assert.deepEqual(await selection(first), [0, 0]);
  }
});

test('Tab and Shift+Tab follow the window\'s tab order round, and type no tab', async () => {
  const rounds = facts.tab_order.length;
  assert.deepEqual(await tabPath(page, rounds), [...facts.tab_order.slice(1), facts.tab_order[0]]);
  assert.deepEqual(await tabPath(page, rounds, true), [...facts.tab_order].reverse());
  for (const chord of ['Control+Tab', 'Alt+Tab']) {
    await page.keyboard.press(chord);
    assert.equal(await focusedId(), facts.tab_order[0], chord);
  }
  assert.equal(await value(ids.template), asBoxText(INITIAL[0]));
  assert.equal(await value(ids.output), '');
});

test('Enter starts a new line in the two large boxes and does nothing anywhere else',
     async () => {
  await page.fill(byId(ids.output), 'kept');
  for (const id of facts.tab_order) {
    await page.focus(byId(id));
    const before = {};
    for (const box of [ids.template, ids.output, ids.start, ids.end]) before[box] = await value(box);
    await page.keyboard.press('Enter');
    await page.idle();
    for (const box of Object.keys(before)) {
      const multiLine = facts.controls.find((control) => control.name === box).multi_line;
      if (box === id && multiLine) {
        assert.equal((await value(box)).split('\n').length, before[box].split('\n').length + 1, box);
      } else {
        assert.equal(await value(box), before[box], `Enter in ${id} changed ${box}`);
      }
    }
    assert.equal(await focusedId(), id, 'Enter moved the focus');
  }
});

test('Esc and F1 do nothing, and Alt with a letter types nothing', async () => {
  for (const id of [ids.template, ids.output, ids.start, ids.generate]) {
    await page.focus(byId(id));
    for (const key of ['Escape', 'F1', 'Alt+g']) await page.keyboard.press(key);
    assert.equal(await focusedId(), id);
  }
  assert.equal(await value(ids.template), asBoxText(INITIAL[0]));
  assert.equal(await value(ids.start), INITIAL[1]);
  assert.equal(await value(ids.output), '');
});

test('Generate appends the 23 blocks, caret at the end and in view; Copy gives CR LF',
     async () => {
  const expected = cliBytes(...INITIAL);
  await click(page, ids.generate);
  const output = await value(ids.output);
  assert.equal(output, asBoxText(expected.toString()));
  assert.equal(output.split('\n').length, 23 * 3 + 1);
  assert.ok(output.startsWith('vlan 1124\nport Ethernet0/0/1\nquit\n'));
  assert.ok(output.endsWith('vlan 1146\nport Ethernet0/0/23\nquit\n'));
  assert.deepEqual(await selection(ids.output), [output.length, output.length]);
  const scrolled = await page.evaluate((id) => {
    const box = document.getElementById(id);
    return box.scrollHeight - box.clientHeight - box.scrollTop;
  }, ids.output);
  assert.ok(scrolled <= 1, `${scrolled} px short of the end`);
  assert.equal(await focusedId(), ids.generate);

  await click(page, ids.copy);
  assert.ok(Buffer.from(await readClipboard(page)).equals(expected));
});

test('a second Generate appends behind the first', async () => {
  await click(page, ids.generate);
  await click(page, ids.generate);
  await click(page, ids.copy);
  const once = cliBytes(...INITIAL);
  assert.ok(Buffer.from(await readClipboard(page)).equals(Buffer.concat([once, once])));
});

test('the user\'s own edits survive Generate and reach Copy with CR LF', async () => {
  await page.focus(byId(ids.output));
  await page.keyboard.type('first line');
  await page.keyboard.press('Enter');
  await page.keyboard.type('typed 中文');
  // A selection of the user's is given up, not replaced.
  await page.select(byId(ids.output), 0, 5);
  await page.fill(byId(ids.end), '1125');
  await click(page, ids.generate);
  const blocks = cliBytes(INITIAL[0], INITIAL[1], '1125');
  const expected = Buffer.concat([Buffer.from('first line\r\ntyped 中文'), blocks]);
  // The first block continues the user's last line.
  assert.ok((await value(ids.output)).startsWith('first line\ntyped 中文vlan 1124\n'));
  const length = (await value(ids.output)).length;
  assert.deepEqual(await selection(ids.output), [length, length]);
  await click(page, ids.copy);
  assert.ok(Buffer.from(await readClipboard(page)).equals(expected));
});

test('a template typed with Enter reaches the engine with CR LF', async () => {
  await page.fill(byId(ids.template), '');
  await page.focus(byId(ids.template));
  await page.keyboard.type('interface {1}');
  await page.keyboard.press('Enter');
  await page.keyboard.type('quit');
  await page.fill(byId(ids.start), '7');
  await page.fill(byId(ids.end), '8');
  await click(page, ids.generate);
  await click(page, ids.copy);
  assert.equal(await readClipboard(page), 'interface 7\r\nquit\r\ninterface 8\r\nquit\r\n');
});

test('with no step Generate leaves the box as it was, selection included', async () => {
  await page.fill(byId(ids.output), 'line one\nline two');
  await page.select(byId(ids.output), 2, 6);
  for (const [start, end] of [['1124,1', '1123'], ['', '5']]) {
    await page.fill(byId(ids.start), start);
    await page.fill(byId(ids.end), end);
    await click(page, ids.generate);
    assert.equal(await value(ids.output), 'line one\nline two');
    assert.deepEqual(await selection(ids.output), [2, 6]);
  }
});

test('Clear empties the box, and Copy then empties the clipboard', async () => {
  await page.writeClipboard('before');
  await click(page, ids.generate);
  await click(page, ids.clear);
  assert.equal(await value(ids.output), '');
  await click(page, ids.copy);
  assert.equal(await readClipboard(page), '');
  await click(page, ids.clear);
  assert.equal(await value(ids.output), '');
});

test('a click while the engine still loads is carried out once it has loaded',
     {skip: lacks('early-click')}, async () => {
  await page.reload({early: true});
  await page.click(byId(ids.generate));
  await page.idle();
  assert.equal(await value(ids.output), asBoxText(cliBytes(...INITIAL).toString()));
});

test('Space clicks a focused button', {skip: lacks('keys-on-buttons')}, async () => {
  await page.focus(byId(ids.generate));
  await page.keyboard.press('Space');
  await page.idle();
  assert.equal(await value(ids.output), asBoxText(cliBytes(...INITIAL).toString()));
});

// Pastes the text into the box at its caret with a real Ctrl+V.
async function paste(id, text) {
  await page.writeClipboard(text);
  await page.focus(byId(id));
  await page.keyboard.press('Control+V');
}

test('a paste: every line break one in the large boxes, the first line in the small ones; ' +
     'Undo takes it back', async () => {
  // The three ways a paste goes in: the browser's own paste (CR LF, lone
  // CR), the page's markup (a separator to make a line break) and the
  // page's typing (a first line, a NUL).
  const cases = [
    [ids.template, 'a\r\nb\rc\nd\r\n', 'a\nb\nc\nd\n'],
    [ids.output, 'x\u2028y\u2029 <b>&amp;</b>  \t', 'x\ny\n <b>&amp;</b>  \t'],
    ...(lacks('nul-on-clipboard') ? [] : [[ids.output, 'n\u0000l\u2028', 'n\u0000l\n']]),
    [ids.start, '7,8\r\n9', '7,8'],
    [ids.end, '12\r13', '12'],
    [ids.end, '中文 1', '中文 1'],
  ];
  for (const [id, text, expected] of cases) {
    await page.fill(byId(id), 'AB');
    await page.select(byId(id), 1, 1);
    await paste(id, text);
    assert.equal(await value(id), `A${expected}B`, JSON.stringify(text));
    await page.undo();
    assert.equal(await value(id), 'AB', `undo of ${JSON.stringify(text)}`);
  }
});

test('a 5 MB paste with CR LF line ends goes in whole, and Undo takes it back', async () => {
  // Made in the page, so that 5 MB do not cross the driver's pipe.
  await page.evaluate(() => {
    const lines = [];
    for (let i = 0, size = 0; size < 5e6; ++i) {
      lines.push(`interface GigabitEthernet0/0/${i}`);
      size += lines[i].length + 2;
    }
    window.pasteLines = lines;
    return navigator.clipboard.writeText(lines.join('\r\n'));
  });
  await page.focus(byId(ids.template));
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Control+V');
  assert.ok(await page.evaluate(
      (id) => document.getElementById(id).value === window.pasteLines.join('\n'), ids.template));
  await page.undo();
  assert.equal(await value(ids.template), asBoxText(INITIAL[0]));
});

test('without WebAssembly the page says so where the usage note is, and its boxes still work',
     async () => {
  // WebAssembly turned off, as a policy may (in Chromium with the
  // JavaScript compiler); the engine's loader reports that it cannot load,
  // and nothing else.
  const bare = await openPage({noWait: true, noWebAssembly: true, expectedErrors: /WebAssembly/});
  try {
    const other = bare.page;
    assert.equal(await other.evaluate(() => typeof WebAssembly), 'undefined');
    // The usage note: the label that breaks its text into lines.
    const noteLabel = facts.controls.find((control) => control.kind === 'label' &&
                                                       control.word_wrap);
    const note = await other.textContent(byId(noteLabel.name));
    assert.match(note, /本浏览器未启用 WebAssembly/);
    assert.equal(await other.evaluate(() => document.activeElement.id), facts.tab_order[0]);
    assert.deepEqual(await tabPath(other, 1), [facts.tab_order[1]]);
    await other.focus(byId(ids.output));
    await other.keyboard.type('typed');
    await other.click(byId(ids.generate));
    await other.idle();
    assert.match(await other.textContent('#status'), /WebAssembly/);
    assert.equal(await other.inputValue(byId(ids.output)), 'typed');
    await other.click(byId(ids.copy));
    await other.idle();
    assert.equal(await other.readClipboard(), 'typed');
    await other.click(byId(ids.clear));
    await other.idle();
    assert.equal(await other.inputValue(byId(ids.output)), '');
  } finally {
    await bare.close();
  }
});
