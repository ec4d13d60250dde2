// The page writes the bytes that cmdgen-cli writes: through its window
// (typed into the boxes, Generate, Copy, the clipboard read back) and
// through window.cmdgen, for a table of cases and for seeded random ones.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const {openPage, readClipboard, click, ids, byId} = require('./browser.js');
const {cliBytes, seeded} = require('./support.js');

let session;
let page;

test.before(async () => {
  session = await openPage();
  page = session.page;
});
test.after(async () => {
  await session.close();
});

// Template (its lines broken by "\r\n", as a box gives them), start, end.
const cases = [
  ['vlan {1}\r\nport Ethernet0/0/{2}\r\nquit', '1124,1', '1146'],
  ['interface GigabitEthernet{1}/0/{2}\r\n description 接入{3}\r\n switchport access vlan {4}\r\nexit',
   '1,1,101,1124', '4'],
  ['{{1}}', '2,7', '2'],
  ['{{1}}', '1', '3'],
  ['{1}/{2}', '1,0.5', '3'],
  ['vlan {1}', '1124.5,0.25', '1127'],
  ['x{1}', '-2.5', '1'],
  ['{1} {2}', '１１２４，１', '１１３０'],
  ['{1}-{2}', '１１２４,　２', '１１２６'],
  ['{1}', '1e3', '1.002e3'],
  ['{1} {2}', '0.1,1e-5', '3'],
  ['{1}', '9999999999998', '1316134912'],
  ['a{1}b', '4294967297', '3'],
  ['配置端口 {1}\r\n描述 “{2}号机”\r\n退出', '7,100', '9'],
  ['{0}{01}{ 1}{1}{10}{1}', '4', '5'],
  ['', '1', '3'],
  ['line\r\n', '1', '2'],
  ['{2}', '1,,', '1'],
  ['vlan {1}', '5', '4'],
  ['vlan {1}', '', '5'],
];

// Puts the three texts into the boxes as a user would, clears the output,
// clicks Generate and Copy, and reads the clipboard back.
async function throughWindow(templateText, startList, endNumber) {
  await page.fill(byId(ids.template), templateText.replace(/\r\n/g, '\n'));
  await page.fill(byId(ids.start), startList);
  await page.fill(byId(ids.end), endNumber);
  await click(page, ids.clear);
  await click(page, ids.generate);
  await click(page, ids.copy);
  return Buffer.from(await readClipboard(page));
}

test('Copy after Generate gives cmdgen-cli\'s bytes for a table of templates', async () => {
  for (const run of cases) {
    const expected = cliBytes(...run);
    const copied = await throughWindow(...run);
    assert.ok(copied.equals(expected), `${JSON.stringify(run)}: ${JSON.stringify(copied.toString())}` +
              ` against ${JSON.stringify(expected.toString())}`);
  }
});

test('cmdgen.generate gives cmdgen-cli\'s bytes, and cmdgen.measure their size', async () => {
  const results = await page.evaluate((runs) => runs.map((run) => ({
    text: window.cmdgen.generate(...run), size: window.cmdgen.measure(...run),
  })), cases);
  cases.forEach((run, index) => {
    const expected = cliBytes(...run);
    const {text, size} = results[index];
    assert.ok(Buffer.from(text).equals(expected), JSON.stringify(run));
    if (size.exact) assert.equal(size.bytes, expected.length, JSON.stringify(run));
    else assert.ok(size.bytes >= expected.length, JSON.stringify(run));
    assert.equal(size.lineBreaks, (expected.toString().match(/\r\n|\r|\n/g) || []).length);
  });
});

// A random run: a template of pieces that the engine treats specially, and
// numbers in the forms that people type.
function randomRun(random) {
  const pick = (list) => list[Math.floor(random() * list.length)];
  const templatePieces = ['{1}', '{2}', '{3}', '{{1}}', '{{2}', '{1}}', '{0}', '{10}', 'vlan ', '端口',
                          '\r\n', ' ', 'Ethernet0/0/', '：', '{', '}', '１', 'é', '😀'];
  const numbers = ['0', '1', '7', '-3', '2.5', '0.1', '-0.25', '1e2', '1E-3', '1124', '99999', '１２',
                   '－５', '１．５', '  8', '4abc', '', 'x', '9007199254740993', '1.5d1', '.5', '5.'];
  let templateText = '';
  for (let i = Math.floor(random() * 8); i > 0; --i) templateText += pick(templatePieces);
  const members = [];
  for (let i = 1 + Math.floor(random() * 3); i > 0; --i) members.push(pick(numbers));
  const startList = members.join(random() < 0.1 ? '，' : ',');
  const first = Number(members[0].trim()) || 0;
  const endNumber = random() < 0.8 && Number.isFinite(first)
      ? String(Math.trunc(first) + Math.floor(random() * 12) - 1)
      : pick(numbers);
  return [templateText, startList, endNumber];
}

test('seeded random runs: cmdgen.generate and the window give cmdgen-cli\'s bytes', async () => {
  const seed = Number(process.env.CMDGEN_WEB_SEED || 20261213);
  const random = seeded(seed);
  const runs = Array.from({length: 400}, () => randomRun(random));
  const texts = await page.evaluate((list) => list.map((run) => window.cmdgen.generate(...run)), runs);
  runs.forEach((run, index) => {
    assert.ok(Buffer.from(texts[index]).equals(cliBytes(...run)),
              `seed ${seed}, case ${index}: ${JSON.stringify(run)}`);
  });
  // Through the window too, for some of them.
  for (const run of runs.slice(0, 25)) {
    assert.ok((await throughWindow(...run)).equals(cliBytes(...run)), JSON.stringify(run));
  }
});

test('cmdgen refuses what is not three strings, and a run too long for one', async () => {
  const failures = await page.evaluate(() => {
    const failure = (call) => {
      try {
        call();
        return 'no error';
      } catch (error) {
        return error.name;
      }
    };
    return [
      failure(() => window.cmdgen.generate('{1}', 1, '2')),
      failure(() => window.cmdgen.measure('{1}', '1')),
      failure(() => window.cmdgen.generate('{1}'.repeat(40), '1', '100000000')),
    ];
  });
  assert.deepEqual(failures, ['TypeError', 'TypeError', 'RangeError']);
});
