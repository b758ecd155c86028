// Keys and mouse buttons on the real page reach the program as the records the
// desktop module gives (SDL2's key codes and modifier bits, the contract's
// button numbers, positions in drawing-buffer pixels). EventProbe.html prints
// each record it gets as a console line.
'use strict';

const {assert, newPage, runCases, waitFor} = require('./harness');

// SDL2's key codes: the unshifted character, or the HID usage with bit 30 set.
const usage = (id) => (id | (1 << 30)) >>> 0;
const SDLK = {
  a: 97, c: 99, digit1: 49, enter: 13, escape: 27, tab: 9,
  left: usage(0x50), f1: usage(0x3a), capsLock: usage(0x39), keypadEnter: usage(0x58),
  leftCtrl: usage(0xe0), leftShift: usage(0xe1), rightShift: usage(0xe5),
};
// SDL2's modifier bits.
const KMOD = {none: 0, leftShift: 0x0001, rightShift: 0x0002, leftCtrl: 0x0040, caps: 0x2000};

// What the keys pressed give, in order: [down|up, key code, modifier bits].
// A modifier's own press already carries its bit, its release no longer
// does; a lock's bit stays lit from its first press to its second.
const KEY_CASES = [
  {name: 'a', keys: [['press', 'KeyA']], records: [['down', SDLK.a, KMOD.none], ['up', SDLK.a, KMOD.none]]},
  {
    name: 'Shift+A (left shift)',
    keys: [['down', 'ShiftLeft'], ['press', 'KeyA'], ['up', 'ShiftLeft']],
    records: [
      ['down', SDLK.leftShift, KMOD.leftShift], ['down', SDLK.a, KMOD.leftShift],
      ['up', SDLK.a, KMOD.leftShift], ['up', SDLK.leftShift, KMOD.none],
    ],
  },
  {
    name: 'Shift+A (right shift)',
    keys: [['down', 'ShiftRight'], ['press', 'KeyA'], ['up', 'ShiftRight']],
    records: [
      ['down', SDLK.rightShift, KMOD.rightShift], ['down', SDLK.a, KMOD.rightShift],
      ['up', SDLK.a, KMOD.rightShift], ['up', SDLK.rightShift, KMOD.none],
    ],
  },
  {name: '1', keys: [['press', 'Digit1']], records: [['down', SDLK.digit1, 0], ['up', SDLK.digit1, 0]]},
  {name: 'Enter', keys: [['press', 'Enter']], records: [['down', SDLK.enter, 0], ['up', SDLK.enter, 0]]},
  {
    name: 'keypad Enter',
    keys: [['press', 'NumpadEnter']],
    records: [['down', SDLK.keypadEnter, 0], ['up', SDLK.keypadEnter, 0]],
  },
  {name: 'Escape', keys: [['press', 'Escape']], records: [['down', SDLK.escape, 0], ['up', SDLK.escape, 0]]},
  {name: 'Tab', keys: [['press', 'Tab']], records: [['down', SDLK.tab, 0], ['up', SDLK.tab, 0]]},
  {name: 'ArrowLeft', keys: [['press', 'ArrowLeft']], records: [['down', SDLK.left, 0], ['up', SDLK.left, 0]]},
  {name: 'F1', keys: [['press', 'F1']], records: [['down', SDLK.f1, 0], ['up', SDLK.f1, 0]]},
  {
    // The browser also sees Ctrl shortcuts, but the program still gets them.
    name: 'Ctrl+C',
    keys: [['down', 'ControlLeft'], ['press', 'KeyC'], ['up', 'ControlLeft']],
    records: [
      ['down', SDLK.leftCtrl, KMOD.leftCtrl], ['down', SDLK.c, KMOD.leftCtrl],
      ['up', SDLK.c, KMOD.leftCtrl], ['up', SDLK.leftCtrl, KMOD.none],
    ],
  },
  {
    name: 'CapsLock a CapsLock',
    keys: [['press', 'CapsLock'], ['press', 'KeyA'], ['press', 'CapsLock']],
    records: [
      ['down', SDLK.capsLock, KMOD.caps], ['up', SDLK.capsLock, KMOD.caps],
      ['down', SDLK.a, KMOD.caps], ['up', SDLK.a, KMOD.caps],
      ['down', SDLK.capsLock, KMOD.none], ['up', SDLK.capsLock, KMOD.none],
    ],
  },
];

// puppeteer hands Firefox's driver its 'Enter' as WebDriver's keypad Enter
// (U+E007) and has no name for that key; WebDriver's Return (U+E006) is the main one.
const DRIVER_KEYS = {firefox: {Enter: '\uE006', NumpadEnter: '\uE007'}};
// WebDriver, which drives Firefox, has no CapsLock key to press.
const UNPRESSABLE = {firefox: ['CapsLock']};

// Presses at CSS pixel (x, y) with a button as the page names it, and the
// contract's number for that button.
const CLICKS = [
  {x: 100, y: 50, button: 'left', number: 0},
  {x: 200, y: 300, button: 'middle', number: 1},
  {x: 799, y: 599, button: 'right', number: 2},
];

// The probe's page, ready for input; `ratio` device pixels per CSS pixel.
async function openProbe(browser, serve, ratio = 1) {
  const server = await serve();
  const page = await newPage(browser, 1000, 700);
  await page.setViewport({width: 1000, height: 700, deviceScaleFactor: ratio});
  await page.goto(server.url('EventProbe.html'));
  await waitFor('the probe to be ready', () => page.lines.some((line) => line.startsWith('ready ')), 90000);
  return page;
}

// The records printed since line `from`, split into words and numbers.
function recordsSince(page, kind, from) {
  return page.lines.slice(from)
    .filter((line) => line.startsWith(kind + ' '))
    .map((line) => line.split(' ').slice(1).map((word) => (/^-?[\d.]+$/.test(word) ? Number(word) : word)));
}

// For each of CLICKS: a move there with no button held, the press, a drag
// 10 pixels up and left with that button held, and the release there.
async function checkClicks(page, ratio) {
  for (const click of CLICKS) {
    const from = page.lines.length;
    await page.mouse.move(click.x, click.y);
    await page.mouse.down({button: click.button});
    await page.mouse.move(click.x - 10, click.y - 10);
    await page.mouse.up({button: click.button});
    const records = await waitFor(`the ${click.button} button's drag`, () => {
      const mouse = recordsSince(page, 'mouse', from);
      return mouse.some(([type]) => type === 'up') && mouse;
    });
    const [x, y, endX, endY] = [click.x, click.y, click.x - 10, click.y - 10].map((css) => css * ratio);
    assert.deepEqual(records.slice(-4), [
      ['move', -1, x, y], ['down', click.number, x, y],
      ['move', click.number, endX, endY], ['up', click.number, endX, endY],
    ], `${click.button} button at ${click.x}, ${click.y}`);
  }
}

runCases({
  keys: async ({browser, browserName, serve}) => {
    const page = await openProbe(browser, serve);
    const driverKeys = DRIVER_KEYS[browserName] || {};
    const unpressable = UNPRESSABLE[browserName] || [];
    for (const keyCase of KEY_CASES.filter(({keys}) => !keys.some(([, key]) => unpressable.includes(key)))) {
      const from = page.lines.length;
      for (const [action, key] of keyCase.keys) {
        await page.keyboard[action](driverKeys[key] || key);
      }
      const records = await waitFor(`the records of ${keyCase.name}`, () => {
        const keys = recordsSince(page, 'key', from);
        return keys.length >= keyCase.records.length && keys;
      });
      assert.deepEqual(records, keyCase.records, keyCase.name);
    }
  },

  'mouse-buttons': async ({browser, serve}) => {
    const page = await openProbe(browser, serve);
    await checkClicks(page, 1);
    // A move with buttons held names the lowest one held in the contract's
    // numbering: middle (1) before right (2), though the page's bits order
    // them the other way.
    const from = page.lines.length;
    await page.mouse.move(300, 200);
    await page.mouse.down({button: 'right'});
    await page.mouse.down({button: 'middle'});
    await page.mouse.move(320, 210);
    const records = await waitFor('the move with buttons held', () => {
      const mouse = recordsSince(page, 'mouse', from);
      return mouse.length >= 4 && mouse;
    });
    assert.deepEqual(records, [
      ['move', -1, 300, 200], ['down', 2, 300, 200], ['down', 1, 300, 200], ['move', 1, 320, 210],
    ]);
    await page.mouse.up({button: 'middle'});
    await page.mouse.up({button: 'right'});
  },

  // Two device pixels per CSS pixel: positions come in drawing-buffer pixels.
  'mouse-at-pixel-ratio-2': async ({browser, serve}) => {
    const page = await openProbe(browser, serve, 2);
    const canvas = await page.$eval('canvas', (c) => [c.width, c.height]);
    assert.deepEqual(canvas, [1600, 1200], 'the drawing buffer at two device pixels per CSS pixel');
    await checkClicks(page, 2);
  },
});
