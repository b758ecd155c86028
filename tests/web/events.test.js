// Keys, mouse buttons and the wheel on the real page reach the program as the
// records the desktop module gives (SDL2's key codes and modifier bits, the
// contract's button numbers, positions in drawing-buffer pixels, wheel
// notches); the keys the page keeps from the browser. EventProbe.html prints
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

// Keys as the page gets them, and whether the page keeps them from the
// browser (its default action prevented): the program's own keys, Space and
// the arrows, which would scroll, Ctrl/Cmd+S, whose default saves the page,
// F11 and Alt+Enter; the browser's other shortcuts stay its own.
const KEPT_KEYS = [
  {name: 'Space', code: 'Space', kept: true},
  {name: 'ArrowDown', code: 'ArrowDown', kept: true},
  {name: 'ArrowLeft', code: 'ArrowLeft', kept: true},
  {name: 'Home', code: 'Home', kept: true},
  {name: 'P', code: 'KeyP', kept: true},
  {name: 'Shift+= (+)', code: 'Equal', shiftKey: true, kept: true},
  {name: 'Escape', code: 'Escape', kept: true},
  {name: 'Ctrl+S', code: 'KeyS', ctrlKey: true, kept: true},
  {name: 'Ctrl+Shift+S', code: 'KeyS', ctrlKey: true, shiftKey: true, kept: true},
  {name: 'Cmd+S', code: 'KeyS', metaKey: true, kept: true},
  {name: 'F11', code: 'F11', kept: true},
  {name: 'Alt+Enter', code: 'Enter', altKey: true, kept: true},
  {name: 'Alt+keypad Enter', code: 'NumpadEnter', altKey: true, kept: true},
  {name: 'Ctrl+R', code: 'KeyR', ctrlKey: true, kept: false},
  {name: 'Ctrl+T', code: 'KeyT', ctrlKey: true, kept: false},
  {name: 'Ctrl+L', code: 'KeyL', ctrlKey: true, kept: false},
  {name: 'Ctrl+F', code: 'KeyF', ctrlKey: true, kept: false},
  {name: 'Ctrl+W', code: 'KeyW', ctrlKey: true, kept: false},
  {name: 'Ctrl+Shift+I', code: 'KeyI', ctrlKey: true, shiftKey: true, kept: false},
  {name: 'Cmd+R', code: 'KeyR', metaKey: true, kept: false},
  {name: 'Ctrl+Alt+S', code: 'KeyS', ctrlKey: true, altKey: true, kept: false},
  {name: 'Ctrl+Enter', code: 'Enter', ctrlKey: true, kept: false},
  {name: 'Alt+ArrowLeft', code: 'ArrowLeft', altKey: true, kept: false},
  {name: 'Alt+F', code: 'KeyF', altKey: true, kept: false},
  {name: 'F5', code: 'F5', kept: false},
  {name: 'Shift+F5', code: 'F5', shiftKey: true, kept: false},
  {name: 'F12', code: 'F12', kept: false},
  {name: 'F1', code: 'F1', kept: false},
];

const PIXEL = 0;
const LINE = 1;
const PAGE = 2;
// Wheel events over the canvas, each with the records [x, y] it gives (in
// notches, away from the user and right positive): a line- or page-mode event
// is one notch whatever its size; pixels add up to a notch every 100, the
// rest kept. Each case ends with nothing kept over.
const WHEEL_CASES = [
  {name: 'three lines down', steps: [[{deltaMode: LINE, deltaY: 3}, [[0, -1]]]]},
  {name: 'three lines up', steps: [[{deltaMode: LINE, deltaY: -3}, [[0, 1]]]]},
  {name: 'one line up', steps: [[{deltaMode: LINE, deltaY: -1}, [[0, 1]]]]},
  {name: 'ten lines down', steps: [[{deltaMode: LINE, deltaY: 10}, [[0, -1]]]]},
  {name: 'three lines right', steps: [[{deltaMode: LINE, deltaX: 3}, [[1, 0]]]]},
  {name: 'a page down', steps: [[{deltaMode: PAGE, deltaY: 1}, [[0, -1]]]]},
  {name: 'half a page up', steps: [[{deltaMode: PAGE, deltaY: -0.5}, [[0, 1]]]]},
  {name: '100 px up', steps: [[{deltaMode: PIXEL, deltaY: -100}, [[0, 1]]]]},
  {name: '300 px down', steps: [[{deltaMode: PIXEL, deltaY: 300}, [[0, -3]]]]},
  {name: '100 px left', steps: [[{deltaMode: PIXEL, deltaX: -100}, [[-1, 0]]]]},
  {
    name: 'four of 25 px up',
    steps: [25, 25, 25, 25].map((px, i) => [{deltaMode: PIXEL, deltaY: -px}, i === 3 ? [[0, 1]] : []]),
  },
  {
    name: '150 px then 50 px down',
    steps: [[{deltaMode: PIXEL, deltaY: 150}, [[0, -1]]], [{deltaMode: PIXEL, deltaY: 50}, [[0, -1]]]],
  },
  {
    name: '60 px down then back up',
    steps: [[{deltaMode: PIXEL, deltaY: 60}, []], [{deltaMode: PIXEL, deltaY: -60}, []]],
  },
];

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

  // Dispatched on the page as the browser would: dispatchEvent answers false
  // when a listener prevented the key's default action.
  'keys-the-page-keeps': async ({browser, serve}) => {
    const page = await openProbe(browser, serve);
    const kept = await page.evaluate((cases) => cases.map(({name, kept, ...init}) =>
      !window.dispatchEvent(new KeyboardEvent('keydown', {...init, bubbles: true, cancelable: true}))), KEPT_KEYS);
    assert.deepEqual(
      Object.fromEntries(KEPT_KEYS.map(({name}, i) => [name, kept[i]])),
      Object.fromEntries(KEPT_KEYS.map(({name, kept}) => [name, kept])));
  },

  // After each wheel event a key press marks where its records end: records
  // come in order, so what came before the mark is all the event gave.
  'wheel-notches': async ({browser, serve}) => {
    const page = await openProbe(browser, serve);
    for (const wheelCase of WHEEL_CASES) {
      for (const [init, expected] of wheelCase.steps) {
        const from = page.lines.length;
        const prevented = await page.evaluate((init) => {
          const canvas = document.getElementById('canvas');
          const prevented = !canvas.dispatchEvent(new WheelEvent('wheel', {...init, bubbles: true, cancelable: true}));
          window.dispatchEvent(new KeyboardEvent('keydown', {code: 'KeyM', bubbles: true, cancelable: true}));
          return prevented;
        }, init);
        assert.ok(prevented, `${wheelCase.name}: the wheel over the canvas scrolls nothing`);
        await waitFor(`the mark after ${wheelCase.name}`, () => recordsSince(page, 'key', from).length > 0);
        const marked = page.lines.slice(from);
        const before = marked.slice(0, marked.findIndex((line) => line.startsWith('key ')));
        assert.deepEqual(recordsSince({lines: before}, 'wheel', 0), expected, `${wheelCase.name}: ${JSON.stringify(init)}`);
      }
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
