// Runs a GoogleTest program of the web build in a page of headless Chromium,
// where the document its tests need exists (under node they skip those).
// The program is named by CARVE_PAGE_TEST_PROGRAM (its .js, the .wasm beside
// it); the case name is the device pixel ratio to run it at. It passes when
// the program exits 0 and skips only the tests listed in
// CARVE_PAGE_TEST_SKIPS (comma-separated): those meant for node alone.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {assert, newPage, runCases, waitFor} = require('./harness');

async function runInPage({browser, serve, work}, ratio) {
  const program = process.env.CARVE_PAGE_TEST_PROGRAM;
  assert.ok(program, 'CARVE_PAGE_TEST_PROGRAM names the test program');
  const name = path.basename(program);
  for (const file of [name, name.replace(/\.js$/, '.wasm')]) {
    fs.copyFileSync(path.join(path.dirname(program), file), path.join(work, file));
  }
  fs.writeFileSync(path.join(work, 'index.html'), `<!doctype html>
<meta charset="utf-8">
<script>
var Module = {
  arguments: ['--gtest_color=no'],
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onExit: (status) => { window.testExit = status; },
};
</script>
<script src="${name}"></script>
`);
  const server = await serve(work);
  const page = await newPage(browser, 800, 600);
  await page.setViewport({width: 800, height: 600, deviceScaleFactor: ratio});
  await page.goto(server.url('index.html'));
  await waitFor('the tests to end', () => page.evaluate(() => window.testExit !== undefined), 90000);
  assert.equal(await page.evaluate(() => window.testExit), 0, 'the program\'s exit status');
  const skipped = page.lines.filter((line) => line.startsWith('[  SKIPPED ] ') && !line.includes(' test'))
    .map((line) => line.slice('[  SKIPPED ] '.length).split(' ')[0]);
  const expected = (process.env.CARVE_PAGE_TEST_SKIPS || '').split(',').filter(Boolean);
  assert.deepEqual([...new Set(skipped)].sort(), expected.sort(), 'the tests skipped in the page');
  assert.ok(page.lines.some((line) => line.startsWith('[  PASSED  ] ')), 'GoogleTest reports passed tests');
}

runCases({
  'ratio-1': (context) => runInPage(context, 1),
  'ratio-2': (context) => runInPage(context, 2),
});
