// Large runs: the question and the refusal before the output box, with the
// desktop window's texts; the busy state; and "保存为文件", whose file holds
// the run's exact bytes.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const {openPage, readClipboard, click, ids, byId, lacks} = require('./browser.js');
const {cliBytes, windowFacts, asBoxText} = require('./support.js');

// The template and start list the window starts with.
const initialText = (id) => windowFacts().controls.find((control) => control.name === id).text;
const TEMPLATE = initialText(ids.template);
const START = initialText(ids.start);
// The end number for a run of that many blocks of the initial template.
const endFor = (blocks) => String(Number(START.split(',')[0]) + blocks - 1);
// The captions and buttons of the question and the notice; a button shows
// the key that chooses it, marked by "&", underlined.
const BOXES = windowFacts();
const shownButton = (caption) => caption.replace('&', '');
const QUESTION = {caption: BOXES.question_caption, focused: shownButton(BOXES.question_no)};
const REFUSAL = {caption: BOXES.refusal_caption, focused: shownButton(BOXES.refusal_ok)};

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
  await page.ready();
  await page.fill(byId(ids.output), 'mine');
  // Records each change of the page's busy state.
  await page.evaluate(() => {
    window.busyChanges = [];
    new MutationObserver(() => {
      window.busyChanges.push(document.documentElement.classList.contains('busy'));
    }).observe(document.documentElement, {attributes: true, attributeFilter: ['class']});
  });
});

const value = (id) => page.inputValue(byId(id));
const busyChanges = () => page.evaluate(() => window.busyChanges);

async function dialogShown(id) {
  await page.waitForSelector(`#${id}[open]`);
  return {
    caption: await page.textContent(`#${id} .title`),
    text: await page.textContent(`#${id}-text`),
    focused: await page.evaluate(() => document.activeElement.textContent),
  };
}

test('a run of more than 150,000 lines asks first; No is the default and the answer of Esc',
     async () => {
  // 50,001 blocks of three lines each.
  const end = endFor(50001);
  const facts = windowFacts(TEMPLATE, START, end);
  await page.fill(byId(ids.end), end);
  // Enter answers with the focused button, where the engine's driver can press it.
  for (const answer of ['Escape', ...(lacks('keys-on-buttons') ? [] : ['Enter']), 'n']) {
    await page.click(byId(ids.generate));
    assert.deepEqual(await dialogShown('RunQuestion'),
                     {...QUESTION, text: asBoxText(facts.question)});
    await page.keyboard.press(answer);
    await page.idle();
    assert.equal(await page.isVisible('#RunQuestion'), false);
    assert.equal(await value(ids.output), 'mine', `answered with ${answer}`);
  }
  assert.deepEqual(await busyChanges(), []);

  await page.click(byId(ids.generate));
  await dialogShown('RunQuestion');
  await page.click('#RunQuestion button[value="yes"]');
  await page.idle();
  const expected = cliBytes(TEMPLATE, START, end);
  assert.equal(await value(ids.output), 'mine' + asBoxText(expected.toString()));
  assert.deepEqual(await busyChanges(), [true, false]);
  await click(page, ids.copy);
  assert.ok(Buffer.from(await readClipboard(page)).equals(
      Buffer.concat([Buffer.from('mine'), expected])));
});

test('a run too large for the box is refused with the window\'s text and the way that works, ' +
     'and changes nothing', async () => {
  for (const [templateText, startList, end] of [
    [TEMPLATE, START, endFor(200001)],  // 600,003 lines
    ['{1}'.repeat(300), '1', '20000'],  // 28 MB on 20,000 lines
  ]) {
    const facts = windowFacts(templateText, startList, end);
    await page.fill(byId(ids.template), asBoxText(templateText));
    await page.fill(byId(ids.start), startList);
    await page.fill(byId(ids.end), end);
    // A message of an earlier command, stale once another starts.
    await page.evaluate(() => { document.getElementById('status').textContent = 'earlier'; });
    await page.click(byId(ids.generate));
    const shown = await dialogShown('RunRefusal');
    assert.equal(await page.textContent('#status'), '');
    assert.deepEqual(shown, {...REFUSAL, text: asBoxText(facts.page_box_refusal)});
    assert.ok(shown.text.includes(ids.save), shown.text);
    await page.click('#RunRefusal button');
    await page.idle();
    assert.equal(await value(ids.output), 'mine');
  }
  assert.deepEqual(await busyChanges(), []);
});

test('the bounds: 150,000 lines go in at once, 600,000 lines are asked about', async () => {
  await page.fill(byId(ids.end), endFor(200000));
  await page.click(byId(ids.generate));
  await dialogShown('RunQuestion');
  await page.keyboard.press('Escape');
  await page.idle();
  assert.equal(await value(ids.output), 'mine');

  await page.fill(byId(ids.end), endFor(50000));
  await click(page, ids.generate);
  assert.equal(await page.isVisible('#RunQuestion'), false);
  assert.equal((await value(ids.output)).split('\n').length, 50000 * 3 + 1);
});

test('the end of a run is painted first, and the rest goes in front of it after that', async () => {
  const blocks = 4094;
  const end = endFor(blocks);
  await page.fill(byId(ids.end), end);
  const expected = 'mine' + asBoxText(cliBytes(TEMPLATE, START, end).toString());
  // The run's last block: the one block whose start numbers are the last step's.
  const lastStart = START.split(',').map((start) => Number(start) + blocks - 1).join(',');
  const lastBlock = asBoxText(cliBytes(TEMPLATE, lastStart, end).toString());
  // Every frame from the click on: how much the box holds, and whether it
  // shows the run's last block at its bottom.
  await page.evaluate(([last, output]) => {
    window.seenFrames = [];
    const box = document.getElementById(output);
    const look = () => {
      window.seenFrames.push({
        length: box.value.length,
        endShown: box.value.endsWith(last) &&
                  box.scrollHeight - box.clientHeight - box.scrollTop <= 1,
      });
      if (!window.stopLooking) requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }, [lastBlock, ids.output]);
  await click(page, ids.generate);
  const frames = await page.evaluate(() => {
    window.stopLooking = true;
    return window.seenFrames;
  });
  assert.ok(frames.some((frame) => frame.endShown && frame.length < expected.length),
            'no frame showed the end before the whole run was in');
  assert.equal(await value(ids.output), expected);
  assert.deepEqual(await page.evaluate((id) => {
    const box = document.getElementById(id);
    return [box.selectionStart, box.selectionEnd,
            box.scrollHeight - box.clientHeight - box.scrollTop <= 1];
  }, ids.output), [expected.length, expected.length, true]);
});

test('a small run shows no busy state', async () => {
  await click(page, ids.generate);
  assert.deepEqual(await busyChanges(), []);
});

async function saveFile(action = () => page.click(byId(ids.save))) {
  const {name, bytes} = await page.download(action);
  assert.equal(name, 'cmdgen.txt');
  return bytes;
}

const digest = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

test('保存为文件 saves the run\'s exact bytes, and leaves the output box alone', async () => {
  assert.ok((await saveFile()).equals(cliBytes(TEMPLATE, START, '1146')));

  await page.fill(byId(ids.template), '接口 {1}\n描述 {2}号\n');
  await page.fill(byId(ids.start), '1.5,１');
  await page.fill(byId(ids.end), '40');
  assert.ok((await saveFile()).equals(cliBytes('接口 {1}\r\n描述 {2}号\r\n', '1.5,１', '40')));

  // Ctrl+S from inside the window, where Tab never reaches the button.
  await page.focus(byId(ids.output));
  assert.ok((await saveFile(() => page.keyboard.press('Control+s')))
                .equals(cliBytes('接口 {1}\r\n描述 {2}号\r\n', '1.5,１', '40')));

  // A million blocks, far beyond the box: no question, and the same bytes.
  await page.fill(byId(ids.template), asBoxText(TEMPLATE));
  await page.fill(byId(ids.start), START);
  await page.fill(byId(ids.end), endFor(1000000));
  const saved = await saveFile();
  assert.equal(digest(saved), digest(cliBytes(TEMPLATE, START, endFor(1000000))));
  assert.deepEqual(await busyChanges(), [true, false]);
  assert.equal(await value(ids.output), 'mine');
});

test('保存为文件 asks above a million blocks and refuses beyond 2 GiB', async () => {
  const before = await page.downloads();
  const end = endFor(1000001);
  await page.fill(byId(ids.end), end);
  await page.click(byId(ids.save));
  assert.deepEqual(await dialogShown('RunQuestion'),
                   {...QUESTION, text: asBoxText(windowFacts(TEMPLATE, START, end).question)});
  await page.keyboard.press('Escape');
  await page.idle();

  const huge = endFor(60000000);
  await page.fill(byId(ids.end), huge);
  await page.click(byId(ids.save));
  const refusal = windowFacts(TEMPLATE, START, huge).page_file_refusal;
  assert.deepEqual(await dialogShown('RunRefusal'), {...REFUSAL, text: asBoxText(refusal)});
  await page.keyboard.press(lacks('keys-on-buttons') ? 'Escape' : 'Enter');
  await page.idle();
  assert.equal(await page.downloads(), before);

  await page.fill(byId(ids.end), '1123');
  await click(page, ids.save);
  assert.equal(await page.textContent('#status'), '终止数小于起始数，没有可保存的内容。');
  assert.equal(await page.downloads(), before);
  assert.equal(await value(ids.output), 'mine');
});
