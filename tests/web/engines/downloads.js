// Saved files for the engines that save into a folder of their choosing:
// the folder is emptied before each save, and the save is over when a file
// stands there whose size no longer changes and no partial file is left.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

// Files that an engine writes while a save is still under way.
const PARTIAL = /\.(part|download|wkdownload)$/;

/**
 * Watches `folder` for the files that an engine saves there.
 *
 *   const saves = savedFiles(folder);
 *   const {name, bytes} = await saves.take(() => page.click('#save'));
 *   saves.count()  // files saved since the watch began
 */
function savedFiles(folder) {
  let taken = 0;
  const listing = () => fs.readdirSync(folder).filter((name) => !name.startsWith('.'));
  const files = () => listing().filter((name) => fs.statSync(path.join(folder, name)).isFile());
  return {
    count: () => taken + files().filter((name) => !PARTIAL.test(name)).length,
    async take(action) {
      for (const name of files()) fs.rmSync(path.join(folder, name));
      await action();
      let last = -1;
      for (;;) {
        await new Promise((later) => setTimeout(later, 100));
        const names = files();
        const done = names.filter((name) => !PARTIAL.test(name));
        if (done.length !== 1 || names.length !== 1) continue;
        const file = path.join(folder, done[0]);
        const size = fs.statSync(file).size;
        if (size === last) {
          const bytes = fs.readFileSync(file);
          fs.rmSync(file);
          ++taken;
          return {name: done[0], bytes};
        }
        last = size;
      }
    },
  };
}

module.exports = {savedFiles};
