// An Xvfb display of a browser's own, for the engines that draw on a screen.
'use strict';

const {spawn} = require('node:child_process');

/**
 * Starts Xvfb on a free display; resolves to the process and its display.
 *
 *   const {xvfb, display} = await startXvfb();  // display ':5'
 *   ...
 *   xvfb.kill();
 */
function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                     {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  return new Promise((resolve, reject) => {
    let told = '';
    xvfb.stdio[3].on('data', (data) => {
      told += data;
      if (told.includes('\n')) resolve({xvfb, display: ':' + told.trim()});
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
  });
}

module.exports = {startXvfb};
