// How the page's program gets its turns, seen on the event probe
// (EventProbe.html): on demand it waits for the page's events and asks the
// browser for no animation frame, yet every event and every frame asked for
// wakes it at once; continuously it runs on the browser's animation frames
// while the page shows, and on none while it is hidden. The audio's timer
// runs only while a sound plays.
'use strict';

const {assert, countPageWork, newPage, pageWork, runCases, sleep, waitFor} = require('./harness');

const VIEWPORT = {width: 1000, height: 700};

const visibility = (page) => page.evaluate(() => document.visibilityState);
const framesPrinted = (page) => page.lines.filter((line) => /^frame \d+$/.test(line)).length;
const linesSince = (page, prefix, from) => page.lines.slice(from).filter((line) => line.startsWith(prefix));

// The probe's page, counted from before its scripts run, once it is ready.
async function openProbe(browser, serve, query) {
  const server = await serve();
  const page = await newPage(browser, VIEWPORT.width, VIEWPORT.height);
  await page.evaluateOnNewDocument(countPageWork);
  await page.goto(server.url(`EventProbe.html${query}`));
  await waitFor('the probe to be ready', () => page.lines.some((line) => line.startsWith('ready ')), 90000);
  return page;
}

// What wakes the waiting loop, and the records and frames each brings: a
// frame only where one is asked for, from a key's handler (F) inside an
// update or from a timer (T) outside any.
const WAKE_CASES = [
  {name: 'a key', act: (page) => page.keyboard.press('KeyA'), records: ['key down 97 0', 'key up 97 0'], frames: 0},
  {name: 'a mouse move', act: (page) => page.mouse.move(200, 100), records: ['mouse move -1 200 100'], frames: 0},
  {name: 'a request from a handler', act: (page) => page.keyboard.press('KeyF'),
    records: ['key down 102 0', 'key up 102 0'], frames: 1},
  {name: 'a request from a timer', act: (page) => page.keyboard.press('KeyT'),
    records: ['key down 116 0', 'key up 116 0'], frames: 1},
];

runCases({
  'events-and-requests-wake-the-waiting-loop': async ({browser, serve}) => {
    const page = await openProbe(browser, serve, '?frames=on-demand');
    await waitFor('the first frame', () => framesPrinted(page) === 1);
    await sleep(1000);
    const idle = await pageWork(page);
    assert.equal(framesPrinted(page), 1, 'frames while nothing asks for one');
    for (const wake of WAKE_CASES) {
      const from = page.lines.length;
      const frames = framesPrinted(page);
      await wake.act(page);
      await waitFor(`the records of ${wake.name}`, () =>
        linesSince(page, wake.records[0].split(' ')[0], from).length >= wake.records.length);
      await waitFor(`the frames of ${wake.name}`, () => framesPrinted(page) >= frames + wake.frames);
      // Room for a frame too many to show itself.
      await sleep(500);
      assert.deepEqual(linesSince(page, wake.records[0].split(' ')[0], from), wake.records, `the records of ${wake.name}`);
      assert.equal(framesPrinted(page) - frames, wake.frames, `the frames of ${wake.name}`);
    }
    assert.equal((await pageWork(page)).animationFrames, idle.animationFrames, 'animation frames asked for');
  },

  // OpenAL tops up a playing sound's queue from a timer; a page playing
  // nothing runs no timer at all.
  'audio-timer-runs-only-while-playing': async ({browser, serve}) => {
    const page = await openProbe(browser, serve, '?frames=on-demand');
    const ticksOver = async (ms) => {
      const before = (await pageWork(page)).timers;
      await sleep(ms);
      return (await pageWork(page)).timers - before;
    };
    assert.equal(await ticksOver(1000), 0, 'timer callbacks before any sound');
    for (const [round, state] of [[1, 'playing'], [1, 'stopped'], [2, 'playing'], [2, 'stopped']]) {
      const from = page.lines.length;
      await page.keyboard.press('KeyP');
      await waitFor(`the sound ${state} (${round})`, () => linesSince(page, 'audio ', from).length > 0);
      assert.deepEqual(linesSince(page, 'audio ', from), [`audio ${state}`], `the sound's state (${round})`);
      // A tick already due when the sound stopped may still come.
      await sleep(200);
      const ticks = await ticksOver(1000);
      if (state === 'playing') {
        assert.ok(ticks >= 10, `${ticks} timer callbacks while the sound plays (${round})`);
      } else {
        assert.equal(ticks, 0, `timer callbacks once the sound stopped (${round})`);
      }
    }
  },

  // Firefox still gives a hidden page an animation frame about once a second
  // when asked: the program asks for none until the page shows again.
  'continuous-frames-stop-while-hidden': async ({browser, serve}) => {
    const page = await openProbe(browser, serve, '');
    const shown = await pageWork(page);
    await waitFor('frames while visible', async () => (await pageWork(page)).animationFrames > shown.animationFrames + 10);

    const other = await browser.newPage();
    await other.bringToFront();
    await waitFor('the page to be hidden', async () => (await visibility(page)) === 'hidden');
    // An animation frame already asked for when the page was hidden may still come.
    await sleep(1000);
    const hidden = await pageWork(page);
    await sleep(3000);
    assert.equal((await pageWork(page)).animationFrames, hidden.animationFrames, 'animation frames while hidden');

    await other.close();
    await page.bringToFront();
    await waitFor('the page to be visible', async () => (await visibility(page)) === 'visible');
    await waitFor('frames to resume', async () => (await pageWork(page)).animationFrames > hidden.animationFrames + 10);
  },
});
