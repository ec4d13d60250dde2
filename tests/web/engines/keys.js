// A key chord as the tests write it ("Shift+Tab", "Control+v", "Escape"):
// its modifier keys and its one key.
'use strict';

/**
 * Splits a chord at its "+" signs; the last part is the key. A letter names
 * the key, not the character: "Control+Z" is Ctrl with the Z key, no Shift.
 *
 *   chord('Control+Shift+Tab')  -> {modifiers: ['Control', 'Shift'], key: 'Tab'}
 *   chord('Control+Z')          -> {modifiers: ['Control'], key: 'z'}
 */
function chord(text) {
  const parts = text.split('+');
  const key = parts[parts.length - 1];
  return {modifiers: parts.slice(0, -1), key: /^[A-Z]$/.test(key) ? key.toLowerCase() : key};
}

module.exports = {chord};
